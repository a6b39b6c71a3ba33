// SPDX-License-Identifier: Apache-2.0
// The HTTP form client against a real server on 127.0.0.1:80.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "HttpManager.h"
#include "common/secrets.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogMessages;
using kvdtest::WebAnswer;

// Drives the HTTP client through its public calls and compares three views of each exchange: the
// return value and response record, the request the fake server saw, and the lines written to the
// log. A test that needs an answer sets it before posting, and a test of a refused connection
// simply starts no server. Responses go into a zeroed heap record, which is too large to place
// casually on a stack and whose zeroed length and text make leftovers easy to see. Other tests
// cover time limits, proxies, secret masking and repeated initialisation.
std::unique_ptr<HttpResponse> NewResponse() {
  auto r = std::make_unique<HttpResponse>();
  std::memset(r.get(), 0, sizeof *r);
  return r;
}

// Pins the layout to the byte, so adding or widening a field of the record fails here.
TEST(HttpResponse, RecordIs327684Bytes) { EXPECT_EQ(sizeof(HttpResponse), 327684u); }

struct KindCase {
  // The request kind handed to PostJson: 0 posts to the set path, 1 to the get path and 2 to the
  // root.
  int kind;
  const char* path;
};

TEST(PostJson, PostsEachRequestKindToItsPathWithRefererAndForm) {
  const KindCase cases[] = {
      {0, "/goform/goform_set_cmd_process"}, {1, "/goform/goform_get_cmd_process"}, {2, "/"}};
  FakeWebServer server;
  server.SetDefault(Json(R"({"result":"success"})"));
  for (const auto& c : cases) {
    auto r = NewResponse();
    ASSERT_EQ(PostJson("goformId=X&a=1", r.get(), c.kind), 1) << c.kind;
    auto req = server.LastRequest();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, c.path);
    EXPECT_EQ(req.version, "HTTP/1.1");
    EXPECT_EQ(req.body, "goformId=X&a=1");
    EXPECT_EQ(req.content_type, "application/x-www-form-urlencoded");
    // Kind 2 uses the bare host as its URL. The server still sees the path "/", because an HTTP
    // request line cannot carry an empty path, but the referer keeps the URL without the slash.
    std::string url = std::string("http://127.0.0.1") + (c.kind == 2 ? "" : c.path);
    EXPECT_EQ(req.referer, url);
    EXPECT_STREQ(r->text, R"({"result":"success"})");
    // The length leaves out the terminator.
    EXPECT_EQ(r->length, std::strlen(r->text));
  }
}

TEST(Post, EmptyBodySendsPlainGetAndEmptyUrlDoesNothing) {
  FakeWebServer server;
  server.SetDefault(Json("{}"));
  auto r = NewResponse();
  EXPECT_EQ(HttpPost("http://127.0.0.1/x", "", "", r.get()), 1);
  EXPECT_EQ(server.LastRequest().method, "GET");

  // An empty or null URL must be turned away before anything is logged or sent, so both the log
  // size and the request count have to stay as they were.
  size_t lines = LogMessages().size();
  EXPECT_EQ(HttpPost("", "a=1", "", r.get()), 0);
  EXPECT_EQ(HttpPost(nullptr, "a=1", "", r.get()), 0);
  EXPECT_EQ(LogMessages().size(), lines);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(Post, NullHandleFailsAndWithoutRecordSucceeds) {
  FakeWebServer server;
  server.SetDefault(Json("{}"));
  EXPECT_EQ(Post(nullptr, "http://127.0.0.1/", "a=1", "", nullptr, 10), 0);
  easy_cleanup(nullptr);  // does nothing
  // Post takes a handle from the caller, so this test does the set-up that the PostJson calls do
  // for themselves: global initialisation, then a handle, then its cleanup.
  global_init();
  void* h = easy_init();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Post(h, "http://127.0.0.1/", "a=1", "", nullptr, 10), 1);
  easy_cleanup(h);
}

