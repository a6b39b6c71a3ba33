// SPDX-License-Identifier: Apache-2.0
// The screen's words for the device's numbers, in one place: event names
// and values, SIM and connection states, network types, roaming, signal
// bars and byte counts, and the terminal's character set.
#include <langinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace idle {
namespace {

struct Word {
  int number;
  const char* word;
};

template <size_t N>
const char* Find(const Word (&table)[N], long long number) {
  for (const Word& w : table)
    if (w.number == number) return w.word;
  return nullptr;
}

// The SIM states KVD_GetSimSate reads: the library's conversion of the web
// server's number (raw 0 no SIM, 1 ready, 2 PIN, 3 PUK, 4 busy, 7 PUK used
// up, 8 invalid) gives 1, 0, 3, 4, 5, 7, 8.
constexpr Word kSimStates[] = {{0, "ready"},
                               {1, "absent"},
                               {3, "waiting for the PIN"},
                               {4, "waiting for the PUK"},
                               {5, "busy"},
                               {6, "network-locked"},
                               {7, "locked for good (PUK used up)"},
                               {8, "invalid"}};
// The SIM states of UI_EVENT_SIM_STATE (the SIM record's mode, as the
// library's main state shows them).
constexpr Word kSimEvents[] = {{0, "no SIM"},
                               {1, "ready"},
                               {3, "busy"},
                               {4, "SIM-locked"},
                               {5, "waiting for the PIN"},
                               {6, "waiting for the PUK"},
                               {7, "invalid"},
                               {8, "locked for good (PUK used up)"}};
// UI_EVENT_PPP_STATE.
constexpr Word kPppStates[] = {
    {0, "connecting"}, {1, "connected"}, {2, "disconnecting"}, {3, "disconnected"}, {5, "other"}};
// KVD_GetDialStatus.
constexpr Word kDialStates[] = {
    {0, "connecting"}, {1, "connected"}, {2, "disconnecting"}, {3, "disconnected"}};
// UI_EVENT_NETWORK_TYPE and KVD_GetNetworkStatus.
constexpr Word kNetTypes[] = {{0, "unknown"},   {2, "2G"},  {3, "3G"},       {4, "4G (LTE)"},
                              {5, "CDMA"},      {6, "HDR"}, {7, "CDMA/HDR"}, {8, "limited service"},
                              {9, "no service"}};
// The title bar's network type.
constexpr Word kNetTypesShort[] = {
    {2, "2G"}, {3, "3G"}, {4, "4G"}, {8, "Limited"}, {9, "No service"}};
// UI_EVENT_ROAM.
constexpr Word kRoaming[] = {{0, "none reported"},
                             {1, "home network"},
                             {2, "roaming (national)"},
                             {3, "roaming (international)"}};
// UI_EVENT_USB.
constexpr Word kUsb[] = {
    {0, "unknown"}, {1, "computer in"}, {2, "AC in"}, {3, "computer out"}, {4, "AC out"}};
// UI_EVENT_CHARGING.
constexpr Word kCharging[] = {{0, "not charging"}, {1, "charging"}};
// UI_EVENT_DIAL_MODE.
constexpr Word kDialModes[] = {{0, "other"}, {1, "automatic"}, {2, "manual"}};
// UI_EVENT_WIFI_WAN_CONN.
constexpr Word kWanConn[] = {{1, "disconnected"}, {2, "connected"}};

struct NamedEvent {
  int event;
  const char* name;
};
#define EV(n) \
  { UI_EVENT_##n, #n }
constexpr NamedEvent kEventNames[] = {
    EV(CHARGING),
    EV(BATTERY_LEVEL),
    EV(SIM_STATE),
    EV(SMS_UNREAD),
    EV(SMS_RECEIVED),
    EV(SMS_TOTAL),
    EV(SIGNAL_BAR),
    EV(ROAM),
    EV(PROVIDER),
    EV(NETWORK_TYPE),
    EV(PPP_STATE),
    EV(SLEEP),
    EV(USB),
    EV(KEY_POWER),
    EV(KEY_INFO),
    EV(KEY_WPS),
    EV(KEY_RESET),
    EV(KEY_DOWN),
    EV(KEY_UP),
    EV(KEY_ENTER),
    EV(KEY_RETURN),
    EV(LAN_SUBTYPE_3),
    EV(WIFI_WAN_CONN),
    EV(FOTA_TOUCHUI),
    EV(SSID_KEY),
    EV(BATTERY_PERCENT),
    EV(LOW_BATTERY),
    EV(SPN),
    EV(WAKE),
    EV(BACKLIGHT),
    EV(DATAUSAGE),
    EV(DATALIMIT),
    EV(POWER_STATE),
    EV(NET_TRAFFIC),
    EV(WAN_ITEM_9),
    EV(WIFI_WAN_SIGNAL),
    EV(LAN_SUBTYPE_4),
    EV(LAN_SUBTYPE_5),
    EV(DIAL_MODE),
    EV(WAN_ITEM_7),
    EV(SMS_FULL),
    EV(SMS_NONE_UNREAD),
    EV(LAN_SUBTYPE_6),
    EV(SMS_CLASS0),
    EV(MANUAL_NETWORK),
    EV(UNLOCK_NETWORK),
    EV(PLMN_MODE),
    EV(CS_REJECT_CODE),
    EV(PS_REJECT_CODE),
    EV(USB_RNDIS),
    EV(OVER_TEMP),
    EV(WIFI_DRIVER_STATUS),
};
#undef EV

bool Number(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

// "1,000" for 1000.
std::string Grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

bool utf8_terminal = true;

const char* NameOf(int event) {
  for (const auto& e : kEventNames)
    if (e.event == event) return e.name;
  return "?";
}

}  // namespace

std::string SimStateWord(long long state) {
  const char* w = Find(kSimStates, state);
  return w ? w : "unknown (" + std::to_string(state) + ")";
}

std::string DialStateWord(long long state) {
  const char* w = Find(kDialStates, state);
  return w ? w : "unknown";
}

std::string NetTypeWord(long long type, bool brief) {
  const char* w = brief ? Find(kNetTypesShort, type) : Find(kNetTypes, type);
  return w ? w : brief ? "--" : "unknown (" + std::to_string(type) + ")";
}

std::string RoamingWord(long long roam) {
  const char* w = Find(kRoaming, roam);
  return w ? w : "unknown";
}

std::string Bars(long long bars) { return std::to_string(bars) + (bars == 1 ? " bar" : " bars"); }

std::string Bytes(long long bytes) {
  constexpr long long kKB = 1024, kMB = 1024 * 1024;
  if (bytes < 0) return "unknown";
  if (bytes < kKB) return Grouped(bytes) + (bytes == 1 ? " byte" : " bytes");
  char text[32];
  if (bytes < kMB) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / kKB);
    return text;
  }
  if (bytes < 100 * kMB) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMB);
    return text;
  }
  return Grouped((bytes + kMB / 2) / kMB) + " MB";
}

