// SPDX-License-Identifier: Apache-2.0
// Network status and connection functions against the fake web server and
// the real store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;
using kvdtest::SetItem;

// The field list doubles as the key under which the fake server's answer is registered. If the
// library asks for other fields or in another order, these strings have to change with it.
constexpr const char* kBasicCmd =
    "signalbar,wan_csq,network_type,network_provider,domain_stat,simcard_roam";
// Signal strength is read with its own query, so an answer registered for the basic one does not
// serve it.
constexpr const char* kRssiCmd =
    "signalbar,wan_csq,network_type,rssi,rscp,ecio,lte_rssi,lte_rsrq,lte_rsrp,lte_snr";

// Builds an answer holding all six basic fields. The arguments are pasted in without escaping, so
// they must not contain quotes or backslashes. Their order differs from the JSON: the provider
// comes fourth here so that it can default.
std::string Basic(const std::string& type, const std::string& domain, const std::string& roam,
                  const std::string& provider = "Carrier One", const std::string& bars = "4") {
  return R"({"signalbar":")" + bars + R"(","wan_csq":"20","network_type":")" + type +
         R"(","network_provider":")" + provider + R"(","domain_stat":")" + domain +
         R"(","simcard_roam":")" + roam + R"("})";
}

// Apart from letter case, the whole text must match: " LTE" with a leading space, "LTE_CA" and
// "WCDMA" all give 0. The service texts are listed with an underscore and with a space, and both
// spellings are recognised.
TEST(KvdNetwork, NetworkTypeIgnoresLetterCase) {
  const struct {
    const char* text;
    int type;
  } cases[] = {
      {"EDGE", 2},
      {"gprs", 2},
      {"GSM", 2},
      {"UMTS", 3},
      {"HSDPA", 3},
      {"HSUPA", 3},
      {"HSPA", 3},
      {"hspa+", 3},
      {"DC-HSPA+", 3},
      {"LTE", 4},
      {"Lte", 4},
      {"LTE_CA", 0},
      {"CDMA", 5},
      {"HDR", 6},
      {"CDMA_HDR", 7},
      {"LIMITED_SERVICE", 8},
      {"limited_service_gsm", 8},
      {"LIMITED_SERVICE_WCDMA", 8},
      {"LIMITED_SERVICE_LTE", 8},
      {"LIMITED_SERVICE_HDR", 8},
      {"LIMITED_SERVICE_CDMA_HDR", 8},
      {"LIMITED SERVICE", 8},
      {"NO_SERVICE", 9},
      {"NO SERVICE", 9},
      {"no service", 9},
      {"", 0},
      {"WCDMA", 0},
      {" LTE", 0},
  };
  for (const auto& t : cases) EXPECT_EQ(_Get_NetworkType(t.text), t.type) << t.text;
  // Null gives the same 0 as an unknown name, so the two can't be told apart by the result.
  EXPECT_EQ(_Get_NetworkType(nullptr), 0);
  EXPECT_TRUE(LogHas("_Get_NetworkType: value=hspa+"));
}

// Each text goes through both conversions, which also shows their different fallbacks: an unknown
// word gives 0 as a roam type but 3 as a domain type. In the domain result 0 is a real value, the
// one for "CS_PS". Case and trailing spaces count, so "home" and "HOME " are unknown.
TEST(KvdNetwork, RoamAndDomainWordsAreExact) {
  const struct {
    const char* text;
    int roam;
    int domain;
  } cases[] = {
      {"Home", 1, 3},  {"home", 0, 3},         {"Internal", 2, 3}, {"International", 3, 3},
      {"HOME ", 0, 3}, {"CS_PS", 0, 0},        {"CS_ONLY", 0, 1},  {"PS_ONLY", 0, 2},
      {"cs_ps", 0, 3}, {"UnknownState", 0, 3}, {"", 0, 3},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(_Get_RoamType(t.text), t.roam) << t.text;
    EXPECT_EQ(_Get_Domain_Type(t.text), t.domain) << t.text;
  }
  EXPECT_TRUE(LogHas("_Get_RoamType: value=Internal"));
  EXPECT_TRUE(LogHas("_Get_Domain_Type: value=PS_ONLY"));
}

