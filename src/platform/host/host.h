// Helpers shared by the parts of the host platform. Internal: nothing here is
// exported from libkiv_platform.so.
#ifndef KIV_PLATFORM_HOST_H
#define KIV_PLATFORM_HOST_H

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#define KIV_HIDDEN __attribute__((visibility("hidden")))

namespace kivhost {

// The boundary of every exported function: f's result, or `failure` with
// errno set to ENOMEM when f throws (an allocation failed on the way).
// Nothing f built stays allocated: its own destructors release it.
template <class R, class F>
R Exported(R failure, F&& f) noexcept {
  try {
    return f();
  } catch (...) {
    errno = ENOMEM;
    return failure;
  }
}

// The root folder: $KIV_ROOT, or /tmp/kiv-root-<uid> when it is unset or
// empty. Read on every call, because tests move it between cases.
KIV_HIDDEN std::string root();

// root() + "/" + sub, with that folder (and its parents) created on demand.
// Empty when the folder cannot be created.
KIV_HIDDEN std::string subdir(std::string_view sub);

// mkdir -p. True when the folder exists afterwards.
KIV_HIDDEN bool make_dirs(const std::string& path);

// A name usable as one entry of a folder: not null, not empty, no "/",
// not "." or "..".
KIV_HIDDEN bool plain_name(const char* name);

// Appends the bytes with one write(2) on an O_APPEND descriptor, so that
// records of concurrent writers (threads or processes) never interleave.
KIV_HIDDEN bool append_record(const std::string& path, std::string_view record);

// The whole content of a file, or nothing when it cannot be read.
KIV_HIDDEN std::optional<std::string> read_file(const std::string& path);

// The line "$KIV_ROOT/platform/calls.log" gets for each platform call.
KIV_HIDDEN void log_call(std::string_view line);

// A table of open descriptors with its lock, made at first use and never
// destroyed: the library's threads run until the process ends, so they may
// still open or close a descriptor while static objects are being torn down
// at exit. One table per entry type.
template <typename Entry>
struct FdTable {
  std::mutex mutex;
  std::unordered_map<int, Entry> by_fd;

  static FdTable& instance() {
    static FdTable* table = new FdTable;
    return *table;
  }
};

}  // namespace kivhost

#endif
