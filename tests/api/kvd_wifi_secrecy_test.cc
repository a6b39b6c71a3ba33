// SPDX-License-Identifier: Apache-2.0
// No Wi-Fi key ever reaches a log file: every Wi-Fi function runs with
// distinctive keys in the store and in the web server's answers, with the
// server accepting and refusing, and every file the library writes is
// searched for each key, raw and encoded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "harness/public_names.h"
#include "ja_wifi.h"
#include "kiv_base64_url.h"

namespace {

using kvdtest::SetItem;

// The item name does double duty: the test stores the value under it, and Answer sends the value
// back as a JSON member of the same name.
struct Key {
  const char* item;
  const char* value;
};

// Distinctive keys with characters that encodings change.
const Key kKeys[] = {
    {"WPAPSK1", "Qx7!main psk&=1"}, {"m_WPAPSK1", "Gz4#guest psk+2"},
    {"Key1Str1", "Wq1wepMain0"},    {"Key2Str1", "Wq2wepMain1"},
    {"Key3Str1", "Wq3wepMain2"},    {"Key4Str1", "Wq4wepMain3"},
    {"m_Key1Str1", "Vr1wepGuest0"}, {"m_Key2Str1", "Vr2wepGuest1"},
    {"m_Key3Str1", "Vr3wepGuest2"}, {"m_Key4Str1", "Vr4wepGuest3"},
};

// Encodes with the library's own base64_encode, so the searched text has the form the library
// itself would produce. A 15-character key becomes 20 characters, well inside the zeroed 256-byte
// buffer; a much longer key would need a larger one.
std::string Base64(const std::string& s) {
  char out[256] = {0};
  base64_encode(out, sizeof out, s.c_str());
  return out;
}

// Gives the form a key takes in a URL or a form body. "Qx7!main psk&=1" becomes
// "Qx7%21main%20psk%26%3D1", or "Qx7%21main+psk%26%3D1" when plus_for_space is set.
std::string PercentEncoded(const std::string& s, bool plus_for_space) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 held in a signed char would be negative, which
  // isalnum does not accept and which would index hex out of range.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else if (c == ' ' && plus_for_space) {
      out += '+';
    } else {
      out += '%';
      // High four bits first, then the low four: '&' is 0x26 and gives "%26".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The server's answer: every member asked for, the keys (raw and in their
// encoded form) wherever a key could appear, and the verdict.
kvdtest::WebAnswer Answer(const kvdtest::WebRequest& r, bool accept) {
  // Taken by position, so the main and guest pre-shared keys must stay the first two entries of
  // kKeys.
  const std::string main_psk = kKeys[0].value, guest_psk = kKeys[1].value;
  std::string cmd = r.Param("cmd");
  // The two list requests are answered with an array and return early. They carry neither verdict
  // nor keys, so accept makes no difference to them.
  if (cmd == "station_list_add_ssid")
    return kvdtest::Json(
        R"({"station_list_add_ssid":[{"ssid":"Net","mac_addr":"aa:bb","hostname":"pc",)"
        R"("ip_addr":"10.0.0.2","whitch_ssid":"ssid1"}]})");
  if (cmd == "black_list_add_hostname")
    return kvdtest::Json(R"({"BlackList":[{"HostName":"tv","HostMAC":"00:11"}]})");
  // The object stays open until the final return adds the closing brace, so each member appended
  // below brings its own leading comma.
  std::string out = std::string(R"({"result":")") + (accept ? "success" : "failure") + "\"";
  out += R"(,"WPAPSK1_encode":")" + Base64(main_psk) + "\"";
  out += R"(,"m_WPAPSK1_encode":")" + Base64(guest_psk) + "\"";
  // Values are pasted in without JSON escaping. A new key containing a quote or a backslash would
  // make the answer malformed. The keys are also part of a refusal, so error handling gets to see
  // them too.
  for (const Key& k : kKeys) out += std::string(",\"") + k.item + "\":\"" + k.value + "\"";
  // A refusal stops at the verdict and the keys; the settings below are sent with a success only.
  if (accept) {
    // These members are all "0" apart from the guest switch, which is "1".
    for (const char* m :
         {"m_ssid_enable", "HideSSID", "m_HideSSID", "MAX_Access_num", "m_MAX_Access_num",
          "RadioOff", "sysIdleTimeToSleep", "WscModeOption", "WiFi_MAX_Access_Num", "ACL_mode",
          "WirelessMode", "Channel", "HT_MCS", "wifi_11n_cap"})
      out +=
          std::string(",\"") + m + "\":\"" + (std::string(m) == "m_ssid_enable" ? "1" : "0") + "\"";
    out += R"(,"SSID1":"Net","m_SSID":"Guest","AuthMode":"WPA2PSK","EncrypType":"AES",)"
           R"("m_AuthMode":"WPA2PSK","m_EncrypType":"AES","wifi_coverage":"long_mode",)"
           R"("station_mac":"aa:bb","wifi_mac_white_list":"","wifi_mac_black_list":"00:11",)"
           R"("CountryCode":"DE","wifi_band":"b")";
  }
  return kvdtest::Json(out + "}");
}

