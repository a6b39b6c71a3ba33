/* SPDX-License-Identifier: Apache-2.0 */
// Tables of exchanges and the exact bodies they send, for binding tests.
#ifndef KVD_TESTS_BINDINGS_BODY_CASES_H
#define KVD_TESTS_BINDINGS_BODY_CASES_H

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "harness/fake_web_server.h"
#include "ja_json.h"

namespace kvdtest {

inline constexpr const char* kGetPath = "/goform/goform_get_cmd_process";
inline constexpr const char* kSetPath = "/goform/goform_set_cmd_process";

struct BodyCase {
  const char* name;
  std::function<int()> run;  // one exchange
  std::string body;          // exactly what it must send
  const char* path;          // to this endpoint
  int ok = JA_OK;            // what the exchange gives against the server
};

// What ExpectBodies holds the exchange's result to.
enum class Judge {
  kResult,       // each case gives its `ok`
  kRequestOnly,  // only the request matters (the server's answer may not suit)
};

// Each case sends exactly one POST request, with its body to its path.
inline void ExpectBodies(FakeWebServer& server, std::initializer_list<BodyCase> cases,
                         Judge judge = Judge::kResult) {
  for (const BodyCase& t : cases) {
    SCOPED_TRACE(t.name);
    server.ClearRequests();
    int result = t.run();
    if (judge == Judge::kResult) {
      EXPECT_EQ(result, t.ok);
    }
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().body, t.body);
    EXPECT_EQ(server.LastRequest().path, t.path);
    EXPECT_EQ(server.LastRequest().method, "POST");
  }
}

}  // namespace kvdtest

#endif  // KVD_TESTS_BINDINGS_BODY_CASES_H
