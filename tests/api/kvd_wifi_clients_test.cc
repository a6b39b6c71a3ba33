// SPDX-License-Identifier: Apache-2.0
// Clients, limits, black list and WPS against the fake web server, the
// real store and log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_wifi.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;
using kvdtest::SetItem;

// Key under which the tests register the fake server's answer to the basic read. BasicAnswer
// supplies a value for each of these thirteen names, so a name added here needs a default there
// too.
constexpr const char* kBasicMembers =
    "m_ssid_enable,SSID1,AuthMode,HideSSID,WPAPSK1_encode,MAX_Access_num,EncrypType,m_SSID,"
    "m_AuthMode,m_HideSSID,m_WPAPSK1_encode,m_MAX_Access_num,m_EncrypType";

// A basic-information answer: suitable for WPS on both SSIDs unless changed.
// Values are JSON texts.
std::string BasicAnswer(const std::map<std::string, std::string>& changes = {}) {
  // The inner quotes belong to the values. A change can therefore replace a string by a bare
  // number, as {"HideSSID", "1"} does, or by text with JSON escapes, and it reaches the answer
  // exactly as written.
  std::map<std::string, std::string> m = {
      {"m_ssid_enable", "\"1\""},  {"SSID1", "\"HomeNet\""},     {"AuthMode", "\"WPA2PSK\""},
      {"HideSSID", "\"0\""},       {"WPAPSK1_encode", "\"\""},   {"MAX_Access_num", "\"8\""},
      {"EncrypType", "\"AES\""},   {"m_SSID", "\"Guest\""},      {"m_AuthMode", "\"WPA2PSK\""},
      {"m_HideSSID", "\"0\""},     {"m_WPAPSK1_encode", "\"\""}, {"m_MAX_Access_num", "\"4\""},
      {"m_EncrypType", "\"AES\""},
  };
  for (auto& [k, v] : changes) m[k] = v;
  std::string out = "{";
  // Only the opening brace is in the text before the first member, so size() > 1 is what puts a
  // comma before the later ones. Values are pasted in unescaped and must already be valid JSON.
  for (auto& [k, v] : m) out += (out.size() > 1 ? "," : "") + ("\"" + k + "\":" + v);
  return out + "}";
}

// The lists and texts handed out by the getters are released with free(), not delete, so
// unique_ptr needs this deleter.
struct Free {
  void operator()(void* p) const { std::free(p); }
};

size_t CountCommand(const FakeWebServer& server, const std::string& id) {
  size_t n = 0;
  // The comparison adds 0 or 1. Reads without a matching goformId do not count, so a test can show
  // that a command was held back even though the basic read was sent.
  for (const auto& r : server.Requests()) n += r.Param("goformId") == id;
  return n;
}

// ---- Clients -----------------------------------------------------------------

constexpr const char* kStations =
    R"({"station_list_add_ssid":[)"
    R"({"ssid":"x1","mac_addr":"aa:01","hostname":"pc","ip_addr":"10.0.0.2","whitch_ssid":"ssid1"},)"
    R"({"ssid":"x2","mac_addr":"aa:02","hostname":"tv","ip_addr":"10.0.0.3","whitch_ssid":"ssid2"},)"
    R"({"ssid":"x3","mac_addr":"aa:03","hostname":"ph","ip_addr":"10.0.0.4","whitch_ssid":"ssid3"}]})";

// The answer names its networks x1, x2 and x3, which differ from the store's names, so a replaced
// name is easy to see. An entry marked "ssid1" takes the SSID1 item and one marked "ssid2" takes
// m_SSID; "ssid3" matches neither.
TEST(KvdWifiClients, StationListCarriesTheDevicesSsidNames) {
  FakeWebServer server;
  server.On("station_list_add_ssid", Json(kStations));
  SetItem("SSID1", "HomeNet");
  SetItem("m_SSID", "Guest");
  wifi_station_list* list = nullptr;
  ASSERT_EQ(KVD_GetConnectedWifiStationList(&list), 0);
  // Ownership is taken before the next ASSERT, because a failing ASSERT leaves the test at once
  // and would otherwise leak the list.
  std::unique_ptr<wifi_station_list, Free> owned(list);
  ASSERT_EQ(list->count, 3);
  EXPECT_STREQ(list->entries[0].ssid, "HomeNet");
  EXPECT_STREQ(list->entries[1].ssid, "Guest");
  EXPECT_STREQ(list->entries[2].ssid, "x3");  // neither SSID: as the server sent it
  EXPECT_STREQ(list->entries[1].hostname, "tv");
  for (const char* line :
       {"KVD_GetConnectedWifiStationList enter", "correct_wifi_station_list_ssid nCount=3",
        "KVD_GetConnectedWifiStationList nCount=3", "ssid=Guest", "mac_addr=aa:02", "host_name=tv",
        "ip_addr=10.0.0.3", "***********************************************",
        "KVD_GetConnectedWifiStationList err=0"})
    EXPECT_TRUE(LogHas(line)) << line;
  // The selector decides which name an entry gets but must not show up in the printed list.
  for (const auto& m : kvdtest::LogMessages()) EXPECT_EQ(m.find("whitch_ssid="), std::string::npos);
}

