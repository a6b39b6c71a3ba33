// SPDX-License-Identifier: Apache-2.0
// Data usage against the host store and log: every getter of a shape over
// the same stored texts, the 64-bit sums and limit product, the limit
// items, and the setters' stored texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "api/store_util.h"
#include "harness/harness.h"

namespace {

using apitest::ClearStore;
using apitest::NewLines;
using kvdtest::GetItem;
using kvdtest::HasItem;
using kvdtest::LogHas;
using kvdtest::LogMessages;
using kvdtest::SetItem;
using Lines = std::vector<std::string>;

struct TextRow {
  int (*get)(char*, int);
  const char* name;
  const char* item;
};
#define ROW(fn, item) \
  { fn, #fn, item }
const TextRow kTextRows[] = {
    ROW(KVD_GetMonthlyRxBytes, "monthly_rx_bytes"),
    ROW(KVD_GetMonthlyTxBytes, "monthly_tx_bytes"),
    ROW(KVD_GetRealTimeRxBytes, "realtime_rx_bytes"),
    ROW(KVD_GetRealTimeTxBytes, "realtime_tx_bytes"),
    ROW(KVD_GetRealTimeRxSpeed, "realtime_rx_thrpt"),
    ROW(KVD_GetRealTimeTxSpeed, "realtime_tx_thrpt"),
    ROW(KVD_GetRealTimeConnectTime, "realtime_time"),
    ROW(KVD_GetDatausageAlertUnits, "datausage_alertthreshold"),
    ROW(KVD_GetDatausageAllotedUnits, "datausage_allotedUnits"),
    ROW(KVD_GetDatausageSharedUsedUnits, "datausage_sharedUsedUnits"),
    ROW(KVD_GetDatausageSharedOtherUsedUnits, "datausage_sharedOtherUsedUnits"),
    ROW(KVD_GetDatausageRoamingUsedUnits, "datausage_RoamingUsedUnits"),
    ROW(KVD_GetDatausageStartDate, "datausage_startDate"),
    ROW(KVD_GetDatausageEndDate, "datausage_endDate"),
    ROW(KVD_GetDatausageEventThroughDate, "datausage_eventThroughDate"),
    ROW(KVD_GetDatausageDaysFromLastUpdate, "datausage_DaysSinceLastUpdate"),
};

TEST(DataUsageApi, TextGettersReadTheirItemWithTheCallersSize) {
  NewLines lines;
  for (const TextRow& row : kTextRows) {
    const std::string name = row.name;
    SetItem(row.item, "18446744073709551615");
    char buf[32] = "keep";
    EXPECT_EQ(row.get(buf, sizeof buf), 0) << name;
    EXPECT_STREQ(buf, "18446744073709551615") << name;
    EXPECT_EQ(lines.Take(), (Lines{name + " enter", name + ": pBuf=18446744073709551615"}));
    EXPECT_EQ(row.get(buf, 6), 0) << name;
    EXPECT_STREQ(buf, "18446") << name;
    lines.Take();
  }
  ClearStore();
  for (const TextRow& row : kTextRows) {
    const std::string name = row.name;
    char buf[32] = "keep";
    EXPECT_EQ(row.get(buf, sizeof buf), 1) << name;
    EXPECT_STREQ(buf, "keep") << name;
    EXPECT_EQ(lines.Take(), Lines{name + " enter"});
    EXPECT_EQ(row.get(nullptr, 32), 1) << name;
    EXPECT_EQ(row.get(buf, 0), 1) << name;
    EXPECT_STREQ(buf, "keep") << name;
    lines.Take();
  }
}

TEST(DataUsageApi, UsedUnitsAndAlertTimeHaveTheirOwnLines) {
  SetItem("datausage_usedUnits", "2048");
  SetItem("datausage_alertTime", "2026-12-01");
  char buf[16] = {};
  EXPECT_EQ(KVD_GetDatausageUsedUnits(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "2048");
  EXPECT_TRUE(LogMessages().empty());
  // The alert time never uses the buffer's last byte.
  char time[8];
  std::memset(time, '#', sizeof time);
  EXPECT_EQ(KVD_GetDataUsageAlertTime(time, 8), 0);
  EXPECT_STREQ(time, "2026-1");
  EXPECT_EQ(time[7], '#');
  EXPECT_EQ(LogMessages(),
            (Lines{"KVD_GetDataUsageAlertTime enter", "NV: datausage_alertTime=2026-1"}));
  EXPECT_EQ(KVD_GetDataUsageAlertTime(time, 1), 1);
  EXPECT_EQ(KVD_GetDataUsageAlertTime(nullptr, 8), 1);
  EXPECT_EQ(LogMessages().size(), 2u);
}

struct NumberRow {
  int (*get)(int*);
  const char* item;
  std::string lines_name;  // the name the lines give
  int on_missing;          // -7: untouched
};
const NumberRow kNumberRows[] = {
    {KVD_GetDatausageAlertPercent, "datausage_alertpercent", "KVD_GetDatausageAlertPercent", 80},
    {KVD_GetDatausageRemaindays, "datausage_remaindays", "KVD_GetDatausageRemaindays", 0},
    {KVD_GetDatausageCycleTotaldays, "datausage_cycleTotalDays", "KVD_GetDatausageCycleTotaldays",
     -7},
    {KVD_GetDatausageUseddays, "datausage_usedDays", "KVD_GetDatausageUseddays", -7},
    {KVD_GetDatausageExceedAlert, "datausage_exceedalert", "KVD_GetDatausageExceedAlert", 0},
    {KVD_GetDatausageExceedAlertSwitch, "datausage_switch", "KVD_GetDatausageExceedAlertSwich", 0},
    {KVD_GetDatausageStacked, "datausage_stacked", "KVD_GetDatausageStacked", 0},
    {KVD_GetDatausageRoamAlertLCD, "datausage_roamAlertLCD", "KVD_GetDatausageRoamAlertLCD", 0},
};

TEST(DataUsageApi, NumberGettersScanTheirItem) {
  struct Case {
    const char* stored;  // null: missing
    int value;           // starts at -7; for a missing item, the row's value
  } cases[] = {
      {"30", 30},
      {"-12", -12},
      {"7 days", 7},
      {"", -7},
      {"none", -7},
      {"999999999999999999999999999999", INT_MAX},
      {"-999999999999999999999999999999", INT_MIN},
      {nullptr, 0},
  };
  NewLines lines;
  for (const NumberRow& row : kNumberRows) {
    for (const auto& c : cases) {
      ClearStore();
      if (c.stored) SetItem(row.item, c.stored);
      int value = -7;
      std::string label = row.lines_name + " with " + (c.stored ? c.stored : "<missing>");
      EXPECT_EQ(row.get(&value), c.stored ? 0 : 1) << label;
      EXPECT_EQ(value, c.stored ? c.value : row.on_missing) << label;
      Lines expected{row.lines_name + " enter"};
      if (c.stored) expected.push_back(row.lines_name + ": pBuf=" + c.stored);
      EXPECT_EQ(lines.Take(), expected) << label;
    }
    EXPECT_EQ(row.get(nullptr), 1);
    lines.Take();
  }
}

TEST(DataUsageApi, MobileDataSwitchGetter) {
  int status = -7;
  EXPECT_EQ(KVD_GetAllowMobileDataStatus(&status), 1);
  EXPECT_EQ(status, -7);
  SetItem("allow_mobile_data_switch", "1");
  EXPECT_EQ(KVD_GetAllowMobileDataStatus(&status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(KVD_GetAllowMobileDataStatus(nullptr), 1);
  EXPECT_EQ(LogMessages(),
            (Lines{"KVD_GetAllowMobileDataStatus enter", "KVD_GetAllowMobileDataStatus enter",
                   "nv: allow_mobile_data_switch=1"}));
}

TEST(DataUsageApi, WordGettersUseTheirTables) {
  struct Case {
    int (*get)(int*);
    const char* item;
    const char* stored;  // null: missing
    int result;
    int value;
  } cases[] = {
      {KVD_GetDatausageSimtype, "datausage_simtype", "velfone", 0, 1},
      {KVD_GetDatausageSimtype, "datausage_simtype", "prepaid", 0, 2},
      {KVD_GetDatausageSimtype, "datausage_simtype", "postpaid", 0, 3},
      {KVD_GetDatausageSimtype, "datausage_simtype", "unlimited", 0, 4},
      {KVD_GetDatausageSimtype, "datausage_simtype", "sharecircle", 0, 5},
      {KVD_GetDatausageSimtype, "datausage_simtype", "Prepaid", 0, 0},
      {KVD_GetDatausageSimtype, "datausage_simtype", nullptr, 1, 0},
      {KVD_GetDatausageAccountType, "datausage_accounttype", "consumer", 0, 1},
      {KVD_GetDatausageAccountType, "datausage_accounttype", "bussiness", 0, 2},
      {KVD_GetDatausageAccountType, "datausage_accounttype", "prepaid", 0, 3},
      {KVD_GetDatausageAccountType, "datausage_accounttype", "business", 0, 0},
      {KVD_GetDatausageAccountType, "datausage_accounttype", nullptr, 1, 0},
      {KVD_GetDatausagePromoMode, "datausage_promoMode", "0", 0, 0},
      {KVD_GetDatausagePromoMode, "datausage_promoMode", "1", 0, 1},
      {KVD_GetDatausagePromoMode, "datausage_promoMode", "01", 0, 2},
      {KVD_GetDatausagePromoMode, "datausage_promoMode", nullptr, 1, 2},
      {KVD_GetDatausageSharedType, "datausage_sharedType", "1", 0, 1},
      {KVD_GetDatausageSharedType, "datausage_sharedType", "", 0, 0},
      {KVD_GetDatausageSharedType, "datausage_sharedType", nullptr, 1, 0},
  };
  for (const auto& c : cases) {
    ClearStore();
    if (c.stored) SetItem(c.item, c.stored);
    int value = -7;
    std::string label = std::string(c.item) + " with " + (c.stored ? c.stored : "<missing>");
    EXPECT_EQ(c.get(&value), c.result) << label;
    EXPECT_EQ(value, c.value) << label;
    EXPECT_EQ(c.get(nullptr), 1) << label;
  }
  EXPECT_TRUE(LogHas("KVD_GetDatausageAccountType enter"));
  EXPECT_TRUE(LogHas("KVD_GetDatausagePromoMode: pBuf=01"));
  EXPECT_TRUE(LogHas("KVD_GetDatausageSharedType: pBuf="));
  for (const auto& line : LogMessages()) EXPECT_EQ(line.find("Simtype"), std::string::npos) << line;
}

TEST(DataUsageApi, SumsAre64BitAndNeverFail) {
  struct Case {
    const char* tx;  // null: missing
    const char* rx;
    int size;
    std::string text;
  } cases[] = {
      {"4294967296", "1", 32, "4294967297"},
      {"18446744073709551615", "1", 32, "0"},  // modulo 2^64
      {"999999999999999999999999999999", "0", 32, "18446744073709551615"},
      {"12abc", "-5", 32, "12"},
      {"", nullptr, 32, "0"},
      {nullptr, nullptr, 32, "0"},
      {"123456", "0", 4, "123"},
  };
  struct Pair {
    int (*get)(char*, int);
    const char* name;
    const char* tx;
    const char* rx;
  } pairs[] = {
      {KVD_GetMonthlyUsedBytes, "KVD_GetMonthlyUsedBytes", "monthly_tx_bytes", "monthly_rx_bytes"},
      {KVD_GetRealTimeTotalBytes, "KVD_GetRealTimeTotalBytes", "realtime_tx_bytes",
       "realtime_rx_bytes"}};
  NewLines lines;
  for (const auto& p : pairs) {
    for (const auto& c : cases) {
      ClearStore();
      if (c.tx) SetItem(p.tx, c.tx);
      if (c.rx) SetItem(p.rx, c.rx);
      char buf[40];
      std::memset(buf, '#', sizeof buf);
      EXPECT_EQ(p.get(buf, c.size), 0) << p.name << " " << c.text;
      EXPECT_EQ(std::string(buf), c.text) << p.name;
      EXPECT_EQ(buf[c.size], '#') << p.name;
      EXPECT_EQ(lines.Take(),
                (Lines{std::string(p.name) + " enter", std::string(p.name) + ": pBuf=" + c.text}));
    }
    EXPECT_EQ(p.get(nullptr, 8), 1);
    char buf[2] = "k";
    EXPECT_EQ(p.get(buf, 0), 1);
    EXPECT_STREQ(buf, "k");
    lines.Take();
  }
}

void SetLimit(const char* on, const char* unit, const char* size) {
  ClearStore();
  if (on) SetItem("data_volume_limit_switch", on);
  if (unit) SetItem("data_volume_limit_unit", unit);
  if (size) SetItem("data_volume_limit_size", size);
}

TEST(DataUsageApi, MonthlyLimit) {
  struct Case {
    const char* on;
    const char* unit;
    const char* size;
    int result;
    const char* bytes;  // the buffer afterwards, starting as "keep"
    uint32_t amount;    // 7: untouched
    uint32_t unit_out;
  } cases[] = {
      {"1", "data", "5_1024", 0, "5368709120", 5, 1024},
      {"1", "data", "500_1", 0, "524288000", 500, 1},
      {"1", "data", "_", 0, "0", 0, 0},
      {"1", "data", "-5_1024", 0, "0", 0, 1024},
      // 2^44 megabytes are 2^64 bytes: the product wraps.
      {"1", "data", "17592186044416_1", 0, "0", UINT32_MAX, 1},
      {"1", "data", "500", 1, "keep", 7, 7},
      {"1", "data", nullptr, 1, "keep", 7, 7},
      {"0", "data", "5_1024", 1, "", 7, 7},
      // The switch is read as one character and the unit as four.
      {"10", "data", "5_1024", 0, "5368709120", 5, 1024},
      {"1", "database", "5_1024", 0, "5368709120", 5, 1024},
      {"1", "dat", "5_1024", 1, "", 7, 7},
      {nullptr, "data", "5_1024", 1, "", 7, 7},
      {"1", "time", "5_1024", 1, "", 7, 7},
      {"1", nullptr, "5_1024", 1, "", 7, 7},
  };
  for (const auto& c : cases) {
    SetLimit(c.on, c.unit, c.size);
    std::string label = std::string(c.on ? c.on : "-") + "/" + (c.unit ? c.unit : "-") + "/" +
                        (c.size ? c.size : "-");
    char buf[32] = "keep";
    EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, sizeof buf), c.result) << label;
    EXPECT_STREQ(buf, c.bytes) << label;
    uint32_t amount = 7, unit = 7;
    EXPECT_EQ(KVD_GetMaxLimitTraffPerMonth(&amount, &unit), c.result) << label;
    EXPECT_EQ(amount, c.amount) << label;
    EXPECT_EQ(unit, c.unit_out) << label;
  }
}

TEST(DataUsageApi, MonthlyLimitLines) {
  SetLimit("1", "data", "5_1024");
  char buf[32];
  uint32_t amount = 0, unit = 0;
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, sizeof buf), 0);
  EXPECT_EQ(KVD_GetMaxLimitTraffPerMonth(&amount, &unit), 0);
  const Lines items{"data_volume_limit_switch=1 ", "data_volume_limit_unit=data ",
                    "data_volume_limit_size=5_1024"};
  Lines expected{"KVD_GetMaxTraffPerMonth enter"};
  expected.insert(expected.end(), items.begin(), items.end());
  expected.push_back("KVD_GetMaxTraffPerMonth: pBuf=5368709120");
  expected.push_back("KVD_GetMaxLimitTraffPerMonth enter");
  expected.insert(expected.end(), items.begin(), items.end());
  expected.push_back("KVD_GetMaxTraffPerMonth: data=5,unit=1024");
  EXPECT_EQ(LogMessages(), expected);

  // Only the amount-and-unit getter names the format error.
  SetLimit("1", "data", "500");
  NewLines lines;
  lines.Take();
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, sizeof buf), 1);
  EXPECT_EQ(lines.Take().back(), "data_volume_limit_size=500");
  EXPECT_EQ(KVD_GetMaxLimitTraffPerMonth(&amount, &unit), 1);
  EXPECT_EQ(lines.Take().back(), "data_volume_limit_size format error");

  // The lines show what was read: one character of the switch, four of the unit.
  SetLimit("10", "database", "5_1024");
  lines.Take();
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, sizeof buf), 0);
  EXPECT_EQ(lines.Take(), (Lines{"KVD_GetMaxTraffPerMonth enter", "data_volume_limit_switch=1 ",
                                 "data_volume_limit_unit=data ", "data_volume_limit_size=5_1024",
                                 "KVD_GetMaxTraffPerMonth: pBuf=5368709120"}));

  // Cut to the caller's size.
  SetLimit("1", "data", "5_1024");
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, 5), 0);
  EXPECT_STREQ(buf, "5368");
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(nullptr, 5), 1);
  EXPECT_EQ(KVD_GetMaxTraffPerMonth(buf, 0), 1);
  EXPECT_EQ(KVD_GetMaxLimitTraffPerMonth(nullptr, &unit), 1);
  EXPECT_EQ(KVD_GetMaxLimitTraffPerMonth(&amount, nullptr), 1);
}

