// SPDX-License-Identifier: Apache-2.0
// Kernel-I/O layer on the host: path mapping, attribute files, scripted
// device-node commands and their record in calls.log.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "kiv_platform.h"
#include "platform/platform_util.h"

namespace {

// Checks file access through the kiv_kio calls, which map an absolute path to a file below fs/ in
// the test root. Plain attribute files are only read, while a file under /dev doubles as the
// script of a device node: name=value lines supply the answers to commands and a fail= line makes
// one command return EIO. Tests write the file first, open it, issue commands, then compare the
// result, errno, the argument and the line added to calls.log.
constexpr const char* kCharger = "/sys/class/mp2617/mp2617/charger";

// Joins without adding a separator, so the path must begin with a slash.
std::string fs(const std::string& path) { return kivtest::root() + "/fs" + path; }
// Gives the empty string when nothing has been recorded yet.
std::string last_call() {
  auto lines = kivtest::lines_of(kivtest::slurp(kivtest::root() + "/platform/calls.log"));
  return lines.empty() ? "" : lines.back();
}

TEST(KernelIoTest, AbsolutePathsLiveUnderRootFs) {
  kivtest::put(fs(kCharger), "1\n");
  int fd = kiv_kio_open(kCharger, O_RDONLY);
  ASSERT_GE(fd, 0);
  char buf[16] = {};
  // The read adds no terminator; the zeroed buffer supplies the one that the string comparison
  // needs.
  EXPECT_EQ(kiv_kio_read(fd, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "1\n");
  EXPECT_EQ(kiv_kio_read(fd, buf, sizeof buf), 0);
  // An attribute file answers no commands.
  int32_t v = 0;
  errno = 0;
  EXPECT_EQ(kiv_kio_ioctl(fd, 0xEE01, &v), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(kiv_kio_close(fd), 0);
}

TEST(KernelIoTest, OpenFailsLikeAMissingNode) {
  kivtest::put(fs(kCharger), "1\n");
  // The first entry names the file just written but lacks the leading slash, so it must fail
  // although the file exists.
  const char* missing[] = {"sys/class/mp2617/mp2617/charger", "/sys/class/mp2617/mp2617/nothing",
                           "/dev/mp2617", ""};
  for (const char* p : missing) {
    errno = 0;
    EXPECT_EQ(kiv_kio_open(p, O_RDONLY), -1) << p;
    EXPECT_EQ(errno, ENOENT) << p;
  }
  EXPECT_EQ(kiv_kio_open(nullptr, O_RDONLY), -1);
}

TEST(KernelIoTest, PathsThatClimbOutOfTheRootAreMissing) {
  // What ".." would reach: a file of the root beside fs/, the root itself
  // and the folder that holds it.
  kivtest::put(fs("/dev/fb0"), "x\n");
  // This file really exists, so a failed open of "/../beside" comes from refusing the path and not
  // from an absent target.
  kivtest::put(kivtest::root() + "/beside", "secret\n");
  // "/dev/.." would only lead back to fs/ itself, yet it must be refused too: a ".." component is
  // enough.
  const char* climbing[] = {"/../beside", "/dev/../../beside", "/..", "/../..", "/dev/..", "/../"};
  for (const char* p : climbing) {
    errno = 0;
    EXPECT_EQ(kiv_kio_open(p, O_RDONLY), -1) << p;
    EXPECT_EQ(errno, ENOENT) << p;
  }
  // Names that only look alike are ordinary names.
  kivtest::put(fs("/dev/..x"), "y\n");
  int fd = kiv_kio_open("/dev/..x", O_RDONLY);
  EXPECT_GE(fd, 0);
  if (fd >= 0) kiv_kio_close(fd);
}

// A device node opened for one test, with its script written first.
class NodeTest : public testing::Test {
 protected:
  // The script must exist before the open, because a node without a file is reported as missing.
  // The descriptor is kept in fd_ for TearDown, so a test that opens again must close the earlier
  // one first.
  int open_node(const std::string& node, const std::string& script) {
    kivtest::put(fs(node), script);
    fd_ = kiv_kio_open(node.c_str(), O_RDWR);
    return fd_;
  }
  // Also runs after a failed ASSERT has left the test early, so the descriptor is not leaked.
  void TearDown() override {
    if (fd_ >= 0) kiv_kio_close(fd_);
  }
  int fd_ = -1;
};

TEST_F(NodeTest, CommandsFollowTheScript) {
  // In each case rc and err are the expected result and errno, and answer is what the argument
  // holds afterwards; 5 there means that the command left it untouched.
  struct Case {
    const char* script;
    unsigned long command;
    int rc, err;
    int32_t answer;  // value found in the argument afterwards
  } cases[] = {
      {"battery_level=87\ncharge_type=2\n", 0xEE01, 0, 0, 87},
      {"battery_level=87\ncharge_type=2\n", 0xEE06, 0, 0, 2},
      {" charge_type = -1 \n", 0xEE06, 0, 0, -1},
      {"charge_type=2\n", 0xEE01, -1, EIO, 5},       // answer line missing
      {"battery_level=full\n", 0xEE01, -1, EIO, 5},  // not a number
      {"battery_level=87\nfail=0xee01\n", 0xEE01, -1, EIO, 5},
      {"battery_level=87\nfail=0xEE01\n", 0xEE01, -1, EIO, 5},
      {"battery_level=87\nfail=0xee06\n", 0xEE01, 0, 0, 87},  // fails another command
      {"", 0xEE0B, 0, 0, 5},
      {"fail=0xEE0B\n", 0xEE0B, -1, EIO, 5},
      {"", 0x1234, -1, EINVAL, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " / " + std::to_string(c.command));
    ASSERT_GE(open_node("/dev/mp2617", c.script), 0);
    int32_t arg = 5;
    errno = 0;
    int rc = kiv_kio_ioctl(fd_, c.command, &arg);
    // Saved at once, since the checks that follow may change errno.
    int err = errno;
    EXPECT_EQ(rc, c.rc);
    // A successful call need not reset errno, so it is compared only on failure.
    if (c.rc) {
      EXPECT_EQ(err, c.err);
    }
    EXPECT_EQ(arg, c.answer);
    char hex[16];
    snprintf(hex, sizeof hex, "0x%lx", c.command);
    // The record ends in 5, the value passed in, even when the answer was 87 or the command
    // failed.
    EXPECT_EQ(last_call(), std::string("ioctl /dev/mp2617 ") + hex + " 5");
    kiv_kio_close(fd_);
    // Marks the descriptor as closed, so that TearDown does not close it a second time.
    fd_ = -1;
  }
}

TEST_F(NodeTest, ScriptIsReadAgainAtEachCommand) {
  ASSERT_GE(open_node("/dev/mp2617", "battery_level=87\n"), 0);
  int32_t level = 0;
  ASSERT_EQ(kiv_kio_ioctl(fd_, 0xEE01, &level), 0);
  EXPECT_EQ(level, 87);
  kivtest::put(fs("/dev/mp2617"), "battery_level=12\n");
  ASSERT_EQ(kiv_kio_ioctl(fd_, 0xEE01, &level), 0);
  EXPECT_EQ(level, 12);
  kivtest::put(fs("/dev/mp2617"), "battery_level=12\nfail=0xee01\n");
  EXPECT_EQ(kiv_kio_ioctl(fd_, 0xEE01, &level), -1);
  EXPECT_EQ(errno, EIO);
  // The record shows what was passed in, before the answer.
  auto lines = kivtest::lines_of(kivtest::slurp(kivtest::root() + "/platform/calls.log"));
  // The variable is reused, so each answer becomes the next input: 0 goes in and 87 comes back,
  // then 87 goes in and 12 comes back. The failed third command is recorded too, with 12.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"ioctl /dev/mp2617 0xee01 0", "ioctl /dev/mp2617 0xee01 87",
                                      "ioctl /dev/mp2617 0xee01 12"}));
}

