// SPDX-License-Identifier: Apache-2.0
// Root folder, folder creation and whole-record file appends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host.h"

// The files under the root (store, log, message endpoints) are opened and
// examined with stat: on a 32-bit target that needs 64-bit file offsets and
// inode numbers (the build defines _FILE_OFFSET_BITS=64), or it fails with
// EOVERFLOW on files past 2 GiB, and readdir on ext4 folders read through a
// 64-bit kernel interface.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "built without 64-bit file offsets");

namespace kivhost {

std::string Root() {
  const char* env = std::getenv("KIV_ROOT");
  std::string r = (env && *env) ? env : "/tmp/kiv-root-" + std::to_string(getuid());
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

bool MakeDirs(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Create each missing level (every prefix that ends before a "/", so a
  // relative path makes no folders of its own); EEXIST covers a concurrent
  // creator.
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    if (mkdir(path.substr(0, pos).c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Subdir(std::string_view sub) {
  std::string dir = Root();
  dir += '/';
  dir += sub;
  return MakeDirs(dir) ? dir : std::string();
}

bool PlainName(const char* name) {
  return name && *name && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

bool AppendRecord(const std::string& path, std::string_view record) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = record.data();
  size_t left = record.size();
  // One write carries the record; the loop only finishes a short write,
  // which regular files do not produce in practice.
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  close(fd);
  return left == 0;
}

std::optional<std::string> ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

void LogCall(std::string_view line) {
  std::string dir = Subdir("platform");
  if (dir.empty()) return;
  std::string rec(line);
  rec += '\n';
  AppendRecord(dir + "/calls.log", rec);
}

}  // namespace kivhost
