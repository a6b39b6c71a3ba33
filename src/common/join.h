/* SPDX-License-Identifier: Apache-2.0 */
// Constant tables made of the rows of several, for rows two tables share.
//
// Contract: Join(a, b, ...) is a std::array holding the rows of a, then of
// b, ..., in their order, made at compile time.
#ifndef KVD_COMMON_JOIN_H
#define KVD_COMMON_JOIN_H

#include <algorithm>
#include <array>
#include <cstddef>

namespace kvd {

template <class T, size_t... N>
constexpr std::array<T, (N + ...)> Join(const T (&... parts)[N]) {
  std::array<T, (N + ...)> rows{};
  size_t at = 0;
  ((std::copy(parts, parts + N, rows.begin() + at), at += N), ...);
  return rows;
}

}  // namespace kvd

#endif  // KVD_COMMON_JOIN_H
