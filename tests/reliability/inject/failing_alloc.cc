// SPDX-License-Identifier: Apache-2.0
// The failing allocator (see failing_alloc.h). Outside a sanitizer the
// definitions below forward to the C library's own entry points
// (__libc_malloc and the rest); under AddressSanitizer they forward to the
// sanitizer's interceptors, so that its allocator still hands out and
// checks every block. Frees are not defined: every block is released by
// the allocator it came from.
#include "reliability/inject/failing_alloc.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

// The build says whether AddressSanitizer's allocator lies beneath
// (KVD_INJECT_ASAN); this file itself is not instrumented.
#if defined(__SANITIZE_THREAD__)
#define KVD_INJECT_NONE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KVD_INJECT_NONE 1
#endif
#endif

namespace {

// Per thread, trivially destructible: no TLS destructor, no allocation.
struct ThreadState {
  bool armed;
  bool from;
  bool in_trace;
  bool traced;
  int64_t n;
  int64_t counted;
  int64_t failed;
};
thread_local ThreadState t_state{};
bool g_trace = false;
// Set by the first Arm(): until then no allocation touches the
// thread-local state (the dynamic loader allocates before it is set up).
std::atomic<bool> g_ever_armed{false};

#ifndef KVD_INJECT_NONE
// True when the allocation now being made must fail.
bool Fails() {
  if (!g_ever_armed.load(std::memory_order_relaxed)) return false;
  ThreadState& s = t_state;
  if (!s.armed || s.in_trace) return false;
  const int64_t k = ++s.counted;
  const bool fail = k == s.n || (s.from && k > s.n);
  if (!fail) return false;
  ++s.failed;
  if (g_trace && !s.traced) {
    s.traced = true;
    s.in_trace = true;
    // The frames as the C library writes them ("object(symbol+offset)"),
    // without an allocation.
    void* frames[64];
    int depth = backtrace(frames, 64);
    static const char head[] = "==inject== failed allocation at:\n";
    (void)!write(2, head, sizeof head - 1);
    backtrace_symbols_fd(frames, depth, 2);
    static const char tail[] = "==inject== end\n";
    (void)!write(2, tail, sizeof tail - 1);
    s.in_trace = false;
  }
  return true;
}
#endif

}  // namespace

namespace kvdinject {

void Arm(int64_t n, Mode mode) {
  g_ever_armed.store(true);
  t_state.n = n;
  t_state.from = mode == Mode::kFrom;
  t_state.counted = 0;
  t_state.failed = 0;
  t_state.traced = false;
  t_state.armed = true;
}

int64_t Disarm() {
  t_state.armed = false;
  return t_state.counted;
}

int64_t Counted() { return t_state.counted; }
int64_t Failed() { return t_state.failed; }
void SetTraceFailure(bool on) { g_trace = on; }

bool Available() {
#ifdef KVD_INJECT_NONE
  return false;
#else
  return true;
#endif
}

}  // namespace kvdinject

#ifndef KVD_INJECT_NONE

extern "C" {

#ifdef KVD_INJECT_ASAN
void* __interceptor_malloc(size_t);
void* __interceptor_calloc(size_t, size_t);
void* __interceptor_realloc(void*, size_t);
void* __interceptor_reallocarray(void*, size_t, size_t);
void* __interceptor_memalign(size_t, size_t);
void* __interceptor_aligned_alloc(size_t, size_t);
int __interceptor_posix_memalign(void**, size_t, size_t);
char* __interceptor_strdup(const char*);
char* __interceptor___strdup(const char*);
char* __interceptor_strndup(const char*, size_t);
#define REAL_MALLOC __interceptor_malloc
#define REAL_CALLOC __interceptor_calloc
#define REAL_REALLOC __interceptor_realloc
#define REAL_MEMALIGN __interceptor_memalign
#else
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
#define REAL_MALLOC __libc_malloc
#define REAL_CALLOC __libc_calloc
#define REAL_REALLOC __libc_realloc
#define REAL_MEMALIGN __libc_memalign
#endif

void* malloc(size_t size) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return REAL_MALLOC(size);
}

