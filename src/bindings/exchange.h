/* SPDX-License-Identifier: Apache-2.0 */
// The one exchange routine every web binding's wrapper runs, and the one
// gate every request body passes:
//   zeroed response record and request buffer -> builder -> the body's
//   check -> post (with the JSON check unless told otherwise) -> parser.
//
// Contract:
// - The builder writes the body into the zeroed buffer of body_size bytes
//   and gives its whole length (the formatted-print result, -1 when it
//   refuses its arguments). A refused body, or one the buffer would cut
//   (length >= body_size), is never sent: Run gives `refused` at once.
// - A failed post or JSON check gives `post_failed`; otherwise Run gives
//   the parser's result. A parser of the answer's text is handed the text
//   as it came (it parses it itself, with its own bound); a parser of the
//   parsed answer is handed the exchange's one parse (the bound of any
//   answer), which served the JSON check, or, with no check, an answer
//   that may not be Ok().
// - Run lets no exception out: one thrown on the way (a log line's or a
//   list's allocation) gives `post_failed`, with everything built so far
//   released.
// - Write(build) is Run with the write commands' parser: the answer's
//   "result" judged (0, 1001; CommandCode in bindings/rows.h).
// - Read(row, outs...) runs the read of a row (bindings/rows.h):
//   Build(row, buffer, size) and Parse(row, outs..., answer).
#ifndef KVD_BINDINGS_EXCHANGE_H
#define KVD_BINDINGS_EXCHANGE_H

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bindings/rows.h"
#include "common/body.h"
#include "common/json_answer.h"
#include "ja_json.h"

namespace kvd {

// A non-owning reference to a callable: unlike std::function it never
// allocates, so nothing can throw on the way through the C boundary. It must
// not outlive the callable it refers to (a lambda argument lives until the
// call it is passed to returns).
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  // A plain function.
  FunctionRef(R (*fn)(Args...)) noexcept  // NOLINT: implicit, like std::function
      : call_([](Target t, Args... args) -> R { return t.fn(std::forward<Args>(args)...); }) {
    target_.fn = fn;
  }
  // Any other callable (a lambda, most often).
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                              !std::is_function_v<std::remove_reference_t<F>> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  FunctionRef(F&& f) noexcept  // NOLINT: implicit, like std::function
      : call_([](Target t, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(t.object))(std::forward<Args>(args)...);
        }) {
    target_.object = const_cast<void*>(static_cast<const void*>(&f));
  }
  R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

 private:
  union Target {
    void* object;
    R (*fn)(Args...);
  };
  Target target_;
  R (*call_)(Target, Args...);
};

struct Exchange {
  int kind = HTTP_REQUEST_GET;       // endpoint of the body's shape
  BodySize body_size = 1000;         // request buffer of the family (checked when compiled)
  int timeout = 0;                   // seconds; 0 posts through PostJson (10 s)
  long timeout_ms = 0;               // milliseconds, when > 0 (in place of timeout)
  bool check_json = true;            // false hands a non-JSON answer to the parser
  int post_failed = JA_POST_FAILED;  // result when the post (or check) fails
  int refused = JA_REFUSED;          // result when the body is refused or too long

  // build(buffer, size) writes the body; parse(answer) gives the result.
  int Run(FunctionRef<int(char*, int)> build, FunctionRef<int(const char*)> parse) const noexcept;
  int Run(FunctionRef<int(char*, int)> build,
          FunctionRef<int(const JsonAnswer&)> parse) const noexcept;
  int Write(FunctionRef<int(char*, int)> build) const noexcept;
  template <class Row, class... Outs>
  requires ReadRow<Row, Outs...>
  int Read(const Row& row, Outs... outs) const noexcept {
    return Run([&row](char* b, int n) { return Build(row, b, n); },
               [&](const JsonAnswer& a) { return Parse(row, outs..., a); });
  }
};

}  // namespace kvd

#endif  // KVD_BINDINGS_EXCHANGE_H