// Reads a heap list with `get`, hands it to `use` when the read succeeded,
// and releases it as the caller does.
template <class List, class Use = std::nullptr_t>
void WithList(int (*get)(List**), Use use = nullptr) {
  // Must start as null: when the getter fails without setting it, the free below receives null and
  // does nothing.
  List* list = nullptr;
  if (get(&list) == 0) {
    // The call has to be discarded at compile time, because with the default argument use is a
    // nullptr_t and use(list) would not compile.
    if constexpr (!std::is_null_pointer_v<Use>) use(list);
  }
  std::free(list);
}

// Every Wi-Fi function of the library, with outputs it may fill; gives the
// names of the functions it called.
std::set<std::string> RunEveryWifiFunction() {
  // One buffer serves all the text getters, and its content is not checked here.
  // ja_rr_get_connected_wifi_station is handed it without a size, so it must not be made smaller
  // than the station text needs.
  char text[JA_WIFI_STATION_MAC_SIZE];
  int n = 0;
  wifi_basic_info basic{};
  wifi_advance_info advance{};
  wifi_mac_filter_info filter{};
  // Each row pairs a function's name with a call to it. The names are typed by hand and later
  // compared with the header and the exports, but nothing checks that a name matches its own
  // lambda, so keep the two in step. The lambdas refer to the locals above and must run before
  // this function returns.
  const struct {
    const char* name;
    std::function<void()> run;
  } calls[] = {
      {"KVD_GetSSID", [&] { KVD_GetSSID(text, sizeof text); }},
      {"KVD_GetGuestSSID", [&] { KVD_GetGuestSSID(text, sizeof text); }},
      {"KVD_GetSSIDKey", [&] { KVD_GetSSIDKey(text, sizeof text); }},
      {"KVD_GetGuestSSIDKey", [&] { KVD_GetGuestSSIDKey(text, sizeof text); }},
      {"KVD_GetGuestSSIDEnableState", [&] { KVD_GetGuestSSIDEnableState(&n); }},
      {"KVD_SetGuestSSIDEnableState", [&] { KVD_SetGuestSSIDEnableState(1); }},
      {"KVD_IfDisplaySSID", [&] { KVD_IfDisplaySSID(text, sizeof text); }},
      {"KVD_IfDisplayGuestSSID", [&] { KVD_IfDisplayGuestSSID(text, sizeof text); }},
      {"KVD_IfDisplaySSIDKey", [&] { KVD_IfDisplaySSIDKey(text, sizeof text); }},
      {"KVD_SetDisplaySSID", [&] { KVD_SetDisplaySSID("1"); }},
      {"KVD_SetDisplayGuestSSID", [&] { KVD_SetDisplayGuestSSID("1"); }},
      {"KVD_SetDisplaySSIDKey", [&] { KVD_SetDisplaySSIDKey("1"); }},
      {"KVD_GetSSIDWebKeyShownState", [&] { KVD_GetSSIDWebKeyShownState(&n); }},
      {"KVD_SetSSID", [&] { KVD_SetSSID("x"); }},
      {"KVD_SetSSIDKey", [&] { KVD_SetSSIDKey(kKeys[0].value); }},
      {"KVD_SetWifiCoverage", [&] { KVD_SetWifiCoverage(1); }},
      {"KVD_GetWifiCoverage", [&] { KVD_GetWifiCoverage(&n); }},
      {"KVD_SetWifiSleepDuration", [&] { KVD_SetWifiSleepDuration(5); }},
      {"KVD_GetWifiSleepDuration", [&] { KVD_GetWifiSleepDuration(&n); }},
      {"KVD_SetWifiState", [&] { KVD_SetWifiState(1); }},
      {"KVD_GetWifiState", [&] { KVD_GetWifiState(&n); }},
      {"_get_wifi_state", [&] { _get_wifi_state(&n); }},
      {"KVD_GetWifiDriverState", [&] { KVD_GetWifiDriverState(&n); }},
      {"_get_wifi_driver_states", [&] { _get_wifi_driver_states(&n); }},
      {"KVD_SetWifiBand", [&] { KVD_SetWifiBand(0); }},
      {"KVD_GetWifiBand", [&] { KVD_GetWifiBand(&n); }},
      {"KVD_GetMaxConnectNum", [&] { KVD_GetMaxConnectNum(&n); }},
      {"KVD_GetDeviceId", [&] { KVD_GetDeviceId(text, sizeof text); }},
      {"KVD_GetConnectedWifiStation", [&] { KVD_GetConnectedWifiStation(text, sizeof text); }},
      {"KVD_GetConnectedWifiStationList", [] { WithList(KVD_GetConnectedWifiStationList); }},
      {"correct_wifi_station_list_ssid",
       [] { WithList(ja_wifi_rr_get_station_list, correct_wifi_station_list_ssid); }},
      {"print_wifi_station_list",
       [] { WithList(ja_wifi_rr_get_station_list, print_wifi_station_list); }},
      {"KVD_GetCurrentWifiConnectNum", [&] { KVD_GetCurrentWifiConnectNum(&n); }},
      {"KVD_GetMainSSIDMaxConnectDevice", [&] { KVD_GetMainSSIDMaxConnectDevice(&n); }},
      {"KVD_GetGuestSSIDMaxConnectDevice", [&] { KVD_GetGuestSSIDMaxConnectDevice(&n); }},
      {"KVD_SetMainSSIDMaxConnectDevice", [&] { KVD_SetMainSSIDMaxConnectDevice(3); }},
      {"KVD_SetGuestSSIDMaxConnectDevice", [&] { KVD_SetGuestSSIDMaxConnectDevice(3); }},
      {"KVD_SetMainGuestSSIDConnectDeviceNum", [&] { KVD_SetMainGuestSSIDConnectDeviceNum(3, 2); }},
      {"KVD_SetWifiMaxConnectDeviceNum", [&] { KVD_SetWifiMaxConnectDeviceNum(9); }},
      {"KVD_SetWifiBlackList", [&] { KVD_SetWifiBlackList("00:11"); }},
      {"KVD_GetWifiBlackList", [] { WithList(KVD_GetWifiBlackList); }},
      {"KVD_GetWifiBlackListAddHostname", [] { WithList(KVD_GetWifiBlackListAddHostname); }},
      {"print_wifi_black_list",
       [] { WithList(KVD_GetWifiBlackListAddHostname, print_wifi_black_list); }},
      {"KVD_SetWPSEnble", [&] { KVD_SetWPSEnble(); }},
      {"KVD_SetGuestSSIDWPSEnble", [&] { KVD_SetGuestSSIDWPSEnble(); }},
      {"KVD_GetWPSState", [&] { KVD_GetWPSState(&n); }},
      {"KVD_GetGuestSSIDWPSState", [&] { KVD_GetGuestSSIDWPSState(&n); }},
      {"ja_rr_get_wifi_basic_info", [&] { ja_rr_get_wifi_basic_info(&basic); }},
      {"ja_rr_get_wifi_advance_info", [&] { ja_rr_get_wifi_advance_info(&advance); }},
      {"ja_wifi_rr_get_block_black_list", [&] { ja_wifi_rr_get_block_black_list(&filter); }},
      {"ja_wifi_rr_get_wifi_state", [&] { ja_wifi_rr_get_wifi_state(&n); }},
      {"ja_wifi_rr_read_coverage", [&] { ja_wifi_rr_read_coverage(&n); }},
      {"ja_wifi_rr_read_sleep_duration", [&] { ja_wifi_rr_read_sleep_duration(&n); }},
      {"ja_wifi_rr_get_wps_enable_state", [&] { ja_wifi_rr_get_wps_enable_state(&n); }},
      {"ja_wifi_rr_get_total_access_device_num",
       [&] { ja_wifi_rr_get_total_access_device_num(&n); }},
      {"ja_rr_get_connected_wifi_station", [&] { ja_rr_get_connected_wifi_station(text); }},
      {"ja_wifi_rr_set_multi_ssid_enable_state",
       [&] { ja_wifi_rr_set_multi_ssid_enable_state(0); }},
      {"ja_wifi_rr_set_ssid1_max_connect_device",
       [&] { ja_wifi_rr_set_ssid1_max_connect_device("Net", 1); }},
      {"ja_wifi_rr_set_ssid2_max_connect_device",
       [&] { ja_wifi_rr_set_ssid2_max_connect_device("Guest", 1); }},
      {"ja_wifi_rr_set_wps_pbc_enable", [&] { ja_wifi_rr_set_wps_pbc_enable("Net"); }},
      {"KVD_AddWlanSpotProfile", [&] { KVD_AddWlanSpotProfile(nullptr); }},
      {"KVD_GetLastClearTimeRecord", [&] { KVD_GetLastClearTimeRecord(text, sizeof text); }},
      {"KVD_GetMacList", [&] { KVD_GetMacList(text, sizeof text); }},
      {"KVD_GetSSIDDisplayState", [&] { KVD_GetSSIDDisplayState(&n); }},
      {"KVD_GetSSIDType", [&] { KVD_GetSSIDType(&n); }},
      {"KVD_GetWifiAvailableNetList", [] { WithList(KVD_GetWifiAvailableNetList); }},
      {"KVD_GetWifiBandAndWireMode",
       [&] {
         // This getter has two outputs, and n takes only the first.
         int mode = 0;
         KVD_GetWifiBandAndWireMode(&n, &mode);
       }},
      {"KVD_GetWifiCountryCode", [&] { KVD_GetWifiCountryCode(text, sizeof text); }},
      {"KVD_GetWifiMAC", [&] { KVD_GetWifiMAC(text, sizeof text); }},
      {"KVD_GetWifiMvxspotState", [&] { KVD_GetWifiMvxspotState(&n); }},
      {"KVD_GetWifiProfileNumber", [&] { KVD_GetWifiProfileNumber(&n); }},
      {"KVD_GetWifiRssi", [&] { KVD_GetWifiRssi(&n); }},
      {"KVD_GetWifiScanNetStatus", [&] { KVD_GetWifiScanNetStatus(&n); }},
      {"KVD_GetWifiSpotList", [] { WithList(KVD_GetWifiSpotList); }},
      {"KVD_GetWifiStaConnectionState", [&] { KVD_GetWifiStaConnectionState(&n); }},
      {"KVD_SetWifiCountryCode", [&] { KVD_SetWifiCountryCode("DE"); }},
      {"KVD_SetWifiMvxspotState", [&] { KVD_SetWifiMvxspotState(0); }},
      {"KVD_SetWifiStaCon", [&] { KVD_SetWifiStaCon("Net", kKeys[0].value); }},
      {"KVD_SetWifiStaConnectionState", [&] { KVD_SetWifiStaConnectionState(0); }},
      {"KVD_SetWifiWirelessMode", [&] { KVD_SetWifiWirelessMode(0); }},
      {"KVD_WPSPairSSID", [&] { KVD_WPSPairSSID(); }},
  };
  std::set<std::string> names;
  // Runs the table from top to bottom and ignores the return values, since many calls are meant to
  // fail while the server refuses. What matters is what they write along the way.
  for (const auto& call : calls) {
    call.run();
    names.insert(call.name);
  }
  return names;
}

