// SPDX-License-Identifier: Apache-2.0
// Data usage: the traffic counters and data-plan figures that the device's
// traffic and data-plan services keep in the store, their sums, the monthly
// volume limit, and the few data-plan settings the user interface writes.
#include <cstdio>
#include <cstring>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/api.h"
#include "common/store.h"
#include "common/store_rows.h"
#include "common/words.h"
#include "kiv_platform.h"
#include "kvd_log.h"

namespace {

using kvd::WordRow;
using kvd::rows::Getter;
using kvd::rows::kShownBuf;
using kvd::rows::kShownNv;
using kvd::rows::NumberSetter;
using kvd::rows::Set;

constexpr kvd::rows::Enter kBefore = kvd::rows::Enter::kBeforeCheck;

// The usual lines: "<name> enter\n" before the null check, "<name>: pBuf=<text>\n"
// after the read.
#define KVD_TEXT_ROW(fn, it) \
  { .function = #fn, .item = (it), .enter_at = kBefore, .shown = kShownBuf }
#define KVD_NUMBER_ROW(fn, it, missing)                                          \
  {                                                                              \
    .function = #fn, .item = (it), .enter_at = kBefore, .on_missing = (missing), \
    .shown = kShownBuf                                                           \
  }

// Sums of a transmit and a receive counter, each read with 127.
#define KVD_SUM_ROW(fn, tx, rx)                                                         \
  {                                                                                     \
    .function = #fn, .item = (tx), .enter_at = kBefore, .read_size = 127, .plus = (rx), \
    .shown = kShownBuf                                                                  \
  }

constexpr Getter kTexts[] = {
    KVD_TEXT_ROW(KVD_GetMonthlyRxBytes, "monthly_rx_bytes"),
    KVD_TEXT_ROW(KVD_GetMonthlyTxBytes, "monthly_tx_bytes"),
    KVD_TEXT_ROW(KVD_GetRealTimeRxBytes, "realtime_rx_bytes"),
    KVD_TEXT_ROW(KVD_GetRealTimeTxBytes, "realtime_tx_bytes"),
    KVD_TEXT_ROW(KVD_GetRealTimeRxSpeed, "realtime_rx_thrpt"),
    KVD_TEXT_ROW(KVD_GetRealTimeTxSpeed, "realtime_tx_thrpt"),
    KVD_TEXT_ROW(KVD_GetRealTimeConnectTime, "realtime_time"),
    KVD_TEXT_ROW(KVD_GetDatausageAlertUnits, "datausage_alertthreshold"),
    KVD_TEXT_ROW(KVD_GetDatausageAllotedUnits, "datausage_allotedUnits"),
    KVD_TEXT_ROW(KVD_GetDatausageSharedUsedUnits, "datausage_sharedUsedUnits"),
    KVD_TEXT_ROW(KVD_GetDatausageSharedOtherUsedUnits, "datausage_sharedOtherUsedUnits"),
    KVD_TEXT_ROW(KVD_GetDatausageRoamingUsedUnits, "datausage_RoamingUsedUnits"),
    KVD_TEXT_ROW(KVD_GetDatausageStartDate, "datausage_startDate"),
    KVD_TEXT_ROW(KVD_GetDatausageEndDate, "datausage_endDate"),
    KVD_TEXT_ROW(KVD_GetDatausageEventThroughDate, "datausage_eventThroughDate"),
    KVD_TEXT_ROW(KVD_GetDatausageDaysFromLastUpdate, "datausage_DaysSinceLastUpdate"),
    {.function = "KVD_GetDatausageUsedUnits",
     .item = "datausage_usedUnits",
     .enter_at = kBefore,
     .enter = nullptr},
    {.function = "KVD_GetDataUsageAlertTime",
     .item = "datausage_alertTime",
     .cut = kvd::Cut::kLessOne,
     .shown = kShownNv},
    KVD_SUM_ROW(KVD_GetMonthlyUsedBytes, "monthly_tx_bytes", "monthly_rx_bytes"),
    KVD_SUM_ROW(KVD_GetRealTimeTotalBytes, "realtime_tx_bytes", "realtime_rx_bytes"),
};

// A word outside these rows and a missing item both come out as KVD_SIMTYPE_OTHER, which the row
// of KVD_GetDatausageSimtype sets twice, as on_missing and as the table's default.
constexpr WordRow kSimTypes[] = {{"velfone", KVD_SIMTYPE_VELFONE},
                                 {"prepaid", KVD_SIMTYPE_PREPAID},
                                 {"postpaid", KVD_SIMTYPE_POSTPAID},
                                 {"unlimited", KVD_SIMTYPE_UNLIMITED},
                                 {"sharecircle", KVD_SIMTYPE_SHARECIRCLE}};
// The stored word is looked up as spelled here, "bussiness" included; changing the literal would
// turn accounts stored with that word into KVD_ACCOUNT_OTHER.
constexpr WordRow kAccountTypes[] = {{"consumer", KVD_ACCOUNT_CONSUMER},
                                     {"bussiness", KVD_ACCOUNT_BUSINESS},
                                     {"prepaid", KVD_ACCOUNT_PREPAID}};
// The row that uses this table adds 2 as the default, so a caller can tell a stored "0" from a
// missing or unknown text.
constexpr WordRow kPromoModes[] = {{"0", 0}, {"1", 1}};
// "0" needs no row, since the default given with this table is already 0.
constexpr WordRow kSharedTypes[] = {{"1", 1}};

// Word rows: the enter line after the null check, the missing item's
// output the table's default.
#define KVD_WORD_ROW(fn, it, table, other)                                                         \
  {                                                                                                \
    .function = #fn, .item = (it), .convert = kvd::rows::Convert::kWord, .on_missing = Set(other), \
    .shown = kShownBuf, .words = {                                                                 \
      table,                                                                                       \
      other                                                                                        \
    }                                                                                              \
  }

// Plain numbers and words share this table; a row becomes a word row by its convert and words
// members. Where on_missing is Set(n), a missing item yields n, so a missing alert percent reads
// as 80. The two rows with kKeep, total days and used days, name no substitute number.
constexpr Getter kNumbers[] = {
    KVD_NUMBER_ROW(KVD_GetDatausageAlertPercent, "datausage_alertpercent", Set(80)),
    KVD_NUMBER_ROW(KVD_GetDatausageRemaindays, "datausage_remaindays", Set(0)),
    KVD_NUMBER_ROW(KVD_GetDatausageCycleTotaldays, "datausage_cycleTotalDays", kvd::rows::kKeep),
    KVD_NUMBER_ROW(KVD_GetDatausageUseddays, "datausage_usedDays", kvd::rows::kKeep),
    KVD_NUMBER_ROW(KVD_GetDatausageExceedAlert, "datausage_exceedalert", Set(0)),
    // Its lines name it "...Swich".
    {.function = "KVD_GetDatausageExceedAlertSwitch",
     .item = "datausage_switch",
     .name = "KVD_GetDatausageExceedAlertSwich",
     .enter_at = kBefore,
     .on_missing = Set(0),
     .shown = kShownBuf},
    KVD_NUMBER_ROW(KVD_GetDatausageStacked, "datausage_stacked", Set(0)),
    KVD_NUMBER_ROW(KVD_GetDatausageRoamAlertLCD, "datausage_roamAlertLCD", Set(0)),
    {.function = "KVD_GetAllowMobileDataStatus",
     .item = "allow_mobile_data_switch",
     .read_size = 31,
     .shown = "nv: {item}={text}\n"},
    {.function = "KVD_GetDatausageSimtype",
     .item = "datausage_simtype",
     .enter = nullptr,
     .convert = kvd::rows::Convert::kWord,
     .on_missing = Set(KVD_SIMTYPE_OTHER),
     .words = {kSimTypes, KVD_SIMTYPE_OTHER}},
    KVD_WORD_ROW(KVD_GetDatausageAccountType, "datausage_accounttype", kAccountTypes,
                 KVD_ACCOUNT_OTHER),
    KVD_WORD_ROW(KVD_GetDatausagePromoMode, "datausage_promoMode", kPromoModes, 2),
    KVD_WORD_ROW(KVD_GetDatausageSharedType, "datausage_sharedType", kSharedTypes, 0),
};

// The item of each setter is also read by a row of kNumbers, so the key has to stay the same in
// both tables for a written value to be read back. flag_only is set for the mobile-data switch
// alone; the other three take a percentage or alert value.
constexpr NumberSetter kSetters[] = {
    {.function = "KVD_SetDatausageAlertPercent",
     .first = "KVD_SetDatausageAlertPercent: ipercent = ",
     .item = "datausage_alertpercent",
     .failure = "KVD_SetDatausageAlertPercent: Write nv fail.\n"},
    {.function = "KVD_SetDatausageExceedAlert",
     .first = "KVD_SetDatausageExceedAlert alertvalue=",
     .item = "datausage_exceedalert",
     .width = 7,
     .success = "KVD_SetDatausageExceedAlert: write the nv [datausage_exceedalert] success.",
     .failure = "KVD_SetDatausageExceedAlert: write the nv [datausage_exceedalert] failure."},
    {.function = "KVD_SetDatausageRoamAlertLCD",
     .first = "KVD_SetDatausageRoamAlertLCD alertvalue=",
     .item = "datausage_roamAlertLCD",
     .width = 7,
     .success = "KVD_SetDatausageRoamAlertLCD: write the nv [datausage_roamAlertLCD] success.",
     .failure = "KVD_SetDatausageRoamAlertLCD: write the nv [datausage_roamAlertLCD] failure."},
    {.function = "KVD_SetAllowMobileDataStatus",
     .first = "KVD_SetAllowMobileDataStatus: istatus = ",
     .item = "allow_mobile_data_switch",
     .flag_only = true,
     .failure = "KVD_SetAllowMobileDataStatus: write the nv [allow_mobile_data_switch] failure."},
};

constexpr kvd::rows::TextSetter kTextSetters[] = {
    {.function = "KVD_SetDatausageAlertUnits", .item = "datausage_alertthreshold"},
};

// The monthly volume limit: its amount and unit texts, or why there is none.
enum class Limit { kSet, kNoLimit, kNotVolume, kNoSeparator };
// amount and unit point into the size array of the same object, so they are valid only while it
// lives, and a copy of the struct would still point into the original. Both stay null unless
// ReadLimit returns kSet.
struct LimitTexts {
  char size[64];
  const char* amount = nullptr;
  const char* unit = nullptr;
};

// The switch is read as its one character and the unit with room for the
// four-letter word only: longer texts are compared by their first one or
// four characters.
Limit ReadLimit(LimitTexts& limit) {
  // The switch, the unit and the size are examined in this order and the first one that does not
  // fit decides the result. The size item is therefore read only for a volume limit that is
  // switched on.
  char on[2] = {};
  kvd::ReadItem("data_volume_limit_switch", on);
  KVD_LOG(kvd::log::kSdk, "data_volume_limit_switch=%s \n", on);
  if (std::strcmp(on, "1") != 0) return Limit::kNoLimit;
  char unit[5] = {};
  kvd::ReadItem("data_volume_limit_unit", unit);
  KVD_LOG(kvd::log::kSdk, "data_volume_limit_unit=%s \n", unit);
  if (std::strcmp(unit, "data") != 0) return Limit::kNotVolume;
  kvd::ReadItemLessOne("data_volume_limit_size", limit.size);  // unreadable: empty
  KVD_LOG(kvd::log::kSdk, "data_volume_limit_size=%s\n", limit.size);
  // Splits the text in place at the first '_': "10_1024" becomes amount "10" and unit "1024". The
  // log line has to stay above the cut, since after it the text would print as "10". An empty or
  // unreadable size has no '_' and ends as kNoSeparator.
  char* separator = std::strchr(limit.size, '_');
  if (separator == nullptr) return Limit::kNoSeparator;
  *separator = '\0';
  limit.amount = limit.size;
  limit.unit = separator + 1;
  return Limit::kSet;
}

// 1024 * 1024; the unit part of the stored size counts in these, so a unit of 1024 stands for
// 1073741824 bytes.
constexpr uint64_t kBytesPerMegabyte = 1048576;

}  // namespace

extern "C" {

// Each line names its table and the function to export, and the row with the same .function text
// supplies the item and log lines. A new getter therefore takes a row above and a line here.
KVD_TEXT_GETTER(kTexts, KVD_GetMonthlyRxBytes)
KVD_TEXT_GETTER(kTexts, KVD_GetMonthlyTxBytes)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeRxBytes)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeTxBytes)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeRxSpeed)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeTxSpeed)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeConnectTime)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageAlertUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageAllotedUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageUsedUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageSharedUsedUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageSharedOtherUsedUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageRoamingUsedUnits)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageStartDate)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageEndDate)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageEventThroughDate)
KVD_TEXT_GETTER(kTexts, KVD_GetDatausageDaysFromLastUpdate)
KVD_TEXT_GETTER(kTexts, KVD_GetDataUsageAlertTime)

