// SPDX-License-Identifier: Apache-2.0
// The message server: the library's one background thread. It receives the
// 312-byte status records sent to "KIV_PROC_LCD" one at a time and
// dispatches each by its type through one table.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Device_UI_SDK.h"
#include "common/api.h"
#include "events/event_util.h"
#include "mmi_main.h"
#include "mmi_message.h"

namespace {

// Receives status records on a background thread and turns them into user-interface events, stored
// state or calls to other handlers. The thread opens its endpoint, notifies the charger driver,
// then loops: each record goes to kiv_lcd_parse_msg, which finds its type in kDispatch, logs it
// and runs the row's handler. Handlers run on that same thread, so a slow one delays the next
// record. Simple number messages go through the relay table, and UICallback is where an event
// reaches the registered callback. State left for other code sits in single words, read and
// written through kvd::Get and kvd::Put.
constexpr const char* kMessage = kvd::log::kMessage;

void LogAndPrint(const char* line) { kvd::LogAndPrint(kMessage, line); }

// Logs one of the dispatch table's own lines: the formats are the table's
// constants, each with at most one "%d" taking the record's first payload
// word.
void LogRow(const char* format, int word) {
  // A null format marks a table row that has no such line.
  if (!format) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The word is passed even when the format has no "%d"; an extra argument is ignored. A second
  // conversion in a format would have no argument to read.
  KVD_LOG(kMessage, format, word);
#pragma GCC diagnostic pop
}

// ---- Type 3: SIM mode -------------------------------------------------------

// Reported SIM state by mode 0..8; 2 reads as "no SIM" like 0.
constexpr int kSimReported[] = {0, 1, 0, 3, 4, 5, 6, 7, 8};
// Lies just outside the table's 0 to 8, so it cannot be confused with a known state.
constexpr int kSimUnknown = 9;

void OnSim(const lcd_lib_msg& m) {
  int mode = m.module.sim.mode;
  // Guards the table index below: mode 2 raises 0, while -1 or 12 skips the table, raises 9 and
  // has its raw number logged.
  bool known = mode >= 0 && mode < static_cast<int>(std::size(kSimReported));
  kvd::RaiseNumber(UI_EVENT_SIM_STATE, known ? kSimReported[mode] : kSimUnknown);
  if (!known) KVD_LOG(kMessage, "kiv_lcd_msg_sim: unknow mode, sim.mode=%d\n", mode);
}

// ---- Type 4: sleep and wake; type 5: backlight ------------------------------

void OnSleep(const lcd_lib_msg& m) {
  switch (m.module.sleep) {
    case 1:
      // The flag changes before the event is raised, so whoever reacts to the event already finds
      // the new sleep state. Waking follows the same order.
      kiv_lcd_sleep(1);
      kvd::RaiseEmpty(UI_EVENT_SLEEP);
      break;
    case 2:
      kiv_lcd_sleep(0);
      kvd::RaiseEmpty(UI_EVENT_WAKE);
      break;
    default:
      // An unknown mode leaves the flag alone and raises nothing.
      KVD_LOG(kMessage, "error:sleep msg mode: msg.type:%d", m.module.sleep);
  }
}

void OnBacklight(const lcd_lib_msg& m) {
  // Other values are dropped without a log line beyond the dispatch table's.
  if (m.module.backlight == 1 || m.module.backlight == 2)
    kvd::RaiseNumber(UI_EVENT_BACKLIGHT, m.module.backlight);
}

// ---- Type 6: WAN status -------------------------------------------------------

void OnWan(const lcd_lib_msg& m) {
  lcd_wan_msg wan;
  // The parser receives this local copy, so the received record stays unchanged.
  std::memcpy(&wan, &m.module.wan, sizeof wan);
  // The value need not be terminated inside its 64 bytes.
  KVD_LOG(kMessage, "KIV_LCD_LIB_MSG_WAN wan.type = %d,wan.length=%d,wan.value=%.64s", wan.type,
          wan.length, wan.value);
  kiv_lcd_wan_parse_cmd(&wan);
}

// ---- Type 7: LAN status -------------------------------------------------------

void LanWifiConnection(int value) {
  // Raised before the value is checked, so an unknown connection value still reaches the user
  // interface as well as the error log.
  kvd::RaiseNumber(UI_EVENT_WIFI_WAN_CONN, value);
  KVD_LOG(kMessage, "net_wifi_flag = %d,wanconn = %d", kvd::Get(net_wifi_flag), value);
  switch (value) {
    case 2:
      // The stored numbers do not mirror the reported ones: value 2 stores 1, and value 1 stores
      // 2.
      kvd::Put(net_wifi_flag, 1);
      title_bar_wifi_signal(6);
      break;
    case 3:
      // A known value that keeps the current flag; without this case it would be logged as an
      // error.
      break;
    case 1:
      kvd::Put(net_wifi_flag, 2);
      break;
    default:
      KVD_LOG(kMessage, "error: unknow lan ap conn type:%d;", value);
  }
  KVD_LOG(kMessage, "current_nettype is :%d;", kvd::Get(current_nettype));
}

void LanWifiSignal(int value) {
  KVD_LOG(kMessage, "net_wifi_flag = %d,wanrssi = %d", kvd::Get(net_wifi_flag), value);
  // Just 1 to 5 are raised; 0 or 6, for example, ends in the error log.
  if (value >= 1 && value <= 5)
    kvd::RaiseNumber(UI_EVENT_WIFI_WAN_SIGNAL, value);
  else
    KVD_LOG(kMessage, "error: unknow lan ap rssi type:%d;", value);
}

struct LanRow {
  int subtype;
  void (*handle)(int value);  // or, when null:
  int event;                  // raise this with the value
  bool low_byte;              // (its low 8 bits only)
};

constexpr LanRow kLanRows[] = {
    {1, LanWifiConnection, 0, false},
    {2, LanWifiSignal, 0, false},
    {3, nullptr, UI_EVENT_LAN_SUBTYPE_3, true},
    {4, nullptr, UI_EVENT_LAN_SUBTYPE_4, false},
    {5, nullptr, UI_EVENT_LAN_SUBTYPE_5, false},
    {6, nullptr, UI_EVENT_LAN_SUBTYPE_6, false},
};

void OnLan(const lcd_lib_msg& m) {
  const int subtype = m.module.lan.type, value = m.module.lan.value;
  // Subtypes are unique in the table, and a match returns, so falling out of the loop means the
  // subtype is unknown. A value of 300 is raised as 44 under subtype 3, which keeps the low byte,
  // but as 300 under subtype 4.
  for (const LanRow& row : kLanRows) {
    if (row.subtype != subtype) continue;
    if (row.handle)
      row.handle(value);
    else
      kvd::RaiseNumber(
          row.event, row.low_byte ? static_cast<int>(static_cast<uint32_t>(value) & 0xffu) : value);
    return;
  }
  KVD_LOG(kMessage, "error:lan msg type: msg.type:%d", subtype);
}

// ---- Type 9: SMS ---------------------------------------------------------------

struct SmsRow {
  const char* log;
  int event;
};

// By mode 0..7; other modes do nothing.
constexpr SmsRow kSmsRows[] = {
    {"SMS_NV_NONE_UNREAD_SMS,callback\n", UI_EVENT_SMS_NONE_UNREAD},
    {"SMS_NV_UNREAD_SMS,callback\n", UI_EVENT_SMS_UNREAD},
    {"SMS_RECEIVED,callback\n", UI_EVENT_SMS_RECEIVED},
    {"SMS_NV_UNREAD_SMS,callback\n", UI_EVENT_SMS_UNREAD},
    {"SMS_NV_FULL_SMS,callback\n", UI_EVENT_SMS_FULL},
    {"SMS_NV_TOTAL_SMS,callback\n", UI_EVENT_SMS_TOTAL},
    {"SMS_NV_TOTAL_SMS,callback\n", UI_EVENT_SMS_TOTAL},
    {"SMS_RECV_CLASS0_MSG,callback\n", UI_EVENT_SMS_CLASS0},
};

void OnSms(const lcd_lib_msg& m) {
  int mode = m.module.sms.mode;
  // The check must come before both table reads below, since the mode arrives from outside as a
  // plain number.
  if (mode < 0 || mode >= static_cast<int>(std::size(kSmsRows))) return;
  KVD_LOG(kMessage, "%s", kSmsRows[mode].log);
  // The event carries no number. Modes 1 and 3 share an event, as do 5 and 6, so a receiver cannot
  // tell which of the two arrived.
  kvd::RaiseEmpty(kSmsRows[mode].event);
}

// ---- Type 27: firmware update for the touch UI -----------------------------------

void OnFotaTouchUi(const lcd_lib_msg& m) {
  const lcd_fota_touchui_msg& f = m.module.fota_touchui;
  // States 64 and 65 map to 316 and 317 instead of 364 and 365; others get 300 added, so 5 becomes
  // 305. States 16 and 64 therefore give the same code. The unsigned sum wraps on huge values
  // where a signed one would be undefined.
  int code = f.state == 64   ? 316
             : f.state == 65 ? 317
                             : static_cast<int>(static_cast<uint32_t>(f.state) + 300u);
  // Both numbers are stored before the event is raised, so a receiver that then calls
  // kiv_mmi_get_fotainfo gets the values of this record.
  kvd::Put(fota_info_first, f.first);
  kvd::Put(fota_info_second, f.second);
  kvd::RaiseNumber(UI_EVENT_FOTA_TOUCHUI, code);
}

// ---- The dispatch table --------------------------------------------------------------

struct DispatchRow {
  // The search takes the first row with a matching type, so a second row for the same type would
  // have no effect.
  int type;
  const char* log1;  // logged first, with the first payload word
  const char* log2;  // then this one, the same way
  // Null means the record is logged and otherwise ignored, as for the bridge and test types.
  void (*handle)(const lcd_lib_msg& m);
};

// Wraps statements in a lambda without captures, which converts to the plain function pointer the
// table needs. Several statements may be given, but a comma outside parentheses would split the
// macro argument. Some calls do not use the record, hence the unused mark.
#define WORD_HANDLER(call) []([[maybe_unused]] const lcd_lib_msg& m) { call; }

constexpr DispatchRow kDispatch[] = {
    {KIV_LCD_LIB_MSG_POWER, "KIV_LCD_LIB_MSG_POWER msg->module.power = %d", "power type:%d;",
     WORD_HANDLER(kvd::RaiseNumber(UI_EVENT_POWER_STATE, m.module.power);
                  kiv_lcd_power_state(m.module.power))},
    {KIV_LCD_LIB_MSG_USB, nullptr, nullptr, WORD_HANDLER(kiv_lcd_msg_usb(m.module.usb))},
    {KIV_LCD_LIB_MSG_SIM, "KIV_LCD_LIB_MSG_SIM msg->module.sim = %d", nullptr, OnSim},
    {KIV_LCD_LIB_MSG_SLEEP, "kiv_lcd_parse_msg KIV_LCD_LIB_MSG_SLEEP", "msg->module.sleep = %d",
     OnSleep},
    {KIV_LCD_LIB_MSG_BACKLIGHT, "kiv_lcd_parse_msg KIV_LCD_LIB_MSG_BACKLIGHT", nullptr,
     OnBacklight},
    {KIV_LCD_LIB_MSG_WAN, nullptr, nullptr, OnWan},
    {KIV_LCD_LIB_MSG_LAN, "KIV_LCD_LIB_MSG_LAN msg->module.lan = %d", nullptr, OnLan},
    {KIV_LCD_LIB_MSG_BATTERY, "KIV_LCD_LIB_MSG_BATTERY battery.type = %d", nullptr,
     WORD_HANDLER(lcd_batt_msg battery = m.module.battery; kiv_lcd_msg_battery(&battery))},
    {KIV_LCD_LIB_MSG_SMS, "KIV_LCD_LIB_MSG_SMS msg->module.sms.mode = %d", nullptr, OnSms},
    {KIV_LCD_LIB_MSG_FOTA, "KIV_LCD_LIB_MSG_FOTA msg->module.fota = %d", nullptr, nullptr},
    {KIV_LCD_LIB_MSG_BRIDGE, "KIV_LCD_LIB_MSG_TEST msg->module.bridge = %d", nullptr, nullptr},
    {KIV_LCD_LIB_MSG_KEY, "KIV_LCD_LIB_MSG_KEY msg->module.key", nullptr,
     WORD_HANDLER(kiv_lcd_msg_key(m.module.key.type, m.module.key.value))},
    {KIV_LCD_LIB_MSG_SSID_KEY_ID, "KIV_LCD_LIB_MSG_SSID_KEY_ID msg->module.ssid_key = %d", nullptr,
     WORD_HANDLER(kiv_ssid_key_msg(m.module.ssid_key))},
    {KIV_LCD_LIB_MSG_TEST, "KIV_LCD_LIB_MSG_TEST msg->module.test = %d", nullptr, nullptr},
    {KIV_LCD_LIB_MSG_KEY_TEST, "KIV_LCD_LIB_MSG_KEY_TEST msg->module.test_key = %d", nullptr,
     WORD_HANDLER(kiv_mmi_msg_key_test_value(m.module.test_key))},
    {KIV_LCD_LIB_MSG_FOTA_MAKE_READY,
     "KIV_LCD_LIB_MSG_FOTA_MAKE_READY:module.fota_ready_status = %d", nullptr,
     WORD_HANDLER(kiv_mmi_fota_make_ready(m.module.fota_ready_status))},
    {KIV_LCD_LIB_MSG_SEND_BKL_TO_QT, "receive KIV_LCD_LIB_MSG_SEND_BKL_TO_QT msg", nullptr,
     WORD_HANDLER(kiv_mmi_msg_send_bkl_to_QT())},
    {KIV_LCD_LIB_MSG_DATAUSAGE,
     "receive KIV_LCD_LIB_MSG_DATAUSAGE msg msg->module.datausage.type = %d", nullptr,
     WORD_HANDLER(kiv_mmi_datausgae_msg(m.module.datausage.type))},
    {KIV_LCD_LIB_SPN, "receive KIV_LCD_LIB_SPN msg msg->module.spn = %d", nullptr,
     WORD_HANDLER(kvd::RaiseNumber(UI_EVENT_SPN, m.module.spn))},
    {KIV_LCD_LIB_MSG_DATALIMIT,
     "receive KIV_LCD_LIB_MSG_DATALIMIT msg msg->module.datalimit.type = %d", nullptr,
     WORD_HANDLER(kiv_mmi_datalimit_msg(m.module.datalimit.type))},
    {KIV_LCD_LIB_MSG_FOTA_TOUCHUI, "KIV_LCD_LIB_MSG_FOTA_TOUCHUI msg->module.fota_touchui = %d",
     nullptr, OnFotaTouchUi},
    {KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK,
     "receive KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK msg->module.manual_network = %d", nullptr,
     WORD_HANDLER(kiv_manual_network_msg(m.module.manual_network))},
    {KIV_LCD_LIB_MSG_UNLOCK_NETWORK,
     "receive KIV_LCD_LIB_MSG_UNLOCK_NETWORK msg->module.unlock_network = %d", nullptr,
     WORD_HANDLER(kiv_unlock_network_msg(m.module.unlock_network))},
    {KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED,
     "receive KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED msg msg->module.plmn_status = %d", nullptr,
     WORD_HANDLER(kiv_plmn_mode_msg(m.module.plmn_status))},
    {KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED,
     "receive KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED msg msg->module.reject_code = %d", nullptr,
     WORD_HANDLER(kiv_reject_code_msg(m.module.reject_code, 1))},
    {KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED,
     "receive KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED msg msg->module.reject_code = %d", nullptr,
     WORD_HANDLER(kiv_reject_code_msg(m.module.reject_code, 2))},
    {KIV_LCD_LIB_MSG_USB_RNDIS, "receive KIV_LCD_LIB_MSG_USB_RNDIS msg->module.usb_rndis = %d",
     nullptr, WORD_HANDLER(kiv_usb_rndis_msg(m.module.usb_rndis))},
    {KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS,
     "receive KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS msg->module.driver_status = %d", nullptr,
     WORD_HANDLER(kiv_wifi_driver_status_msg(m.module.driver_status))},
};

#undef WORD_HANDLER

// ---- Relays ----------------------------------------------------------------------------

// One event with "%d" of the value, then the relay's log line.
struct RelayRow {
  int event;
  const char* log;  // null: no line
};

// Used as indexes into kRelays, so a new relay needs its name and its row at the same position.
enum Relay {
  kRelaySsidKey,
  kRelayDataUsage,
  kRelayDataLimit,
  kRelayManualNetwork,
  kRelayUnlockNetwork,
  kRelayPlmnMode,
  kRelayUsbRndis,
  kRelayWifiDriver,
};

constexpr RelayRow kRelays[] = {
    {UI_EVENT_SSID_KEY, "KIV_LCD_LIB_SSID_KEY_E_TYPE keyType = %d"},
    {UI_EVENT_DATAUSAGE, "KIV_LCD_LIB_DATAUSAGE_ID type = %d"},
    {UI_EVENT_DATALIMIT, "KIV_LCD_LIB_DATALIMIT_ID type = %d"},
    {UI_EVENT_MANUAL_NETWORK, "kiv_manual_network_msg manualType = %d"},
    {UI_EVENT_UNLOCK_NETWORK, "kiv_unlock_network_msg state = %d"},
    {UI_EVENT_PLMN_MODE, "kiv_plmn_mode_msg state = %d"},
    {UI_EVENT_USB_RNDIS, nullptr},
    {UI_EVENT_WIFI_DRIVER_STATUS, "kiv_wifi_driver_status_msg status = %d"},
};

void RunRelay(Relay relay, int value) {
  // The event goes out first and the log line follows; LogRow skips the line for the USB RNDIS
  // relay, whose format is null.
  kvd::RaiseNumber(kRelays[relay].event, value);
  LogRow(kRelays[relay].log, value);
}

}  // namespace

