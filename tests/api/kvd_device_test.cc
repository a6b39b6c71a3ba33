// SPDX-License-Identifier: Apache-2.0
// Device information against the host store and log: every identity text
// getter over the same cases, the alive value, the login key's secrecy and
// the unsupported functions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "api/store_util.h"
#include "harness/harness.h"

namespace {

using apitest::NewLines;
using kvdtest::LogMessages;
using kvdtest::SetItem;

struct TextRow {
  int (*get)(char*, int);
  const char* item;
  bool less_one;      // the store is given size - 1
  std::string enter;  // the first line
  std::string shown;  // the second line, before the text
  std::string failure = "";
};

const TextRow kRows[] = {
    {KVD_GetPhoneNum, "msisdn", true, "KVD_GetPhoneNum enter", "KVD_GetPhoneNum: pBuf="},
    {KVD_GetSpnName, "spn_name_data", false, "KVD_GetSpnName enter",
     "KVD_GetSpnName: pBuf=", "KVD_GetSpnName: failure"},
    {KVD_GetWebUrl, "LocalDomain", false, "KVD_GetWebUrl enter", "KVD_GetWebUrl: pBuf="},
    {KVD_GetIccid, "sim_iccid", true, "KVD_GetIccid enter", "KVD_GetIccid: iccid="},
    {KVD_GetImei, "imei", true, "KVD_GetImei enter", "KVD_GetImei: imei="},
    {KVD_GetModemSerialNumber, "modem_msn", true, "KVD_GetModemSerialNumber enter",
     "KVD_GetModemSerialNumber: msn="},
    {KVD_GetHardwareVersion, "hardware_version", true, "KVD_GetHardwareVersion enter",
     "KVD_GetHardwareVersion: version="},
    {KVD_GetDeviceName, "model_name", true, "KVD_GetDeviceName enter",
     "KVD_GetDeviceName: device_model="},
    {KVD_GetSWversion, "wa_inner_version", false, "KVD_GetSWversion...", "KVD_GetSWversion: pBuf="},
    {KVD_GetMeid, "meid", false, "KVD_GetMeid...", "KVD_GetMeid: pBuf="},
};

TEST(DeviceInfo, TextGettersReadTheirItemAndLogIt) {
  NewLines lines;
  for (const TextRow& row : kRows) {
    SetItem(row.item, std::string("value of ") + row.item);
    char buf[64] = "untouched";
    EXPECT_EQ(row.get(buf, sizeof buf), 0) << row.item;
    EXPECT_EQ(std::string(buf), std::string("value of ") + row.item);
    EXPECT_EQ(lines.Take(), (std::vector<std::string>{row.enter, row.shown + buf})) << row.item;

    SetItem(row.item, "");
    EXPECT_EQ(row.get(buf, sizeof buf), 0) << row.item;
    EXPECT_STREQ(buf, "");
    lines.Take();
  }
}

TEST(DeviceInfo, TextGettersFailOnAMissingItemAndLeaveTheBuffer) {
  NewLines lines;
  for (const TextRow& row : kRows) {
    char buf[16] = "untouched";
    EXPECT_EQ(row.get(buf, sizeof buf), 1) << row.item;
    EXPECT_STREQ(buf, "untouched");
    std::vector<std::string> expected{row.enter};
    if (!row.failure.empty()) expected.push_back(row.failure);
    EXPECT_EQ(lines.Take(), expected) << row.item;
  }
}

TEST(DeviceInfo, TextGettersCutToTheSizeTheyPassAndNeverWritePastIt) {
  for (const TextRow& row : kRows) {
    SetItem(row.item, "0123456789abcdef");
    char buf[9];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(row.get(buf, 8), 0) << row.item;
    EXPECT_STREQ(buf, row.less_one ? "012345" : "0123456") << row.item;
    if (row.less_one) {
      EXPECT_EQ(buf[7], '#') << "the last byte is never used: " << row.item;
    }
    EXPECT_EQ(buf[8], '#') << row.item;
  }
  // A 15-digit IMEI needs 17 bytes.
  SetItem("imei", "356938035643809");
  char imei[17];
  EXPECT_EQ(KVD_GetImei(imei, 17), 0);
  EXPECT_STREQ(imei, "356938035643809");
  EXPECT_EQ(KVD_GetImei(imei, 16), 0);
  EXPECT_STREQ(imei, "35693803564380");
}

TEST(DeviceInfo, TextGettersRefuseNullBuffersAndSizesWithoutRoom) {
  for (const TextRow& row : kRows) SetItem(row.item, "x");
  for (const TextRow& row : kRows) {
    char buf[4] = "abc";
    EXPECT_EQ(row.get(nullptr, 16), 1) << row.item;
    EXPECT_EQ(row.get(buf, 0), 1) << row.item;
    EXPECT_EQ(row.get(buf, -5), 1) << row.item;
    EXPECT_EQ(row.get(buf, INT_MIN), 1) << row.item;
    // Size 1 leaves no room below the last byte for the size - 1 getters.
    EXPECT_EQ(row.get(buf, 1), row.less_one ? 1 : 0) << row.item;
    EXPECT_STREQ(buf, row.less_one ? "abc" : "") << row.item;
  }
  size_t lines_of_size_one = 0;
  for (const TextRow& row : kRows) lines_of_size_one += row.less_one ? 0 : 2;
  EXPECT_EQ(LogMessages().size(), lines_of_size_one) << "only the size-1 reads log";
}

TEST(DeviceInfo, LoginKeyReachesTheCallerWholeAndTheLogOnlyAsStars) {
  const std::string key = "Adm1n%s&Key!";
  SetItem("admin_Password", key);
  char buf[64] = {};
  EXPECT_EQ(KVD_GetWebUILoginKey(buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), key);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "KVD_GetWebUILoginKey enter",
                               "KVD_GetWebUILoginKey: pBuf=" + std::string(key.size(), '*')}));
  // A cut key shows as many stars as the caller received.
  EXPECT_EQ(KVD_GetWebUILoginKey(buf, 5), 0);
  EXPECT_STREQ(buf, "Adm1");
  EXPECT_TRUE(kvdtest::LogHas("KVD_GetWebUILoginKey: pBuf=****"));
  const std::string logs = apitest::AllLogs();
  EXPECT_NE(logs.find("KVD_GetWebUILoginKey: pBuf="), std::string::npos);
  EXPECT_EQ(logs.find("Adm1"), std::string::npos);
}

