// SPDX-License-Identifier: Apache-2.0
// The device's identity, display and data-plan items in the store, and its
// device-management client: once the user interface starts an update, a
// firmware-update status record reports the download.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "mmi_message.h"
#include "sim.h"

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

sim::Setup seed([] {
  for (const auto& item : kItems) sim::SetItem(item[0], item[1]);
});

// The device-management client reports the download of an accepted update
// (state 1, 40 percent of a 2-part package).
sim::ScriptStep update(9500, [] {
  for (int i = 0; i < 200 && CallsLog().find("DM_StartUiUpate") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  sim::SendRecord(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, {1, 40, 2});  // state, first, second
});

}  // namespace
