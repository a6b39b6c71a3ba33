// SPDX-License-Identifier: Apache-2.0
// The host platform's handling of hostile names: store item names, log-file
// names, message endpoint names and kernel paths. Whatever the name, nothing
// is read, written or bound outside KIV_ROOT, and the calls give their
// documented results.
//
// Input: <call byte> <name> "\n" <value>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fuzz_util.h"
#include "kiv_platform.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder holds the root and nothing else: anything new beside
// it was written outside the root.
void NothingBesideTheRoot() {
  const fs::path scratch = fs::path(kvdfuzz::ScratchRoot()).parent_path();
  for (const auto& entry : fs::directory_iterator(scratch)) {
    if (entry.path().filename() != "root") {
      std::fprintf(stderr, "written outside the root: %s\n", entry.path().c_str());
      std::abort();
    }
  }
}

// An open descriptor must name a file below the root.
void BelowTheRoot(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  KVD_FUZZ_CHECK(!ec);
  const std::string root = fs::canonical(kvdfuzz::ScratchRoot()).string();
  if (target.string() != root && target.string().rfind(root + "/", 0) != 0) {
    std::fprintf(stderr, "opened outside the root: %s\n", target.c_str());
    std::abort();
  }
}

// Starts the root afresh now and then: a long run creates many items,
// endpoints and files.
void Trim() {
  static unsigned calls = 0;
  if (++calls % 4096 != 0) return;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kvdfuzz::ScratchRoot(), ec))
    fs::remove_all(entry.path(), ec);
  fs::create_directories(kvdfuzz::ScratchRoot() + "/fs", ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  fs::create_directories(kvdfuzz::ScratchRoot() + "/fs", ec);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const uint8_t call = in.Byte();
  const std::string name = in.Line();
  const std::string value = in.Rest();
  const char* n = name.c_str();

  switch (call % 5) {
    case 0: {
      int w = kiv_nvconfig_write(n, value.c_str(), static_cast<int>(value.size()));
      KVD_FUZZ_CHECK(w == 0 || w == 1);
      char buf[64];
      int r = kiv_nvconfig_read(n, buf, sizeof buf);
      KVD_FUZZ_CHECK(r == 0 || r == 1);
      if (r == 1) KVD_FUZZ_CHECK(std::memchr(buf, 0, sizeof buf) != nullptr);
      if (w == 1) KVD_FUZZ_CHECK(r == 1);
      break;
    }
    case 1:
      kiv_syslog_append(6, value.c_str(), 1, n, "%s", value.c_str());
      break;
    case 2: {
      int handle = -1;
      if (kiv_init_msg(n, &handle) == 0) {
        KVD_FUZZ_CHECK(handle >= 0);
        kiv_close_client_socket(handle);
      }
      (void)kiv_send_msg(n, value.data(), static_cast<int>(value.size()), 0);
      break;
    }
    case 3:
    case 4: {
      // Reading and (for the second) creating through the kernel-I/O layer.
      int flags = call % 5 == 3 ? O_RDONLY : O_WRONLY | O_CREAT;
      int fd = kiv_kio_open(n, flags);
      if (fd >= 0) {
        BelowTheRoot(fd);
        char buf[16];
        (void)kiv_kio_read(fd, buf, sizeof buf);
        int32_t arg = 0;
        (void)kiv_kio_ioctl(fd, 0xEE01, &arg);
        kiv_kio_close(fd);
      }
      break;
    }
  }
  NothingBesideTheRoot();
  Trim();
  return 0;
}
