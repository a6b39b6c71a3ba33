// SPDX-License-Identifier: Apache-2.0
// The Wi-Fi family's exchanges for the parse count (see exchange_bench.cc).
#include <cstdlib>

#include "bench_util.h"
#include "ja_wifi.h"

namespace {

// Runs the family's setters and getters with fixed arguments, so that the harness can count the
// JSON parses behind each one. The table is registered during static initialization and its
// lambdas are called afterwards. Getters write into the variables below, which several rows share,
// so a value lasts only until the next row that uses the same variable.
int g_number;
char g_text[JA_WIFI_STATION_MAC_SIZE];
wifi_basic_info g_basic;
wifi_mac_filter_info g_filter;
wifi_advance_info g_advance;

// Three stations, two on ssid1 and one on ssid2, so the list covers both networks. The key
// "whitch_ssid" is spelled as the answer spells it; changing it here would make the sample differ
// from what it imitates.
const char kStations[] =
    R"({"station_list_add_ssid":[)"
    R"({"ssid":"Home","mac_addr":"aa:bb:cc:dd:ee:01","hostname":"phone","ip_addr":"192.168.0.2","whitch_ssid":"ssid1"},)"
    R"({"ssid":"Home","mac_addr":"aa:bb:cc:dd:ee:02","hostname":"laptop","ip_addr":"192.168.0.3","whitch_ssid":"ssid1"},)"
    R"({"ssid":"Guest","mac_addr":"aa:bb:cc:dd:ee:03","hostname":"tablet","ip_addr":"192.168.1.2","whitch_ssid":"ssid2"}]})";
// Two entries; the first address is also the one that the ja_wifi_rr_set_block_black_list row
// sends.
const char kBlackList[] = R"({"BlackList":[{"HostName":"tv","HostMAC":"aa:bb:cc:dd:ee:10"},)"
                          R"({"HostName":"console","HostMAC":"aa:bb:cc:dd:ee:11"}]})";

// A row holds a name and a call returning 0 for success; the two list rows add the request member
// and the answer to serve for it. Rows without these leave both fields at their defaults.
const kvdbench::ExchangeRow kWifiRows[] = {
    {"ja_wifi_rr_set_sleep_duration", [] { return ja_wifi_rr_set_sleep_duration(10); }},
    {"ja_wifi_rr_set_coverage", [] { return ja_wifi_rr_set_coverage(1); }},
    {"ja_wifi_rr_set_wifi_state", [] { return ja_wifi_rr_set_wifi_state(1); }},
    {"ja_wifi_rr_set_multi_ssid_enable_state",
     [] { return ja_wifi_rr_set_multi_ssid_enable_state(1); }},
    {"ja_wifi_rr_set_ssid1_max_connect_device",
     [] { return ja_wifi_rr_set_ssid1_max_connect_device("Home", 8); }},
    {"ja_wifi_rr_set_ssid2_max_connect_device",
     [] { return ja_wifi_rr_set_ssid2_max_connect_device("Guest", 4); }},
    {"ja_wifi_rr_set_wps_pbc_enable", [] { return ja_wifi_rr_set_wps_pbc_enable("Home"); }},
    {"ja_wifi_rr_set_block_black_list",
     [] { return ja_wifi_rr_set_block_black_list("aa:bb:cc:dd:ee:10"); }},
    {"ja_wifi_rr_set_main_guest_ssid_connect_device_num",
     [] { return ja_wifi_rr_set_main_guest_ssid_connect_device_num(8, 4); }},
    {"ja_wifi_rr_set_max_connect_device_num",
     [] { return ja_wifi_rr_set_max_connect_device_num(10); }},
    {"ja_wifi_rr_set_wifi_band", [] { return ja_wifi_rr_set_wifi_band("b"); }},
    {"ja_wifi_rr_get_wifi_state", [] { return ja_wifi_rr_get_wifi_state(&g_number); }},
    {"ja_wifi_rr_read_coverage", [] { return ja_wifi_rr_read_coverage(&g_number); }},
    {"ja_wifi_rr_read_sleep_duration", [] { return ja_wifi_rr_read_sleep_duration(&g_number); }},
    {"ja_rr_get_connected_wifi_station", [] { return ja_rr_get_connected_wifi_station(g_text); }},
    {"ja_rr_get_wifi_basic_info", [] { return ja_rr_get_wifi_basic_info(&g_basic); }},
    {"ja_wifi_rr_get_wps_enable_state", [] { return ja_wifi_rr_get_wps_enable_state(&g_number); }},
    {"ja_wifi_rr_get_block_black_list", [] { return ja_wifi_rr_get_block_black_list(&g_filter); }},
    {"ja_wifi_rr_get_black_list_add_hostname",
     [] {
       wifi_black_list* list = nullptr;
       int rc = ja_wifi_rr_get_black_list_add_hostname(&list);
       // One free releases the whole list, as it is a single block and not a chain of nodes. A
       // null left by a failed call is accepted by free.
       std::free(list);
       return rc;
     },
     "black_list_add_hostname", kBlackList},
    {"ja_wifi_rr_get_station_list",
     [] {
       wifi_station_list* list = nullptr;
       int rc = ja_wifi_rr_get_station_list(&list);
       // Same ownership as the black list: the caller frees one block, after the return code has
       // been saved.
       std::free(list);
       return rc;
     },
     "station_list_add_ssid", kStations},
    {"ja_wifi_rr_get_total_access_device_num",
     [] { return ja_wifi_rr_get_total_access_device_num(&g_number); }},
    {"ja_rr_get_wifi_advance_info", [] { return ja_rr_get_wifi_advance_info(&g_advance); }},
};
// The constant exists so that its initializer runs the registration before main; its value is not
// used here.
const bool kWifiRegistered = kvdbench::AddExchangeRows(kWifiRows);

}  // namespace