// A handle used again: a post without a body after one with a body (whose
// text is gone by then) is a plain GET carrying nothing.
TEST(Post, ReusedHandleWithoutBodySendsAPlainGet) {
  FakeWebServer server;
  server.SetDefault(Json("{}"));
  global_init();
  void* h = easy_init();
  ASSERT_NE(h, nullptr);
  auto r = NewResponse();
  const char* bodies[] = {"", nullptr};
  for (const char* empty : bodies) {
    std::string* body = new std::string("goformId=FIRST&a=1");
    ASSERT_EQ(Post(h, "http://127.0.0.1/p", body->c_str(), "", r.get(), 10), 1);
    EXPECT_EQ(server.LastRequest().method, "POST");
    delete body;
    ASSERT_EQ(Post(h, "http://127.0.0.1/g", empty, "", r.get(), 10), 1);
    EXPECT_EQ(server.LastRequest().method, "GET");
    EXPECT_EQ(server.LastRequest().body, "");
  }
  easy_cleanup(h);
}

// A negative limit fails before anything is sent or logged; the longest
// limits are taken (clamped to what the transfer library holds).
TEST(Post, TimeLimitsNegativeRefusedLongestTaken) {
  FakeWebServer server;
  server.SetDefault(Json(R"({"a":1})"));
  auto r = NewResponse();
  size_t lines = LogMessages().size();
  global_init();
  void* h = easy_init();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Post(h, "http://127.0.0.1/", "a=1", "", r.get(), -1), 0);
  easy_cleanup(h);
  EXPECT_EQ(HttpPostEx("http://127.0.0.1/", "a=1", "", r.get(), -5), 0);
  EXPECT_EQ(PostJsonEx("cmd=a", r.get(), 1, -1), 0);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(LogMessages().size(), lines);
  for (int limit : {2147483, 2147484, 86400 * 365, 2147483647}) {
    EXPECT_EQ(PostJsonEx("cmd=a", r.get(), 1, limit), 1) << limit;
    EXPECT_STREQ(r->text, R"({"a":1})");
  }
}

// No fake server is started here, so nothing of this test listens on the port and the connection
// is refused.
TEST(Post, RefusedConnectionFails) {
  auto r = NewResponse();
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 0);
  EXPECT_EQ(PostJson_Check("cmd=x", r.get(), 1), 0);
}

TEST(Post, ServerClosingWithoutAByteFails) {
  FakeWebServer server;
  WebAnswer silent;
  silent.close_silently = true;
  server.SetDefault(silent);
  auto r = NewResponse();
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 0);
  EXPECT_EQ(r->length, 0u);
  // The request did arrive, and exactly once: the failure is not followed by a second try.
  EXPECT_EQ(server.RequestCount(), 1u);
}

// The return value speaks for the transfer, not for the HTTP status. A caller learns of the
// refusal from the body, which gives 1001 here.
TEST(Post, ErrorStatusWithFullBodyCountsAsCompleted) {
  FakeWebServer server;
  server.SetDefault(WebAnswer{500, R"({"result":"failure"})", 0, false});
  auto r = NewResponse();
  EXPECT_EQ(PostJson("goformId=X", r.get(), 0), 1);
  EXPECT_STREQ(r->text, R"({"result":"failure"})");
  EXPECT_EQ(ja_get_return_code(r->text), 1001);
}

TEST(Post, LateAnswerFailsAfterTheLimit) {
  FakeWebServer server;
  // The third field is the delay in milliseconds: 12 seconds, beyond the client's 10.
  server.SetDefault(WebAnswer{200, "{}", 12000, false});
  auto r = NewResponse();
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 0);  // 10 s
  auto waited = std::chrono::steady_clock::now() - t0;
  // Allows half a second below the 10 second limit for timer slack.
  EXPECT_GE(waited, std::chrono::milliseconds(9500));

  t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(PostJsonEx("cmd=x", r.get(), 1, 1), 0);  // the caller's 1 s
  waited = std::chrono::steady_clock::now() - t0;
  // Far above the 1 second asked for, yet below the default limit, so it tells the two limits
  // apart on a slow machine as well.
  EXPECT_LT(waited, std::chrono::milliseconds(9000));
}

TEST(Post, AnswerWithinTheCallersLimitArrives) {
  FakeWebServer server;
  // A delay of 1.5 seconds is longer than the limit that failed in the previous test but within
  // the 5 seconds given here.
  server.SetDefault(WebAnswer{200, R"({"a":1})", 1500, false});
  auto r = NewResponse();
  EXPECT_EQ(PostJsonEx("cmd=a", r.get(), 1, 5), 1);
  EXPECT_STREQ(r->text, R"({"a":1})");
}