// Correction is all or nothing. SSID1 is readable here, yet the first entry keeps "x1" because
// m_SSID cannot be read. The call itself still succeeds. The test needs a store that starts
// without m_SSID.
TEST(KvdWifiClients, StationListUncorrectedWhenAnSsidIsUnreadable) {
  FakeWebServer server;
  server.On("station_list_add_ssid", Json(kStations));
  SetItem("SSID1", "HomeNet");  // no "m_SSID"
  wifi_station_list* list = nullptr;
  ASSERT_EQ(KVD_GetConnectedWifiStationList(&list), 0);
  std::unique_ptr<wifi_station_list, Free> owned(list);
  EXPECT_STREQ(list->entries[0].ssid, "x1");
  EXPECT_STREQ(list->entries[1].ssid, "x2");
  // Both helpers must accept a null list and simply return; the check is that the test gets past
  // these two calls.
  correct_wifi_station_list_ssid(nullptr);
  print_wifi_station_list(nullptr);
}

TEST(KvdWifiClients, StationListFailuresLeaveThePointer) {
  int anchor = 0;
  // A recognisable non-null address that is only compared, never dereferenced. It separates
  // "pointer left alone" from "pointer set to null", which a null start value could not do.
  auto* sentinel = reinterpret_cast<wifi_station_list*>(&anchor);
  wifi_station_list* list = sentinel;
  // This has to run before the FakeWebServer below exists: the unanswered post is what gives
  // err=9999.
  EXPECT_EQ(KVD_GetConnectedWifiStationList(&list), 1);  // no server
  EXPECT_EQ(list, sentinel);
  EXPECT_TRUE(LogHas("KVD_GetConnectedWifiStationList err=9999"));
  EXPECT_EQ(KVD_GetConnectedWifiStationList(nullptr), 1);

  FakeWebServer server;
  // An array under a name the parser does not accept is a failure, and the caller's pointer stays
  // as it was.
  server.On("station_list_add_ssid", Json(R"({"stations":[]})"));
  EXPECT_EQ(KVD_GetConnectedWifiStationList(&list), 1);
  EXPECT_EQ(list, sentinel);
  // No array member at all: success with no list.
  server.On("station_list_add_ssid", Json(R"({"station_list":null})"));
  // Success does overwrite the pointer, here with null. Callers therefore have to test the pointer
  // as well as the result before they read count.
  ASSERT_EQ(KVD_GetConnectedWifiStationList(&list), 0);
  EXPECT_EQ(list, nullptr);
}

