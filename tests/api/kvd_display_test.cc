// SPDX-License-Identifier: Apache-2.0
// Display, lock and login against the host store, the key library's
// stand-in (calls.log) and the event service's sleep flag.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "api/store_util.h"
#include "harness/harness.h"

namespace {

using kvdtest::GetItem;
using kvdtest::LogHas;
using kvdtest::PlatformCalls;
using kvdtest::SetItem;

using Calls = std::vector<std::string>;

struct SetterCase {
  const char* name;
  int (*set)(int);
  int value;
  const char* item;
  const char* stored;
  Calls calls;
  std::string first;    // the first line
  std::string success;  // "" when none
  std::string failure;
};

const SetterCase kSetterCases[] = {
    {"delay",
     KVD_SetLcdSleepTime,
     30,
     "lcd_display_time",
     "30",
     {"kiv_lib_key_screen_shutdown_time 30"},
     "KVD_SetLcdSleepTime sleep time=30",
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] success.",
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] failure."},
    {"delay at its limit",
     KVD_SetLcdSleepTime,
     INT_MIN,
     "lcd_display_time",
     "-2147483648",
     {"kiv_lib_key_screen_shutdown_time -2147483648"},
     "KVD_SetLcdSleepTime sleep time=-2147483648",
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] success.",
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] failure."},
    {"brightness",
     KVD_SetLcdBrightness,
     80,
     "lcd_brightness",
     "80",
     {"kiv_lib_key_screen_brightness 80"},
     "KVD_SetLcdBrightness brightness=80",
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] success.",
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] failure."},
    {"brightness cut to 7 characters",
     KVD_SetLcdBrightness,
     -2147483647,
     "lcd_brightness",
     "-214748",
     {"kiv_lib_key_screen_brightness -2147483647"},
     "KVD_SetLcdBrightness brightness=-2147483647",
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] success.",
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] failure."},
    {"lock switch",
     KVD_SetLcdLockStatus,
     1,
     "Lock_Screen_PIN_Enable_State",
     "1",
     {},
     "KVD_SetLcdLockStatus: ivalue = 1",
     "",
     "KVD_SetLcdLockStatus: write the nv [lcdLockStatus] failure."},
};

TEST(DisplayApi, SettersApplyTheValueAndStoreIt) {
  for (const auto& c : kSetterCases) {
    kvdtest::WriteFile(kvdtest::Root() + "/platform/calls.log", "");
    auto before = kvdtest::LogMessages().size();
    EXPECT_EQ(c.set(c.value), 0) << c.name;
    EXPECT_EQ(GetItem(c.item), c.stored) << c.name;
    EXPECT_EQ(PlatformCalls(), c.calls) << c.name;
    auto lines = kvdtest::LogMessages();
    std::vector<std::string> fresh(lines.begin() + static_cast<long>(before), lines.end());
    std::vector<std::string> expected{c.first};
    if (!c.success.empty()) expected.push_back(c.success);
    EXPECT_EQ(fresh, expected) << c.name;
  }
}

TEST(DisplayApi, SettersReportAFailedWriteAfterApplyingTheValue) {
  apitest::BreakStore();
  for (const auto& c : kSetterCases) {
    kvdtest::WriteFile(kvdtest::Root() + "/platform/calls.log", "");
    EXPECT_EQ(c.set(c.value), 1) << c.name;
    EXPECT_EQ(PlatformCalls(), c.calls) << "the key library is called anyway: " << c.name;
    EXPECT_TRUE(LogHas(c.failure)) << c.name;
    if (!c.success.empty()) {
      EXPECT_FALSE(LogHas(c.success)) << c.name;
    }
  }
}

