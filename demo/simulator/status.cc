// SPDX-License-Identifier: Apache-2.0
// Status records by name: the "status" step sends one record of the
// device's services to the library's message server, e.g.
//   status sim 5            SIM mode 5 (PIN lock)
//   status wan ppp ppp_connected
//   status battery percent 63
//   status key wps 1
// Names of sub-types may also be given as numbers. A record changes nothing
// in the model (docs/simulator.md), except "status sms full", which fills
// the SMS storage as "sms.fill" does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "mmi_message.h"
#include "sim.h"

namespace sim {
namespace {

// One accepted word and the number that is sent in its place.
struct Name {
  const char* word;
  int number;
};

constexpr Name kWanCommands[] = {{"signal", 1},   {"nettype", 2},  {"roam", 3},
                                 {"provider", 4}, {"dialmode", 5}, {"ppp", 6},
                                 {"item7", 7},    {"traffic", 8},  {"item9", 9}};
constexpr Name kLanTypes[] = {{"wifi-conn", 1}, {"wifi-signal", 2}};
constexpr Name kBatteryTypes[] = {{"percent", KIV_LCD_LIB_BATT_PERCENT},
                                  {"level", KIV_LCD_LIB_BATT_LEVEL},
                                  {"charging", KIV_LCD_LIB_BATT_CHARGING},
                                  {"low", KIV_LCD_LIB_BATT_LOW_BATT},
                                  {"overtemp", KIV_LCD_LIB_BATT_OVER_TEMP}};
constexpr Name kKeys[] = {{"power", 0}, {"info", 1}, {"wps", 2}, {"reset", 3},
                          {"enter", 4}, {"down", 5}, {"up", 6},  {"return", 7}};
// 3 and 6 have no word here, so those modes can only be given as digits.
constexpr Name kSmsModes[] = {{"none-unread", 0}, {"unread", 1}, {"received", 2},
                              {"full", 4},        {"total", 5},  {"class0", 7}};

// Decides how many values follow the record name and how Run packs them: one, two or three 32-bit
// words, or for kWan a number followed by text.
enum Layout { kWord, kSubWord, kWan, kThreeWords };

struct Record {
  const char* name;
  int type;
  Layout layout;
  const Name* subs;  // names of the first word (kSubWord, kWan) or of the word (kWord)
  size_t sub_count;
};

// Expands to the table and its length together, so the two fields of a row cannot disagree. It
// needs a real array, not a pointer.
#define NAMES(t) t, std::size(t)
// Check, Run and the list in the error text all read this table, so a new row is enough to add a
// record that fits an existing layout.
constexpr Record kRecords[] = {
    {"power", KIV_LCD_LIB_MSG_POWER, kWord, nullptr, 0},
    {"usb", KIV_LCD_LIB_MSG_USB, kWord, nullptr, 0},
    {"sim", KIV_LCD_LIB_MSG_SIM, kWord, nullptr, 0},
    {"sleep", KIV_LCD_LIB_MSG_SLEEP, kWord, nullptr, 0},
    {"backlight", KIV_LCD_LIB_MSG_BACKLIGHT, kWord, nullptr, 0},
    {"wan", KIV_LCD_LIB_MSG_WAN, kWan, NAMES(kWanCommands)},
    {"lan", KIV_LCD_LIB_MSG_LAN, kSubWord, NAMES(kLanTypes)},
    {"battery", KIV_LCD_LIB_MSG_BATTERY, kSubWord, NAMES(kBatteryTypes)},
    {"sms", KIV_LCD_LIB_MSG_SMS, kWord, NAMES(kSmsModes)},
    {"fota", KIV_LCD_LIB_MSG_FOTA, kWord, nullptr, 0},
    {"key", KIV_LCD_LIB_MSG_KEY, kSubWord, NAMES(kKeys)},
    {"ssid-key", KIV_LCD_LIB_MSG_SSID_KEY_ID, kWord, nullptr, 0},
    {"key-test", KIV_LCD_LIB_MSG_KEY_TEST, kWord, nullptr, 0},
    {"fota-ready", KIV_LCD_LIB_MSG_FOTA_MAKE_READY, kWord, nullptr, 0},
    {"datausage", KIV_LCD_LIB_MSG_DATAUSAGE, kWord, nullptr, 0},
    {"spn", KIV_LCD_LIB_SPN, kWord, nullptr, 0},
    {"datalimit", KIV_LCD_LIB_MSG_DATALIMIT, kWord, nullptr, 0},
    {"fota-touchui", KIV_LCD_LIB_MSG_FOTA_TOUCHUI, kThreeWords, nullptr, 0},
    {"manual-network", KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK, kWord, nullptr, 0},
    {"unlock-network", KIV_LCD_LIB_MSG_UNLOCK_NETWORK, kWord, nullptr, 0},
    {"plmn-mode", KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED, kWord, nullptr, 0},
    {"reject-cs", KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED, kWord, nullptr, 0},
    {"reject-ps", KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED, kWord, nullptr, 0},
    {"usb-rndis", KIV_LCD_LIB_MSG_USB_RNDIS, kWord, nullptr, 0},
    {"wifi-driver", KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS, kWord, nullptr, 0},
};
#undef NAMES

// The name must match exactly, including case. An unknown name gives null, which Check turns into
// an error before Run uses the pointer.
const Record* FindRecord(const std::string& name) {
  for (const Record& r : kRecords)
    if (name == r.name) return &r;
  return nullptr;
}

constexpr long long kMin = INT32_MIN, kMax = INT32_MAX;

// A number, or a name of the row's table; false when it is neither.
bool Number(const Record& r, const std::string& word, int32_t& out) {
  // Names are tried before digits: "wps" in a key record gives 2, and so does "2". A record
  // without a table has sub_count 0 and goes straight to the number test.
  for (size_t i = 0; i < r.sub_count; ++i)
    if (word == r.subs[i].word) {
      out = r.subs[i].number;
      return true;
    }
  // On failure out is left unwritten, so a caller may use it only after true.
  if (!IsInteger(word, kMin, kMax)) return false;
  out = static_cast<int32_t>(std::strtoll(word.c_str(), nullptr, 10));
  return true;
}

std::string Names(const Record& r) {
  std::string list;
  for (size_t i = 0; i < r.sub_count; ++i) list += std::string(i ? ", " : "") + r.subs[i].word;
  return list;
}

// The record name itself is not counted.
size_t ArgsOf(Layout layout) {
  switch (layout) {
    case kWord:
      return 1;
    case kSubWord:
    case kWan:
      return 2;
    case kThreeWords:
      return 3;
  }
  return 0;
}

// The record's name, one of the table's.
Arg RecordArg() {
  std::vector<std::string> names;
  std::string list;
  for (const Record& row : kRecords) {
    names.push_back(row.name);
    list += std::string(list.empty() ? "" : ", ") + row.name;
  }
  return WordArg("RECORD", names, "unknown status record \"%s\" (records: " + list + ")");
}

// What the record's layout asks of the values, beyond their kinds.
std::string Check(const Words& a) {
  const Record* r = FindRecord(a[0]);
  if (a.size() - 1 != ArgsOf(r->layout))
    return "status " + a[0] + " takes " + std::to_string(ArgsOf(r->layout)) + " value(s)";
  int32_t v;
  if (!Number(*r, a[1], v))
    return "\"" + a[1] + "\" is neither a number" +
           (r->sub_count ? " nor one of " + Names(*r) : "");
  if (r->layout == kWan) {
    if (a[2].size() > sizeof(lcd_wan_msg::value)) return "a WAN value has at most 64 characters";
    return "";
  }
  for (size_t i = 2; i < a.size(); ++i)
    if (!IsInteger(a[i], kMin, kMax)) return "\"" + a[i] + "\" is not a 32-bit number";
  return "";
}

void Run(const Words& a) {
  const Record& r = *FindRecord(a[0]);
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = r.type;
  int32_t words[3] = {};
  Number(r, a[1], words[0]);
  // A full SMS storage is the model's: the storage fills, and the device
  // then sends the record itself (the next arrival is refused, as it says).
  if (r.type == KIV_LCD_LIB_MSG_SMS && words[0] == 4) {
    RunStep({"sms.fill"});
    return;
  }
  if (r.layout == kWan) {
    m.module.wan.type = words[0];
    m.module.wan.length = static_cast<int32_t>(a[2].size());
    std::memcpy(m.module.wan.value, a[2].data(), a[2].size());
  } else {
    for (size_t i = 2; i < a.size(); ++i)
      words[i - 1] = static_cast<int32_t>(std::strtoll(a[i].c_str(), nullptr, 10));
    std::memcpy(m.module.raw, words, sizeof words);
  }
  SendStatus(&m, sizeof m);
}

Step status_step("status", "status RECORD VALUE... (records: docs/simulator.md)",
                 "Sends the library one status record of the device (a name or number each).",
                 {RecordArg(), TextArg("VALUE", 0, ""), Optional(TextArg("VALUE", 0, "")),
                  Optional(TextArg("VALUE", 0, ""))},
                 Check, Run);

}  // namespace

int SendRecord(int type, std::initializer_list<int32_t> words) {
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = type;
  size_t at = 0;
  for (int32_t w : words) {
    if (at + sizeof w > sizeof m.module.raw) break;
    std::memcpy(m.module.raw + at, &w, sizeof w);
    at += sizeof w;
  }
  return SendStatus(&m, sizeof m);
}

}  // namespace sim
