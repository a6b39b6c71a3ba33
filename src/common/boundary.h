/* SPDX-License-Identifier: Apache-2.0 */
// The C boundary's guard: no C++ exception may leave the library into its
// caller's process.
//
// Contract:
// - Guard(failure, f) runs f() and gives its result; when f throws anything,
//   it gives `failure` instead. It never throws and allocates nothing of
//   its own: what f built before the throw is released by f's own
//   destructors while the exception unwinds.
// - Guard(f) is the same for an f without a result: a throw is swallowed.
// - An exchange runs the internal parser of its answer, not the exported
//   one: a throw while parsing gives the exchange's documented failure,
//   while the exported parser's own guard gives the parser's.
//
// Example, an exported function whose documented failure is 9999:
//   int ja_example(const char* text) {
//     return kvd::Guard(JA_POST_FAILED, [&] { return Work(text); });
//   }
#ifndef KVD_COMMON_BOUNDARY_H
#define KVD_COMMON_BOUNDARY_H

#include <utility>

namespace kvd {

template <class R, class F>
R Guard(R failure, F&& f) noexcept {
  try {
    return std::forward<F>(f)();
  } catch (...) {
    return failure;
  }
}

template <class F>
void Guard(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
  }
}

}  // namespace kvd

#endif  // KVD_COMMON_BOUNDARY_H