TEST(DisplayApi, DelayAndBrightnessGetters) {
  struct Case {
    int (*get)(int*);
    const char* item;
    const char* stored;  // null: missing
    int result;
    int value;  // starts at -7
  } cases[] = {
      {KVD_GetLcdSleepTime, "lcd_display_time", "60", 0, 60},
      {KVD_GetLcdSleepTime, "lcd_display_time", "", 1, 0},
      {KVD_GetLcdSleepTime, "lcd_display_time", "never", 0, -7},
      {KVD_GetLcdSleepTime, "lcd_display_time", "99999999999999999999999999999", 0, INT_MAX},
      {KVD_GetLcdSleepTime, "lcd_display_time", nullptr, 1, -7},
      {KVD_GetLcdBrightness, "lcd_brightness", "5", 0, 5},
      {KVD_GetLcdBrightness, "lcd_brightness", "", 1, 3},
      // Read with size 7: six characters.
      {KVD_GetLcdBrightness, "lcd_brightness", "12345678", 0, 123456},
      {KVD_GetLcdBrightness, "lcd_brightness", nullptr, 1, -7},
      {KVD_GetLcdLockStatus, "Lock_Screen_PIN_Enable_State", "1", 0, 1},
      {KVD_GetLcdLockStatus, "Lock_Screen_PIN_Enable_State", "on", 0, 0},
      {KVD_GetLcdLockStatus, "Lock_Screen_PIN_Enable_State", nullptr, 1, -7},
  };
  for (const auto& c : cases) {
    apitest::ClearStore();
    if (c.stored) SetItem(c.item, c.stored);
    std::string label = std::string(c.item) + "=" + (c.stored ? c.stored : "<missing>");
    int value = -7;
    EXPECT_EQ(c.get(&value), c.result) << label;
    EXPECT_EQ(value, c.value) << label;
  }
  EXPECT_TRUE(LogHas("KVD_GetLcdSleepTime return FAILURE "));
  EXPECT_TRUE(LogHas("KVD_GetLcdBrightness: brightness=123456"));
  EXPECT_TRUE(LogHas("KVD_GetLcdLockStatus: strResult=on"));
  EXPECT_TRUE(LogHas("KVD_GetLcdLockStatus: *ileftTimes=0"));
}