TEST(Post, SecondPostIntoTheSameRecordStartsAtZero) {
  FakeWebServer server;
  server.On("long", Json(R"({"long":"abcdefghijklmnop"})"));
  server.On("s", Json(R"({"s":1})"));
  auto r = NewResponse();
  ASSERT_EQ(PostJson("cmd=long", r.get(), 1), 1);
  ASSERT_EQ(PostJson("cmd=s", r.get(), 1), 1);
  EXPECT_EQ(r->length, 7u);
  EXPECT_STREQ(r->text, R"({"s":1})");
  // Bytes of the longer first answer stay behind the new terminator.
  EXPECT_EQ(std::string(r->text + 8, 4), "\"abc");
}

TEST(Post, AnswerLargerThanTheRecordFailsWithoutOverrun) {
  FakeWebServer server;
  server.SetDefault(Json(std::string(HTTP_RESPONSE_TEXT_SIZE + 5000, 'x')));
  auto r = NewResponse();
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 0);
  // A failed oversized answer still leaves a terminated text, with one byte of the buffer kept for
  // the terminator.
  EXPECT_LE(r->length, static_cast<uint32_t>(HTTP_RESPONSE_TEXT_SIZE - 1));
  EXPECT_EQ(r->text[r->length], '\0');

  // Exactly the largest answer that fits is taken whole.
  server.SetDefault(Json(std::string(HTTP_RESPONSE_TEXT_SIZE - 1, 'y')));
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 1);
  EXPECT_EQ(r->length, static_cast<uint32_t>(HTTP_RESPONSE_TEXT_SIZE - 1));
}

TEST(HttpLog, SendAndReceiveLines) {
  FakeWebServer server;
  std::string answer = "{\"v\":\"" + std::string(92, 'a') + "\"}";  // 100 bytes
  ASSERT_EQ(answer.size(), 100u);
  server.SetDefault(Json(answer));
  auto r = NewResponse();
  ASSERT_EQ(PostJson("cmd=v&x=%25d%s", r.get(), 1), 1);
  auto log = kvdtest::ReadLog();
  ASSERT_EQ(log.size(), 4u);
  for (auto& rec : log) {
    EXPECT_EQ(rec.level, 6);
    EXPECT_EQ(rec.module, "HttpManager");
  }
  EXPECT_EQ(log[0].message, "### HTTP Send::http://127.0.0.1/goform/goform_get_cmd_process");
  EXPECT_EQ(log[1].message, "### HTTP Send::cmd=v&x=%25d%s");  // literal, never a format
  // The logged length counts the prefix of the receive line: 18 characters plus the 100 of the
  // answer.
  EXPECT_EQ(log[2].message, "http recieve str len = 118");
  EXPECT_EQ(log[3].message, "### HTTP Recieve::" + answer);
}

TEST(HttpLog, LongLinesAreCutToTheirLimits) {
  HttpLogSend(std::string(5000, 's').c_str());
  std::string big(HTTP_RESPONSE_TEXT_SIZE + 10, 'r');
  HttpLogRecieve(big.c_str());
  auto log = LogMessages();
  ASSERT_EQ(log.size(), 3u);
  // The limit includes the prefix. Its 15 characters leave room for 2032 of the 5000 given.
  EXPECT_EQ(log[0].size(), 2047u);
  EXPECT_EQ(log[0].rfind("### HTTP Send::", 0), 0u);
  // The length is that of the line after cutting, and so equals the size of the line that follows
  // it.
  EXPECT_EQ(log[1], "http recieve str len = 327679");
  EXPECT_EQ(log[2].size(), 327679u);
}

