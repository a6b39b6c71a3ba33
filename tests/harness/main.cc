// The test programs' main(): enter a private network namespace, bring its
// loopback up, then run the tests, each with a fresh KIV_ROOT.
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "harness/secrets_audit.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Returns an empty text on success, else what went wrong.
std::string EnterNetworkNamespace() {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNET) != 0) return std::string("unshare(CLONE_NEWNET): ") + strerror(errno);
  } else {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
      return std::string("unshare(CLONE_NEWUSER|CLONE_NEWNET): ") + strerror(errno);
    WriteProcFile("/proc/self/setgroups", "deny");
    if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
      return "cannot map the user into the new user namespace";
  }
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return std::string("socket: ") + strerror(errno);
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  std::string err;
  if (ioctl(s, SIOCGIFFLAGS, &ifr) != 0) {
    err = std::string("SIOCGIFFLAGS lo: ") + strerror(errno);
  } else {
    ifr.ifr_flags |= IFF_UP;
    if (ioctl(s, SIOCSIFFLAGS, &ifr) != 0) err = std::string("SIOCSIFFLAGS lo: ") + strerror(errno);
  }
  close(s);
  return err;
}

// A fresh KIV_ROOT for every test; removed again when the test passed.
class FreshRoot : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    char tmpl[] = "/tmp/kvd-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    root_ = dir;
    setenv("KIV_ROOT", dir, 1);
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (!root_.empty() && info.result()->Passed() && !std::getenv("KVD_KEEP_ROOT")) {
      std::error_code ec;
      std::filesystem::remove_all(root_, ec);
    } else if (!root_.empty()) {
      std::fprintf(stderr, "KIV_ROOT of %s.%s kept at %s\n", info.test_suite_name(), info.name(),
                   root_.c_str());
    }
  }
  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string err = EnterNetworkNamespace();
  if (!err.empty()) {
    std::fprintf(stderr,
                 "FATAL: the tests need a private network namespace and could not get one: %s\n"
                 "Run them as root, or enable unprivileged user namespaces "
                 "(sysctl kernel.unprivileged_userns_clone=1).\n",
                 err.c_str());
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRoot);
  // Appended after the fresh root: it ends first, while the root is there.
  kvdtest::InstallSecretsAudit();
  return RUN_ALL_TESTS();
}
