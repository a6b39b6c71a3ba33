// Kernel-I/O layer on the host: every absolute path P lives at
// $KIV_ROOT/fs + P. Attribute files are plain files read as they are. A
// device node (a path under /dev/) is a plain file of "name=value" lines that
// scripts the answers of its ioctl commands.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/numbers.h"
#include "host.h"
#include "kiv_platform.h"

namespace {

struct OpenFile {
  std::string path;       // as the library named it, e.g. "/dev/mp2617"
  std::string host_path;  // where it lives under the root at open time
};

// The open nodes and files. The library's event thread (charger and screen
// nodes) may still open, query or close one during exit.
using FileTable = kivhost::FdTable<OpenFile>;
FileTable& Files() { return FileTable::Instance(); }

// The ioctl commands a device node answers; `answer` names the line whose
// value is written as a 32-bit int through the argument, null for commands
// that only have to succeed.
struct Command {
  unsigned long command;
  const char* answer;
};

constexpr Command kCommands[] = {
    {0xEE01, "battery_level"}, {0xEE06, "charge_type"}, {0xEE0B, nullptr},
    {0x4800, nullptr},         {0x4801, nullptr},
};

bool DeviceNode(const std::string& path) { return path.rfind("/dev/", 0) == 0; }

// A ".." component would lead out of $KIV_ROOT/fs (and out of the root).
bool Climbs(std::string_view path) {
  for (size_t at = 0; at != std::string_view::npos;) {
    size_t next = path.find('/', at);
    if (path.substr(at, next == std::string_view::npos ? next : next - at) == "..") return true;
    at = next == std::string_view::npos ? next : next + 1;
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The value logged for a command: what the library passed in, read the way
// the real driver reads it.
long long PassedValue(const std::string& path, const void* arg) {
  if (!arg) return 0;
  if (path == "/dev/fb0") return *static_cast<const unsigned char*>(arg);
  int32_t v;
  std::memcpy(&v, arg, sizeof v);
  return v;
}

// Parses a node's script: the value of line `answer` (when asked for) and
// whether a "fail=0x<command>" line names this command.
void ReadScript(const std::string& text, unsigned long command, const char* answer,
                std::optional<std::string>* value, bool* fail) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line = Trim(std::string_view(text).substr(pos, eol - pos));
    pos = eol + 1;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string val(Trim(line.substr(eq + 1)));
    if (key == "fail") {
      // strtoul accepts "0x" in either case and hex digits in either case.
      char* end = nullptr;
      unsigned long named = std::strtoul(val.c_str(), &end, 16);
      if (end != val.c_str() && *end == '\0' && named == command) *fail = true;
    } else if (answer && key == answer) {
      *value = val;
    }
  }
}

int KioOpen(const char* path, int flags) {
  if (!path || path[0] != '/' || Climbs(path)) {
    errno = ENOENT;
    return -1;
  }
  std::string host_path = kivhost::Root() + "/fs" + path;
  int fd = open(host_path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  try {
    FileTable& table = Files();
    std::lock_guard lock(table.mutex);
    table.by_fd[fd] = OpenFile{path, host_path};
  } catch (...) {
    close(fd);  // not recorded: not handed out
    throw;
  }
  return fd;
}

}  // namespace

// A path or a table entry that cannot be made (memory ran out) gives -1 with
// errno ENOMEM, and so does an ioctl whose call line or script cannot be
// read.
extern "C" int kiv_kio_open(const char* path, int flags) {
  return kivhost::Exported(-1, [&] { return KioOpen(path, flags); });
}

extern "C" long kiv_kio_read(int fd, void* buf, size_t count) {
  return static_cast<long>(read(fd, buf, count));
}

namespace {

int KioIoctl(int fd, unsigned long command, void* argument) {
  OpenFile file;
  {
    FileTable& table = Files();
    std::lock_guard lock(table.mutex);
    auto it = table.by_fd.find(fd);
    if (it == table.by_fd.end()) {
      // Not ours: a bad descriptor, or one that is no device node.
      errno = fcntl(fd, F_GETFD) < 0 ? EBADF : ENOTTY;
      return -1;
    }
    file = it->second;
  }
  if (!DeviceNode(file.path)) {
    errno = ENOTTY;
    return -1;
  }

  char hex[24];
  snprintf(hex, sizeof hex, "0x%lx", command);
  kivhost::LogCall("ioctl " + file.path + " " + hex + " " +
                   std::to_string(PassedValue(file.path, argument)));

  const Command* known = nullptr;
  for (const auto& c : kCommands)
    if (c.command == command) known = &c;
  if (!known) {
    errno = EINVAL;
    return -1;
  }

  // Read afresh each time: tests change the script while the node is open.
  std::optional<std::string> value;
  bool fail = false;
  ReadScript(kivhost::ReadFile(file.host_path).value_or(""), command, known->answer, &value, &fail);
  if (fail || (known->answer && !value)) {
    errno = EIO;
    return -1;
  }
  if (known->answer) {
    std::optional<int32_t> v = kvd::ParseInt32(value->c_str(), kvd::Blanks::kLeading);
    if (!v) {
      errno = EIO;
      return -1;
    }
    if (!argument) {
      errno = EFAULT;
      return -1;
    }
    int32_t out = *v;
    std::memcpy(argument, &out, sizeof out);
  }
  return 0;
}

}  // namespace

extern "C" int kiv_kio_ioctl(int fd, unsigned long command, void* argument) {
  return kivhost::Exported(-1, [&] { return KioIoctl(fd, command, argument); });
}

extern "C" int kiv_kio_close(int fd) {
  // Only the table's first making can fail (memory ran out): then it holds
  // nothing to forget.
  kivhost::Exported(0, [fd] {
    FileTable& table = Files();
    std::lock_guard lock(table.mutex);
    return static_cast<int>(table.by_fd.erase(fd));
  });
  return close(fd);
}
