// SPDX-License-Identifier: Apache-2.0
// Platform libraries on the host: the call record and the scripted results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kiv_platform.h"
#include "platform/platform_util.h"

namespace {

// Runs each platform call in one table and checks two files under the test root: calls.log, where
// a call leaves one line of its name and argument, and an optional file named after the function,
// which scripts its return value. The first two tests walk the same table, once for records and
// defaults, once for overrides. The last one lets several threads write to the log together and
// checks that no line is lost, torn or out of its thread's order.
std::string calls_log() { return kivtest::slurp(kivtest::root() + "/platform/calls.log"); }
void set_result(const std::string& name, const std::string& text) {
  kivtest::put(kivtest::root() + "/platform/" + name, text);
}

struct Call {
  const char* name;
  std::function<int()> invoke;
  const char* line;  // expected record in calls.log
  int result;        // without a result file
};

// Built once and shared by the tests; its order matters, since the first test expects the log
// lines in table order.
const std::vector<Call>& all_calls() {
  static const std::vector<Call> calls = {
      {"kiv_lib_key_screen_shutdown_time", [] { return kiv_lib_key_screen_shutdown_time(30); },
       "kiv_lib_key_screen_shutdown_time 30", 0},
      {"kiv_lib_key_screen_brightness", [] { return kiv_lib_key_screen_brightness(-2); },
       "kiv_lib_key_screen_brightness -2", 0},
      {"kiv_lib_key_set_screen_state", [] { return kiv_lib_key_set_screen_state(1); },
       "kiv_lib_key_set_screen_state 1", 0},
      {"kiv_lib_key_screen_touch_event", [] { return kiv_lib_key_screen_touch_event(); },
       "kiv_lib_key_screen_touch_event", 0},
      {"kiv_lib_key_touchui_poweroff", [] { return kiv_lib_key_touchui_poweroff(0); },
       "kiv_lib_key_touchui_poweroff 0", 0},
      {"DM_StartUiUpate", [] { return DM_StartUiUpate(); }, "DM_StartUiUpate", 1},
      {"DM_ContinueUpdate", [] { return DM_ContinueUpdate(); }, "DM_ContinueUpdate", 1},
      {"DM_ConfirmInstall", [] { return DM_ConfirmInstall(); }, "DM_ConfirmInstall", 1},
      {"DM_PostponeInstall", [] { return DM_PostponeInstall(); }, "DM_PostponeInstall", 1},
      {"DM_ConfirmUiMode", [] { return DM_ConfirmUiMode(); }, "DM_ConfirmUiMode", 1},
      {"DM_CancelUiMode", [] { return DM_CancelUiMode(); }, "DM_CancelUiMode", 1},
      {"restart_ntp", [] { return restart_ntp(); }, "restart_ntp", 0},
      {"kiv_mc_relay_mdm_restore_modem_msg",
       [] { return kiv_mc_relay_mdm_restore_modem_msg(1234567); },
       "kiv_mc_relay_mdm_restore_modem_msg 1234567", 0},
  };
  return calls;
}

TEST(PlatformCallsTest, EachCallIsRecordedAndGivesItsDefault) {
  std::vector<std::string> expected;
  for (const auto& c : all_calls()) {
    EXPECT_EQ(c.invoke(), c.result) << c.name;
    expected.push_back(c.line);
  }
  // Compares the whole log, so an extra, missing or reordered record fails as well as a wrong one.
  EXPECT_EQ(kivtest::lines_of(calls_log()), expected);
}

TEST(PlatformCallsTest, ResultFileOverridesOnlyItsOwnFunction) {
  for (const auto& c : all_calls()) {
    SCOPED_TRACE(c.name);
    // Blanks, tabs and newlines around the number must not matter: this text gives -7.
    set_result(c.name, " \t-7\n\n");
    EXPECT_EQ(c.invoke(), -7);
    set_result(c.name, "42");
    EXPECT_EQ(c.invoke(), 42);
    // With the file gone the default returns at once, so a scripted result must not be remembered
    // between calls.
    std::filesystem::remove(kivtest::root() + "/platform/" + c.name);
    EXPECT_EQ(c.invoke(), c.result);
  }
  // A file that holds no number leaves the default in place.
  set_result("DM_ConfirmInstall", "yes\n");
  EXPECT_EQ(DM_ConfirmInstall(), 1);
  set_result("restart_ntp", "");
  EXPECT_EQ(restart_ntp(), 0);
}

TEST(PlatformCallsTest, ConcurrentCallsKeepWholeLines) {
  constexpr int kThreads = 6, kCalls = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // The argument carries both thread and call number: thread 3 in its call 17 passes 3017.
      // This works only while kCalls stays at 1000 or less.
      for (int i = 0; i < kCalls; ++i) kiv_lib_key_screen_brightness(t * 1000 + i);
    });
  for (auto& th : threads) th.join();
  auto lines = kivtest::lines_of(calls_log());
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kCalls));
  std::vector<int> next(kThreads, 0);
  for (const auto& l : lines) {
    ASSERT_TRUE(l.starts_with("kiv_lib_key_screen_brightness ")) << l;
    // The name and its space take 30 characters, so the argument starts at index 30.
    int v = std::stoi(l.substr(30));
    // Each thread's lines appear in its own calling order.
    ASSERT_EQ(v % 1000, next[v / 1000]++) << l;
  }
}

}  // namespace