// Every file under the root except the store itself.
std::vector<std::filesystem::path> WrittenFiles() {
  // The store is left out because it holds the keys by design. The rfind at position 0 is a prefix
  // test, so files such as "nvconfig.db-journal" are skipped as well.
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kvdtest::Root()))
    if (e.is_regular_file() && e.path().filename().string().rfind("nvconfig.db", 0) != 0)
      files.push_back(e.path());
  // This path is relative to the working directory, which the walk under the root need not cover.
  if (std::filesystem::exists("test.txt")) files.emplace_back("test.txt");
  return files;
}

// Makes 24 passes over the function table (2 verdicts, 3 security settings, 4 key indexes), then
// searches the written files for 10 keys in 4 forms. The later checks guard against passing for
// the wrong reason: no key read, no log written, or a function left out of the table.
TEST(KvdWifiSecrecy, NoKeyReachesAnyLogFile) {
  for (const Key& k : kKeys) SetItem(k.item, k.value);
  SetItem("SSID1", "Net");
  SetItem("m_SSID", "Guest");
  // The guest key getter fails when this item cannot be read, and the guest keys would then never
  // pass through it.
  SetItem("m_ssid_enable", "1");
  SetItem("wifi_driver_reload_flag", "enabled");
  SetItem("WscModeOption", "0");
  kvdtest::FakeWebServer server;
  // Overwritten in each pass. The table is fixed, so the set from the last pass stands for them
  // all.
  std::set<std::string> called;
  // Both SSIDs with each WEP key, and with their pre-shared keys.
  const struct {
    // WPA2PSK leads to the pre-shared key and the two WEP rows to one of the four WEP keys, so
    // DefaultKeyID changes the chosen key only in the WEP rows.
    const char* auth;
    const char* encryption;
  } securities[] = {{"WPA2PSK", "AES"}, {"SHARED", "WEP"}, {"OPEN", "WEP"}};
  for (bool accept : {true, false}) {
    // Replaces the handler of the previous round. accept is captured by value, so the handler does
    // not depend on the loop variable's lifetime.
    server.OnAny([accept](const kvdtest::WebRequest& r) { return Answer(r, accept); });
    for (const auto& s : securities) {
      // The index counts from 0 and the item names from 1: index 0 selects Key1Str1 and index 3
      // selects Key4Str1.
      for (int index = 0; index < 4; ++index) {
        // The prefix must be a std::string; with a plain const char*, p + "AuthMode" would add two
        // pointers and not compile.
        for (const std::string p : {"", "m_"}) {
          SetItem(p + "AuthMode", s.auth);
          SetItem(p + "EncrypType", s.encryption);
          SetItem(p + "DefaultKeyID", std::to_string(index));
        }
        called = RunEveryWifiFunction();
      }
    }
  }
  // The functions did hand the keys to the caller.
  char key[64] = {0};
  // The last pass left OPEN/WEP with index 3, which selects Key4Str1. Changing the order of
  // securities or the index range changes the key expected here. Without this check, getters that
  // fail early would leave clean logs and the search would prove nothing.
  ASSERT_EQ(KVD_GetSSIDKey(key, sizeof key), 0);
  EXPECT_STREQ(key, "Wq4wepMain3");

  auto files = WrittenFiles();
  // With no files the search loop would have nothing to do and would pass.
  ASSERT_FALSE(files.empty());
  bool saw_log = false;
  for (const auto& f : files) {
    std::string text = kvdtest::ReadFile(f.string());
    // Remembers whether some file holds the entry line of the key getter, which proves that the
    // library's log was among the files searched.
    saw_log = saw_log || text.find("KVD_GetSSIDKey enter") != std::string::npos;
    for (const Key& k : kKeys) {
      // For the WEP keys, which are purely alphanumeric, the first three forms are the same text;
      // the forms differ for the pre-shared keys, with their spaces and punctuation.
      const std::string forms[] = {k.value, PercentEncoded(k.value, false),
                                   PercentEncoded(k.value, true), Base64(k.value)};
      for (const std::string& form : forms)
        EXPECT_EQ(text.find(form), std::string::npos) << f << " holds " << k.item << " as " << form;
    }
  }
  EXPECT_TRUE(saw_log);

  // The run covers every Wi-Fi function the public header declares, and
  // names only exported functions.
  const std::set<std::string> declared = kvdtest::DeclaredFunctions("Device_UI_SDK.h", "Wi-Fi");
  // An empty set would let the loop below pass without comparing anything, so one known name must
  // be present.
  EXPECT_TRUE(declared.count("KVD_GetSSIDKey"));  // the header was read
  // Checks one direction only: the table may also hold functions the header section does not
  // declare. A Wi-Fi function added to the header fails here until it gets a row in the table.
  for (const std::string& name : declared)
    EXPECT_TRUE(called.count(name)) << name << " is missing from RunEveryWifiFunction";
  const std::set<std::string> exported = kvdtest::ExportedNames();
  // Catches a misspelt name in the table, which the comparison with the header would not notice if
  // the name is not declared there.
  for (const std::string& name : called) EXPECT_TRUE(exported.count(name)) << name;
}

}  // namespace