TEST(DisplayApi, ScreenTouchAndSleepFlag) {
  apitest::Script("kiv_lib_key_set_screen_state", -1);
  EXPECT_EQ(KVD_SetLcdOpenOrClose(2), 0);
  EXPECT_EQ(KVD_SetLcdTouchStatus(9), 0);
  EXPECT_EQ(PlatformCalls(),
            (Calls{"kiv_lib_key_set_screen_state 2", "kiv_lib_key_screen_touch_event"}));
  EXPECT_EQ(kvdtest::LogMessages(), (std::vector<std::string>{"KVD_SetLcdOpenOrClose: value = 2",
                                                              "KVD_SetLcdTouchStatus ivalue=9"}));

  struct Case {
    int value;
    int flag;
  } cases[] = {{1, 1}, {0, 0}, {256, 0}, {257, 1}, {-256, 0}, {-1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(KVD_SetLCDSleep(c.value), 0);
    EXPECT_EQ(__atomic_load_n(&kiv_lcd_modem_sleep_flag, __ATOMIC_ACQUIRE), c.flag) << c.value;
  }
  EXPECT_EQ(kvdtest::LogMessages().size(), 2u) << "the sleep flag logs nothing";
  EXPECT_EQ(KVD_SendReadytoSleep(), 1);
}

TEST(DisplayApi, LockPinIsStoredAndHandedBackButNeverLogged) {
  const std::string pin = "4%d71";
  EXPECT_EQ(KVD_SetLockPinValue(pin.c_str()), 0);
  EXPECT_EQ(GetItem("Lock_Screen_PIN_Value"), pin);
  char buf[16] = {};
  EXPECT_EQ(KVD_GetLockPinValue(buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), pin);
  EXPECT_EQ(
      kvdtest::LogMessages(),
      (std::vector<std::string>{"KVD_SetLockPinValue: OK.", "KVD_GetLockPinValue: buf:*****OK."}));
  // A buffer with room for three characters gets three, and three stars.
  EXPECT_EQ(KVD_GetLockPinValue(buf, 4), 0);
  EXPECT_STREQ(buf, "4%d");
  EXPECT_TRUE(LogHas("KVD_GetLockPinValue: buf:***OK."));
  const std::string logs = apitest::AllLogs();
  EXPECT_NE(logs.find("KVD_GetLockPinValue: buf:"), std::string::npos);
  EXPECT_EQ(logs.find("4%d"), std::string::npos);

  EXPECT_EQ(KVD_SetLockPinValue(nullptr), 1);
  EXPECT_EQ(KVD_GetLockPinValue(nullptr, 16), 1);
  EXPECT_EQ(KVD_GetLockPinValue(buf, 0), 1);
}

TEST(DisplayApi, LockPinFailures) {
  char buf[16] = "keep";
  EXPECT_EQ(KVD_GetLockPinValue(buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(LogHas("KVD_GetLockPinValue: failed."));
  apitest::BreakStore();
  EXPECT_EQ(KVD_SetLockPinValue("1234"), 1);
  EXPECT_FALSE(LogHas("KVD_SetLockPinValue: OK."));
}

TEST(DisplayApi, LockItemsByType) {
  const char* items[] = {"Lock_Screen_PIN_Lock_State",     "APN_Lock_State",
                         "MultiSSID_Lock_State",           "Internet_WIFI_Lock_State",
                         "Internet_WIFI_Param_Lock_State", "Morvanta_WIFI_Lock_State"};
  for (int type = 1; type <= 6; ++type) SetItem(items[type - 1], std::to_string(type * 10));
  for (int type = 1; type <= 6; ++type) {
    int state = -7;
    EXPECT_EQ(KVD_GetLockEnableState(type, &state), 0) << type;
    EXPECT_EQ(state, type * 10) << type;
  }
  struct Case {
    const char* stored;  // in "Internet_WIFI_Lock_State"; null: missing
    int result;
    int state;
  } cases[] = {{"1", 0, 1}, {"", 0, 0}, {"locked", 0, 0}, {"123456", 0, 1234}, {nullptr, 1, -7}};
  for (const auto& c : cases) {
    apitest::ClearStore();
    if (c.stored) SetItem("Internet_WIFI_Lock_State", c.stored);
    int state = -7;
    EXPECT_EQ(KVD_GetLockEnableState(KVD_LOCK_INTERNET_WIFI, &state), c.result);
    EXPECT_EQ(state, c.state) << (c.stored ? c.stored : "<missing>");
  }
  EXPECT_TRUE(LogHas("KVD_GetLockEnableState enter..."));
  EXPECT_TRUE(LogHas("KVD_GetLockEnableState: error"));
  for (int type : {0, 7, -1, INT_MAX}) {
    int state = -7;
    EXPECT_EQ(KVD_GetLockEnableState(type, &state), 1);
    EXPECT_EQ(state, -7);
  }
  EXPECT_TRUE(LogHas("KVD_GetLockEnableState: invalid type"));
}

TEST(DisplayApi, LoginStates) {
  struct Case {
    const char* stored;  // null: missing
    int result;
    int state;
  } cases[] = {{"ok", 0, 1}, {"okay", 0, 0}, {"OK", 0, 0}, {"", 0, 0}, {nullptr, 1, -7}};
  for (const auto& c : cases) {
    apitest::ClearStore();
    if (c.stored) SetItem("loginfo", c.stored);
    int state = -7;
    EXPECT_EQ(KVD_GetWebUILoginState(&state), c.result);
    EXPECT_EQ(state, c.state) << (c.stored ? c.stored : "<missing>");
  }
  EXPECT_TRUE(LogHas("KVD_GetWebUILoginState: istate=okay."));

  EXPECT_EQ(KVD_SetTouchUILoginState(1), 0);
  EXPECT_EQ(GetItem("lcd_loginfo"), "ok");
  EXPECT_EQ(KVD_SetTouchUILoginState(2), 0);
  EXPECT_EQ(GetItem("lcd_loginfo"), "");
  EXPECT_TRUE(LogHas("KVD_SetTouchUILoginState: istate = 2"));
  apitest::BreakStore();
  EXPECT_EQ(KVD_SetTouchUILoginState(1), 1);
  EXPECT_TRUE(LogHas("KVD_SetTouchUILoginState: Write nv lcd_loginfo fail."));
}

TEST(DisplayApi, NullOutputsFailWithoutReadingOrLogging) {
  SetItem("lcd_display_time", "5");
  int (*getters[])(int*) = {KVD_GetLcdSleepTime, KVD_GetLcdBrightness, KVD_GetLcdLockStatus,
                            KVD_GetWebUILoginState};
  for (auto get : getters) EXPECT_EQ(get(nullptr), 1);
  EXPECT_EQ(KVD_GetLockEnableState(1, nullptr), 1);
  EXPECT_TRUE(kvdtest::LogMessages().empty());
}

}  // namespace
