// SPDX-License-Identifier: Apache-2.0
// Title-bar setters, test and system notices: the exported values they
// leave and their log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/harness.h"
#include "mmi_main.h"
#include "mmi_power.h"

namespace {

using kvdtest::LogHas;
using kvdtest::LogMessages;

// Calls the title-bar setters and notice functions directly and checks the exported picture words
// and the log lines they leave. The checks count log lines or compare the whole log, so they hold
// only if a test begins with an empty log and untouched globals. A setter's repeat behaviour is
// tested by calling it twice with one value and looking for a second line.
TEST(TitleBar, ChangeOnlySettersWriteAndLogOnlyChanges) {
  struct Case {
    void (*set)(int);
    const int* word;
    const char* line;  // for the value 5
  } cases[] = {
      {title_bar_wifi_conn_num, &cap_hardware_picinfo[KIV_PICINFO_WIFI_CLIENTS], "Wifinum:5\n"},
      {kiv_mmi_msg_sms, &cap_hardware_picinfo[KIV_PICINFO_SMS], "kiv_mmi_msg_sms:5\n"},
      {title_bar_dial_mode, &idle_hardware_picinfo, "dialmode 5"},
      {NotifyMMI_CAPTIONBAR_Battery, &cap_hardware_picinfo[KIV_PICINFO_BATTERY],
       "poweron Battery:5\n"},
  };
  for (const auto& c : cases) {
    // The log grows from case to case, so the count is taken anew. The first 5 must add one line
    // and the repeated 5 none; going back to 0 shows that zero is stored like any other change.
    size_t before = LogMessages().size();
    c.set(5);
    EXPECT_EQ(*c.word, 5) << c.line;
    EXPECT_EQ(LogMessages().size(), before + 1) << c.line;
    EXPECT_TRUE(LogHas(c.line));
    c.set(5);
    EXPECT_EQ(LogMessages().size(), before + 1) << c.line;
    c.set(0);
    EXPECT_EQ(*c.word, 0) << c.line;
  }
}

TEST(TitleBar, SettersThatAlwaysWrite) {
  title_bar_wifi_signal(3);
  title_bar_wifi_signal(3);
  title_bar_fota_ready_status(1);
  // This stores into idle_hardware_picinfo, the word title_bar_dial_mode also sets, so the later
  // caller decides its value.
  NotifyMMI_CAPTIONBAR_FOTA_pic(9);
  NotifyMMI_CAPTIONBAR_FOTA_pic(9);
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_WIFI_SIGNAL], 3);
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_FOTA_READY], 1);
  EXPECT_EQ(idle_hardware_picinfo, 9);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{"wifisignal:3", "wifisignal:3", "fota_ready:1",
                                                     "show fota:9", "show fota:9"}));
}

TEST(TitleBar, BatteryChargingPicture) {
  title_bar_batt_charging();
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_BATTERY], 255);
  // Cleared so that the second 255 must come from the second function and not be left over from
  // the first.
  cap_hardware_picinfo[KIV_PICINFO_BATTERY] = 0;
  NotifyMMI_CAPTIONBAR_Battery_charging();
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_BATTERY], 255);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{"poweron Battery charging ", "poweron Battery charging "}));
}

TEST(TitleBar, RoamingPictureFollowsTheMainState) {
  EXPECT_EQ(cur_roam, 1);
  title_bar_roam(2);
  EXPECT_EQ(cur_roam, 2);
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_ROAM], 2);
  EXPECT_TRUE(LogHas("roam 2"));

  // WPS in front of "no service": the remembered state still hides roaming.
  kiv_set_main_state(KIV_MAIN_NO_SERVICE);
  kiv_set_main_state(KIV_MAIN_WPS_STATE);
  ASSERT_EQ(main_state, KIV_MAIN_WPS_STATE);
  ASSERT_EQ(pre_main_state, KIV_MAIN_NO_SERVICE);
  // A planted 3 proves that the 0 found below was written by the call. The new roaming value still
  // reaches cur_roam while the picture is hidden.
  cap_hardware_picinfo[KIV_PICINFO_ROAM] = 3;
  title_bar_roam(1);
  EXPECT_EQ(cur_roam, 1);
  EXPECT_EQ(cap_hardware_picinfo[KIV_PICINFO_ROAM], 0);
  EXPECT_TRUE(LogHas("no service close roam"));
  // cur_roam is already 1, so the same value again must leave no log line.
  size_t before = LogMessages().size();
  title_bar_roam(1);
  EXPECT_EQ(LogMessages().size(), before);
}

TEST(Notices, TestAndSystemNotices) {
  // Phase 0 logs the start, 1 the end, and 2 an unknown type. Both functions run in each pass, so
  // their lines alternate in the expected list.
  for (int phase : {0, 1, 2}) {
    kiv_mmi_msg_lcd_test(phase);
    kiv_mmi_msg_key_test(phase);
  }
  kiv_mmi_msg_wispr(4);
  kiv_mmi_msg_low_battery();
  NotifyMMI_CAPTIONBAR_OFF_Battery_charging(3);
  NotifyMMI_CAPTIONBAR_OFF_Battery_charging_stop(4);
  // The exact list below has no lines for these three FOTA calls, so logging from them would fail
  // the test.
  NotifyMMI_CAPTIONBAR_FOTA_download(1);
  NotifyMMI_CAPTIONBAR_FOTA_inatall(1);
  NotifyMMI_CAPTIONBAR_FOTA_prepare_inatall(1);
  EXPECT_EQ(
      LogMessages(),
      (std::vector<std::string>{
          "kiv_mmi_msg_lcd_test start", "kiv_mmi_msg_key_test start", "kiv_mmi_msg_lcd_test end",
          "kiv_mmi_msg_key_test end", "kiv_mmi_msg_lcd_test unknow type",
          "kiv_mmi_msg_key_test unknow type", "kiv_mmi_msg_wispr: 4", "low battery poweroff",
          "poweroff Battery charging 3", "poweroff Battery charging stop: 4"}));

  // Called after the whole-log comparison because these two add lines of their own. The restart
  // picture 7 replaces the resetting picture 4.
  kiv_mmi_msg_resetting();
  EXPECT_EQ(poweroff_battery_picinfo, 4);
  kiv_mmi_msg_restart();
  EXPECT_EQ(poweroff_battery_picinfo, 7);
  EXPECT_TRUE(LogHas("system will resetting...\n"));
  EXPECT_TRUE(LogHas("system will restart...\n"));
}

}  // namespace
