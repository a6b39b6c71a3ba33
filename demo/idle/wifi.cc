// SPDX-License-Identifier: Apache-2.0
// Wi-Fi: the connected clients (key w) with their count in the title bar,
// and WPS push-button pairing (key W, or the device's WPS key) followed
// until it ends.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "ja_wifi.h"
#include "mmi_main.h"
#include "mmi_power.h"

namespace {

constexpr const char* kTitle = "Wi-Fi clients";
constexpr int kEvery = 2;  // seconds between two reads of the clients

bool PanelShown() { return idle::PanelTitle().rfind(kTitle, 0) == 0; }

// The clients panel; `follow`: a re-read of the panel shown, which gives way
// to any other panel opened meanwhile.
std::string Clients(bool follow = false) {
  wifi_station_list* list = nullptr;
  if (KVD_GetConnectedWifiStationList(&list) != 0)
    return follow ? "" : "KVD_GetConnectedWifiStationList -> 1 (failed)";
  // The device raises no event when a client joins or leaves.
  std::vector<std::string> lines = {"(no event tells of a client joining or leaving: read every " +
                                    std::to_string(kEvery) + " s)"};
  int count = list ? list->count : 0;
  for (int i = 0; i < count; ++i) {
    const wifi_station& s = list->entries[i];
    char line[200];
    std::snprintf(line, sizeof line, "%-17.17s  %-15.15s  %-12.12s  %s", s.mac_addr, s.ip_addr,
                  s.hostname, s.ssid);
    lines.push_back(line);
  }
  std::free(list);
  title_bar_wifi_conn_num(count);
  if (follow && !PanelShown()) return "";
  idle::ShowPanel(std::string(kTitle) + " (" + std::to_string(count) + ")", lines);
  return follow ? ""
                : "KVD_GetConnectedWifiStationList -> 0, " + std::to_string(count) + " clients";
}

// The count alone, for the title bar; -1 when it cannot be read.
int Count() {
  int count = 0;
  if (KVD_GetCurrentWifiConnectNum(&count) != 0) return -1;
  title_bar_wifi_conn_num(count);
  return count;
}

std::atomic<bool> following{false};

// Follows the web server's WPS state (1 while pairing) for up to two
// minutes, off the drawing and the job thread. A new client means the
// pairing worked: "WPS Active" shows for two seconds, then the idle screen
// returns.
void Follow(int before) {
  int state = 1;
  for (int i = 0; i < 120 && state == 1; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (KVD_GetWPSState(&state) != 0) state = 1;
  }
  bool paired = Count() > before;
  kiv_lcd_wps_state(paired ? 2 : 3);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kiv_set_main_state(KIV_MAIN_WPS_CLOSE);
  following = false;
  idle::RunJob("", [paired] {
    Clients();
    return std::string(paired ? "WPS: a device paired" : "WPS: no device paired");
  });
}

std::string Wps() {
  if (following.exchange(true)) {
    idle::HoldWhile([] { return following.load(); });
    return "WPS pairing runs already";
  }
  int before = Count();
  if (KVD_SetWPSEnble() != 0) {
    following = false;
    return "KVD_SetWPSEnble -> 1 (refused)";
  }
  kiv_lcd_wps_state(1);
  std::thread(Follow, before).detach();
  return "KVD_SetWPSEnble -> 0 (pairing: press WPS on the other device)";
}

idle::Key clients('w', "Wi-Fi clients", [] {
  idle::RunJob("KVD_GetConnectedWifiStationList", [] { return Clients(); });
});
idle::Key wps('W', "WPS", [] { idle::RunJob("KVD_SetWPSEnble (WPS pairing)", Wps); });
// The title bar's client count (and the panel, while shown), read at start
// and every two seconds: the device raises no event for them.
idle::Startup count([] {
  idle::Every(kEvery, [] {
    if (PanelShown())
      Clients(true);
    else
      Count();
  });
});
idle::EventHook wps_key([](int event, const std::string&) {
  if (event == UI_EVENT_KEY_WPS) idle::RunJob("WPS key: KVD_SetWPSEnble (WPS pairing)", Wps);
});

}  // namespace
