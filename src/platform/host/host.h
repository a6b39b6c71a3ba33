/* SPDX-License-Identifier: Apache-2.0 */
// Helpers shared by the parts of the host platform. Internal: nothing here is
// exported from libkiv_platform.so (it is built with hidden visibility).
#ifndef KIV_PLATFORM_HOST_H
#define KIV_PLATFORM_HOST_H

#include <pthread.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/boundary.h"

namespace kivhost {

// The boundary of every exported function: f's result, or `failure` with
// errno set to ENOMEM when f throws (an allocation failed on the way).
// Nothing f built stays allocated: its own destructors release it.
template <class R, class F>
R Exported(R failure, F&& f) noexcept {
  return kvd::Guard(failure, std::forward<F>(f), [] { errno = ENOMEM; });
}

// The root folder: $KIV_ROOT, or /tmp/kiv-root-<uid> when it is unset or
// empty. Read on every call, because tests move it between cases.
std::string Root();

// Root() + "/" + sub, with that folder (and its parents) created on demand.
// Empty when the folder cannot be created.
std::string Subdir(std::string_view sub);

// mkdir -p. True when the folder exists afterwards.
bool MakeDirs(const std::string& path);

// A name usable as one entry of a folder: not null, not empty, no "/",
// not "." or "..".
bool PlainName(const char* name);

// Appends the bytes with one write(2) on an O_APPEND descriptor, so that
// records of concurrent writers (threads or processes) never interleave.
bool AppendRecord(const std::string& path, std::string_view record);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// The line "$KIV_ROOT/platform/calls.log" gets for each platform call.
void LogCall(std::string_view line);

// One object of type T per thread, made at the thread's first Get() and
// destroyed when the thread ends. The thread-local pointer has no
// destructor: registering one would allocate at the thread's first call
// (and abort the process when that fails); a key's destructor, registered
// once, destroys the object instead. The main thread's lives until the
// process ends. Get() is null when the object cannot be made and once the
// thread's object is gone (a destructor running later): the caller then
// makes one for itself.
template <typename T>
class ThreadOwned {
 public:
  static T* Get() {
    if (object_ || gone_) return object_;
    pthread_once(&once_, MakeKey);
    if (!key_made_) return nullptr;
    T* made = new (std::nothrow) T;
    if (made && pthread_setspecific(key_, made) != 0) {
      delete made;
      made = nullptr;
    }
    object_ = made;
    return made;
  }

 private:
  static void MakeKey() { key_made_ = pthread_key_create(&key_, Release) == 0; }
  static void Release(void* object) {
    object_ = nullptr;
    gone_ = true;
    delete static_cast<T*>(object);
  }

  static inline thread_local T* object_ = nullptr;
  static inline thread_local bool gone_ = false;
  static inline pthread_once_t once_ = PTHREAD_ONCE_INIT;
  static inline pthread_key_t key_;
  static inline bool key_made_ = false;
};

// A table of open descriptors with its lock, made at first use and never
// destroyed: the library's threads run until the process ends, so they may
// still open or close a descriptor while static objects are being torn down
// at exit. One table per entry type.
template <typename Entry>
struct FdTable {
  std::mutex mutex;
  std::unordered_map<int, Entry> by_fd;

  static FdTable& Instance() {
    static FdTable* table = new FdTable;
    return *table;
  }
};

}  // namespace kivhost

#endif
