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
// - Boundary(failure, f) is the guard of an exported function that other
//   exported functions also call (an answer's parser, which the exchange
//   runs): it catches only when it is the thread's outermost boundary, so
//   that the outer function (the exchange) gives its own documented
//   failure; called directly, it gives `failure`. Guard and Boundary count
//   their depth in one trivially destructible thread-local integer.
//
// Example, an exported function whose documented failure is 9999:
//   int ja_example(const char* text) {
//     return kvd::Guard(JA_POST_FAILED, [&] { return Work(text); });
//   }
#ifndef KVD_COMMON_BOUNDARY_H
#define KVD_COMMON_BOUNDARY_H

#include <utility>

namespace kvd {

inline thread_local int t_boundary_depth = 0;

// Counts one boundary for its lifetime.
class BoundaryDepth {
 public:
  BoundaryDepth() noexcept { ++t_boundary_depth; }
  ~BoundaryDepth() { --t_boundary_depth; }
  BoundaryDepth(const BoundaryDepth&) = delete;
  BoundaryDepth& operator=(const BoundaryDepth&) = delete;
};

template <class R, class F>
R Guard(R failure, F&& f) noexcept {
  try {
    const BoundaryDepth depth;
    return std::forward<F>(f)();
  } catch (...) {
    return failure;
  }
}

template <class F>
void Guard(F&& f) noexcept {
  try {
    const BoundaryDepth depth;
    std::forward<F>(f)();
  } catch (...) {
  }
}

template <class R, class F>
R Boundary(R failure, F&& f) {
  if (t_boundary_depth > 0) return std::forward<F>(f)();
  return Guard(failure, std::forward<F>(f));
}

}  // namespace kvd

#endif  // KVD_COMMON_BOUNDARY_H