TEST(KvdNetwork, NetworkStatusConvertsTheBasicInformation) {
  FakeWebServer server;
  // The three expected numbers come from the conversions tested above: "HSPA+" gives 3, "PS_ONLY"
  // 2 and "International" 3. The domain and roam texts differ in value, so swapped outputs would
  // be noticed.
  server.On(kBasicCmd, Json(Basic("HSPA+", "PS_ONLY", "International")));
  int type = -1, domain = -1, roam = -1;
  ASSERT_EQ(KVD_GetNetworkStatus(&type, &domain, &roam), 0);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(domain, 2);
  EXPECT_EQ(roam, 3);
  EXPECT_TRUE(LogHas("KVD_GetNetworkStatus enter"));
  EXPECT_TRUE(LogHas("networkType=HSPA+,domainState=PS_ONLY,roam=International"));
  EXPECT_TRUE(LogHas("inetworkType=3,idomainStatus=2,iroamStatus=3"));

  char type_text[16] = "";
  // Reset so that the 3 below must come from this second call. It hands back the network type as
  // the server's text, while roaming is still converted to a number.
  roam = -1;
  ASSERT_EQ(KVD_GetNetworkOriginalStatus(type_text, sizeof type_text, &roam), 0);
  EXPECT_STREQ(type_text, "HSPA+");
  EXPECT_EQ(roam, 3);
  EXPECT_TRUE(LogHas("KVD_GetNetworkOriginalInfo enter"));
}

TEST(KvdNetwork, TextOutputsFitTheCallersBuffer) {
  FakeWebServer server;
  server.On(kBasicCmd, Json(Basic("UMTS", "CS_PS", "Home", "Carrier One")));
  char buf[8];
  // Filling the buffer with a marker makes each written byte visible. With size 4, "UMTS" becomes
  // "UMT" and a terminator, and buf[4] must still hold the marker.
  std::memset(buf, 'x', sizeof buf);
  ASSERT_EQ(KVD_GetNetworkType(buf, 4), 0);
  EXPECT_STREQ(buf, "UMT");
  EXPECT_EQ(buf[4], 'x');
  // The log has the full name although the caller's copy was cut.
  EXPECT_TRUE(LogHas("networkType=UMTS"));

  std::memset(buf, 'x', sizeof buf);
  ASSERT_EQ(KVD_GetNetworkType(buf, 0), 0);
  EXPECT_EQ(buf[0], 'x');  // size 0 writes nothing
  // Size 1 leaves room for the terminator alone, so the result is an empty string and still a
  // success.
  ASSERT_EQ(KVD_GetWanProvider(buf, 1), 0);
  EXPECT_EQ(buf[0], '\0');

  char provider[40];
  ASSERT_EQ(KVD_GetWanProvider(provider, sizeof provider), 0);
  EXPECT_STREQ(provider, "Carrier One");
  EXPECT_TRUE(LogHas("nework provider=Carrier One"));
}

TEST(KvdNetwork, WanSignalAndSignalStrength) {
  FakeWebServer server;
  server.On(kBasicCmd, Json(Basic("LTE", "CS_PS", "Home", "Carrier One", "3")));
  int bars = -1;
  ASSERT_EQ(KVD_GetWanSignal(&bars), 0);
  EXPECT_EQ(bars, 3);
  EXPECT_TRUE(LogHas("signalbar = 3"));
  server.On(kBasicCmd, Json(Basic("LTE", "CS_PS", "Home", "Carrier One", "")));
  ASSERT_EQ(KVD_GetWanSignal(&bars), 0);
  EXPECT_EQ(bars, 0);  // an empty member: the zeroed record's 0

  const std::string rssi_tail =
      R"(","rssi":"-70","rscp":"-50","ecio":"-6","lte_rssi":"-90","lte_rsrq":"-10",)"
      R"("lte_rsrp":"-100","lte_snr":"9"})";
  const std::string head = R"({"signalbar":"3","wan_csq":"1","network_type":")";
  server.On(kRssiCmd, Json(head + "LTE" + rssi_tail));
  int rssi = 0;
  ASSERT_EQ(KVD_GetSignalStrength(&rssi), 0);
  EXPECT_EQ(rssi, -90);
  EXPECT_TRUE(LogHas("rssi = -90,networkType = LTE"));
  server.On(kRssiCmd, Json(head + "UMTS" + rssi_tail));
  ASSERT_EQ(KVD_GetSignalStrength(&rssi), 0);
  EXPECT_EQ(rssi, -70);
}