KVD_TEXT_GETTER(kTexts, KVD_GetMonthlyUsedBytes)
KVD_TEXT_GETTER(kTexts, KVD_GetRealTimeTotalBytes)

KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageAlertPercent)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageRemaindays)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageCycleTotaldays)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageUseddays)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageExceedAlert)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageExceedAlertSwitch)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageStacked)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageRoamAlertLCD)
KVD_NUMBER_GETTER(kNumbers, KVD_GetAllowMobileDataStatus)

KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageSimtype)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageAccountType)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausagePromoMode)
KVD_NUMBER_GETTER(kNumbers, KVD_GetDatausageSharedType)

KVD_NUMBER_SETTER(kSetters, KVD_SetDatausageAlertPercent)
KVD_NUMBER_SETTER(kSetters, KVD_SetDatausageExceedAlert)
KVD_NUMBER_SETTER(kSetters, KVD_SetDatausageRoamAlertLCD)
KVD_NUMBER_SETTER(kSetters, KVD_SetAllowMobileDataStatus)

KVD_TEXT_SETTER(kTextSetters, KVD_SetDatausageAlertUnits)

int KVD_GetMaxTraffPerMonth(char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 1;
  kvd::LogEnter("KVD_GetMaxTraffPerMonth");
  LimitTexts limit;
  switch (ReadLimit(limit)) {
    case Limit::kNoLimit:
    case Limit::kNotVolume:
      buffer[0] = '\0';
      return 1;
    case Limit::kNoSeparator:
      return 1;
    case Limit::kSet:
      break;
  }
  // Megabytes times the bytes of one, modulo 2^64.
  uint64_t bytes = kvd::LeadingOr<uint64_t>(limit.amount, 0) *
                   kvd::LeadingOr<uint64_t>(limit.unit, 0) * kBytesPerMegabyte;
  std::snprintf(buffer, static_cast<size_t>(size), "%llu", static_cast<unsigned long long>(bytes));
  KVD_LOG(kvd::log::kSdk, "KVD_GetMaxTraffPerMonth: pBuf=%s\n", buffer);
  return 0;
}

