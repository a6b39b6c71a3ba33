// SPDX-License-Identifier: Apache-2.0
// Message service: datagram round trips, names, stale and re-bound socket
// files, interrupted receives and concurrent senders.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kiv_platform.h"
#include "platform/platform_util.h"

namespace {

std::string socket_path(const std::string& name) { return kivtest::root() + "/msg/" + name; }

// An endpoint opened for one test and closed after it.
class Endpoint {
 public:
  explicit Endpoint(const char* name) { ok_ = kiv_init_msg(name, &fd_) == 0; }
  ~Endpoint() {
    if (ok_) kiv_close_client_socket(fd_);
  }
  bool ok() const { return ok_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

TEST(MsgTest, DatagramArrivesWithExactlyItsBytes) {
  Endpoint ep("kiv_proc_mmi");
  ASSERT_TRUE(ep.ok());
  EXPECT_TRUE(kivtest::exists(socket_path("kiv_proc_mmi")));
  // A 312-byte status record with zero bytes inside.
  unsigned char out[312];
  for (size_t i = 0; i < sizeof out; ++i) out[i] = static_cast<unsigned char>(i % 7 == 0 ? 0 : i);
  ASSERT_EQ(kiv_send_msg("kiv_proc_mmi", out, sizeof out, 87180), 0);
  unsigned char in[400];
  ASSERT_EQ(kiv_recv_msg(ep.fd(), in, sizeof in), 312);
  EXPECT_EQ(std::memcmp(in, out, sizeof out), 0);
}

TEST(MsgTest, ReceiveCopiesAtMostMaxLength) {
  Endpoint ep("ep");
  ASSERT_TRUE(ep.ok());
  ASSERT_EQ(kiv_send_msg("ep", "0123456789", 10, 0), 0);
  ASSERT_EQ(kiv_send_msg("ep", "next", 4, 0), 0);
  char in[16];
  std::memset(in, 'X', sizeof in);
  ASSERT_EQ(kiv_recv_msg(ep.fd(), in, 4), 4);
  EXPECT_EQ(std::string(in, 5), "0123X");
  // The rest of a cut message is gone; the next one is whole.
  ASSERT_EQ(kiv_recv_msg(ep.fd(), in, sizeof in), 4);
  EXPECT_EQ(std::string(in, 4), "next");
}

TEST(MsgTest, BadNamesAndArgumentsFail) {
  int h = 12345;
  const char* bad[] = {nullptr, "", ".", "..", "a/b", "/abs"};
  for (const char* name : bad) {
    EXPECT_EQ(kiv_init_msg(name, &h), -1) << (name ? name : "(null)");
    EXPECT_EQ(kiv_send_msg(name, "x", 1, 0), -1) << (name ? name : "(null)");
  }
  EXPECT_EQ(h, 12345);
  EXPECT_EQ(kiv_init_msg("ok", nullptr), -1);
  EXPECT_EQ(kiv_send_msg("nobody_listens", "x", 1, 0), -1);
  Endpoint ep("ep");
  ASSERT_TRUE(ep.ok());
  EXPECT_EQ(kiv_send_msg("ep", "x", -1, 0), -1);
}

TEST(MsgTest, StaleSocketFileIsReplaced) {
  // A socket file left behind by a process that died without cleaning up.
  std::filesystem::create_directories(kivtest::root() + "/msg");
  const std::string path = socket_path("MSG_ID_DAEMON");
  int raw = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(raw);
  ASSERT_TRUE(kivtest::exists(path));

  Endpoint ep("MSG_ID_DAEMON");
  ASSERT_TRUE(ep.ok());
  ASSERT_EQ(kiv_send_msg("MSG_ID_DAEMON", "hi", 2, 0), 0);
  char in[4];
  EXPECT_EQ(kiv_recv_msg(ep.fd(), in, sizeof in), 2);
}

TEST(MsgTest, CloseRemovesOnlyItsOwnSocketFile) {
  int h = -1;
  ASSERT_EQ(kiv_init_msg("client", &h), 0);
  kiv_close_client_socket(h);
  EXPECT_FALSE(kivtest::exists(socket_path("client")));
  EXPECT_EQ(kiv_send_msg("client", "x", 1, 0), -1);

  // The name was taken over by a newer endpoint: closing the old one must
  // not take the name away from the new one.
  int old_h = -1;
  ASSERT_EQ(kiv_init_msg("client", &old_h), 0);
  Endpoint newer("client");
  ASSERT_TRUE(newer.ok());
  kiv_close_client_socket(old_h);
  EXPECT_TRUE(kivtest::exists(socket_path("client")));
  ASSERT_EQ(kiv_send_msg("client", "y", 1, 0), 0);
  char in[2];
  EXPECT_EQ(kiv_recv_msg(newer.fd(), in, sizeof in), 1);
}

void on_signal(int) {}

TEST(MsgTest, InterruptedReceiveReportsEintr) {
  struct sigaction sa {
  }, old{};
  sa.sa_handler = on_signal;  // no SA_RESTART: recv must come back
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);

  Endpoint ep("server");
  ASSERT_TRUE(ep.ok());
  std::atomic<bool> done{false};
  int rc = 0, err = 0;
  std::thread receiver([&] {
    char buf[16];
    rc = kiv_recv_msg(ep.fd(), buf, sizeof buf);
    err = errno;
    done = true;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    pthread_kill(receiver.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!done) kiv_send_msg("server", "x", 1, 0);  // unblock before failing
  receiver.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(err, EINTR);
}

TEST(MsgTest, ConcurrentSendersFromThreadsAndChildAllArrive) {
  constexpr int kSenders = 4, kEach = 50;
  Endpoint ep("sink");
  ASSERT_TRUE(ep.ok());
  timeval limit{10, 0};  // a lost message fails the test instead of hanging it
  setsockopt(ep.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  auto sender = [](int id) {
    bool ok = true;
    for (int i = 0; i < kEach; ++i) {
      std::string m = std::to_string(id) + ":" + std::to_string(i);
      ok &= kiv_send_msg("sink", m.data(), static_cast<int>(m.size()), 0) == 0;
    }
    return ok;
  };
  // Fork while this process has one thread only: a child forked beside
  // running threads may inherit a lock held by one of them and hang.
  pid_t child = fork();
  if (child == 0) _exit(sender(kSenders) ? 0 : 1);
  std::set<std::string> got;
  std::thread receiver([&] {
    char buf[64];
    for (int n = 0; n < (kSenders + 1) * kEach;) {
      int len = kiv_recv_msg(ep.fd(), buf, sizeof buf);
      // The child's end is a signal; where it interrupts the receive (the
      // user-mode emulator does so even for an ignored SIGCHLD) it is no loss.
      if (len < 0 && errno == EINTR) continue;
      if (len < 0) break;
      got.emplace(buf, static_cast<size_t>(len));
      ++n;
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kSenders; ++t) threads.emplace_back(sender, t);
  for (auto& th : threads) th.join();
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  receiver.join();
  EXPECT_EQ(got.size(), static_cast<size_t>((kSenders + 1) * kEach));
  EXPECT_TRUE(got.count("4:49"));
}

}  // namespace
