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
//   the parser's result. Every answer is parsed once, here, within `size`
//   (the bound of any answer unless the read says otherwise: a page's
//   bound follows the entries it asked for); the parser is handed that one
//   parse, which served the JSON check, or, with no check, an answer that
//   may not be Ok() (its text() is the answer as it came).
// - Run lets no exception out: one thrown on the way (a log line's or a
//   list's allocation) gives `post_failed`, with everything built so far
//   released.
// - Write(build) is Run with the write commands' parser: the answer's
//   "result" judged (0, 1001; CommandCode in bindings/rows.h).
// - Read(row, outs...) runs the read of a row (bindings/rows.h):
//   Build(row, buffer, size) and Parse(row, outs..., answer), the answer
//   parsed within AnswerSizeOf(row); a read whose outputs cannot take the
//   answer (Reads in bindings/rows.h) is posted all the same, its answer
//   not parsed, and gives the row's refusal (Send). Read(build, row,
//   outs...) is the same for a row whose body the family's builder writes
//   from the caller's arguments.
// - Send(build, result) posts the body and gives `result`, the answer left
//   unread (`refused` and `post_failed` as for Run).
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
  bool check_json = true;            // false hands a non-JSON answer (not Ok()) to the parser
  int post_failed = JA_POST_FAILED;  // result when the post (or check) fails
  int refused = JA_REFUSED;          // result when the body is refused or too long

  // build(buffer, size) writes the body; parse(answer) gives the result.
  int Run(FunctionRef<int(char*, int)> build, FunctionRef<int(const JsonAnswer&)> parse,
          AnswerSize size = {}) const noexcept;
  int Write(FunctionRef<int(char*, int)> build) const noexcept;
  int Send(FunctionRef<int(char*, int)> build, int result) const noexcept;
  template <class Row, class... Outs>
  requires ReadRow<Row, Outs...>
  int Read(const Row& row, Outs... outs) const noexcept {
    return Read([&row](char* b, int n) { return Build(row, b, n); }, row, outs...);
  }
  template <class Row, class... Outs>
  requires ReadRow<Row, Outs...>
  int Read(FunctionRef<int(char*, int)> build, const Row& row, Outs... outs) const noexcept {
    if (!Reads(row, outs...)) return Send(build, Refused(row));
    return Run(
        build, [&](const JsonAnswer& a) { return Parse(row, outs..., a); }, AnswerSizeOf(row));
  }
};

}  // namespace kvd

#endif  // KVD_BINDINGS_EXCHANGE_H