void* calloc(size_t count, size_t size) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return REAL_CALLOC(count, size);
}

void* realloc(void* block, size_t size) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;  // the old block stays the caller's
  }
  return REAL_REALLOC(block, size);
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
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return REAL_MEMALIGN(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

#ifdef KVD_INJECT_ASAN
// The sanitizer's string copies allocate inside the sanitizer; outside it
// the C library's copies call malloc above.
char* strdup(const char* s) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __interceptor_strdup(s);
}
char* __strdup(const char* s) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __interceptor___strdup(s);
}
char* strndup(const char* s, size_t n) {
  if (Fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __interceptor_strndup(s, n);
}
#endif

}  // extern "C"

// ---- operator new ---------------------------------------------------------------
// Under the sanitizer the real forms are its own (they pair with its
// operator delete); outside it they are built here over the C library, and
// the C++ runtime's operator delete releases them with free.
namespace {

#ifdef KVD_INJECT_ASAN
using New = void* (*)(size_t);
using NewNothrow = void* (*)(size_t, const std::nothrow_t&);
using NewAligned = void* (*)(size_t, std::align_val_t);
using NewAlignedNothrow = void* (*)(size_t, std::align_val_t, const std::nothrow_t&);
struct RealNew {
  New plain, array;
  NewNothrow plain_nothrow, array_nothrow;
  NewAligned aligned, array_aligned;
  NewAlignedNothrow aligned_nothrow, array_aligned_nothrow;
};
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
// Resolved before main, while no thread is armed.
const RealNew& Real() {
  static const RealNew real = {
      Next<New>("_Znwm"),
      Next<New>("_Znam"),
      Next<NewNothrow>("_ZnwmRKSt9nothrow_t"),
      Next<NewNothrow>("_ZnamRKSt9nothrow_t"),
      Next<NewAligned>("_ZnwmSt11align_val_t"),
      Next<NewAligned>("_ZnamSt11align_val_t"),
      Next<NewAlignedNothrow>("_ZnwmSt11align_val_tRKSt9nothrow_t"),
      Next<NewAlignedNothrow>("_ZnamSt11align_val_tRKSt9nothrow_t"),
  };
  return real;
}
[[maybe_unused]] const RealNew& g_resolved = Real();
#define NEW_PLAIN(size) Real().plain(size)
#define NEW_ARRAY(size) Real().array(size)
#define NEW_ALIGNED(size, al) Real().aligned(size, al)
#define NEW_ARRAY_ALIGNED(size, al) Real().array_aligned(size, al)
#else
void* NewBlock(size_t size) {
  void* block = REAL_MALLOC(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* NewAlignedBlock(size_t size, std::align_val_t al) {
  void* block = REAL_MEMALIGN(static_cast<size_t>(al), size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
#define NEW_PLAIN(size) NewBlock(size)
#define NEW_ARRAY(size) NewBlock(size)
#define NEW_ALIGNED(size, al) NewAlignedBlock(size, al)
#define NEW_ARRAY_ALIGNED(size, al) NewAlignedBlock(size, al)
#endif

}  // namespace

void* operator new(size_t size) {
  if (Fails()) throw std::bad_alloc();
  return NEW_PLAIN(size);
}
void* operator new[](size_t size) {
  if (Fails()) throw std::bad_alloc();
  return NEW_ARRAY(size);
}
void* operator new(size_t size, std::align_val_t al) {
  if (Fails()) throw std::bad_alloc();
  return NEW_ALIGNED(size, al);
}
void* operator new[](size_t size, std::align_val_t al) {
  if (Fails()) throw std::bad_alloc();
  return NEW_ARRAY_ALIGNED(size, al);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return NEW_PLAIN(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return NEW_ARRAY(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return NEW_ALIGNED(size, al);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  if (Fails()) return nullptr;
  try {
    return NEW_ARRAY_ALIGNED(size, al);
  } catch (...) {
    return nullptr;
  }
}

#endif  // KVD_INJECT_NONE