TEST(KvdWifiClients, ConnectedClientCount) {
  int count = -1;
  EXPECT_EQ(KVD_GetCurrentWifiConnectNum(nullptr), 1);
  // The null check comes before any logging, so the log must still be empty. Keep this ahead of
  // the calls below, which do write to it.
  EXPECT_TRUE(kvdtest::LogMessages().empty());
  EXPECT_EQ(KVD_GetCurrentWifiConnectNum(&count), 1);  // failed post
  EXPECT_EQ(count, -1);
  FakeWebServer server;
  // The array is also accepted under the name "station_list". An empty array is a valid count of
  // 0, unlike an answer without the list, which fails further down.
  server.On("station_list_add_ssid", Json(R"({"station_list":[]})"));
  ASSERT_EQ(KVD_GetCurrentWifiConnectNum(&count), 0);
  EXPECT_EQ(count, 0);
  server.On("station_list_add_ssid", Json(kStations));
  ASSERT_EQ(KVD_GetCurrentWifiConnectNum(&count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(LogHas("KVD_GetCurrentWifiConnectNum stationNum=3"));
  server.On("station_list_add_ssid", Json(R"({"result":"x"})"));
  // Back to -1, because the 3 from the previous success would hide whether the failing call wrote
  // to the output.
  count = -1;
  ASSERT_EQ(KVD_GetCurrentWifiConnectNum(&count), 1);
  EXPECT_EQ(count, -1);
  EXPECT_TRUE(LogHas("KVD_GetCurrentWifiConnectNum err=1001"));
}

TEST(KvdWifiClients, ConnectedStationText) {
  // Eight bytes leave room for seven characters and the terminator, so "aa:bb:cc;dd:ee:ff" arrives
  // as "aa:bb:c". The old content "keep" shows that a failed call clears the buffer.
  char text[8] = "keep";
  EXPECT_EQ(KVD_GetConnectedWifiStation(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetConnectedWifiStation(text, sizeof text), 1);
  EXPECT_STREQ(text, "");  // the empty area is copied also after a failure
  FakeWebServer server;
  server.On("station_mac", Json(R"({"station_mac":"aa:bb:cc;dd:ee:ff"})"));
  ASSERT_EQ(KVD_GetConnectedWifiStation(text, sizeof text), 0);
  EXPECT_STREQ(text, "aa:bb:c");
  // The log has the whole text, so the cut happens only on the copy into the caller's buffer.
  EXPECT_TRUE(LogHas("KVD_GetConnectedWifiStation macaddress=aa:bb:cc;dd:ee:ff,err=0"));
}

// ---- Limits ------------------------------------------------------------------------

TEST(KvdWifiClients, LimitGetters) {
  // Both getters follow the same rules and differ only in the store item they read, so one table
  // drives the same checks for each.
  const struct {
    const char* name;
    int (*get)(int*);
    const char* item;
  } getters[] = {
      {"KVD_GetMainSSIDMaxConnectDevice", KVD_GetMainSSIDMaxConnectDevice, "MAX_Access_num"},
      {"KVD_GetGuestSSIDMaxConnectDevice", KVD_GetGuestSSIDMaxConnectDevice, "m_MAX_Access_num"},
  };
  for (const auto& g : getters) {
    SCOPED_TRACE(g.name);
    int limit = 3;
    // The item is not in the store yet. The call fails, leaves the 3 in place and writes that old
    // value to its log line.
    EXPECT_EQ(g.get(&limit), 1);
    EXPECT_TRUE(LogHas(std::string(g.name) + " deviceCount=3,err=1001"));
    SetItem(g.item, "12");
    ASSERT_EQ(g.get(&limit), 0);
    EXPECT_EQ(limit, 12);
    EXPECT_TRUE(LogHas(std::string("NV: ") + g.item + "=12"));
    SetItem(g.item, "");
    ASSERT_EQ(g.get(&limit), 0);  // empty: unchanged
    EXPECT_EQ(limit, 12);
    EXPECT_EQ(g.get(nullptr), 1);
  }
}

TEST(KvdWifiClients, PerSsidLimitNamesTheSsidItself) {
  FakeWebServer server;
  server.On("SET_WIFI_SSID1_SETTINGS", kvdtest::Success());
  server.On("SET_WIFI_SSID2_SETTINGS", kvdtest::Success());
  const struct {
    const char* json;  // the SSID as the server's answer writes it
    std::string name;  // the network name
  } rows[] = {
      {R"("Home/Net")", "Home/Net"},
      {R"("say \"hi\"")", "say \"hi\""},
      {R"("back\\slash")", "back\\slash"},
      {R"("caf\u00e9 \ud83d\ude00")", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
      {R"("tab\there")", "tab\there"},
      // Control characters, which the read gives back as \b, \f, \n, \r or \u00XX.
      {R"("c\u0001\b\f\n\r\u001f")", "c\x01\b\f\n\r\x1f"},
      {R"("a&b=c%d")", "a&b=c%d"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.json);
    // Both networks get the same awkward name, so each row exercises the main and the guest setter
    // with one answer.
    server.On(kBasicMembers, Json(BasicAnswer({{"SSID1", r.json}, {"m_SSID", r.json}})));
    server.ClearRequests();
    ASSERT_EQ(KVD_SetMainSSIDMaxConnectDevice(6), 0);
    // The basic read goes out before the command, so the last request is the one that sets the
    // limit.
    auto sent = server.LastRequest();
    EXPECT_EQ(sent.Param("goformId"), "SET_WIFI_SSID1_SETTINGS");
    EXPECT_EQ(sent.Param("ssid"), r.name);
    EXPECT_EQ(sent.Param("MAX_Access_num"), "6");
    ASSERT_EQ(KVD_SetGuestSSIDMaxConnectDevice(2), 0);
    sent = server.LastRequest();
    EXPECT_EQ(sent.Param("goformId"), "SET_WIFI_SSID2_SETTINGS");
    EXPECT_EQ(sent.Param("m_SSID"), r.name);
    EXPECT_EQ(sent.Param("m_MAX_Access_num"), "2");
  }
  server.On(kBasicMembers, Json(BasicAnswer({{"SSID1", R"("a/b")"}})));
  ASSERT_EQ(KVD_SetMainSSIDMaxConnectDevice(1), 0);
  // The raw body is compared here because Param gives back the decoded name, which would not show
  // that the slash travels as %2F.
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SET_WIFI_SSID1_SETTINGS&ssid=a%2Fb&MAX_Access_num=1");
  EXPECT_TRUE(LogHas("KVD_SetMainSSIDMaxConnectDevice enter"));
  // The log keeps the name in its escaped form, a\/b, while the request above carries the plain
  // a/b. The guest line that follows was written by the last row of the loop, and shows that a
  // percent sign in a name reaches the log unharmed.
  EXPECT_TRUE(LogHas("ja_rr_get_wifi_basic_info main_ssid=a\\/b,err=0"));
  EXPECT_TRUE(LogHas("ja_rr_get_wifi_basic_info guest_ssid=a&b=c%d,err=0"));
}

// A limit must not be sent with a wrong or shortened name. When the exact name cannot be recovered
// from the basic read, the setter fails before its command goes out.
TEST(KvdWifiClients, PerSsidLimitSendsNothingItCannotNameExactly) {
  FakeWebServer server;
  server.On("SET_WIFI_SSID1_SETTINGS", kvdtest::Success());
  std::string escaped;
  // Each escape is six characters, so thirty of them make 180 characters of JSON text. That
  // overflows the 128-byte field although the decoded name would be only 30 bytes long.
  for (int i = 0; i < 30; ++i) escaped += "\\u0001";
  const std::string unnameable[] = {
      "\"" + escaped + "\"",  // cut by the 128-byte field: the read keeps the opening quote
      R"("a\u0000b")",        // a NUL the name cannot hold
  };
  for (const std::string& ssid : unnameable) {
    server.On(kBasicMembers, Json(BasicAnswer({{"SSID1", ssid}})));
    EXPECT_EQ(KVD_SetMainSSIDMaxConnectDevice(5), 1) << ssid;
  }
  // A basic read that fails.
  server.On(kBasicMembers, Json(R"({"SSID1":"x"})"));
  EXPECT_EQ(KVD_SetMainSSIDMaxConnectDevice(5), 1);
  // Covers the two unnameable SSIDs and the failed basic read together. It has to stand before the
  // refusal case below, where the command really is sent.
  EXPECT_EQ(CountCommand(server, "SET_WIFI_SSID1_SETTINGS"), 0u);
  EXPECT_TRUE(LogHas("ja_rr_get_wifi_basic_info main_ssid=x,err=1001"));
  // Refused by the server.
  server.On(kBasicMembers, Json(BasicAnswer()));
  server.On("SET_WIFI_SSID1_SETTINGS", kvdtest::Failure());
  EXPECT_EQ(KVD_SetMainSSIDMaxConnectDevice(5), 1);
}

// Both setters use the same goformId and differ only in their parameters: one sends the main and
// guest limits as a pair, the other a single limit for the device. Comparing the full body also
// fixes the order of the parameters.
TEST(KvdWifiClients, BothLimitsAndTheDeviceLimit) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  ASSERT_EQ(KVD_SetMainGuestSSIDConnectDeviceNum(10, 5), 0);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&MAX_Access_num=10&m_MAX_Access_num=5");
  EXPECT_TRUE(LogHas("KVD_SetMainGuestSSIDConnectDeviceNum mainNum=10,guestNum=5"));
  ASSERT_EQ(KVD_SetWifiMaxConnectDeviceNum(32), 0);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&WiFi_MAX_Access_Num=32");
  EXPECT_TRUE(LogHas("KVD_SetWifiMaxConnectDeviceNum maxNum=32"));
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(KVD_SetMainGuestSSIDConnectDeviceNum(1, 1), 1);
  EXPECT_EQ(KVD_SetWifiMaxConnectDeviceNum(1), 1);
}

// ---- Black list ------------------------------------------------------------------------

TEST(KvdWifiClients, BlackListText) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  // The list is passed on as given, semicolons included. The same command sets macFilteringMode to
  // 2 and sends an empty white list along with it.
  ASSERT_EQ(KVD_SetWifiBlackList("00:11:22:33:44:55;66:77:88:99:AA:BB"), 0);
  auto sent = server.LastRequest();
  EXPECT_EQ(sent.Param("black_list"), "00:11:22:33:44:55;66:77:88:99:AA:BB");
  EXPECT_EQ(sent.Param("macFilteringMode"), "2");
  EXPECT_EQ(sent.Param("white_list"), "");
  EXPECT_TRUE(LogHas(
      "ja_wifi_rr_set_block_black_list black_list=00:11:22:33:44:55;66:77:88:99:AA:BB,err=0"));
  EXPECT_EQ(KVD_SetWifiBlackList(nullptr), 1);

  // Any non-null address will do as a start value. It shows that the getter stores a new pointer
  // even when the black list is empty, rather than leaving the old one or returning null.
  char* list = reinterpret_cast<char*>(&server);
  server.On("ACL_mode,wifi_mac_white_list,wifi_mac_black_list",
            Json(R"({"ACL_mode":"2","wifi_mac_white_list":"","wifi_mac_black_list":""})"));
  ASSERT_EQ(KVD_GetWifiBlackList(&list), 0);
  std::unique_ptr<char, Free> empty(list);
  EXPECT_STREQ(list, "");  // a one-byte empty text
  server.On("ACL_mode,wifi_mac_white_list,wifi_mac_black_list",
            Json(R"({"ACL_mode":"2","wifi_mac_white_list":"","wifi_mac_black_list":"00:11"})"));
  ASSERT_EQ(KVD_GetWifiBlackList(&list), 0);
  // A second owner is needed because list now points to a new block; the first one is still held
  // by "empty", and each is freed once.
  std::unique_ptr<char, Free> one(list);
  EXPECT_STREQ(list, "00:11");
  EXPECT_TRUE(LogHas("ja_wifi_rr_get_block_black_list blacklist=00:11,err=0"));

  char* keep = nullptr;
  // A missing wifi_mac_black_list is a failure, whereas an empty one above was a success with an
  // empty text.
  server.On("ACL_mode,wifi_mac_white_list,wifi_mac_black_list", Json(R"({"ACL_mode":"2"})"));
  EXPECT_EQ(KVD_GetWifiBlackList(&keep), 1);
  EXPECT_EQ(keep, nullptr);
  EXPECT_EQ(KVD_GetWifiBlackList(nullptr), 1);
}

TEST(KvdWifiClients, BlackListedHosts) {
  FakeWebServer server;
  server.On("black_list_add_hostname",
            Json(R"({"BlackList":[{"HostName":"tv","HostMAC":"00:11:22:33:44:55"}]})"));
  wifi_black_list* list = nullptr;
  ASSERT_EQ(KVD_GetWifiBlackListAddHostname(&list), 0);
  std::unique_ptr<wifi_black_list, Free> owned(list);
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->entries[0].HostName, "tv");
  for (const char* line : {"KVD_GetWifiBlackListAddHostname nCount=1", "host_name=tv",
                           "mac_addr=00:11:22:33:44:55", "KVD_GetWifiBlackListAddHostname err=0"})
    EXPECT_TRUE(LogHas(line)) << line;

  // Valid JSON without a BlackList member counts as success with a null list. Text that is not
  // JSON, as in the next answer, is a failure.
  server.On("black_list_add_hostname", Json(R"({"result":"success"})"));
  wifi_black_list* none = nullptr;
  ASSERT_EQ(KVD_GetWifiBlackListAddHostname(&none), 0);
  EXPECT_EQ(none, nullptr);
  server.On("black_list_add_hostname", Json("no"));
  EXPECT_EQ(KVD_GetWifiBlackListAddHostname(&none), 1);
  EXPECT_EQ(KVD_GetWifiBlackListAddHostname(nullptr), 1);
  print_wifi_black_list(nullptr);
}