int KVD_GetMaxLimitTraffPerMonth(uint32_t* amount, uint32_t* unit) {
  if (amount == nullptr || unit == nullptr) return 1;
  kvd::LogEnter("KVD_GetMaxLimitTraffPerMonth");
  LimitTexts limit;
  switch (ReadLimit(limit)) {
    case Limit::kNoLimit:
    case Limit::kNotVolume:
      return 1;
    case Limit::kNoSeparator:
      KVD_LOG(kvd::log::kSdk, "data_volume_limit_size format error\n");
      return 1;
    case Limit::kSet:
      break;
  }
  *amount = kvd::LeadingOr<uint32_t>(limit.amount, 0);
  *unit = kvd::LeadingOr<uint32_t>(limit.unit, 0);
  KVD_LOG(kvd::log::kSdk, "KVD_GetMaxTraffPerMonth: data=%lu,unit=%lu\n",
          static_cast<unsigned long>(*amount), static_cast<unsigned long>(*unit));
  return 0;
}

int KVD_GetMaxLimitTraffPercent(uint32_t* percent) {
  if (percent == nullptr) return 1;
  kvd::LogEnter("KVD_GetMaxLimitTraffPercent");
  char text[64];
  kvd::ReadItemLessOne("data_volume_alert_percent", text);
  KVD_LOG(kvd::log::kSdk, "data_volume_alert_percent=%s \n", text);
  *percent = kvd::LeadingOr<uint32_t>(text, 0);
  KVD_LOG(kvd::log::kSdk, "KVD_GetMaxLimitTraffPercent: percent=%lu\n",
          static_cast<unsigned long>(*percent));
  return 0;
}

// These four return 1, the failure value of the functions above, and touch neither their arguments
// nor the store.
int KVD_SetMaxTraffPerMonth(const char*) { return 1; }
int KVD_SetTraffClearDate(int) { return 1; }
int KVD_GetTraffClearDate(int*) { return 1; }
int KVD_TraffClearProc(void) { return 1; }

}  // extern "C"
