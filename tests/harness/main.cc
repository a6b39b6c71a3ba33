// SPDX-License-Identifier: Apache-2.0
// The test programs' main(): enter a private network namespace, bring its
// loopback up, then run the tests, each with a fresh KIV_ROOT (removed when
// the test passed, and once more after the program has ended).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "harness/netns.h"
#include "harness/secrets_audit.h"

namespace {

// A helper process that outlives this one: it removes the roots of passed
// tests once more after this process has ended, when no late thread of it
// (a service still starting, a scenario's last line) can write there any
// more. Started before any thread; returns the pipe it reads the roots
// from, one per line, until this process ends (-1 without a helper).
int StartReaper() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid > 0) {
    close(fds[0]);
    return fds[1];
  }
  // Nothing of the test's output stays open here: whoever waits for that
  // output does not wait for this process.
  close(fds[1]);
  int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;)
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::error_code ec;
    std::filesystem::remove_all(text.substr(start, nl - start), ec);
  }
  _exit(0);
}

// A fresh KIV_ROOT for every test; removed again unless the test failed.
class FreshRoot : public testing::EmptyTestEventListener {
 public:
  // `death_test_child`: this process only runs the statement of a death
  // test, which ends it; its root goes once the process has ended.
  FreshRoot(int reaper, bool death_test_child)
      : reaper_(reaper), death_test_child_(death_test_child) {}

 private:
  void Reap() {
    if (reaper_ < 0) return;
    std::string line = root_ + "\n";
    ssize_t n = write(reaper_, line.data(), line.size());
    (void)n;
  }
  void OnTestStart(const testing::TestInfo&) override {
    char tmpl[] = "/tmp/kvd-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    root_ = dir;
    setenv("KIV_ROOT", dir, 1);
    if (death_test_child_) Reap();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    // A skipped test's root goes too: only a failure's root is worth keeping.
    if (!root_.empty() && !info.result()->Failed() && !std::getenv("KVD_KEEP_ROOT")) {
      std::error_code ec;
      std::filesystem::remove_all(root_, ec);
      Reap();
    } else if (!root_.empty()) {
      std::fprintf(stderr, "KIV_ROOT of %s.%s kept at %s\n", info.test_suite_name(), info.name(),
                   root_.c_str());
    }
  }
  std::string root_;
  int reaper_;
  bool death_test_child_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string err = kvdtest::EnterNetworkNamespace();
  if (!err.empty()) {
    std::fprintf(stderr,
                 "FATAL: the tests need a private network namespace and could not get one: %s\n"
                 "Run them as root, or enable unprivileged user namespaces "
                 "(sysctl kernel.unprivileged_userns_clone=1).\n",
                 err.c_str());
    return 1;
  }
  bool death_test_child = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--gtest_internal_run_death_test", 0) == 0)
      death_test_child = true;
  int reaper = StartReaper();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRoot(reaper, death_test_child));
  // Appended after the fresh root: it ends first, while the root is there.
  kvdtest::InstallSecretsAudit();
  return RUN_ALL_TESTS();
}