std::string BytesText(const std::string& digits) {
  long long n = 0;
  return Number(digits, n) ? Bytes(n) : digits;
}

std::string EventText(int event, const std::string& value) {
  std::string name = NameOf(event);
  long long n = 0;
  bool number = Number(value, n);
  const char* word = nullptr;
  if (number) {
    switch (event) {
      case UI_EVENT_SIM_STATE:
        word = Find(kSimEvents, n);
        break;
      case UI_EVENT_PPP_STATE:
        word = Find(kPppStates, n);
        break;
      case UI_EVENT_NETWORK_TYPE:
        return name + " " + NetTypeWord(n, false) + " (" + value + ")";
      case UI_EVENT_ROAM:
        word = Find(kRoaming, n);
        break;
      case UI_EVENT_USB:
        word = Find(kUsb, n);
        break;
      case UI_EVENT_CHARGING:
        word = Find(kCharging, n);
        break;
      case UI_EVENT_DIAL_MODE:
        word = Find(kDialModes, n);
        break;
      case UI_EVENT_WIFI_WAN_CONN:
        word = Find(kWanConn, n);
        break;
      case UI_EVENT_SIGNAL_BAR:
        return name + " " + Bars(n);
      case UI_EVENT_BATTERY_PERCENT:
      case UI_EVENT_BATTERY_LEVEL:
        return name + " " + value + "%";
      case UI_EVENT_NET_TRAFFIC:
        return name + " " + Bytes(n);
      default:
        break;
    }
  }
  if (word) return name + " " + word + " (" + value + ")";
  if (value.empty()) return name;
  return name + " \"" + value + "\"";
}

void SetTerminalCharset() {
  const char* codeset = nl_langinfo(CODESET);
  utf8_terminal =
      codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string ForTerminal(const std::string& text) {
  if (utf8_terminal) return text;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // One character of several bytes: its lead byte and continuation bytes.
    if (text.compare(i, 2, "\u00d7") == 0) {
      out += 'x';
      ++i;
      continue;
    }
    out += '?';
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

}  // namespace idle