TEST(HttpLog, SecretValuesAreMasked) {
  // The names must be registered before the post, since masking happens as the lines are logged.
  kvd::RegisterSecretNames({"TestSecretPin", "TestSecretKey"});
  FakeWebServer server;
  server.SetDefault(Json(R"({"TestSecretKey":"s3cr\"et","TestSecretPin":4321,"other":"plain"})"));
  auto r = NewResponse();
  ASSERT_EQ(PostJson("goformId=X&TestSecretPin=1%262&NotTestSecretPin=keep", r.get(), 0), 1);
  // What goes to the server is unchanged.
  EXPECT_EQ(server.LastRequest().body, "goformId=X&TestSecretPin=1%262&NotTestSecretPin=keep");
  std::string all = kvdtest::LogText();
  EXPECT_EQ(all.find("1%262"), std::string::npos);
  EXPECT_EQ(all.find("s3cr"), std::string::npos);
  EXPECT_EQ(all.find("4321"), std::string::npos);
  // Masks keep the length of the raw text: 1%262 becomes five stars. NotTestSecretPin merely ends
  // in a registered name and keeps its value, so names are compared whole.
  EXPECT_TRUE(
      kvdtest::LogHas("### HTTP Send::goformId=X&TestSecretPin=*****&NotTestSecretPin=keep"));
  // The escaped quote counts as its two raw characters, which makes eight stars. The number gets
  // four, without quotes around them.
  EXPECT_TRUE(kvdtest::LogHas(
      R"(### HTTP Recieve::{"TestSecretKey":"********","TestSecretPin":****,"other":"plain"})"));
}

// A listener standing in for a proxy: counts the connections it gets.
class CountingListener {
 public:
  explicit CountingListener(int port) {
    fd_ = kvdtest::ListenOnLoopback(port);
    EXPECT_GE(fd_, 0);
    // Started once the descriptor is set, because the thread accepts on it at once.
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        ++count_;
        // Closes without answering, so a post sent through this listener cannot complete.
        close(c);
      }
    });
  }
  ~CountingListener() {
    // Shutting the socket down makes the blocked accept fail, which ends the thread. Closing waits
    // until after the join, so the thread never accepts on a descriptor number that has been
    // reused.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  int count() const { return count_; }

 private:
  int fd_;
  std::atomic<int> count_{0};
  std::thread thread_;
};

TEST(Proxy, EnvironmentProxiesAreNeverUsedByTheLibrarysPosts) {
  CountingListener proxy(3128);
  for (const char* var : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"})
    setenv(var, "http://127.0.0.1:3128", 1);
  setenv("no_proxy", "", 1);
  FakeWebServer server;
  server.SetDefault(Json("{}"));
  auto r = NewResponse();
  EXPECT_EQ(PostJson("cmd=x", r.get(), 1), 1);
  EXPECT_EQ(PostJsonEx("cmd=x", r.get(), 1, 5), 1);
  EXPECT_EQ(HttpPost("http://127.0.0.1/", "a=1", "", r.get()), 1);
  EXPECT_EQ(server.RequestCount(), 3u);
  EXPECT_EQ(proxy.count(), 0);

  // A proxy the caller names is still used.
  HttpPost("http://127.0.0.1/", "a=1", "http://127.0.0.1:3128", r.get());
  // The count rises on the listener's thread, possibly after the post has returned, so it is
  // waited for. The server's count stays at 3, as this request went to the proxy.
  EXPECT_TRUE(kvdtest::WaitFor([&] { return proxy.count() == 1; }));
  EXPECT_EQ(server.RequestCount(), 3u);
  // The environment belongs to the whole process, so later tests would inherit these.
  for (const char* var : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy", "no_proxy"})
    unsetenv(var);
}

TEST(GlobalInit, ConcurrentFirstPostsInitialiseOnce) {
  FakeWebServer server;
  server.SetDefault(Json(R"({"ok":1})"));
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      // Each thread has its own record; only the client's global state is shared.
      auto r = NewResponse();
      if (PostJson_Check("cmd=ok", r.get(), 1)) ++good;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 8);
  // Cleanup comes after the joins, when no post is in progress.
  global_cleanup();
  global_cleanup();  // a second cleanup does nothing
  auto r = NewResponse();
  EXPECT_EQ(PostJson_Check("cmd=ok", r.get(), 1), 1);  // initialises again
}

TEST(HttpLogFile, AppendsLinesToTestTxtInTheWorkingDirectory) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The log file is opened by a relative name, so the test moves into its own root first. The
  // checks before the return to the old directory do not end the test when they fail, so later
  // tests get their directory back.
  ASSERT_EQ(chdir(kvdtest::Root().c_str()), 0);
  HttpLogFile("first");
  HttpLogFile("100%d");
  EXPECT_EQ(kvdtest::ReadFile("test.txt"), "first\n100%d\n");
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(IdleStart() + IdleStop() + IdlePause() + IdleResume(), 0);
}

}  // namespace
