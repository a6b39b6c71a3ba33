/* SPDX-License-Identifier: Apache-2.0 */
// The C boundary's guard: no C++ exception may leave the library into its
// caller's process.
//
// Contract (the guard itself, kvd::Guard, is the one both libraries share:
// base/boundary.h):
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

#include "base/boundary.h"  // IWYU pragma: export

#endif  // KVD_COMMON_BOUNDARY_H
