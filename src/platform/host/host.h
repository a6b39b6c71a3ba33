// Helpers shared by the parts of the host platform. Internal: nothing here is
// exported from libkiv_platform.so (it is built with hidden visibility).
#ifndef KIV_PLATFORM_HOST_H
#define KIV_PLATFORM_HOST_H

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kivhost {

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
