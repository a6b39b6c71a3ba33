// SPDX-License-Identifier: Apache-2.0
// The charger chip's and the framebuffer's device nodes: the commands the
// event service issues and their failure paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "mmi_power.h"

namespace {

using kvdtest::LogHas;
using kvdtest::PlatformCalls;
using Calls = std::vector<std::string>;

// Drives the battery, charger and panel functions against device nodes that are plain files under
// the test root, and checks the return value, the recorded ioctl calls and the log. SetNode writes
// such a file: its lines give the readings, and a "fail=" line makes the named request fail. A
// node that was not written cannot be opened, which is how the open failures are produced, so
// tests rely on starting without nodes.
void SetNode(const char* path, const std::string& content) {
  kvdtest::WriteFile(kvdtest::Root() + "/fs" + path, content);
}

TEST(ChargerNode, BatteryLevelIsMeasuredByTheChip) {
  SetNode("/dev/mp2617", "battery_level=87\n");
  EXPECT_EQ(kiv_lcd_mmi_get_batt_info(), 87);
  // Comparing the whole list also proves that a single request was made, with argument 0.
  EXPECT_EQ(PlatformCalls(), Calls{"ioctl /dev/mp2617 0xee01 0"});
  EXPECT_TRUE(LogHas("battery_level: 87"));
}

TEST(ChargerNode, BatteryLevelIsMinusOneWhenTheNodeFails) {
  EXPECT_EQ(kiv_lcd_mmi_get_batt_info(), -1);
  EXPECT_TRUE(LogHas("[error] open file /dev/mp2617\n"));
  // The reading is still there but its request fails, so the result must be -1 and not 87.
  SetNode("/dev/mp2617", "battery_level=87\nfail=0xEE01\n");
  EXPECT_EQ(kiv_lcd_mmi_get_batt_info(), -1);
  EXPECT_TRUE(LogHas("[error] battery level error\n"));
}

TEST(ChargerNode, ChargeTypeIsStoredOnlyAfterASuccessfulRead) {
  SetNode("/dev/mp2617", "charge_type=16\n");
  int out = 9;
  EXPECT_EQ(get_charge_type(&out), 0);
  // The chip's raw value 16 is translated to 2 before it is stored.
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(LogHas("[MMI] get_charge_type charge type=16\n"));
  EXPECT_TRUE(LogHas("[MMI] get_charge_type USB IN AC Adaptor"));

  SetNode("/dev/mp2617", "charge_type=1\nfail=0xee06\n");
  // 9 is neither the raw value nor the earlier result, so finding it afterwards shows that the
  // failed read left the caller's variable alone.
  out = 9;
  EXPECT_EQ(get_charge_type(&out), -1);
  EXPECT_EQ(out, 9);
}

TEST(ChargerNode, StartUpCommandTellsTheDriverOnce) {
  // An empty node is enough for the open to succeed, and with no "fail=" line the request does
  // too.
  SetNode("/dev/mp2617", "");
  send_kernel_mmi_proc_status_ok();
  EXPECT_EQ(PlatformCalls(), Calls{"ioctl /dev/mp2617 0xee0b 0"});
  EXPECT_TRUE(LogHas("ioctl IOCTL_BATTERY_OFF_CHARGING_START"));
}

TEST(ChargerNode, StartUpCommandWithoutTheNodeIsOnlyLogged) {
  send_kernel_mmi_proc_status_ok();
  EXPECT_TRUE(PlatformCalls().empty());
  EXPECT_TRUE(LogHas("[error] open div failed /dev/mp2617\n"));
}

TEST(Framebuffer, PanelSwitchesOnForAnyNonZeroValue) {
  SetNode("/dev/fb0", "");
  EXPECT_EQ(kiv_mmi_setLcd_open_or_close(5), 1);
  EXPECT_EQ(kiv_mmi_setLcd_open_or_close(0), 1);
  // 5 and 0 give different requests with the same argument, while both calls return 1, which
  // therefore means success and not the panel's state.
  EXPECT_EQ(PlatformCalls(), (Calls{"ioctl /dev/fb0 0x4801 70", "ioctl /dev/fb0 0x4800 70"}));
}

TEST(Framebuffer, PanelSwitchFailures) {
  EXPECT_EQ(kiv_mmi_setLcd_open_or_close(1), 0);
  EXPECT_TRUE(LogHas("[error] open file /dev/fb0 fail\n"));
  // Two "fail=" lines in one node make both the on and the off request fail. Here 0 means failure,
  // the reverse of get_charge_type, where 0 is success.
  SetNode("/dev/fb0", "fail=0x4801\nfail=0x4800\n");
  EXPECT_EQ(kiv_mmi_setLcd_open_or_close(1), 0);
  EXPECT_TRUE(LogHas("[error] set LCD open fail\n"));
  EXPECT_EQ(kiv_mmi_setLcd_open_or_close(0), 0);
  EXPECT_TRUE(LogHas("[error] set LCD close fail\n"));
}

}  // namespace