// ---- WPS -----------------------------------------------------------------------------------

// A device ready for WPS on both SSIDs.
void WpsReady(FakeWebServer& server, const std::map<std::string, std::string>& changes = {}) {
  // Only a starting value: the precondition test calls this function first and then overwrites the
  // item with its own driver word.
  SetItem("wifi_driver_reload_flag", "enabled");
  // The store's names differ on purpose from "HomeNet" and "Guest" in the basic answer, so the
  // command's body shows which source the name came from.
  SetItem("SSID1", "My Net");
  SetItem("m_SSID", "Guest & Co");
  server.On(kBasicMembers, Json(BasicAnswer(changes)));
  server.On("WIFI_WPS_SET", kvdtest::Success());
}

TEST(KvdWifiClients, WpsStartsOnASuitableSsid) {
  FakeWebServer server;
  WpsReady(server);
  ASSERT_EQ(KVD_SetWPSEnble(), 0);
  // The name is the store's SSID1, not the one in the basic answer, with its space encoded as a
  // plus sign. The basic read only decides whether WPS may start.
  EXPECT_EQ(server.LastRequest().body,
            "goformId=WIFI_WPS_SET&WPS_SSID=My+Net&wps_mode=PBC&wps_pin=");
  EXPECT_TRUE(LogHas("urlSSID=My+Net"));
  EXPECT_TRUE(LogHas("_get_wifi_driver_states wifi_driver_state=1,err=0"));
  EXPECT_TRUE(LogHas("auth_mode=WPA2PSK,encryp_type=AES,hide_ssid=0,err=0"));
  ASSERT_EQ(KVD_SetGuestSSIDWPSEnble(), 0);
  EXPECT_EQ(server.LastRequest().Param("WPS_SSID"), "Guest & Co");
  EXPECT_EQ(server.LastRequest().body,
            "goformId=WIFI_WPS_SET&WPS_SSID=Guest+%26+Co&wps_mode=PBC&wps_pin=");
  EXPECT_TRUE(LogHas("m_auth_mode=WPA2PSK,m_encryp_type=AES,m_hide_ssid=0,err=0"));

  server.On("WIFI_WPS_SET", kvdtest::Failure());
  EXPECT_EQ(KVD_SetWPSEnble(), 1);
}

