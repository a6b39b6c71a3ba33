// SPDX-License-Identifier: Apache-2.0
#include "bindings/exchange.h"

#include <cstring>

#include "common/boundary.h"
#include "common/json_answer.h"
#include "web/post_within.h"

namespace kvd {
namespace {

// The body built, measured and posted into `response`: false when it was
// refused (*result is e.refused) or the post failed (*result is
// e.post_failed).
bool Post(const Exchange& e, FunctionRef<int(char*, int)> build, HttpResponse* response,
          int* result) {
  char body[kMaxBodySize];
  const int size = e.body_size.value;
  std::memset(body, 0, static_cast<size_t>(size));
  // Measured before anything is sent: a refused or cut body never leaves.
  const int length = build(body, size);
  if (length < 0 || length >= size) {
    *result = e.refused;
    return false;
  }
  response->length = 0;
  response->text[0] = '\0';
  int posted;
  if (e.timeout_ms > 0)
    posted = PostJsonWithin(body, response, e.kind, e.timeout_ms);
  else if (e.timeout > 0)
    posted = PostJsonEx(body, response, e.kind, e.timeout);
  else
    posted = PostJson(body, response, e.kind);
  *result = e.post_failed;
  return posted != 0;
}

int RunAnswer(const Exchange& e, FunctionRef<int(char*, int)> build,
              FunctionRef<int(const JsonAnswer&)> parse, AnswerSize size) {
  // The response record lives on the caller's stack for the exchange.
  HttpResponse response;
  int result;
  if (!Post(e, build, &response, &result)) return result;
  // One parse serves the check and the parser.
  const JsonAnswer answer(response.text, size);
  if (e.check_json && !answer.Ok()) return e.post_failed;
  return parse(answer);
}

}  // namespace

int Exchange::Run(FunctionRef<int(char*, int)> build, FunctionRef<int(const JsonAnswer&)> parse,
                  AnswerSize size) const noexcept {
  return Guard(post_failed, [&] { return RunAnswer(*this, build, parse, size); });
}

int Exchange::Send(FunctionRef<int(char*, int)> build, int result) const noexcept {
  return Guard(post_failed, [&] {
    HttpResponse response;
    int failed;
    return Post(*this, build, &response, &failed) ? result : failed;
  });
}

int Exchange::Write(FunctionRef<int(char*, int)> build) const noexcept {
  return Run(build, FunctionRef<int(const JsonAnswer&)>(CommandCode));
}

}  // namespace kvd