TEST_F(NodeTest, FramebufferCommandsRecordTheByteArgument) {
  ASSERT_GE(open_node("/dev/fb0", ""), 0);
  // Only the first byte is the driver's argument; the rest is noise.
  unsigned char on[4] = {1, 0xff, 0xff, 0xff};
  EXPECT_EQ(kiv_kio_ioctl(fd_, 0x4800, on), 0);
  EXPECT_EQ(last_call(), "ioctl /dev/fb0 0x4800 1");
  // The byte is recorded as unsigned: 200, not -56.
  unsigned char off[4] = {200, 7, 7, 7};
  EXPECT_EQ(kiv_kio_ioctl(fd_, 0x4801, off), 0);
  EXPECT_EQ(last_call(), "ioctl /dev/fb0 0x4801 200");
  kivtest::put(fs("/dev/fb0"), "fail=0x4801\n");
  EXPECT_EQ(kiv_kio_ioctl(fd_, 0x4801, off), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(kiv_kio_ioctl(fd_, 0x4800, on), 0);
}

TEST(KernelIoTest, CommandOnClosedDescriptorFails) {
  kivtest::put(fs("/dev/mp2617"), "battery_level=87\n");
  int fd = kiv_kio_open("/dev/mp2617", O_RDONLY);
  ASSERT_GE(fd, 0);
  // Nothing is opened after this close, so the number stays unused and the next calls get EBADF
  // instead of reaching another file.
  ASSERT_EQ(kiv_kio_close(fd), 0);
  int32_t v = 0;
  EXPECT_EQ(kiv_kio_ioctl(fd, 0xEE01, &v), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(kiv_kio_close(fd), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
