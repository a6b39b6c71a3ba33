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
};

// Each case gives 0 after exactly one request with its body to its path.
inline void ExpectBodies(FakeWebServer& server, std::initializer_list<BodyCase> cases) {
  for (const BodyCase& t : cases) {
    SCOPED_TRACE(t.name);
    server.ClearRequests();
    EXPECT_EQ(t.run(), JA_OK);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().body, t.body);
    EXPECT_EQ(server.LastRequest().path, t.path);
  }
}

}  // namespace kvdtest

#endif  // KVD_TESTS_BINDINGS_BODY_CASES_H
