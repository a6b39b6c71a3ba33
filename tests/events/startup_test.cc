// SPDX-License-Identifier: Apache-2.0
// Start-up: registration, the daemon handshake, the server thread, and the
// logging entry points.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

using Handshake = EventHarness;
using Delivery = EventServiceTest;

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

TEST_F(Handshake, RegistrationRecordThenWaitForTheStartAnswer) {
  ASSERT_NO_FATAL_FAILURE(FirstStart());
  FakeDaemon daemon;
  // Answers of other types first: none of them may end the wait.
  // The start answer is held back until the registration has had time to
  // (wrongly) return after the others.
  daemon.HoldLast();
  daemon.Answer({0, 1, 3, KIV_DAEMON_MSG_START});
  std::atomic<bool> returned{false};
  std::thread ui([&] {
    EXPECT_EQ(KVD_RegCallback(EventRecorder::Callback), 0);
    returned = true;
  });
  EXPECT_FALSE(WaitFor([&] { return returned.load(); }, 300))
      << "registration returned before the start answer";
  daemon.SendLast();
  ui.join();
  daemon.Join();

  auto reg = daemon.Registration();
  ASSERT_EQ(reg.size(), 100u);
  kiv_daemon_msg want = {};
  std::strcpy(want.app_name, "DeviceUI");
  std::strcpy(want.proc_name, "kiv_proc_mmi");
  EXPECT_EQ(std::memcmp(reg.data(), &want, sizeof want), 0) << "type 0, names NUL-padded, zeros";

  // The handshake endpoint is closed again; the server's is open.
  EXPECT_NE(access((Root() + "/msg/kiv_proc_mmi").c_str(), F_OK), 0);
  ASSERT_TRUE(WaitFor([] { return ServerListening(); }));
  ASSERT_TRUE(WaitFor([] { return LogHas("lcd init msg success!"); }));

  auto log = LogMessages();
  std::vector<std::string> order = {std::string(72, '*'),
                                    "kiv_topsw_lcd start...",
                                    "app_main_entry!",
                                    "kiv_mmi_wait_daemon start...",
                                    "recive daemon message to start!!!!",
                                    "close daemon socket!",
                                    "init_sock_msg enter",
                                    "kiv_lcd_socket_server_thread start...",
                                    "lcd init msg success!"};
  size_t last = 0;
  for (const auto& line : order) {
    size_t at = IndexOf(log, line);
    ASSERT_LT(at, log.size()) << "missing log line: " << line;
    EXPECT_GE(at, last) << line;
    last = at;
  }
  EXPECT_EQ(std::string(conntcting_string), "Connecting...");
  EXPECT_EQ(std::string(ppp_state_str), "Disconnected");
}

TEST_F(Handshake, RetriesUntilTheMessageServiceIsReachable) {
  ASSERT_NO_FATAL_FAILURE(FirstStart());
  // The daemon is there from the start, so the registration cannot be
  // sent before it listens; a folder holding the handshake endpoint's name
  // keeps that endpoint from opening.
  FakeDaemon daemon;
  std::string blocked = Root() + "/msg/kiv_proc_mmi";
  ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
  std::atomic<bool> returned{false};
  std::thread ui([&] {
    KVD_RegCallback(EventRecorder::Callback);
    returned = true;
  });
  ASSERT_TRUE(WaitFor([] { return LogHas("error: kiv_init_msg failed!"); }));
  EXPECT_FALSE(returned);
  ASSERT_EQ(rmdir(blocked.c_str()), 0);
  daemon.Answer({KIV_DAEMON_MSG_START});
  ui.join();
  daemon.Join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(daemon.Registration().size(), 100u);
  // The registration returns once the server thread is started, not once it
  // holds its endpoint. Ending before then would remove the root's folders
  // from under it: its endpoint could not be opened, and it would end the
  // process while the test program is still shutting down.
  ASSERT_TRUE(WaitFor([] { return ServerListening(); }));
}

TEST_F(Handshake, ServerEndpointUnavailableEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Something that is not a socket holds the server's name.
        mkdir((Root() + "/msg").c_str(), 0755);
        mkdir((Root() + "/msg/KIV_PROC_LCD").c_str(), 0755);
        FakeDaemon daemon;
        daemon.Answer({KIV_DAEMON_MSG_START});
        KVD_RegCallback(EventRecorder::Callback);
        daemon.Join();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::exit(0);
      },
      testing::ExitedWithCode(1), "");
}

TEST_F(Handshake, EmptyFirstRegistrationStartsTheServiceAndDropsEvents) {
  ASSERT_NO_FATAL_FAILURE(StartService(nullptr));
  Send(Msg(KIV_LCD_LIB_SPN, 11));
  ASSERT_TRUE(WaitFor([] { return LogHas("UICallback: type=46,value=11"); }));
  KVD_RegCallback(EventRecorder::Callback);
  EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_SPN, 12)), (Events{{46, "12"}}));
  EXPECT_EQ(EventRecorder::Get().All().front(), (Event{46, "12"})) << "the first event was dropped";
}

