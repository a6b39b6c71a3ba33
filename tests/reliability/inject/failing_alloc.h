/* SPDX-License-Identifier: Apache-2.0 */
// A test allocator that fails chosen allocations of the calling thread.
//
// The program that links failing_alloc.cc defines malloc, calloc, realloc,
// reallocarray, the aligned forms, strdup/strndup and every form of
// operator new; each counts the allocations of the calling thread while
// the thread is armed and fails the N-th one (once, or every one from the
// N-th on). Blocks still come from the process's real allocator (the C
// library's, or the sanitizer's, which then sees every block and checks
// leaks), so frees need no counting. Off by default; the state is
// per-thread and has no destructor, so arming costs no allocation.
#ifndef KVD_TESTS_RELIABILITY_INJECT_FAILING_ALLOC_H
#define KVD_TESTS_RELIABILITY_INJECT_FAILING_ALLOC_H

#include <cstdint>

namespace kvdinject {

enum class Mode {
  kOnce,  // the N-th allocation fails, the later ones succeed
  kFrom,  // the N-th and every later one fail
};

// Arms the calling thread: its next allocations are counted from 1.
void Arm(int64_t n, Mode mode);
// Disarms the calling thread; returns how many allocations it counted
// while armed (the failure was met when that is at least N).
int64_t Disarm();
// Allocations counted on the calling thread so far while armed.
int64_t Counted();
// How many allocations were made to fail on the calling thread.
int64_t Failed();

// When set, the first failed allocation of a thread writes the stack of
// its caller to standard error (used to name the place of a finding).
void SetTraceFailure(bool on);

// True when the allocator is in the program (not under ThreadSanitizer).
bool Available();

}  // namespace kvdinject

#endif  // KVD_TESTS_RELIABILITY_INJECT_FAILING_ALLOC_H