TEST(KvdNetwork, BasicInformationFailuresLeaveOutputsAlone) {
  int type = -1, domain = -1, roam = -1, bars = -1, rssi = -1;
  char text[8] = "keep";
  // No server at all.
  EXPECT_EQ(KVD_GetNetworkStatus(&type, &domain, &roam), 1);
  EXPECT_EQ(KVD_GetNetworkType(text, sizeof text), 1);
  EXPECT_EQ(KVD_GetWanSignal(&bars), 1);
  EXPECT_EQ(KVD_GetSignalStrength(&rssi), 1);
  // A partial answer.
  FakeWebServer server;
  // The answer has signalbar but lacks other basic fields. KVD_GetWanSignal fails all the same, so
  // a partial answer is refused as a whole, even for a caller whose own field is present.
  server.On(kBasicCmd, Json(R"({"signalbar":"2","network_type":"LTE"})"));
  EXPECT_EQ(KVD_GetNetworkOriginalStatus(text, sizeof text, &roam), 1);
  EXPECT_EQ(KVD_GetWanProvider(text, sizeof text), 1);
  EXPECT_EQ(KVD_GetWanSignal(&bars), 1);
  // Checked after both kinds of failure, no server and a partial answer, so one set of start
  // values covers both.
  EXPECT_EQ(type, -1);
  EXPECT_EQ(domain, -1);
  EXPECT_EQ(roam, -1);
  EXPECT_EQ(bars, -1);
  EXPECT_EQ(rssi, -1);
  EXPECT_STREQ(text, "keep");
}

