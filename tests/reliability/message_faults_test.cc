// SPDX-License-Identifier: Apache-2.0
// The fault table's message-service rows: records of every wrong length on
// the server's endpoint, and a message daemon that is not there when the
// registration is sent. (An unreachable message service and a server
// endpoint that cannot be opened are rows of the start-up tests.)
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

class MessageFaults : public EventServiceTest {};

TEST_F(MessageFaults, RecordsOfEveryWrongLengthAreHandledAndTheServerGoesOn) {
  // A SIM record (mode 2 reports "0") cut short or with bytes after it:
  // what is missing reads as zero, what is too much is dropped.
  lcd_lib_msg sim = Msg(KIV_LCD_LIB_MSG_SIM, 2);
  std::vector<unsigned char> bytes(70000, 0xee);
  std::memcpy(bytes.data(), &sim, sizeof sim);
  auto& rec = EventRecorder::Get();
  for (size_t length : {sizeof sim + 1, size_t{1000}, size_t{65000}}) {
    SCOPED_TRACE(length);
    size_t from = rec.Count();
    ASSERT_EQ(MsgEndpoint::Send("KIV_PROC_LCD", bytes.data(), static_cast<int>(length)), 0);
    Send(Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 1));
    size_t end = rec.WaitFor({UI_EVENT_BACKLIGHT, "1"}, from);
    ASSERT_NE(end, 0u);
    EXPECT_EQ(rec.Slice(from, end), (Events{{6, "0"}, {UI_EVENT_BACKLIGHT, "1"}}));
  }
  // Short records: the type alone, a part of the payload, nothing at all.
  for (size_t length : {size_t{0}, size_t{1}, size_t{4}, size_t{9}, sizeof sim - 1}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(MsgEndpoint::Send("KIV_PROC_LCD", &sim, static_cast<int>(length)), 0);
    Events got = Exchange(Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 2));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (Event{UI_EVENT_BACKLIGHT, "2"}));
  }
}

TEST(MessageFaultsAtStart, DaemonMissingWhenTheRegistrationIsSent) {
  // Nobody listens on the daemon's endpoint: the registration is lost, and
  // the handshake waits for a start message the daemon sends on its own.
  std::atomic<bool> returned{false};
  std::thread ui([&] {
    KVD_RegCallback(EventRecorder::Callback);
    returned = true;
  });
  ASSERT_TRUE(WaitFor([] { return LogHas("error: kiv_send_msg failed!"); }));
  EXPECT_FALSE(returned);
  kiv_daemon_msg start = {};
  start.type = KIV_DAEMON_MSG_START;
  ASSERT_EQ(MsgEndpoint::Send("kiv_proc_mmi", &start, sizeof start), 0);
  ui.join();
  EXPECT_TRUE(returned);
  ASSERT_TRUE(WaitFor([] { return access((Root() + "/msg/KIV_PROC_LCD").c_str(), F_OK) == 0; }));
  lcd_lib_msg m = Msg(KIV_LCD_LIB_MSG_SIM, 2);
  ASSERT_EQ(MsgEndpoint::Send("KIV_PROC_LCD", &m, sizeof m), 0);
  EXPECT_NE(EventRecorder::Get().WaitFor({6, "0"}, 0), 0u);
}

}  // namespace
}  // namespace kvdtest