TEST(DataUsageApi, AlertLevelNeverFails) {
  struct Case {
    const char* stored;
    uint32_t percent;
  } cases[] = {{"85", 85}, {"", 0},   {nullptr, 0},
               {"abc", 0}, {"-3", 0}, {"99999999999", UINT32_MAX}};
  for (const auto& c : cases) {
    ClearStore();
    if (c.stored) SetItem("data_volume_alert_percent", c.stored);
    uint32_t percent = 7;
    EXPECT_EQ(KVD_GetMaxLimitTraffPercent(&percent), 0);
    EXPECT_EQ(percent, c.percent) << (c.stored ? c.stored : "<missing>");
  }
  EXPECT_TRUE(LogHas("KVD_GetMaxLimitTraffPercent enter"));
  EXPECT_TRUE(LogHas("data_volume_alert_percent=85 "));
  EXPECT_TRUE(LogHas("KVD_GetMaxLimitTraffPercent: percent=85"));
  EXPECT_EQ(KVD_GetMaxLimitTraffPercent(nullptr), 1);
}

TEST(DataUsageApi, SettersStoreTheirTexts) {
  struct Case {
    int (*set)(int);
    int value;
    const char* item;
    const char* stored;
    Lines lines;
  } cases[] = {
      {KVD_SetDatausageAlertPercent,
       150,
       "datausage_alertpercent",
       "150",
       {"KVD_SetDatausageAlertPercent: ipercent = 150"}},
      {KVD_SetDatausageAlertPercent,
       INT_MIN,
       "datausage_alertpercent",
       "-2147483648",
       {"KVD_SetDatausageAlertPercent: ipercent = -2147483648"}},
      {KVD_SetDatausageExceedAlert,
       1,
       "datausage_exceedalert",
       "1",
       {"KVD_SetDatausageExceedAlert alertvalue=1",
        "KVD_SetDatausageExceedAlert: write the nv [datausage_exceedalert] success."}},
      {KVD_SetDatausageExceedAlert,
       123456789,
       "datausage_exceedalert",
       "1234567",
       {"KVD_SetDatausageExceedAlert alertvalue=123456789",
        "KVD_SetDatausageExceedAlert: write the nv [datausage_exceedalert] success."}},
      {KVD_SetDatausageRoamAlertLCD,
       -99999999,
       "datausage_roamAlertLCD",
       "-999999",
       {"KVD_SetDatausageRoamAlertLCD alertvalue=-99999999",
        "KVD_SetDatausageRoamAlertLCD: write the nv [datausage_roamAlertLCD] success."}},
      {KVD_SetAllowMobileDataStatus,
       0,
       "allow_mobile_data_switch",
       "0",
       {"KVD_SetAllowMobileDataStatus: istatus = 0"}},
      {KVD_SetAllowMobileDataStatus,
       1,
       "allow_mobile_data_switch",
       "1",
       {"KVD_SetAllowMobileDataStatus: istatus = 1"}},
  };
  NewLines lines;
  for (const auto& c : cases) {
    EXPECT_EQ(c.set(c.value), 0) << c.lines[0];
    EXPECT_EQ(GetItem(c.item), c.stored) << c.lines[0];
    EXPECT_EQ(lines.Take(), c.lines);
  }

  SetItem("datausage_alertthreshold", "old");
  EXPECT_EQ(KVD_SetDatausageAlertUnits("512MB"), 0);
  EXPECT_EQ(GetItem("datausage_alertthreshold"), "512MB");
  EXPECT_EQ(KVD_SetDatausageAlertUnits(nullptr), 1);
  EXPECT_EQ(GetItem("datausage_alertthreshold"), "512MB");
  EXPECT_EQ(lines.Take(),
            (Lines{"KVD_SetDatausageAlertUnits enter", "KVD_SetDatausageAlertUnits enter"}));
}

