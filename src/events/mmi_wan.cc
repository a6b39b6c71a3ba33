// WAN status commands from the connection manager (message type 6) and the
// connection texts of the idle screen: state, connect time, traffic,
// operator name.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/network_words.h"
#include "common/words.h"
#include "events/event_util.h"
#include "mmi_main.h"
#include "mmi_message.h"

namespace {

// Takes WAN messages apart and passes each value, as text or as a number, to the UI callback. A
// message is bounded and copied, then matched by type to a handler; connection changes also update
// ppp_connect_state and request a new main state. That variable then decides what the connect time
// and traffic texts show: live values while connected, a blank otherwise. The display reads these
// texts through pointers in hardware_strinfo_array, which are switched between the live and the
// blank buffers.
constexpr const char* kMessage = kvd::log::kMessage;
constexpr size_t kValueField = sizeof(lcd_wan_msg::value);

// ---- Commands ---------------------------------------------------------------------

void SignalBars(int event, const char* value) {
  int bars = kvd::LeadingOr(value, 0);
  KVD_LOG(kMessage, "signalbar is:%d;", bars);
  UICallback(event, value);
}

// The event argument is dropped because kiv_lcd_wan_nettype raises the network type event itself.
void NetType(int, const char* value) { kiv_lcd_wan_nettype(value); }

void Roaming(int event, const char* value) {
  KVD_LOG(kMessage, "mmi_message: roam");
  KVD_LOG(kMessage, "roam is:%s;", value);
  int roam = kvd::kRoamWords.Number(value);
  KVD_LOG(kMessage, "roam is:%d;", roam);
  kvd::RaiseNumber(event, roam);
}

void Provider(int event, const char* value) {
  KVD_LOG(kMessage, "provider is:%s;", value);
  UICallback(event, value);
}

void DialMode(int event, const char* value) {
  KVD_LOG(kMessage, "dial_mode is:%s;", value);
  kvd::RaiseNumber(event, kvd::kDialModeWords.Number(value));
}

void Connection(int event, const char* value) {
  KVD_LOG(kMessage, "ppp is:%s;", value);
  int state = kvd::kDialStateWords.Number(value);
  KVD_LOG(kMessage, "ppp is:%d;", state);
  if (state == kvd::kDialConnected) {
    KVD_LOG(kMessage, "PPP_CONNECTED show init netflow data");
    char traffic[128] = {};
    kiv_mmi_read_nv_item("realtime_tx_bytes", traffic);  // stays empty when unreadable
    // The read may fill all 128 bytes, so the last one is forced to zero before the text is passed
    // on.
    traffic[sizeof traffic - 1] = '\0';
    UICallback(UI_EVENT_NET_TRAFFIC, traffic);
  }
  // The stored state and texts are updated before the event goes out, so a handler of that event
  // already finds the new connection state.
  kiv_lcd_ppp_state(state);
  kvd::RaiseNumber(event, state);
}

void PassOn(int event, const char* value) { UICallback(event, value); }

// The event is passed to the handler, which lets types 7, 8 and 9 share PassOn.
struct CommandRow {
  int type;
  int event;
  void (*run)(int event, const char* value);
};

constexpr CommandRow kCommands[] = {
    {1, UI_EVENT_SIGNAL_BAR, SignalBars}, {2, UI_EVENT_NETWORK_TYPE, NetType},
    {3, UI_EVENT_ROAM, Roaming},          {4, UI_EVENT_PROVIDER, Provider},
    {5, UI_EVENT_DIAL_MODE, DialMode},    {6, UI_EVENT_PPP_STATE, Connection},
    {7, UI_EVENT_WAN_ITEM_7, PassOn},     {8, UI_EVENT_NET_TRAFFIC, PassOn},
    {9, UI_EVENT_WAN_ITEM_9, PassOn},
};

// Stores a live text while connected, else the blank text, and points the
// idle screen's entry at it.
void NotifyText(const char* text, char (&live)[128], char (&blank)[128], int entry,
                const char* log) {
  // The text is stored before the pointer is switched to it. Without a connection both buffers are
  // blanked, so an old live value can't reappear on the next connect.
  if (kvd::Get(ppp_connect_state) == 2) {
    kvd::SetText(live, text);
    kvd::Put(hardware_strinfo_array[entry], static_cast<char*>(live));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format arrives as a parameter, hence the silenced warning; it must contain exactly one
    // %s and no other conversion.
    KVD_LOG(kMessage, log, live);
#pragma GCC diagnostic pop
  } else {
    kvd::SetText(blank, null_string);
    kvd::SetText(live, null_string);
    kvd::Put(hardware_strinfo_array[entry], static_cast<char*>(blank));
  }
}

void NetTypeLogs() {
  KVD_LOG(kMessage, "in ppp status current_nettype is %d start\n", kvd::Get(current_nettype));
  KVD_LOG(kMessage, "in ppp status current_nettype is %d end\n", kvd::Get(current_nettype));
}

}  // namespace

