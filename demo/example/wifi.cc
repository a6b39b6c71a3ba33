// SPDX-License-Identifier: Apache-2.0
// Wi-Fi as the touch screen uses it: the SSIDs and keys (only where the
// owner's display flags allow), the radio settings, the connected clients, a
// client-limit change, the black list and a WPS start.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Device_UI_SDK.h"
#include "example.h"
#include "ja_wifi.h"

namespace {

// Fails closed: a getter that returns non-zero, or any text other than exactly "1", counts as not
// allowed.
bool Allowed(int (*flag)(char*, int)) {
  char text[8] = "";
  return flag(text, sizeof text) == 0 && std::strcmp(text, "1") == 0;
}

// True when the library's log file holds the text anywhere.
bool LogHolds(const char* text) {
  const char* root = std::getenv("KIV_ROOT");
  std::ifstream in(std::string(root ? root : ".") + "/log/kiv_mmi.log", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // Searching for an empty string succeeds at position 0, so without the first test a key that was
  // never read would be reported as found in the log.
  return text[0] != '\0' && ss.str().find(text) != std::string::npos;
}

// Both key buffers start empty and are declared out here because the log check at the end needs
// them after the printing blocks. A key that was withheld stays empty and cannot match.
void ShowCredentials() {
  char ssid[128] = "", key[128] = "", guest_key[128] = "";
  int guest_on = 0;
  // The flag is tested first, so && keeps the SSID from being requested at all when its display is
  // not allowed.
  if (Allowed(KVD_IfDisplaySSID) && KVD_GetSSID(ssid, sizeof ssid) == 0) {
    std::printf("main SSID  \"%s\"", ssid);
    if (Allowed(KVD_IfDisplaySSIDKey) && KVD_GetSSIDKey(key, sizeof key) == 0)
      std::printf("  key \"%s\"", key);
    std::printf("\n");
  }
  KVD_GetGuestSSIDEnableState(&guest_on);
  // The ssid buffer is reused here, which works because the main SSID has already been printed.
  // The key below depends on the same key flag as the main network's.
  if (guest_on == 1 && Allowed(KVD_IfDisplayGuestSSID) &&
      KVD_GetGuestSSID(ssid, sizeof ssid) == 0) {
    std::printf("guest SSID \"%s\"", ssid);
    if (Allowed(KVD_IfDisplaySSIDKey) && KVD_GetGuestSSIDKey(guest_key, sizeof guest_key) == 0)
      std::printf("  key \"%s\"", guest_key);
    std::printf("\n");
  }
  std::printf("the library log holds the keys: %s\n",
              LogHolds(key) || LogHolds(guest_key) ? "YES" : "no");
}

void ShowRadio() {
  // The start values lie outside the ranges tested below, so a coverage, band or driver value that
  // is not filled in prints as "?" instead of indexing a table.
  int radio = -1, coverage = -1, band = -2, driver = -1, sleep = -1, total = -1;
  KVD_GetWifiState(&radio);
  KVD_GetWifiCoverage(&coverage);
  KVD_GetWifiBand(&band);
  KVD_GetWifiDriverState(&driver);
  KVD_GetWifiSleepDuration(&sleep);
  KVD_GetMaxConnectNum(&total);
  const char* coverages[] = {"short", "medium", "long"};
  std::printf(
      "radio %d, coverage %s, band %s, driver %s, sleep after %d, device limit %d\n", radio,
      coverage >= 0 && coverage <= 2 ? coverages[coverage] : "?",
      band == 0   ? "b"
      : band == 1 ? "a"
                  : "?",
      driver >= 0 && driver < WIFI_DRIVER_LOAD_FLAG_COUNT ? wifi_driver_load_flag[driver] : "?",
      sleep, total);
}

void ShowClients() {
  wifi_station_list* list = nullptr;
  int count = -1;
  KVD_GetCurrentWifiConnectNum(&count);
  if (KVD_GetConnectedWifiStationList(&list) != 0 || list == nullptr) {
    std::printf("no client list\n");
    return;
  }
  std::printf("%d clients:\n", count);
  // The loop is bounded by the list's own count; the number from the separate getter is only
  // printed.
  for (int32_t i = 0; i < list->count; ++i) {
    const wifi_station& s = list->entries[i];
    std::printf("  %-10s %-15s %s on \"%s\"\n", s.hostname, s.ip_addr, s.mac_addr, s.ssid);
  }
  // The caller owns the list. The loop's references point into its entries, so it is freed only
  // after the last one is printed.
  std::free(list);
}

void ShowLimits() {
  int main_limit = -1, guest_limit = -1;
  KVD_GetMainSSIDMaxConnectDevice(&main_limit);
  KVD_GetGuestSSIDMaxConnectDevice(&guest_limit);
  std::printf("client limits: main %d, guest %d\n", main_limit, guest_limit);
}

void ShowBlackList() {
  char* text = nullptr;
  if (KVD_GetWifiBlackList(&text) == 0) {
    std::printf("black list \"%s\"\n", text);
    std::free(text);
  }
  wifi_black_list* hosts = nullptr;
  if (KVD_GetWifiBlackListAddHostname(&hosts) == 0 && hosts != nullptr) {
    // A blocked host with an empty name is printed as "no name".
    for (int32_t i = 0; i < hosts->count; ++i)
      std::printf("  blocked %s (%s)\n", hosts->entries[i].HostMAC,
                  hosts->entries[i].HostName[0] ? hosts->entries[i].HostName : "no name");
    std::free(hosts);
  }
}

void Run() {
  example::SkipLogLines();
  ShowCredentials();
  ShowRadio();
  std::printf("\n");
  ShowClients();

  std::printf("\n");
  ShowLimits();
  // The limits are printed before and after this call, so the output shows whether the new value
  // of 5 took effect.
  std::printf("KVD_SetMainSSIDMaxConnectDevice(5) -> %d\n", KVD_SetMainSSIDMaxConnectDevice(5));
  example::PrintNewLogLines("kiv_mmi.log", "SET_WIFI_SSID1_SETTINGS");
  ShowLimits();

  std::printf("\n");
  ShowBlackList();
  std::printf("KVD_SetWifiBlackList(+ visitor) -> %d\n",
              KVD_SetWifiBlackList("11:22:33:44:55:66;3c:22:fb:10:00:03"));
  ShowBlackList();

  std::printf("\n");
  int wps = -1;
  KVD_GetWPSState(&wps);
  std::printf("WPS state %d\n", wps);
  example::SkipLogLines();
  std::printf("KVD_SetWPSEnble() -> %d\n", KVD_SetWPSEnble());
  example::PrintNewLogLines("kiv_mmi.log", "WPS_SSID=");
  KVD_GetWPSState(&wps);
  std::printf("WPS state %d\n", wps);
  std::printf("KVD_SetGuestSSIDWPSEnble() -> %d\n", KVD_SetGuestSSIDWPSEnble());
  example::PrintNewLogLines("kiv_mmi.log", "can not enable");
}

// Constructing this namespace-scope object hands Run over during static initialisation, so nothing
// in this file calls Run directly.
example::Section section(50, "Wi-Fi", Run);

}  // namespace
