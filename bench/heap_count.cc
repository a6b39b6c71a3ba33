// SPDX-License-Identifier: Apache-2.0
// Heap accounting for the benchmarks. The program defines malloc and its
// relatives over the C library's own entry points (__libc_malloc and the
// rest), so every allocation of the process, the library's, json-c's and
// the C++ runtime's alike, passes through here and still lands in the same
// allocator. While a window is open, the usable size of every block handed
// out is added and that of every block released is taken away; the highest
// sum is the peak heap above the window's start.
//
// Sanitizer builds bring an allocator of their own that must see every
// block, so there nothing is defined and HeapCounted() is false.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "bench_util.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KVD_BENCH_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define KVD_BENCH_OWN_ALLOCATOR 1
#endif
#endif

namespace {

std::atomic<bool> g_open{false};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

#ifndef KVD_BENCH_OWN_ALLOCATOR

void Allocated(void* block) {
  if (block == nullptr || !g_open.load(std::memory_order_relaxed)) return;
  const auto size = static_cast<int64_t>(malloc_usable_size(block));
  int64_t live = g_live.fetch_add(size, std::memory_order_relaxed) + size;
  int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void Released(void* block) {
  if (block == nullptr || !g_open.load(std::memory_order_relaxed)) return;
  g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

#endif

}  // namespace

#ifndef KVD_BENCH_OWN_ALLOCATOR

extern "C" {

void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  Allocated(block);
  return block;
}

void free(void* block) {
  Released(block);
  __libc_free(block);
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  Allocated(block);
  return block;
}

void* realloc(void* block, size_t size) {
  // Counted as a release of the old block and an allocation of the new
  // one; when the move fails the old block stays and is counted again.
  Released(block);
  void* moved = __libc_realloc(block, size);
  Allocated(moved != nullptr || size == 0 ? moved : block);
  return moved;
}

void* reallocarray(void* block, size_t count, size_t size) {
  size_t total;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}

void* memalign(size_t alignment, size_t size) {
  void* block = __libc_memalign(alignment, size);
  Allocated(block);
  return block;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"

#endif

namespace kvdbench {

bool HeapCounted() {
#ifdef KVD_BENCH_OWN_ALLOCATOR
  return false;
#else
  return true;
#endif
}

void HeapWindowOpen() {
  g_live.store(0, std::memory_order_relaxed);
  g_peak.store(0, std::memory_order_relaxed);
  g_open.store(true, std::memory_order_seq_cst);
}

HeapWindow HeapWindowClose() {
  g_open.store(false, std::memory_order_seq_cst);
  return {g_peak.load(std::memory_order_relaxed), g_live.load(std::memory_order_relaxed)};
}

}  // namespace kvdbench
