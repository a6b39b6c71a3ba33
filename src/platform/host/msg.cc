// SPDX-License-Identifier: Apache-2.0
// Message service: endpoint N is a Unix-domain datagram socket bound at
// $KIV_ROOT/msg/N. Senders use an unbound socket, so a message carries only
// its bytes.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "host.h"
#include "kiv_platform.h"

namespace {

// What close needs to remove the name: the path and the identity of the
// socket file bound there, so that a file re-bound since by someone else
// is left alone.
struct Bound {
  std::string path;
  dev_t dev;
  ino_t ino;
};

// The bound endpoints. A process's message server thread runs until the
// process ends, so it may still bind or close one during exit.
using BoundTable = kivhost::FdTable<Bound>;
BoundTable& BoundEndpoints() { return BoundTable::Instance(); }

// The socket address of endpoint `name` under the current root.
bool EndpointAddress(const char* name, sockaddr_un* addr, std::string* path) {
  if (!kivhost::PlainName(name)) return false;
  std::string dir = kivhost::Subdir("msg");
  if (dir.empty()) return false;
  *path = dir + "/" + name;
  if (path->size() >= sizeof addr->sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path->c_str(), path->size() + 1);
  return true;
}

}  // namespace

namespace {

int InitMsg(const char* name, int* handle) {
  sockaddr_un addr;
  std::string path;
  if (!handle || !EndpointAddress(name, &addr, &path)) return -1;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A socket file left by an earlier run would make bind fail.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      lstat(path.c_str(), &st) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  try {
    std::lock_guard lock(BoundEndpoints().mutex);
    BoundEndpoints().by_fd[fd] = Bound{path, st.st_dev, st.st_ino};
  } catch (...) {
    // Not recorded, so it could not be closed with its name: undone.
    close(fd);
    unlink(path.c_str());
    throw;
  }
  *handle = fd;
  return 0;
}

int SendMsg(const char* destination, const void* buf, int length) {
  sockaddr_un addr;
  std::string path;
  if (length < 0 || (!buf && length > 0) || !EndpointAddress(destination, &addr, &path)) return -1;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ssize_t n = sendto(fd, buf, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&addr),
                     sizeof addr);
  int saved = errno;
  close(fd);
  errno = saved;
  return n == length ? 0 : -1;
}

}  // namespace

// An endpoint path that cannot be built (memory ran out) gives -1 with
// errno ENOMEM.
extern "C" int kiv_init_msg(const char* name, int* handle) {
  return kivhost::Exported(-1, [&] { return InitMsg(name, handle); });
}

extern "C" int kiv_send_msg(const char* destination, const void* buf, int length, int message_id) {
  (void)message_id;  // not carried
  return kivhost::Exported(-1, [&] { return SendMsg(destination, buf, length); });
}

extern "C" int kiv_recv_msg(int handle, void* buf, int max_length) {
  if (max_length < 0 || (!buf && max_length > 0)) {
    errno = EINVAL;
    return -1;
  }
  // No retry on EINTR: the caller decides what an interruption means.
  ssize_t n = recv(handle, buf, static_cast<size_t>(max_length), 0);
  return n < 0 ? -1 : static_cast<int>(n);
}

extern "C" void kiv_close_client_socket(int handle) {
  Bound b{};
  bool known = false;
  {
    BoundTable& table = BoundEndpoints();
    std::lock_guard lock(table.mutex);
    auto it = table.by_fd.find(handle);
    if (it != table.by_fd.end()) {
      b = std::move(it->second);  // cannot fail
      known = true;
      table.by_fd.erase(it);
    }
  }
  if (handle >= 0) close(handle);
  struct stat st;
  if (known && lstat(b.path.c_str(), &st) == 0 && st.st_dev == b.dev && st.st_ino == b.ino)
    unlink(b.path.c_str());
}
