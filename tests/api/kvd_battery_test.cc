// SPDX-License-Identifier: Apache-2.0
// Battery, charger, USB and power API against the host platform's attribute
// files, charger node, store and key library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/harness.h"

namespace {

using kvdtest::LogHas;
using kvdtest::Root;

constexpr const char* kBoot = "/sys/devices/virtual/mp2617/mp2617/boot";
constexpr const char* kCharger = "/sys/class/mp2617/mp2617/charger";
constexpr const char* kDownload = "/sys/class/android_usb/android0/download";
constexpr const char* kRndis = "/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net";

void SetFile(const char* path, const std::string& content) {
  kvdtest::WriteFile(Root() + "/fs" + path, content);
}
// A folder in the file's place: it opens, but cannot be read.
void MakeUnreadable(const char* path) { kvdtest::WriteFile(Root() + "/fs" + path + "/x", ""); }

TEST(BatteryApi, ChargeStatusWordsAreTriedInTableOrder) {
  struct Case {
    const char* text;
    int status;
  } cases[] = {
      {"over temperature, charging\n", 2},
      {"charging, over time\n", 3},
      {"discharging\n", 4},
      {"charging\n", 4},
      {"no charger\n", 1},
      {"no battery", 0},
      {"no charger, no battery\n", 1},
      // Only the first line counts.
      {"full\nno battery\n", 4},
  };
  for (const auto& c : cases) {
    SetFile(kCharger, c.text);
    int status = -7;
    EXPECT_EQ(KVD_GetChargeStatus(&status), 0) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
}

TEST(BatteryApi, ChargeStatusUnknownWordIsLoggedAndGivesDefault) {
  SetFile(kCharger, "full\n");
  int status = -7;
  EXPECT_EQ(KVD_GetChargeStatus(&status), 0);
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(LogHas("info: GetBatteryChargeStatus:full\n!!!.\n"));
  EXPECT_TRUE(LogHas("error:unknow charge type:full\n;.\n"));

  // The reader itself leaves the status as it was for an unknown word.
  int raw = 9;
  EXPECT_EQ(GetBatteryChargeStatus(&raw), 0);
  EXPECT_EQ(raw, 9);
}

TEST(BatteryApi, ChargeStatusLongLineIsCutInsideTheArea) {
  SetFile(kCharger, std::string(300, 'x') + "no battery\n");
  int status = -7;
  EXPECT_EQ(KVD_GetChargeStatus(&status), 0);
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(LogHas("info: GetBatteryChargeStatus:" + std::string(127, 'x') + "!!!.\n"));
}

TEST(BatteryApi, ChargeStatusFailsWhenTheAttributeCannotBeOpenedOrRead) {
  int status = -7;
  EXPECT_EQ(KVD_GetChargeStatus(&status), 1);
  EXPECT_EQ(status, -7);
  EXPECT_TRUE(LogHas("error: can not open file:/sys/class/mp2617/mp2617/charger\n"));
  EXPECT_TRUE(LogHas("[MMI]GetBatteryChargeStatus return fail\n"));
  EXPECT_EQ(GetBatteryChargeStatus(&status), -1);

  MakeUnreadable(kCharger);
  EXPECT_EQ(KVD_GetChargeStatus(&status), 1);
  EXPECT_EQ(status, -7);
}

// The exported readers behind the getters refuse a null output even when
// the attribute holds a word they would store.
TEST(BatteryApi, ReadersRefuseANullOutput) {
  SetFile(kCharger, "charging\n");
  SetFile(kDownload, "NORMAL\n");
  EXPECT_EQ(GetBatteryChargeStatus(nullptr), -1);
  EXPECT_EQ(_get_download_mode_state(nullptr), -1);
}

TEST(BatteryApi, BatteryStatusLooksForTheBootMarker) {
  struct Case {
    std::string text;
    int state;
  } cases[] = {
      {"0xbb\n", 1},
      {"", 0},
      {"0xaa\n", 0},
      {"boot=0xbb", 1},
      // Only the first 32 bytes are read.
      {std::string(30, ' ') + "0xbb", 0},
  };
  for (const auto& c : cases) {
    SetFile(kBoot, c.text);
    int state = -7;
    EXPECT_EQ(KVD_GetBatteryStatus(&state), 0) << c.text;
    EXPECT_EQ(state, c.state) << c.text;
  }
}

TEST(BatteryApi, BatteryStatusFailsWithoutTheAttribute) {
  int state = -7;
  EXPECT_EQ(KVD_GetBatteryStatus(&state), 1);
  MakeUnreadable(kBoot);
  EXPECT_EQ(KVD_GetBatteryStatus(&state), 1);
  EXPECT_EQ(state, -7);
}

TEST(BatteryApi, DownloadModeComparesTheLeadingBytes) {
  struct Case {
    const char* text;
    int result;
    int state;  // -7: untouched
  } cases[] = {
      {"DOWNLOAD\n", 0, 0}, {"DOWNLOADING", 0, 0}, {"NORMAL\n", 0, 1},
      {"normal\n", 1, -7},  {"", 1, -7},           {"NORM", 1, -7},
  };
  for (const auto& c : cases) {
    SetFile(kDownload, c.text);
    int state = -7;
    EXPECT_EQ(KVD_GetDownloadModeState(&state), c.result) << c.text;
    EXPECT_EQ(state, c.state) << c.text;
  }
  EXPECT_TRUE(LogHas("KVD_GetDownloadModeState state=1\n"));
  EXPECT_TRUE(LogHas("_get_download_mode_state failed\n"));
}

TEST(BatteryApi, DownloadModeFailsWhenTheAttributeCannotBeOpenedOrRead) {
  int state = -7;
  EXPECT_EQ(KVD_GetDownloadModeState(&state), 1);
  EXPECT_TRUE(LogHas("_get_download_mode_state open DLOAD_MODE_FILE fail\n"));
  MakeUnreadable(kDownload);
  EXPECT_EQ(KVD_GetDownloadModeState(&state), 1);
  EXPECT_TRUE(LogHas("[error]read usb state file failed!\n"));
  EXPECT_EQ(state, -7);
}

TEST(BatteryApi, UsbRndisStateIsWrittenInEveryCase) {
  struct Case {
    const char* text;  // null: no attribute
    bool unreadable;
    int result;
    int state;
  } cases[] = {
      {"1\n", false, 0, 1}, {"0\n", false, 0, 0},   {"", false, 0, 0},
      {"11", false, 0, 1},  {nullptr, false, 1, 2}, {nullptr, true, 1, 2},
  };
  for (const auto& c : cases) {
    std::system(("rm -rf '" + Root() + "/fs'").c_str());
    if (c.text) SetFile(kRndis, c.text);
    if (c.unreadable) MakeUnreadable(kRndis);
    int state = -7;
    EXPECT_EQ(KVD_GetUsbRndisState(&state), c.result) << (c.text ? c.text : "-");
    EXPECT_EQ(state, c.state) << (c.text ? c.text : "-");
  }
  EXPECT_TRUE(LogHas("_get_usb_rndis_state open USB_RNDIS_STATE_SYS_FILE fail\n"));
  EXPECT_TRUE(LogHas("[error]read USB_RNDIS_STATE_SYS_FILE file failed!\n"));
  EXPECT_TRUE(LogHas("[info] current usb_rndis state :1\n\n"));
}

TEST(BatteryApi, ChargeTypeAndUsbPlugStateFollowTheChargerNode) {
  struct Case {
    int charger;
    int type;
    int plug;
  } cases[] = {{1, 1, 2}, {16, 2, 2}, {0, 0, 1}, {7, 0, 1}};
  for (const auto& c : cases) {
    SetFile("/dev/mp2617", "charge_type=" + std::to_string(c.charger) + "\n");
    int type = -7, plug = -7;
    EXPECT_EQ(KVD_GetChargeType(&type), 0);
    EXPECT_EQ(KVD_GetUsbPlugState(&plug), 0);
    EXPECT_EQ(type, c.type) << c.charger;
    EXPECT_EQ(plug, c.plug) << c.charger;
  }
  // The charger type is preset to 5 before the command.
  EXPECT_EQ(kvdtest::PlatformCalls().front(), "ioctl /dev/mp2617 0xee06 5");
  EXPECT_TRUE(LogHas("KVD_GetUsbPlugState...\n", "kiv_sdk.log"));
  EXPECT_TRUE(LogHas("[MMI] get_charge_type unknown charge type=7\n"));
}

TEST(BatteryApi, ChargeTypeAndUsbPlugStateFailWithTheChargerNode) {
  for (const char* node :
       {static_cast<const char*>(nullptr), "fail=0xee06\ncharge_type=1\n", "battery_level=50\n"}) {
    std::system(("rm -rf '" + Root() + "/fs'").c_str());
    if (node) SetFile("/dev/mp2617", node);
    int type = -7, plug = -7;
    EXPECT_EQ(KVD_GetChargeType(&type), 1);
    EXPECT_EQ(KVD_GetUsbPlugState(&plug), 1);
    EXPECT_EQ(type, -7);
    EXPECT_EQ(plug, -7);
  }
  EXPECT_TRUE(LogHas("[MMI]get_charge_type open file error"));
  EXPECT_TRUE(LogHas("[MMI] get_charge_type ioctl fail\n"));
  EXPECT_TRUE(LogHas("[MMI]get_charge_type return fail\n"));
  EXPECT_TRUE(LogHas("KVD_GetUsbPlugState set failed", "kiv_sdk.log"));
}

TEST(BatteryApi, BatteryFiguresComeFromTheStore) {
  kvdtest::SetItem("battery_value", "3812");
  kvdtest::SetItem("battery_pers", "76");
  kvdtest::SetItem("battery_charging", "1");
  int value = -7, percent = -7, charging = -7;
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 0);
  EXPECT_EQ(value, 3812);
  EXPECT_EQ(percent, 76);
  EXPECT_EQ(charging, 1);
  EXPECT_TRUE(
      LogHas("KVD_GetBatteryInf: *batteryValues=3812,*battery_pers = 76,*batteryCharing=1\n"));
}

TEST(BatteryApi, BatteryFiguresFailWhenAnItemIsMissingOrEmpty) {
  kvdtest::SetItem("battery_value", "3812");
  kvdtest::SetItem("battery_charging", "1");
  int value = -7, percent = -7, charging = -7;
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 1);
  EXPECT_TRUE(LogHas("KVD_GetBatteryInf: failure\n"));