std::atomic<int> second_calls{0};
void SecondCallback(int, const char*) { ++second_calls; }

TEST_F(Delivery, SecondRegistrationRedirectsEventsAndStartsNothing) {
  EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_SPN, 1)), (Events{{46, "1"}}));
  size_t log_lines = LogMessages().size();
  EXPECT_EQ(KVD_RegCallback(SecondCallback), 0);
  // No second handshake or server: the registration only swapped the callback.
  auto after = LogFrom(log_lines);
  EXPECT_EQ(IndexOf(after, "kiv_mmi_wait_daemon start..."), after.size());
  Send(Msg(KIV_LCD_LIB_SPN, 2));
  ASSERT_TRUE(WaitFor([] { return second_calls.load() == 1; }));
  EXPECT_EQ(EventRecorder::Get().Count(), 2u);  // the first event and its marker only
}

TEST_F(Delivery, EventsAreLoggedAndDeliveredInMessageOrder) {
  size_t from = EventRecorder::Get().Count();
  for (int i = 0; i < 50; ++i) Send(Msg(KIV_LCD_LIB_MSG_DATAUSAGE, i));
  ASSERT_NE(EventRecorder::Get().WaitFor({49, "49"}, from), 0u);
  Events got = EventRecorder::Get().Slice(from, from + 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(got[i], (Event{49, std::to_string(i)}));
  EXPECT_TRUE(LogHas("UICallback: type=49,value=7"));
}

// The callback calls into the library from the server thread: a main-state
// request, a store read and a log line. Nothing may be held across the call.
TEST_F(Delivery, CallbackMayCallTheLibrary) {
  SetItem("SSID1", "home");
  std::atomic<int> reads{0};
  EventRecorder::Get().SetHook([&](int event, const char* value) {
    if (event != UI_EVENT_PPP_STATE) return;
    kiv_set_main_state(KIV_MAIN_WPS_STATE);
    char buf[16] = {};
    if (KVD_read_nv_item("SSID1", buf, sizeof buf) == 0 && std::string(buf) == "home") ++reads;
    KVD_Log(value);
    KVD_RegCallback(EventRecorder::Callback);
  });
  EXPECT_EQ(Exchange(Wan(6, "ppp_connecting")), (Events{{21, "0"}}));
  EXPECT_EQ(reads.load(), 1);
  EXPECT_EQ(Load(main_state), KIV_MAIN_WPS_STATE);
  EXPECT_EQ(Load(pre_main_state), KIV_MAIN_PPP_CONNECTING);
  EventRecorder::Get().SetHook(nullptr);
}

// An interrupted receive is retried without a dispatch.
void Ignore(int) {}
TEST_F(Delivery, InterruptedReceiveIsRetriedSilently) {
  struct sigaction sa = {};
  sa.sa_handler = Ignore;  // no SA_RESTART: the blocked receive fails with EINTR
  sigaction(SIGUSR1, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // only the server thread takes it
  EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_SPN, 1)), (Events{{46, "1"}}));
  size_t from = LogMessages().size();
  // The server is back in its receive call shortly after the marker.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGUSR1);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_SPN, 2)), (Events{{46, "2"}}));
  auto after = LogFrom(from);
  EXPECT_EQ(IndexOf(after, "error:receive client data error"), after.size());
  EXPECT_EQ(IndexOf(after, "error: parse msg type: msg.type:0"), after.size());
}

TEST(StartupLogging, LogLinesAreLiteralAndCut) {
  EXPECT_EQ(KVD_Log("rate 100%d %s %n"), 0);
  EXPECT_TRUE(LogHas("rate 100%d %s %n"));
  std::string long_text(1200, 'x');
  long_text.replace(999, 1, "y");
  KVD_Log(long_text.c_str());
  auto records = ReadLog();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].message, long_text.substr(0, 1000));
  EXPECT_EQ(records[1].module, "Device_UI_SDK");
  EXPECT_EQ(LogText().back(), '\n');

  KVD_OutputUIlog("screen %s ready");
  EXPECT_TRUE(LogHas("KVD_OutputUIlog: screen %s ready"));
  EXPECT_EQ(KVD_cfg_get(), 0);
}

TEST(StartupStore, ReadNvItemSucceedsOnlyForAStoredItem) {
  SetItem("lcd_brightness", "3");
  char buf[8] = "unset";
  EXPECT_EQ(KVD_read_nv_item("lcd_brightness", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "3");
  EXPECT_EQ(KVD_read_nv_item("no_such_item", buf, sizeof buf), 1);
}

}  // namespace
}  // namespace kvdtest