// The driver item is left out of the store. The read reports err=1, but the state stays at its
// default of 1 (enabled) and WPS goes ahead, so an unreadable item must not be treated as a
// refusal.
TEST(KvdWifiClients, WpsUnreadableDriverItemCountsAsEnabled) {
  FakeWebServer server;
  SetItem("SSID1", "Net");
  server.On(kBasicMembers, Json(BasicAnswer()));
  server.On("WIFI_WPS_SET", kvdtest::Success());
  ASSERT_EQ(KVD_SetWPSEnble(), 0);
  EXPECT_TRUE(LogHas("_get_wifi_driver_states wifi_driver_state=1,err=1"));
}

// Checks run in this order: driver state, basic read, authentication and encryption, hidden SSID,
// and for the guest network its on switch. Several rows break two rules at once, and the logged
// line shows which one was tested first. With a hidden and switched-off guest network, for
// instance, the hidden line must win. Upper and lower case, and quoted and bare numbers, are mixed
// to show that both are accepted.
TEST(KvdWifiClients, WpsPreconditionsInTheirOrder) {
  const struct {
    const char* name;
    bool guest;
    const char* driver;
    std::map<std::string, std::string> changes;
    // Null marks a row where WPS is expected to start.
    const char* line;  // the refusal written
    bool reads_basic;  // whether the basic read happened
  } rows[] = {
      {"driver unloading",
       false,
       "unloading",
       {{"AuthMode", R"("SHARED")"}},
       "KVD_SetWPSEnble wifi driver not ok,set wps failed",
       false},
      {"guest driver loading",
       true,
       "loading",
       {},
       "KVD_SetWPSEnble wifi driver not ok,set wps failed",
       false},
      {"shared key before hidden",
       false,
       "enabled",
       {{"AuthMode", R"("shared")"}, {"HideSSID", "1"}},
       "WIFI auth SHARED or encryp WEP,can not enable wps",
       true},
      {"wep",
       false,
       "enabled",
       {{"EncrypType", R"("WEP")"}},
       "WIFI auth SHARED or encryp WEP,can not enable wps",
       true},
      {"hidden",
       false,
       "enabled",
       {{"HideSSID", R"("1")"}},
       "WIFI hide ssid1,can not enable wps",
       true},
      {"guest wep",
       true,
       "enabled",
       {{"m_EncrypType", R"("wep")"}, {"m_ssid_enable", "0"}},
       "WIFI auth SHARED or encryp WEP,can not enable wps",
       true},
      {"guest hidden before off",
       true,
       "enabled",
       {{"m_HideSSID", "1"}, {"m_ssid_enable", "0"}},
       "WIFI hide ssid2,can not enable guest wps",
       true},
      {"guest off",
       true,
       "enabled",
       {{"m_ssid_enable", R"("0")"}},
       "WIFI multi_ssid_enable is 0,can not enable guest wps",
       true},
      {"main ignores the guest switch and the guest security",
       false,
       "enabled",
       {{"m_ssid_enable", "0"}, {"m_EncrypType", R"("WEP")"}},
       nullptr,
       true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new server for every row, so the request counts below start from zero.
    FakeWebServer server;
    WpsReady(server, r.changes);
    // Must follow WpsReady, which sets this item to "enabled".
    SetItem("wifi_driver_reload_flag", r.driver);
    int result = r.guest ? KVD_SetGuestSSIDWPSEnble() : KVD_SetWPSEnble();
    EXPECT_EQ(result, r.line ? 1 : 0);
    EXPECT_EQ(CountCommand(server, "WIFI_WPS_SET"), r.line ? 0u : 1u);
    // No request when the driver check refuses, one when the basic read is followed by a refusal,
    // and two when the WPS command goes out as well.
    EXPECT_EQ(server.RequestCount(), r.reads_basic ? (r.line ? 1u : 2u) : 0u);
    if (r.line) {
      auto messages = kvdtest::LogMessages();
      // The refusal has to be the last message, so no later check may have run and logged. The
      // empty() test keeps back() from being called on an empty vector.
      EXPECT_EQ(messages.empty() ? "" : messages.back(), r.line);
    }
  }
}

TEST(KvdWifiClients, WpsNeedsTheBasicReadAndTheSsidItem) {
  FakeWebServer server;
  SetItem("wifi_driver_reload_flag", "enabled");
  server.On("WIFI_WPS_SET", kvdtest::Success());
  // The answer lacks the other members, so the basic read fails with 1001 even though SSID1 itself
  // was read and appears in the log.
  server.On(kBasicMembers, Json(R"({"SSID1":"x"})"));
  EXPECT_EQ(KVD_SetWPSEnble(), 1);
  EXPECT_TRUE(LogHas("ja_rr_get_wifi_basic_info ssid1=x,err=1001"));
  // No SSID items in the store: refused before the command.
  server.On(kBasicMembers, Json(BasicAnswer()));
  EXPECT_EQ(KVD_SetWPSEnble(), 1);
  EXPECT_EQ(KVD_SetGuestSSIDWPSEnble(), 1);
  // Covers all three attempts above: the failed basic read and the missing name for each network.
  EXPECT_EQ(CountCommand(server, "WIFI_WPS_SET"), 0u);
}

TEST(KvdWifiClients, WpsState) {
  int state = 4;
  EXPECT_EQ(KVD_GetWPSState(&state), 1);
  EXPECT_EQ(state, 4);
  EXPECT_TRUE(LogHas("KVD_GetWPSState istate=4,err=1001"));
  // The main and the guest getter read the same WscModeOption item, so they report the same state.
  for (auto get : {KVD_GetWPSState, KVD_GetGuestSSIDWPSState}) {
    // An empty item gives 0 here, unlike the limit getters, which leave the output as it was.
    SetItem("WscModeOption", "");
    ASSERT_EQ(get(&state), 0);
    EXPECT_EQ(state, 0);
    SetItem("WscModeOption", "2");
    ASSERT_EQ(get(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(get(nullptr), 1);
  }
  EXPECT_TRUE(LogHas("NV: WscModeOption=2"));
  EXPECT_TRUE(LogHas("KVD_GetWPSState istate=2,err=0"));
}

}  // namespace