TEST(DataUsageApi, MobileDataSwitchTakesOnlyZeroOrOne) {
  for (int status : {2, -1, INT_MIN}) {
    EXPECT_EQ(KVD_SetAllowMobileDataStatus(status), 1) << status;
    EXPECT_TRUE(LogHas("KVD_SetAllowMobileDataStatus: istatus = " + std::to_string(status)));
  }
  EXPECT_FALSE(HasItem("allow_mobile_data_switch"));
}

TEST(DataUsageApi, SettersReportAFailedWrite) {
  apitest::BreakStore();
  EXPECT_EQ(KVD_SetDatausageAlertPercent(50), 1);
  EXPECT_EQ(KVD_SetDatausageExceedAlert(1), 1);
  EXPECT_EQ(KVD_SetDatausageRoamAlertLCD(1), 1);
  EXPECT_EQ(KVD_SetAllowMobileDataStatus(1), 1);
  EXPECT_EQ(KVD_SetDatausageAlertUnits("1GB"), 1);
  EXPECT_EQ(LogMessages(),
            (Lines{
                "KVD_SetDatausageAlertPercent: ipercent = 50",
                "KVD_SetDatausageAlertPercent: Write nv fail.",
                "KVD_SetDatausageExceedAlert alertvalue=1",
                "KVD_SetDatausageExceedAlert: write the nv [datausage_exceedalert] failure.",
                "KVD_SetDatausageRoamAlertLCD alertvalue=1",
                "KVD_SetDatausageRoamAlertLCD: write the nv [datausage_roamAlertLCD] failure.",
                "KVD_SetAllowMobileDataStatus: istatus = 1",
                "KVD_SetAllowMobileDataStatus: write the nv [allow_mobile_data_switch] failure.",
                "KVD_SetDatausageAlertUnits enter",
                "KVD_SetDatausageAlertUnits: write the nv [datausage_alertthreshold] failure.",
            }));
}

TEST(DataUsageApi, UnsupportedFunctionsFailAndTouchNothing) {
  int day = -7;
  EXPECT_EQ(KVD_SetMaxTraffPerMonth("10"), 1);
  EXPECT_EQ(KVD_SetMaxTraffPerMonth(nullptr), 1);
  EXPECT_EQ(KVD_SetTraffClearDate(3), 1);
  EXPECT_EQ(KVD_GetTraffClearDate(&day), 1);
  EXPECT_EQ(KVD_TraffClearProc(), 1);
  EXPECT_EQ(day, -7);
  EXPECT_TRUE(LogMessages().empty());
  EXPECT_FALSE(kvdtest::HasItem("data_volume_limit_size"));
}

}  // namespace
