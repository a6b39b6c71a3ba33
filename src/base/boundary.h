/* SPDX-License-Identifier: Apache-2.0 */
// The catch-all of a C boundary, for both shared libraries: no C++
// exception may leave a library into its caller's process.
//
// Contract:
// - Guard(failure, f) runs f() and gives its result; when f throws anything,
//   it runs on_throw() (nothing by default) and gives `failure` instead. It
//   never throws and allocates nothing of its own: what f built before the
//   throw is released by f's own destructors while the exception unwinds.
// - Guard(f) is the same for an f without a result: a throw is swallowed.
#ifndef KVD_BASE_BOUNDARY_H
#define KVD_BASE_BOUNDARY_H

#include <utility>

namespace kvd {

struct NothingOnThrow {
  void operator()() const noexcept {}
};

template <class R, class F, class OnThrow = NothingOnThrow>
R Guard(R failure, F&& f, OnThrow on_throw = {}) noexcept {
  try {
    return std::forward<F>(f)();
  } catch (...) {
    on_throw();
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

#endif  // KVD_BASE_BOUNDARY_H