extern "C" {

int32_t current_nettype = 0;
// Numbered differently from the state passed to kiv_lcd_ppp_state: 0 is disconnected, 1 connecting
// and 2 connected, whereas the argument uses 3, 0 and 1 for these.
int32_t ppp_connect_state = 0;
char null_string[128] = " ";
char Hardware_Net_Time[128] = " ";
char Hardware_Net_Traffic[128] = "";
char cur_Hardware_Net_Time[128] = "";
char cur_Hardware_Net_Traffic[128] = "";
// Entry 1 is the connect time and entry 2 the traffic. Both are null until the first notification
// or disconnect sets them.
char* hardware_strinfo_array[3] = {nullptr, nullptr, nullptr};
char Hardware_Operator[128] = " ";

void kiv_lcd_wan_parse_cmd(const lcd_wan_msg* wan) {
  // The value is read within its field only: 64 characters without a
  // terminator are taken as a 64-character value.
  char value[kValueField + 1] = {};
  size_t length = strnlen(wan->value, kValueField);
  std::memcpy(value, wan->value, length);
  KVD_LOG(kMessage, "wan.type = %d,wan.length = %d,wan.value = %s", wan->type, wan->length, value);
  // The cast makes a negative length huge, so it is rejected too: -1 becomes 4294967295. A length
  // of exactly the field size passes. The length serves only as this check; the copy above goes by
  // the terminator.
  if (static_cast<uint32_t>(wan->length) > kValueField) {
    KVD_LOG(kMessage, "error: wan cmd length is too long:%d;", wan->length);
    return;
  }
  for (const CommandRow& row : kCommands)
    if (row.type == wan->type) return row.run(row.event, value);
  KVD_LOG(kMessage, "error: unknow wan cmd:%d;", wan->type);
}

void kiv_lcd_wan_nettype(const char* value) {
  if (!value) {
    KVD_LOG(kMessage, "error: nettype value is NULL");
    return;
  }
  KVD_LOG(kMessage, "nettype is:%s;", value);
  int type = kvd::kEventNetworkTypeWords.Number(value);
  KVD_LOG(kMessage, "nettype is:%d;", type);
  kvd::Put(current_nettype, type);
  kvd::RaiseNumber(UI_EVENT_NETWORK_TYPE, type);
}

// Arguments other than 0, 1 and 3 change nothing.
void kiv_lcd_ppp_state(int state) {
  switch (state) {
    case 0:
      kvd::SetText(ppp_state_str, null_string);
      kvd::SetText(Hardware_Net_Time, null_string);
      kvd::SetText(Hardware_Net_Traffic, null_string);
      KVD_LOG(kMessage, "recv connecting\n");
      kvd::Put(ppp_connect_state, 1);
      kiv_set_main_state(KIV_MAIN_PPP_CONNECTING);
      break;
    case 1:
      kvd::SetText(ppp_state_str, "Connected");
      KVD_LOG(kMessage, "recv connected\n");
      kvd::Put(ppp_connect_state, 2);
      // Connected and disconnected submit the same request; the difference is kept in
      // ppp_connect_state and ppp_state_str.
      kiv_set_main_state(KIV_MAIN_PPP_DISCONNECT);
      NetTypeLogs();
      break;
    case 3:
      kvd::SetText(ppp_state_str, "Disconnected");
      kvd::SetText(Hardware_Net_Time, null_string);
      kvd::SetText(Hardware_Net_Traffic, null_string);
      // During a connection these entries may point to the live buffers, so they are set back to
      // the blanked ones.
      kvd::Put(hardware_strinfo_array[1], static_cast<char*>(Hardware_Net_Time));
      kvd::Put(hardware_strinfo_array[2], static_cast<char*>(Hardware_Net_Traffic));
      KVD_LOG(kMessage, "recv disconnect\n");
      kvd::Put(ppp_connect_state, 0);
      kiv_set_main_state(KIV_MAIN_PPP_DISCONNECT);
      kiv_send_msg_state_disconnect();
      NetTypeLogs();
      break;
    default:
      break;
  }
}

// Leftover seconds are dropped: 3725 gives "01:02". Hours aren't wrapped at a day, so 360000 gives
// "100:00".
void kiv_lcd_net_time_disp(uint64_t seconds) {
  int hours = static_cast<int>(seconds / 3600);
  int minutes = static_cast<int>((seconds % 3600) / 60);
  char text[52] = {};
  std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
  NotifyMMI_DILE_ConnectTime(text);
}

// The number is cut, not rounded, to at most five characters. 123456 bytes are 120.5625 KB,
// printed as "120.56" and cut to "120.5KB". The limits belong to the smaller unit, so exactly 1
// MiB shows as "1024KB". From 99999 GB on, the display stays at "99999GB".
void kiv_mmi_net_flow_disp(uint64_t bytes) {
  constexpr uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  constexpr uint64_t kGbLimit = 99999 * kGiB;
  char number[20] = {};
  const char* unit = "GB";
  if (bytes >= kGbLimit) {
    std::snprintf(number, sizeof number, "%s", "99999");
  } else {
    uint64_t divisor = bytes <= kMiB ? kKiB : bytes <= kGiB ? kMiB : kGiB;
    unit = bytes <= kMiB ? "KB" : bytes <= kGiB ? "MB" : "GB";
    std::snprintf(number, sizeof number, "%1.2f",
                  static_cast<double>(bytes) * (1.0 / static_cast<double>(divisor)));
    // Drops a point that would end up last: "1024.00" becomes "1024" instead of "1024.".
    if (number[4] == '.') number[4] = '\0';
    number[5] = '\0';
  }
  char text[sizeof number + 3] = {};
  std::snprintf(text, sizeof text, "%s%s", number, unit);
  NotifyMMI_DILE_DataAmount(text);
}

void NotifyMMI_DILE_ConnectTime(const char* text) {
  NotifyText(text, cur_Hardware_Net_Time, Hardware_Net_Time, 1, "Hardware_Net_Time %s\n");
}

void NotifyMMI_DILE_DataAmount(const char* text) {
  NotifyText(text, cur_Hardware_Net_Traffic, Hardware_Net_Traffic, 2, "Hardware_Net_Traffic %s\n");
}

// A repeated name returns early and submits no new request. The name must not be null, as strcmp
// reads it at once.
void kiv_lcd_provider_name(const char* name) {
  if (std::strcmp(name, Hardware_Operator) == 0) return;
  kvd::SetText(Hardware_Operator, name);
  KVD_LOG(kMessage, "Hardware_Operator %s\n", Hardware_Operator);
  kiv_set_main_state(KIV_MAIN_NETWORK_NAME);
}

}  // extern "C"