TEST(DeviceInfo, AliveValueIsScannedAsADecimal) {
  struct Case {
    const char* stored;  // null: missing
    int result;
    int value;  // starts at -7
  } cases[] = {
      {"42", 0, 42},
      {" -3 days", 0, -3},
      {"", 0, -7},
      {"alive", 0, -7},
      {"-", 0, -7},
      {"999999999999999999999999999999", 0, INT_MAX},
      {"-999999999999999999999999999999", 0, INT_MIN},
      {nullptr, 1, 0},
  };
  for (const auto& c : cases) {
    if (c.stored) {
      SetItem("wan_ef_gd1_value", c.stored);
    } else {
      apitest::BreakStore();
    }
    int value = -7;
    EXPECT_EQ(KVD_GetDeviceAliveState(&value), c.result) << (c.stored ? c.stored : "missing");
    EXPECT_EQ(value, c.value) << (c.stored ? c.stored : "missing");
  }
  EXPECT_TRUE(kvdtest::LogHas("KVD_GetDeviceAliveState enter"));
  EXPECT_TRUE(kvdtest::LogHas("KVD_GetDeviceAliveState: pBuf=42"));
  EXPECT_EQ(KVD_GetDeviceAliveState(nullptr), 1);
}

TEST(DeviceInfo, UnsupportedFunctionsFailAndTouchNothing) {
  SetItem("msisdn", "123");
  int number = -7;
  char buf[8] = "keep";
  int (*numbers[])(int*) = {KVD_GetMVXVersionType, KVD_GetHasNewSoftWareVersion};
  int (*texts[])(char*, int) = {KVD_GetMainPhoneNum, KVD_GetSubPhoneNum, KVD_GetMdn,
                                KVD_GetPriVersion, KVD_GetPrlVersion};
  for (auto f : numbers) {
    EXPECT_EQ(f(&number), 1);
    EXPECT_EQ(f(nullptr), 1);
  }
  for (auto f : texts) {
    EXPECT_EQ(f(buf, sizeof buf), 1);
    EXPECT_EQ(f(nullptr, 0), 1);
  }
  EXPECT_EQ(number, -7);
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(LogMessages().empty());
}

}  // namespace
