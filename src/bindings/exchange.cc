// SPDX-License-Identifier: Apache-2.0
#include "bindings/exchange.h"

#include <cstring>

#include "common/boundary.h"
#include "common/json_answer.h"
#include "web/post_within.h"

namespace kvd {
namespace {

int RunExchange(const Exchange& e, FunctionRef<int(char*, int)> build,
                FunctionRef<int(const char*)> parse) {
  char body[kMaxBodySize];
  const int size = e.body_size.value;
  std::memset(body, 0, static_cast<size_t>(size));
  // Measured before anything is sent: a refused or cut body never leaves.
  const int length = build(body, size);
  if (length < 0 || length >= size) return e.refused;
  // The response record lives on the caller's stack for the exchange.
  HttpResponse response;
  response.length = 0;
  response.text[0] = '\0';
  int posted;
  if (e.timeout_ms > 0)
    posted = PostJsonWithin(body, &response, e.kind, e.timeout_ms);
  else if (e.timeout > 0)
    posted = PostJsonEx(body, &response, e.kind, e.timeout);
  else
    posted = PostJson(body, &response, e.kind);
  if (!posted) return e.post_failed;
  if (!e.check_json) return parse(response.text);
  // One parse serves the check and the parser.
  JsonAnswer answer(response.text);
  if (!answer.ok()) return e.post_failed;
  SharedAnswer shared(answer, response.text);
  return parse(response.text);
}

int ReturnCode(const char* text) { return ja_get_return_code(text); }

}  // namespace

int Exchange::Run(FunctionRef<int(char*, int)> build,
                  FunctionRef<int(const char*)> parse) const noexcept {
  return Guard(post_failed, [&] { return RunExchange(*this, build, parse); });
}

int Exchange::Write(FunctionRef<int(char*, int)> build) const noexcept {
  return Run(build, ReturnCode);
}

}  // namespace kvd
