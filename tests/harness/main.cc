// The test programs' main(): enter a private network namespace, bring its
// loopback up, then run the tests, each with a fresh KIV_ROOT.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "harness/netns.h"

namespace {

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
  std::string err = kvdtest::EnterNetworkNamespace();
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
  return RUN_ALL_TESTS();
}