  kvdtest::SetItem("battery_pers", "");
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 1);
  EXPECT_TRUE(LogHas("KVD_GetBatteryInf return FAILURE \n"));
  EXPECT_EQ(value, -7);
  EXPECT_EQ(percent, -7);
  EXPECT_EQ(charging, -7);
}

TEST(BatteryApi, PoweroffStatePassesThroughAndAlwaysSucceeds) {
  kvdtest::WriteFile(Root() + "/platform/kiv_lib_key_touchui_poweroff", "1");
  EXPECT_EQ(KVD_SetPoweroffState(3), 0);
  EXPECT_EQ(kvdtest::PlatformCalls(), std::vector<std::string>{"kiv_lib_key_touchui_poweroff 3"});
  EXPECT_TRUE(LogHas("KVD_SetPoweroffState=3\n"));
}

TEST(BatteryApi, NullOutputsFailBeforeAnythingIsRead) {
  SetFile("/dev/mp2617", "charge_type=1\n");
  int v = 0;
  EXPECT_EQ(KVD_GetBatteryStatus(nullptr), 1);
  EXPECT_EQ(KVD_GetChargeStatus(nullptr), 1);
  EXPECT_EQ(KVD_GetChargeType(nullptr), 1);
  EXPECT_EQ(KVD_GetUsbPlugState(nullptr), 1);
  EXPECT_EQ(KVD_GetUsbRndisState(nullptr), 1);
  EXPECT_EQ(KVD_GetDownloadModeState(nullptr), 1);
  EXPECT_EQ(KVD_GetBatteryInf(nullptr, &v, &v), 1);
  EXPECT_EQ(KVD_GetBatteryInf(&v, nullptr, &v), 1);
  EXPECT_EQ(KVD_GetBatteryInf(&v, &v, nullptr), 1);
  EXPECT_TRUE(kvdtest::PlatformCalls().empty());
  EXPECT_TRUE(kvdtest::LogMessages().empty());
  EXPECT_TRUE(kvdtest::LogMessages("kiv_sdk.log").empty());
}

}  // namespace