extern "C" {

int32_t kiv_lcd_modem_sleep_flag = 0;
// Starts with the value that connection report 2 stores; report 1 changes it to 2.
int32_t net_wifi_flag = 1;
// This and the next word read 0 until the first touch-UI firmware record arrives.
int32_t fota_info_first = 0;
int32_t fota_info_second = 0;

void UICallback(int event, const char* value) {
  // A null value is replaced by an empty string for the log line alone; the callback receives the
  // null itself.
  KVD_LOG(kMessage, "UICallback: type=%d,value=%s\n", event, value ? value : "");
  // Copied to a local so that the null test and the call use the same pointer, even if another
  // thread registers a different callback in between. Without a callback the event is logged and
  // dropped.
  KVD_Callback callback = kvd::Get(gCallback);
  if (callback) callback(event, value);
}

void kiv_lcd_parse_msg(const lcd_lib_msg* msg) {
  kvd::LogEnter("kiv_lcd_parse_msg", kMessage, "");
  for (const DispatchRow& row : kDispatch) {
    if (row.type != msg->type) continue;
    int word;
    std::memcpy(&word, msg->module.raw, sizeof word);
    LogRow(row.log1, word);
    LogRow(row.log2, word);
    if (row.handle) row.handle(*msg);
    return;
  }
  KVD_LOG(kMessage, "error: parse msg type: msg.type:%d", msg->type);
}

void* kiv_lcd_socket_server_thread(void*) {
  LogAndPrint("kiv_lcd_socket_server_thread start...");
  int handle = -1;
  if (kiv_init_msg("KIV_PROC_LCD", &handle) == -1) {
    LogAndPrint("error: kiv_init_msg failed!");
    std::exit(1);  // lint: allow exit: the process ends without its endpoint
  }
  LogAndPrint("lcd init msg success!");
  send_kernel_mmi_proc_status_ok();
  lcd_lib_msg msg;
  for (;;) {
    std::memset(&msg, 0, sizeof msg);
    if (kiv_recv_msg(handle, &msg, sizeof msg) == -1) {
      if (errno == EINTR) continue;
      LogAndPrint("error:receive client data error");
    }
    kiv_lcd_parse_msg(&msg);
  }
  return nullptr;
}

// Any nonzero mode is stored as 1, so readers of the flag see just 0 or 1.
void kiv_lcd_sleep(int mode) { kvd::Put(kiv_lcd_modem_sleep_flag, mode != 0 ? 1 : 0); }

void kiv_mmi_get_fotainfo(int* first, int* second) {
  // Either pointer may be null when the caller wants one of the two numbers.
  if (first) *first = kvd::Get(fota_info_first);
  if (second) *second = kvd::Get(fota_info_second);
}

void kiv_ssid_key_msg(int value) { RunRelay(kRelaySsidKey, value); }
void kiv_mmi_datausgae_msg(int value) { RunRelay(kRelayDataUsage, value); }
void kiv_mmi_datalimit_msg(int value) { RunRelay(kRelayDataLimit, value); }
void kiv_manual_network_msg(int value) { RunRelay(kRelayManualNetwork, value); }
void kiv_unlock_network_msg(int value) { RunRelay(kRelayUnlockNetwork, value); }
void kiv_plmn_mode_msg(int value) { RunRelay(kRelayPlmnMode, value); }
void kiv_usb_rndis_msg(int value) { RunRelay(kRelayUsbRndis, value); }
void kiv_wifi_driver_status_msg(int value) { RunRelay(kRelayWifiDriver, value); }
void kiv_reject_code_msg(int value, int domain) {
  // Domain 2 selects the PS event and any other number the CS event. The dispatch table passes 1
  // or 2 depending on the record type.
  kvd::RaiseNumber(domain == 2 ? UI_EVENT_PS_REJECT_CODE : UI_EVENT_CS_REJECT_CODE, value);
  KVD_LOG(kMessage, "kiv_reject_code_msg state = %d, cs_ps =%d ", value, domain);
}

// The dispatch table still logs these two record types; their handlers have no effect of their
// own.
void kiv_mmi_fota_make_ready(int) {}
void kiv_mmi_msg_send_bkl_to_QT(void) {}

}  // extern "C"