TEST(KvdNetwork, NullOutputsFailBeforeAnyRequest) {
  FakeWebServer server;
  // The server would accept anything, so a request sent in spite of a null pointer shows in the
  // count below. The functions with several outputs are tried with each pointer null in turn.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  int v = 0;
  char text[8];
  EXPECT_EQ(KVD_GetNetworkStatus(nullptr, &v, &v), 1);
  EXPECT_EQ(KVD_GetNetworkStatus(&v, nullptr, &v), 1);
  EXPECT_EQ(KVD_GetNetworkStatus(&v, &v, nullptr), 1);
  EXPECT_EQ(KVD_GetNetworkType(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetNetworkOriginalStatus(nullptr, 8, &v), 1);
  EXPECT_EQ(KVD_GetNetworkOriginalStatus(text, 8, nullptr), 1);
  EXPECT_EQ(KVD_GetWanProvider(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetWanSignal(nullptr), 1);
  EXPECT_EQ(KVD_GetSignalStrength(nullptr), 1);
  EXPECT_EQ(KVD_SetLanguage(nullptr), 1);
  EXPECT_EQ(KVD_GetLanguage(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetInternationalRoamEnable(nullptr), 1);
  EXPECT_EQ(KVD_GetDialStatus(nullptr), 1);
  EXPECT_EQ(KVD_GetDialMode(nullptr), 1);
  EXPECT_EQ(server.RequestCount(), 0u);
  // The enter line is written even when the call is refused, so it comes before the pointer check.
  // The scan and registration getters in the network selection tests do it the other way round.
  for (const char* enter :
       {"KVD_GetNetworkStatus enter", "KVD_GetNetworkType enter",
        "KVD_GetNetworkOriginalInfo enter", "KVD_GetWanProvider enter", "KVD_GetWanSignal enter",
        "KVD_GetSignalStrength enter", "KVD_SetLanguage enter", "KVD_GetLanguage enter",
        "KVD_GetInternationalRoamEnable enter", "KVD_GetDialStatus enter", "KVD_GetDialMode enter"})
    EXPECT_TRUE(LogHas(enter)) << enter;
}

TEST(KvdNetwork, Language) {
  FakeWebServer server;
  server.On("SET_WEB_LANGUAGE", kvdtest::Success());
  ASSERT_EQ(KVD_SetLanguage("pt-BR"), 0);
  EXPECT_EQ(server.LastRequest().Param("Language"), "pt-BR");
  EXPECT_TRUE(LogHas("KVD_SetLanguage language=pt-BR,err=0"));
  ASSERT_EQ(KVD_SetLanguage("a b&c"), 0);
  // A space is sent as %20 and an ampersand as %26. Left as it is, the ampersand would end the
  // value and start another form field.
  EXPECT_EQ(server.LastRequest().body, "goformId=SET_WEB_LANGUAGE&Language=a%20b%26c");

  server.On("Language", Json(R"({"Language":"de"})"));
  char lang[8] = "";
  ASSERT_EQ(KVD_GetLanguage(lang, sizeof lang), 0);
  EXPECT_STREQ(lang, "de");
  EXPECT_TRUE(LogHas("KVD_GetLanguage language=de,err=0"));

  // The answer is valid JSON without the expected field. The call fails with 1001 in the log, and
  // the language is logged as empty instead of from the caller's buffer, which has no terminator
  // here.
  server.On("Language", Json(R"({"lang":"de"})"));
  char untouched[4] = {'x', 'y', 'z', 'w'};  // not terminated: must not be logged
  EXPECT_EQ(KVD_GetLanguage(untouched, sizeof untouched), 1);
  EXPECT_EQ(untouched[0], 'x');
  EXPECT_TRUE(LogHas("KVD_GetLanguage language=,err=1001"));

  server.On("SET_WEB_LANGUAGE", kvdtest::Failure());
  EXPECT_EQ(KVD_SetLanguage("de"), 1);
}

// Texts read from the web server come in their JSON text form, and a text
// the buffer cuts keeps its opening quote.
TEST(KvdNetwork, WebTextsKeepTheirJsonForm) {
  FakeWebServer server;
  server.On(kBasicCmd, Json(Basic("LTE", "CS_PS", "Home", R"(T/Mob \"1\")")));
  char text[32] = "";
  ASSERT_EQ(KVD_GetWanProvider(text, sizeof text), 0);
  EXPECT_STREQ(text, R"(T\/Mob \"1\")");

  server.On("Language", Json(R"({"Language":"pt-BR"})"));
  const struct {
    int size;
    const char* text;
  } cuts[] = {{8, "pt-BR"}, {7, "\"pt-BR"}, {6, "\"pt-B"}, {2, ""}};
  for (const auto& cut : cuts) {
    char lang[8];
    ASSERT_EQ(KVD_GetLanguage(lang, cut.size), 0) << cut.size;
    EXPECT_STREQ(lang, cut.text) << cut.size;
  }
}

// The server takes the roaming switch and the connection mode in one command, so the stored dial
// mode is sent along. Any of the non-zero states used here, 5 as well as 1, means "on".
TEST(KvdNetwork, RoamSwitchIsSentWithTheDialMode) {
  FakeWebServer server;
  server.On("SET_CONNECTION_MODE", kvdtest::Success());
  SetItem("dial_mode", "manual_dial");
  ASSERT_EQ(KVD_SetInternationalRoamEnable(5), 0);
  auto r = server.LastRequest();
  EXPECT_EQ(r.body,
            "goformId=SET_CONNECTION_MODE&isTest=false&ConnectionMode=manual_dial"
            "&roam_setting_option=on");
  EXPECT_TRUE(LogHas("istate=5,roam option=on,dial mode=manual_dial"));

  ASSERT_EQ(KVD_SetInternationalRoamEnable(0), 0);
  EXPECT_EQ(server.LastRequest().Param("roam_setting_option"), "off");

  // The store read is 128 bytes: a longer mode is cut to 127 characters.
  const std::string long_mode(200, 'm');
  // 128 bytes include the terminator, which leaves 127 characters; the cut text is sent and does
  // not count as an error.
  SetItem("dial_mode", long_mode);
  ASSERT_EQ(KVD_SetInternationalRoamEnable(1), 0);
  EXPECT_EQ(server.LastRequest().Param("ConnectionMode"), long_mode.substr(0, 127));

  SetItem("dial_mode", "");
  ASSERT_EQ(KVD_SetInternationalRoamEnable(1), 0);
  // With an empty dial mode the parameter is left out altogether and is not sent with an empty
  // value, so the body goes straight from isTest to the roaming option.
  EXPECT_EQ(server.LastRequest().form.count("ConnectionMode"), 0u);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SET_CONNECTION_MODE&isTest=false&roam_setting_option=on");

  server.On("SET_CONNECTION_MODE", kvdtest::Failure());
  EXPECT_EQ(KVD_SetInternationalRoamEnable(1), 1);
}

// A missing dial mode is treated like an empty one: the request goes out without it and the call
// succeeds. The store starts without the item here, which is why this is a test of its own.
TEST(KvdNetwork, RoamSwitchWithoutDialModeItem) {
  FakeWebServer server;
  server.On("SET_CONNECTION_MODE", kvdtest::Success());
  ASSERT_EQ(KVD_SetInternationalRoamEnable(1), 0);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SET_CONNECTION_MODE&isTest=false&roam_setting_option=on");
  EXPECT_TRUE(LogHas("istate=1,roam option=on,dial mode="));
}

// Only the exact texts "on" and "off" set the output. "ON", "on " and the empty text return 0 but
// leave it at 42, so a caller that does not set a start value can't tell that nothing was
// recognised.
TEST(KvdNetwork, RoamSwitchIsReadFromTheStore) {
  const struct {
    const char* item;
    int state;
  } cases[] = {{"on", 1}, {"off", 0}, {"ON", 42}, {"", 42}, {"on ", 42}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.item);
    SetItem("roam_setting_option", t.item);
    int state = 42;
    EXPECT_EQ(KVD_GetInternationalRoamEnable(&state), 0);
    EXPECT_EQ(state, t.state);
  }
  // The line prints the output as it stands at the end, which for an unrecognised text is the
  // caller's own 42.
  EXPECT_TRUE(LogHas("KVD_GetInternationalRoamEnable: *istatus=42"));
}

// No item is set in this test, so the reads themselves fail: the result is 1 and the output keeps
// its 42. An item that exists but holds unknown text is a success instead, as the tests around
// this one show.
TEST(KvdNetwork, UnreadableItemsFail) {
  int v = 42;
  EXPECT_EQ(KVD_GetInternationalRoamEnable(&v), 1);
  EXPECT_TRUE(LogHas("KVD_GetInternationalRoamEnable: failure"));
  EXPECT_EQ(KVD_GetDialStatus(&v), 1);
  EXPECT_TRUE(LogHas("KVD_GetDialStatus: failure"));
  EXPECT_EQ(KVD_GetDialMode(&v), 1);
  EXPECT_EQ(v, 42);
}

// Three different connected texts share state 1. Unknown text, including other letter case or a
// trailing space, gives 5 with a successful result. Unlike the roaming switch, the output is
// written even then, as the start value of -1 shows.
TEST(KvdNetwork, DialStateAndMode) {
  const struct {
    const char* item;
    int state;
  } states[] = {{"ppp_connected", 1},
                {"ipv6_connected", 1},
                {"ipv4_ipv6_connected", 1},
                {"ppp_connecting", 0},
                {"ppp_disconnecting", 2},
                {"ppp_disconnected", 3},
                {"", 5},
                {"PPP_CONNECTED", 5},
                {"ppp_connected ", 5}};
  for (const auto& t : states) {
    SCOPED_TRACE(t.item);
    SetItem("ppp_status", t.item);
    int state = -1;
    EXPECT_EQ(KVD_GetDialStatus(&state), 0);
    EXPECT_EQ(state, t.state);
  }
  EXPECT_TRUE(LogHas("KVD_GetDialStatus: pBuf=ppp_disconnected"));
  EXPECT_TRUE(LogHas("KVD_GetDialStatus: *istatus=3"));

  // Unknown modes are written as 0, so 0 from a successful call means "not recognised".
  const struct {
    const char* item;
    int mode;
  } modes[] = {{"auto_dial", 1}, {"manual_dial", 2}, {"", 0}, {"AUTO_DIAL", 0}};
  for (const auto& t : modes) {
    SCOPED_TRACE(t.item);
    SetItem("dial_mode", t.item);
    int mode = -1;
    EXPECT_EQ(KVD_GetDialMode(&mode), 0);
    EXPECT_EQ(mode, t.mode);
  }
  EXPECT_TRUE(LogHas("KVD_GetDialMode: pBuf=manual_dial"));
  EXPECT_TRUE(LogHas("KVD_GetDialMode: dial_mode=2"));

  // The read is 128 bytes.
  SetItem("ppp_status", std::string(200, 's'));
  // 200 characters are cut to 127 and a terminator. The shortened text matches no known state, so
  // the call succeeds with 5 and the log shows the cut text.
  int state = -1;
  EXPECT_EQ(KVD_GetDialStatus(&state), 0);
  EXPECT_EQ(state, 5);
  EXPECT_TRUE(LogHas("KVD_GetDialStatus: pBuf=" + std::string(127, 's')));
}

TEST(KvdNetwork, ConnectAndDisconnect) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  ASSERT_EQ(KVD_Connect(), 0);
  // The whole body is compared, so the command must go out without further parameters.
  EXPECT_EQ(server.LastRequest().body, "goformId=CONNECT_NETWORK");
  EXPECT_EQ(server.LastRequest().path, "/goform/goform_set_cmd_process");
  EXPECT_TRUE(LogHas("KVD_Connect enter"));
  EXPECT_TRUE(LogHas("KVD_Connect ,err=0"));
  ASSERT_EQ(KVD_Disconnect(), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=DISCONNECT_NETWORK");
  EXPECT_TRUE(LogHas("KVD_Disconnect ,err=0"));

  // Replaces the accepting handler. The refusal is logged as 1001 but returned as 1, so the detail
  // is found in the log alone.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(KVD_Connect(), 1);
  EXPECT_TRUE(LogHas("KVD_Connect ,err=1001"));
  EXPECT_EQ(KVD_Disconnect(), 1);
}

// A server is running, so the zero request count shows that the function fails by itself and not
// for want of an answer. The output stays as it was.
TEST(KvdNetwork, ModemMainStateIsNotSupported) {
  FakeWebServer server;
  int state = 42;
  EXPECT_EQ(KVD_GetModemMainState(&state), 1);
  EXPECT_EQ(KVD_GetModemMainState(nullptr), 1);
  EXPECT_EQ(state, 42);
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
