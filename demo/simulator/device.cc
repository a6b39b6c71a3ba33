// SPDX-License-Identifier: Apache-2.0
// The device's identity, display and data-plan items in the store, and its
// device-management client: once the user interface starts an update, a
// firmware-update status record reports the download. The model keeps what
// the device reported of the update and what the user interface asked of
// the client, for the "state" step.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mmi_message.h"
#include "sim.h"
#include "sim_internal.h"

namespace {

std::string CallsLog() {
  std::ifstream in(sim::Root() + "/platform/calls.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The store as the device's services keep it: identity, display and lock
// settings, and a 5 GB monthly plan with about 1.3 GB used, alert at 80
// percent.
const char* const kItems[][2] = {
    {"msisdn", "+15550100123"},
    {"spn_name_data", "Demo Mobile"},
    {"LocalDomain", "http://device.home"},
    {"admin_Password", "Demo-Admin-7731"},
    {"sim_iccid", "8901260123456789012"},
    {"imei", "356938035643809"},
    {"modem_msn", "MSN2026A0042"},
    {"hardware_version", "HW-B2"},
    {"model_name", "Hotspot 5"},
    {"wa_inner_version", "SW_1.4.2_20261201"},
    {"meid", "A0000049505AC1"},
    {"wan_ef_gd1_value", "1"},
    {"lcd_display_time", "30"},
    {"lcd_brightness", "4"},
    {"Lock_Screen_PIN_Enable_State", "1"},
    {"Lock_Screen_PIN_Value", "2468"},
    {"Lock_Screen_PIN_Lock_State", "0"},
    {"APN_Lock_State", "1"},
    {"MultiSSID_Lock_State", "0"},
    {"Internet_WIFI_Lock_State", "0"},
    {"Internet_WIFI_Param_Lock_State", "0"},
    {"Morvanta_WIFI_Lock_State", "0"},
    {"loginfo", ""},
    {"dm_delay_update", "0"},
    {"monthly_tx_bytes", "236978176"},
    {"monthly_rx_bytes", "1159641088"},
    {"data_volume_limit_switch", "1"},
    {"data_volume_limit_unit", "data"},
    {"data_volume_limit_size", "5_1024"},
    {"data_volume_alert_percent", "80"},
    {"datausage_simtype", "postpaid"},
    {"datausage_accounttype", "consumer"},
    {"datausage_cycleTotalDays", "30"},
    {"datausage_usedDays", "12"},
    {"datausage_remaindays", "18"},
    {"datausage_startDate", "2026-12-12"},
    {"datausage_endDate", "2027-01-11"},
    {"datausage_alertpercent", "80"},
    {"allow_mobile_data_switch", "1"},
};

// ---- The update, as the model keeps it ------------------------------------------

// The last firmware-update record the device sent (by the client below or
// the "status" step), and the last device-management call of the user
// interface, read from the platform's call log as it grows. Under the
// state mutex.
struct Update {
  bool reported = false;
  lcd_fota_touchui_msg last{};
  std::streamoff log_read = 0;  // the call log's bytes read so far
  std::string call = "none";
};
Update& TheUpdate() {
  static auto* u = new Update;
  return *u;
}

std::string CallsLogPath() { return sim::Root() + "/platform/calls.log"; }

// Reads the call log's new whole lines: a device-management call
// ("DM_..." without arguments) becomes the last call.
void FollowCalls(Update& u) {
  std::ifstream in(CallsLogPath(), std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  if (in.tellg() < u.log_read) u.log_read = 0;  // the log was started again
  in.seekg(u.log_read);
  std::string fresh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = fresh.rfind('\n');
  if (end == std::string::npos) return;
  for (size_t at = 0; at <= end;) {
    size_t eol = fresh.find('\n', at);
    std::string line = fresh.substr(at, eol - at);
    if (line.compare(0, 3, "DM_") == 0 && line.find(' ') == std::string::npos) u.call = line;
    at = eol + 1;
  }
  u.log_read += static_cast<std::streamoff>(end + 1);
}

// The calls of this run only: the log may hold those of an earlier one.
std::streamoff CallsLogSize() {
  std::ifstream in(CallsLogPath(), std::ios::binary | std::ios::ate);
  return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

sim::Setup seed([] {
  for (const auto& item : kItems) sim::SetItem(item[0], item[1]);
  std::streamoff size = CallsLogSize();
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  TheUpdate() = Update();
  TheUpdate().log_read = size;
});

// "dm_delay_update" in words: "1" an installation postponed, "0" none.
std::string Delay() {
  std::string v = sim::GetItem("dm_delay_update", "");
  if (v == "1") return "yes";
  if (v == "0") return "no";
  return "other " + sim::QuoteWord(v);
}

sim::StateReport report(70, [] {
  std::string delay = Delay();
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Update& u = TheUpdate();
  FollowCalls(u);
  return std::vector<std::string>{
      "update.state " + (u.reported ? std::to_string(u.last.state) : std::string("none")),
      "update.progress " + std::to_string(u.last.first) + " " + std::to_string(u.last.second),
      "update.call " + u.call,
      "update.delay " + delay,
  };
});

// The device-management client reports the download of an accepted update
// (state 1, 40 percent of a 2-part package).
sim::ScriptStep update(9500, [] {
  for (int i = 0; i < 200 && CallsLog().find("DM_StartUiUpate") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  sim::SendRecord(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, {1, 40, 2});  // state, first, second
});

}  // namespace

namespace sim {

void FollowRecord(const void* record, int length) {
  constexpr size_t kNeeded = offsetof(lcd_lib_msg, module) + sizeof(lcd_fota_touchui_msg);
  if (length < 0 || static_cast<size_t>(length) < kNeeded) return;
  const auto* bytes = static_cast<const char*>(record);
  int32_t type;
  std::memcpy(&type, bytes + offsetof(lcd_lib_msg, type), sizeof type);
  if (type != KIV_LCD_LIB_MSG_FOTA_TOUCHUI) return;
  lcd_fota_touchui_msg sent;
  std::memcpy(&sent, bytes + offsetof(lcd_lib_msg, module), sizeof sent);
  std::lock_guard<std::mutex> lock(StateMutex());
  TheUpdate().reported = true;
  TheUpdate().last = sent;
}

}  // namespace sim
