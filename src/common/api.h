/* SPDX-License-Identifier: Apache-2.0 */
// The ceremony of a KVD_ function: its enter line, its argument check, one
// exchange, the line with the binding's code, and 0 or 1.
//
// Contract:
// - LogEnter(function) writes the function's enter line "<function>
//   enter\n" to the library's log (module log::kSdk unless another is
//   given): every enter line of the library is written by it. The few
//   published lines that go on after "enter" give the rest: `tail` (" \n",
//   "...\n", or "" for a line without its end), or `what` and `value` for
//   "<function> enter  <what>=<value>\n". The record names the line of the
//   call (CallLine, the caller's line by default).
// - ApiCall(function) writes the enter line with LogEnter.
// - Refused() gives 1 and writes nothing (a failed argument check).
// - Done(code) writes "<function> ,err=<code>\n"; Done(code, what, value)
//   writes "<function> <what>=<value>,err=<code>\n". Each gives
//   ApiResult(code): 0 for code 0, else 1.
// - A function that writes no enter line, or other lines, logs them itself
//   and returns ApiResult(code).
#ifndef KVD_COMMON_API_H
#define KVD_COMMON_API_H

#include <string_view>

#include "kvd_log.h"

namespace kvd {

// The source line a helper's record names: its caller's, taken where the
// default argument is filled in.
struct CallLine {
  explicit constexpr CallLine(int at = __builtin_LINE()) : line(at) {}
  int line;
};

void LogEnter(std::string_view function, const char* module = log::kSdk, const char* tail = "\n",
              CallLine where = CallLine());
void LogEnter(std::string_view function, const char* module, const char* what, int value,
              CallLine where = CallLine());

constexpr int ApiResult(int code) { return code != 0 ? 1 : 0; }

class ApiCall {
 public:
  explicit ApiCall(const char* function, const char* module = log::kSdk);

  int Refused() const { return 1; }
  int Done(int code) const;
  int Done(int code, const char* what, const char* value) const;
  int Done(int code, const char* what, int value) const;

  const char* function() const { return function_; }
  const char* module() const { return module_; }

 private:
  const char* function_;
  const char* module_;
};

}  // namespace kvd

#endif  // KVD_COMMON_API_H
