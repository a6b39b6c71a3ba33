// SPDX-License-Identifier: Apache-2.0
// Wi-Fi bindings against the fake web server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bindings/body_cases.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "ja_wifi.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

using kvdtest::BodyCase;
using kvdtest::kGetPath;
using kvdtest::kSetPath;

// The thirteen names in the order the request sends them. The string is both part of an expected
// body and the key under which a later test registers its answer, so a changed order or an added
// space would break both uses.
constexpr const char* kBasicMembers =
    "m_ssid_enable,SSID1,AuthMode,HideSSID,WPAPSK1_encode,MAX_Access_num,EncrypType,m_SSID,"
    "m_AuthMode,m_HideSSID,m_WPAPSK1_encode,m_MAX_Access_num,m_EncrypType";

// Has a value for each of the thirteen members. m_HideSSID is a bare number while the other
// numbers are quoted, so both forms get parsed. m_EncrypType comes last, and a later test cuts it
// off together with the comma before it.
constexpr const char* kBasicAnswer =
    R"({"m_ssid_enable":"1","SSID1":"Home\/Net","AuthMode":"WPA2PSK","HideSSID":"0",)"
    R"("WPAPSK1_encode":"c2VjcmV0","MAX_Access_num":"10","EncrypType":"AES",)"
    R"("m_SSID":"Guest","m_AuthMode":"OPEN","m_HideSSID":1,"m_WPAPSK1_encode":"",)"
    R"("m_MAX_Access_num":"5","m_EncrypType":"NONE"})";

// A list and its entries share one block from the C allocator, so a single free of the head
// releases everything. The default deleter of unique_ptr would use delete, which does not match.
struct StationListFree {
  void operator()(wifi_station_list* l) const { std::free(l); }
};
// Same ownership rule as for the station list: one free for the header and its entries.
struct BlackListFree {
  void operator()(wifi_black_list* l) const { std::free(l); }
};
using Stations = std::unique_ptr<wifi_station_list, StationListFree>;
using Hosts = std::unique_ptr<wifi_black_list, BlackListFree>;

// Pins the exact body of each exchange. SSIDs for the connection limits are encoded here, so My
// Net/1 becomes My%20Net%2F1, but the WPS SSID is passed on unchanged because its caller has
// already encoded it. The two list reads are sent without multi_data=1, unlike the other reads.
TEST(JaWifiBindings, EveryExchangeSendsItsBodyToItsEndpoint) {
  FakeWebServer server;
  // One answer for all the rows, holding the members of most of the reads next to the success word
  // that the write commands look for.
  server.OnAny([](const kvdtest::WebRequest&) {
    return Json(R"({"result":"success","RadioOff":"1","wifi_coverage":"long_mode",)"
                R"("sysIdleTimeToSleep":"10","station_mac":"aa","WscModeOption":"0",)"
                R"("WiFi_MAX_Access_Num":"32","ACL_mode":"2","wifi_mac_white_list":"",)"
                R"("wifi_mac_black_list":"","WirelessMode":"4","CountryCode":"DE","Channel":"6",)"
                R"("HT_MCS":"1","wifi_band":"b","wifi_11n_cap":"1"})");
  });
  int n = 0;
  // The station read takes no size argument, so its caller has to supply a buffer that is large
  // enough.
  char text[1024];
  wifi_basic_info basic{};
  wifi_mac_filter_info filter{};
  wifi_advance_info advance{};
  // Both start as null, so the checks after the rows can tell whether a list was built.
  wifi_station_list* stations = nullptr;
  wifi_black_list* hosts = nullptr;
  // The basic read and the station list find members missing in this common
  // answer; only the request matters here.
  kvdtest::ExpectBodies(
      server,
      {
          {"sleep", [] { return ja_wifi_rr_set_sleep_duration(-30); },
           "goformId=SET_WIFI_SLEEP_INFO&sysIdleTimeToSleep=-30", kSetPath},
          {"coverage", [] { return ja_wifi_rr_set_coverage(1); },
           "goformId=SET_WIFI_COVERAGE&wifi_coverage=medium_mode", kSetPath},
          {"radio", [] { return ja_wifi_rr_set_wifi_state(1); },
           "goformId=SET_WIFI_INFO&isTest=false&wifiEnabled=1", kSetPath},
          {"guest switch", [] { return ja_wifi_rr_set_multi_ssid_enable_state(0); },
           "goformId=SET_WIFI_INFO&isTest=false&m_ssid_enable=0", kSetPath},
          {"ssid1 limit", [] { return ja_wifi_rr_set_ssid1_max_connect_device("My Net/1", 8); },
           "goformId=SET_WIFI_SSID1_SETTINGS&ssid=My%20Net%2F1&MAX_Access_num=8", kSetPath},
          {"ssid2 limit", [] { return ja_wifi_rr_set_ssid2_max_connect_device("a&b=c", 3); },
           "goformId=SET_WIFI_SSID2_SETTINGS&m_SSID=a%26b%3Dc&m_MAX_Access_num=3", kSetPath},
          {"wps", [] { return ja_wifi_rr_set_wps_pbc_enable("My+Net%2F1"); },
           "goformId=WIFI_WPS_SET&WPS_SSID=My+Net%2F1&wps_mode=PBC&wps_pin=", kSetPath},
          {"black list", [] { return ja_wifi_rr_set_block_black_list("00:11:22:33:44:55"); },
           "goformId=WIFI_MAC_FILTER&macFilteringMode=2&black_list=00%3A11%3A22%3A33%3A44%3A55"
           "&white_list=",
           kSetPath},
          {"main and guest limits",
           [] { return ja_wifi_rr_set_main_guest_ssid_connect_device_num(6, 4); },
           "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&MAX_Access_num=6&m_MAX_Access_num=4", kSetPath},
          {"total limit", [] { return ja_wifi_rr_set_max_connect_device_num(20); },
           "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&WiFi_MAX_Access_Num=20", kSetPath},
          {"band", [] { return ja_wifi_rr_set_wifi_band("a"); },
           "goformId=SET_WIFI_INFO&wifi_band=a", kSetPath},
          {"radio read", [&] { return ja_wifi_rr_get_wifi_state(&n); }, "cmd=RadioOff&multi_data=1",
           kGetPath},
          {"coverage read", [&] { return ja_wifi_rr_read_coverage(&n); },
           "cmd=wifi_coverage&multi_data=1", kGetPath},
          {"sleep read", [&] { return ja_wifi_rr_read_sleep_duration(&n); },
           "cmd=sysIdleTimeToSleep&multi_data=1", kGetPath},
          {"station mac", [&] { return ja_rr_get_connected_wifi_station(text); },
           "cmd=station_mac&multi_data=1", kGetPath},
          {"basic", [&] { return ja_rr_get_wifi_basic_info(&basic); },
           std::string("cmd=") + kBasicMembers + "&multi_data=1", kGetPath},
          {"wps read", [&] { return ja_wifi_rr_get_wps_enable_state(&n); },
           "cmd=WscModeOption&multi_data=1", kGetPath},
          {"filter read", [&] { return ja_wifi_rr_get_block_black_list(&filter); },
           "cmd=ACL_mode,wifi_mac_white_list,wifi_mac_black_list&multi_data=1", kGetPath},
          {"black hosts", [&] { return ja_wifi_rr_get_black_list_add_hostname(&hosts); },
           "cmd=black_list_add_hostname", kGetPath},
          {"stations", [&] { return ja_wifi_rr_get_station_list(&stations); },
           "cmd=station_list_add_ssid", kGetPath},
          {"total limit read", [&] { return ja_wifi_rr_get_total_access_device_num(&n); },
           "cmd=WiFi_MAX_Access_Num&multi_data=1", kGetPath},
          {"advance", [&] { return ja_rr_get_wifi_advance_info(&advance); },
           "cmd=WirelessMode,CountryCode,Channel,HT_MCS,wifi_band,wifi_11n_cap&multi_data=1",
           kGetPath},
      },
      kvdtest::Judge::kRequestOnly);
  EXPECT_EQ(stations, nullptr);  // first member "result": no list
  EXPECT_EQ(hosts, nullptr);     // no "BlackList": no list
}

TEST(JaWifiBindings, WriteCommandsJudgeTheResultMember) {
  FakeWebServer server;
  // The first three answers are JSON and are judged by their result member, where a missing one
  // counts as a refusal. OK is not JSON, so the exchange itself is reported as failed.
  const struct {
    const char* answer;
    int code;
  } cases[] = {
      {R"({"result":"success"})", JA_OK},
      {R"({"result":"failure"})", JA_REFUSED},
      {R"({})", JA_REFUSED},
      {"OK", JA_POST_FAILED},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    // Installs the answer of the current row; the server stays the same across the rows.
    server.OnAny([&](const kvdtest::WebRequest&) { return Json(t.answer); });
    EXPECT_EQ(ja_wifi_rr_set_wifi_state(0), t.code);
    // An empty black list is a valid command and is sent, whereas a null one is refused before any
    // request.
    EXPECT_EQ(ja_wifi_rr_set_block_black_list(""), t.code);
    EXPECT_EQ(ja_wifi_rr_set_wps_pbc_enable("Net"), t.code);
  }
  // Each write command's parser is the result check under its own name.
  int (*const parsers[])(const char*) = {
      ja_wifi_response_duration,
      ja_wifi_response_coverage,
      ja_wifi_response_set_wifi_state,
      ja_wifi_response_multi_ssid_state,
      ja_wifi_response_set_ssid_max_device,
      ja_wifi_response_set_wps_pbc,
      ja_wifi_response_set_black_list,
      ja_wifi_response_set_main_guest_ssid_connect_device_num,
      ja_wifi_response_set_wifi_max_access_device_num,
      ja_wifi_response_set_wifi_band,
  };
  for (auto parse : parsers) {
    // The word need not be exactly success: successful passes too, while fail does not.
    EXPECT_EQ(parse(R"({"result":"successful"})"), JA_OK);
    EXPECT_EQ(parse(R"({"result":"fail"})"), JA_REFUSED);
    // A parser given no text refuses it. JA_POST_FAILED comes from the exchange, not from these
    // parsers.
    EXPECT_EQ(parse(nullptr), JA_REFUSED);
  }
}

// No fake server is created in this test, so each exchange fails before there is an answer to
// parse. The outputs hold values that a parser would not leave by chance, which makes a stray
// write visible.
TEST(JaWifiBindings, NoServerGives9999AndLeavesOutputsAlone) {
  int n = -7;
  char text[JA_WIFI_STATION_MAC_SIZE] = "keep";
  wifi_basic_info basic{};
  basic.HideSSID = -7;
  // Only an address to compare with; it is never followed. Being non-null, it would also reveal a
  // call that resets the pointer to null on failure.
  auto* sentinel = reinterpret_cast<wifi_station_list*>(&n);
  wifi_station_list* stations = sentinel;
  EXPECT_EQ(ja_wifi_rr_set_coverage(0), JA_POST_FAILED);
  EXPECT_EQ(ja_wifi_rr_read_coverage(&n), JA_POST_FAILED);
  EXPECT_EQ(ja_rr_get_connected_wifi_station(text), JA_POST_FAILED);
  EXPECT_EQ(ja_rr_get_wifi_basic_info(&basic), JA_POST_FAILED);
  EXPECT_EQ(ja_wifi_rr_get_station_list(&stations), JA_POST_FAILED);
  EXPECT_EQ(n, -7);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(basic.HideSSID, -7);
  EXPECT_EQ(stations, sentinel);
}

// Commands that would not say what the caller meant are not sent at all.
TEST(JaWifiBindings, UnsendableCommandsAreRefusedBeforeAnyRequest) {
  FakeWebServer server;
  // Success for whatever arrives, so a command that was sent by mistake would return JA_OK and
  // fail its row.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  // Each copy is 18 characters, so the loop stops after 34 copies, at 612. The 170 colons among
  // them each grow to three bytes as %3A, which is why the list outgrows the request buffer
  // although its plain text is much shorter.
  std::string long_list;
  while (long_list.size() < 600) long_list += "00:11:22:33:44:55;";  // ~1,800 bytes encoded
  // The row a&wps_mode=PIN shows what is at stake: passed on unchanged, it would add a second
  // wps_mode field to the body. A list that does not fit is refused as a whole, since a cut one
  // would filter other addresses than the caller asked for.
  const std::pair<const char*, std::function<int()>> cases[] = {
      {"coverage 3", [] { return ja_wifi_rr_set_coverage(3); }},
      {"coverage -1", [] { return ja_wifi_rr_set_coverage(-1); }},
      {"wps ssid with &", [] { return ja_wifi_rr_set_wps_pbc_enable("a&wps_mode=PIN"); }},
      {"wps null", [] { return ja_wifi_rr_set_wps_pbc_enable(nullptr); }},
      // The WPS SSID arrives encoded: anything not validly encoded is refused.
      {"wps ssid with =", [] { return ja_wifi_rr_set_wps_pbc_enable("a=b"); }},
      {"wps ssid with a space", [] { return ja_wifi_rr_set_wps_pbc_enable("My Net"); }},
      {"wps ssid with a bare %", [] { return ja_wifi_rr_set_wps_pbc_enable("100%"); }},
      {"wps ssid not encoded", [] { return ja_wifi_rr_set_wps_pbc_enable("caf\xC3\xA9"); }},
      {"ssid null", [] { return ja_wifi_rr_set_ssid1_max_connect_device(nullptr, 1); }},
      {"band null", [] { return ja_wifi_rr_set_wifi_band(nullptr); }},
      {"black list null", [] { return ja_wifi_rr_set_block_black_list(nullptr); }},
      {"black list cut by the buffer",
       [&] { return ja_wifi_rr_set_block_black_list(long_list.c_str()); }},
  };
  // The name is streamed into the failure message, which identifies the row without a
  // SCOPED_TRACE.
  for (auto& [name, run] : cases) EXPECT_EQ(run(), JA_REFUSED) << name;
  EXPECT_EQ(server.RequestCount(), 0u);

  char body[64] = "x";
  // 7 lies outside the coverage table. The builder reports a negative length and clears the
  // buffer, so the old x does not survive as a body.
  EXPECT_LT(ja_wifi_request_set_coverage(body, sizeof body, 7), 0);
  EXPECT_STREQ(body, "");
}

TEST(JaWifiBindings, SingleNumberReads) {
  using Parser = int (*)(int*, const char*);
  // Four parsers that differ only in the member they look for. Each runs against all eight rows
  // below, so they have to agree on every odd value.
  const struct {
    const char* member;
    Parser parse;
  } parsers[] = {
      {"RadioOff", ja_wifi_response_get_wifi_state},
      {"sysIdleTimeToSleep", ja_wifi_response_read_sleep_duration},
      {"WscModeOption", ja_wifi_response_wifi_wps_state},
      {"WiFi_MAX_Access_Num", ja_wifi_response_get_wifi_total_access_dev_num},
  };
  // Leading digits count, so "-3x" gives -3, and text without digits gives 0. An empty string is
  // accepted but leaves the output alone, so JA_OK does not prove that a value was stored. A JSON
  // null is treated like a missing member.
  const struct {
    const char* value;  // JSON text of the member, nullptr: member missing
    int code, out;
  } rows[] = {
      {R"("12")", JA_OK, 12},   {"12", JA_OK, 12},         {R"("-3x")", JA_OK, -3},
      {R"("")", JA_OK, -7},     {R"("abc")", JA_OK, 0},    {"[1,2]", JA_OK, 0},
      {"null", JA_REFUSED, -7}, {nullptr, JA_REFUSED, -7},
  };
  for (const auto& p : parsers) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(p.member) + " " + (r.value ? r.value : "<missing>"));
      // The value goes in as raw JSON, which lets a row choose between the string "12" and the
      // number 12. For RadioOff the first row becomes {"RadioOff":"12"}; a null value gives {}.
      std::string answer = r.value ? std::string("{\"") + p.member + "\":" + r.value + "}" : "{}";
      // -7 appears in no answer, so finding it afterwards means that nothing was written.
      int out = -7;
      EXPECT_EQ(p.parse(&out, answer.c_str()), r.code);
      EXPECT_EQ(out, r.out);
    }
    int out = -7;
    // Called directly, the parser reports text that is not JSON as JA_REFUSED. The same text
    // received through an exchange gives JA_POST_FAILED.
    EXPECT_EQ(p.parse(&out, "not json"), JA_REFUSED);
    EXPECT_EQ(p.parse(nullptr, "{}"), JA_REFUSED);
    EXPECT_EQ(out, -7);
  }
}

TEST(JaWifiBindings, CoverageIsTheWordsPosition) {
  // An unknown word is JA_OK with 0, the same result as short_mode, and upper case counts as
  // unknown. Refused answers store 0 as well, unlike the plain number reads, so a caller has to
  // look at the code before using the value.
  const struct {
    const char* answer;
    int code, coverage;
  } rows[] = {
      {R"({"wifi_coverage":"short_mode"})", JA_OK, 0},
      {R"({"wifi_coverage":"medium_mode"})", JA_OK, 1},
      {R"({"wifi_coverage":"long_mode"})", JA_OK, 2},
      {R"({"wifi_coverage":"auto"})", JA_OK, 0},
      {R"({"wifi_coverage":"LONG_MODE"})", JA_OK, 0},
      {R"({})", JA_REFUSED, 0},
      {"garbage", JA_REFUSED, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    // Outside the table's positions 0 to 2, so the 0 expected in the refused rows must have been
    // written by the parser.
    int coverage = -1;
    EXPECT_EQ(ja_wifi_response_read_coverage(&coverage, r.answer), r.code);
    EXPECT_EQ(coverage, r.coverage);
  }
}

TEST(JaWifiBindings, BasicInformationFillsEveryField) {
  wifi_basic_info info{};
  ASSERT_EQ(ja_response_get_wifi_basic_info(&info, kBasicAnswer), JA_OK);
  EXPECT_EQ(info.m_ssid_enable, 1);
  EXPECT_STREQ(info.SSID1, "Home\\/Net");  // JSON text form
  EXPECT_STREQ(info.AuthMode, "WPA2PSK");
  EXPECT_EQ(info.HideSSID, 0);
  EXPECT_STREQ(info.WPAPSK1_encode, "c2VjcmV0");
  EXPECT_EQ(info.MAX_Access_num, 10);
  EXPECT_STREQ(info.EncrypType, "AES");
  EXPECT_STREQ(info.m_SSID, "Guest");
  EXPECT_STREQ(info.m_AuthMode, "OPEN");
  // Sent as a bare 1 without quotes, and read like the quoted numbers.
  EXPECT_EQ(info.m_HideSSID, 1);
  EXPECT_STREQ(info.m_WPAPSK1_encode, "");
  EXPECT_EQ(info.m_MAX_Access_num, 5);
  EXPECT_STREQ(info.m_EncrypType, "NONE");

  // One member missing: 1001, the other twelve filled.
  std::string partial = kBasicAnswer;
  // The 22 characters are the comma, the quoted name, the colon and "NONE". Taking the comma along
  // keeps the JSON valid, so the refusal below comes from the missing member and not from a syntax
  // error.
  partial.replace(partial.find(R"(,"m_EncrypType":"NONE")"), 22, "");
  wifi_basic_info part{};
  // A refusal does not undo the fields already filled, so a caller may find a partly valid record
  // next to the error code.
  EXPECT_EQ(ja_response_get_wifi_basic_info(&part, partial.c_str()), JA_REFUSED);
  EXPECT_STREQ(part.SSID1, "Home\\/Net");
  EXPECT_EQ(part.m_MAX_Access_num, 5);
  EXPECT_STREQ(part.m_EncrypType, "");

  // Oversized and odd members stay inside their fields.
  std::string big(5000, 'x');
  // Mixes text that is far too long with an array, an object and a number where strings or numbers
  // are expected. Several members are also missing, which is what makes the result a refusal.
  std::string odd = R"({"SSID1":")" + big + R"(","AuthMode":")" + big +
                    R"(","m_SSID":["a","b"],"HideSSID":{"x":1},"EncrypType":7})";
  wifi_basic_info o{};
  o.HideSSID = 3;
  EXPECT_EQ(ja_response_get_wifi_basic_info(&o, odd.c_str()), JA_REFUSED);
  // The value is copied as JSON text with its quotes. The field holds 127 characters and a
  // terminator: the opening quote and 126 letters. The closing quote is cut off, and the opening
  // one then stays, while a value that fits loses both.
  EXPECT_EQ(std::string(o.SSID1), "\"" + std::string(126, 'x'));
  // The same cut in a smaller field: one quote, 30 letters and the terminator make 32 bytes.
  EXPECT_EQ(std::string(o.AuthMode), "\"" + std::string(30, 'x'));
  EXPECT_EQ(o.m_ssid_enable, 0);
  // An array is stored as its JSON text, with the spaces that the serializer adds.
  EXPECT_STREQ(o.m_SSID, "[ \"a\", \"b\" ]");
  // An object has no numeric value, so the earlier 3 is overwritten with 0. The member is present
  // and therefore does not count as missing.
  EXPECT_EQ(o.HideSSID, 0);
  EXPECT_STREQ(o.EncrypType, "7");

  EXPECT_EQ(ja_response_get_wifi_basic_info(nullptr, kBasicAnswer), JA_REFUSED);
  // Text that breaks off is refused like a null record.
  EXPECT_EQ(ja_response_get_wifi_basic_info(&o, "{"), JA_REFUSED);
}

TEST(JaWifiBindings, FilterAndAdvancedRecords) {
  wifi_mac_filter_info filter{};
  std::string list(3000, 'm');
  std::string answer =
      R"({"ACL_mode":"2","wifi_mac_white_list":"","wifi_mac_black_list":")" + list + "\"}";
  // The black list is too long for its field, yet the answer is accepted: cutting a value is not
  // an error, so the code does not tell the caller about it.
  ASSERT_EQ(ja_wifi_response_get_wifi_black_list(&filter, answer.c_str()), JA_OK);
  EXPECT_EQ(filter.ACL_mode, 2);
  EXPECT_STREQ(filter.wifi_mac_white_list, "");
  // One quote and 2,046 letters, plus the terminator, fill a field of 2,048 bytes.
  EXPECT_EQ(std::string(filter.wifi_mac_black_list), "\"" + std::string(2046, 'm'));
  // Both lists are missing here, so the answer is refused, but ACL_mode has already changed from 2
  // to 1. The record must not be taken as unchanged after a refusal.
  EXPECT_EQ(ja_wifi_response_get_wifi_black_list(&filter, R"({"ACL_mode":"1"})"), JA_REFUSED);
  EXPECT_EQ(filter.ACL_mode, 1);

  wifi_advance_info adv{};
  ASSERT_EQ(ja_response_get_wifi_advance_info(
                &adv, R"({"WirelessMode":"4","CountryCode":"DE","Channel":11,"HT_MCS":"-1",)"
                      R"("wifi_band":"bgn-mixed","wifi_11n_cap":"1"})"),
            JA_OK);
  EXPECT_EQ(adv.WirelessMode, 4);
  EXPECT_STREQ(adv.CountryCode, "DE");
  EXPECT_EQ(adv.Channel, 11);
  EXPECT_EQ(adv.HT_MCS, -1);
  EXPECT_STREQ(adv.wifi_band, "\"bgn-mi");  // 8 bytes: cut, opening quote kept
  EXPECT_EQ(adv.wifi_11n_cap, 1);
}

TEST(JaWifiBindings, StationListIsOneBlockOfEntries) {
  const char* answer =
      R"({"station_list":[{"ssid":"s1","mac_addr":"aa:bb","hostname":"pc","ip_addr":"1.2.3.4",)"
      R"("whitch_ssid":"ssid1"},{"ssid":"s2","mac_addr":"cc:dd","ip_addr":"1.2.3.5",)"
      R"("whitch_ssid":"ssid2"}]})";
  wifi_station_list* raw = nullptr;
  ASSERT_EQ(ja_wifi_response_get_station_list(&raw, answer), JA_OK);
  // Takes over the raw pointer at once, so the block is freed even if a later ASSERT leaves the
  // test early.
  Stations list(raw);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_STREQ(list->entries[0].ssid, "s1");
  EXPECT_STREQ(list->entries[0].mac_addr, "aa:bb");
  EXPECT_STREQ(list->entries[0].hostname, "pc");
  EXPECT_STREQ(list->entries[0].ip_addr, "1.2.3.4");
  EXPECT_STREQ(list->entries[0].whitch_ssid, "ssid1");
  // The second station has no hostname. The entry is kept with an empty text, and the answer as a
  // whole still succeeds, unlike the single records, where a missing member means a refusal.
  EXPECT_STREQ(list->entries[1].hostname, "");  // missing member
  EXPECT_STREQ(list->entries[1].whitch_ssid, "ssid2");

  std::string renamed = answer;
  // Position 2 follows the opening brace and quote, and 12 is the length of station_list, so just
  // the member name changes. An array under an unknown name is not accepted.
  renamed.replace(2, 12, "stations");
  raw = nullptr;
  EXPECT_EQ(ja_wifi_response_get_station_list(&raw, renamed.c_str()), JA_REFUSED);
  EXPECT_EQ(raw, nullptr);

  raw = nullptr;
  // The second accepted name of the array. No stations gives a real block with a count of 0, which
  // the caller has to free, and not a null pointer.
  ASSERT_EQ(ja_wifi_response_get_station_list(&raw, R"({"station_list_add_ssid":[]})"), JA_OK);
  Stations empty(raw);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0);
}

TEST(JaWifiBindings, StationListAnswersThatBuildNoList) {
  // A null member is the one row that succeeds, so JA_OK alone does not promise a list and callers
  // have to check the pointer before reading count.
  const struct {
    const char* answer;
    int code;
  } rows[] = {
      {R"({"station_list":null})", JA_OK},         // no array: no list
      {R"({"station_list":"none"})", JA_REFUSED},  // a text where the array belongs
      {R"({"station_list":{"ssid":"x"}})", JA_REFUSED},
      {R"({"result":"failure"})", JA_REFUSED},
      {R"({"other":1,"station_list":[]})", JA_REFUSED},  // the array must come first
      {"station_list", JA_REFUSED},                      // not JSON
      {"", JA_REFUSED},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    wifi_station_list* list = nullptr;
    EXPECT_EQ(ja_wifi_response_get_station_list(&list, r.answer), r.code);
    EXPECT_EQ(list, nullptr);
  }
  // With nowhere to store the list, even a valid answer is refused.
  EXPECT_EQ(ja_wifi_response_get_station_list(nullptr, R"({"station_list":[]})"), JA_REFUSED);
}

TEST(JaWifiBindings, StationListOfOddElementsStaysInsideItsBlock) {
  // 300 clients, one with 5,000-character members, some not objects: the
  // first 128 are kept.
  std::string big(5000, 'y');
  std::string answer = R"({"station_list_add_ssid":[{"ssid":")" + big + R"(","mac_addr":")" + big +
                       R"(","hostname":")" + big + R"(","whitch_ssid":[1,2]},"text",7,null)";
  for (int i = 4; i < 300; ++i) answer += R"(,{"ip_addr":"10.0.0.1"})";
  answer += "]}";
  wifi_station_list* raw = nullptr;
  ASSERT_EQ(ja_wifi_response_get_station_list(&raw, answer.c_str()), JA_OK);
  Stations list(raw);
  ASSERT_EQ(list->count, 128);
  EXPECT_EQ(std::string(list->entries[0].ssid), "\"" + std::string(126, 'y'));
  EXPECT_EQ(std::string(list->entries[0].mac_addr), "\"" + std::string(62, 'y'));
  EXPECT_STREQ(list->entries[0].whitch_ssid, "[ 1, 2 ]");
  EXPECT_STREQ(list->entries[1].ssid, "");
  EXPECT_STREQ(list->entries[3].mac_addr, "");
  EXPECT_STREQ(list->entries[127].ip_addr, "10.0.0.1");
  EXPECT_TRUE(kvdtest::LogHas(
      "ja_wifi_response_get_station_list: 300 entries answered, 128 kept, the rest dropped"));
}

TEST(JaWifiBindings, BlackListedHosts) {
  wifi_black_list* raw = nullptr;
  ASSERT_EQ(ja_wifi_response_get_wifi_black_list_add_hostname(
                &raw, R"({"BlackList":[{"HostName":"tv","HostMAC":"00:11:22:33:44:55"},{}]})"),
            JA_OK);
  Hosts hosts(raw);
  // The empty object counts as a host, with empty texts.
  ASSERT_EQ(hosts->count, 2);
  EXPECT_STREQ(hosts->entries[0].HostName, "tv");
  EXPECT_STREQ(hosts->entries[0].HostMAC, "00:11:22:33:44:55");
  EXPECT_STREQ(hosts->entries[1].HostName, "");

  // A missing BlackList is JA_OK without a list, whereas the station parser refuses an answer
  // whose first member is not its array. A text in place of the array is refused in both.
  const struct {
    const char* answer;
    int code;
  } rows[] = {
      {R"({"result":"success"})", JA_OK},  // no member: no list
      {R"({"BlackList":""})", JA_REFUSED},
      {"[", JA_REFUSED},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    wifi_black_list* list = nullptr;
    EXPECT_EQ(ja_wifi_response_get_wifi_black_list_add_hostname(&list, r.answer), r.code);
    EXPECT_EQ(list, nullptr);
  }
}

TEST(JaWifiBindings, ListsThroughTheServer) {
  FakeWebServer server;
  // The key is the cmd value that the read sends, so it has to match the request exactly to get
  // this answer.
  server.On("station_list_add_ssid",
            Json(R"({"station_list_add_ssid":[{"mac_addr":"aa","whitch_ssid":"ssid2"}]})"));
  server.On("black_list_add_hostname", Json(R"({"BlackList":[{"HostName":"h"}]})"));
  wifi_station_list* stations = nullptr;
  ASSERT_EQ(ja_wifi_rr_get_station_list(&stations), JA_OK);
  // Wrapped before the next ASSERT, which could otherwise return and leak the block.
  Stations s(stations);
  ASSERT_EQ(s->count, 1);
  EXPECT_STREQ(s->entries[0].mac_addr, "aa");
  wifi_black_list* hosts = nullptr;
  ASSERT_EQ(ja_wifi_rr_get_black_list_add_hostname(&hosts), JA_OK);
  Hosts h(hosts);
  ASSERT_EQ(h->count, 1);
  EXPECT_STREQ(h->entries[0].HostName, "h");
}

TEST(JaWifiBindings, ArrayNameCheck) {
  // The result follows strcmp: 0 means equal. The first quoted text is compared as a whole and
  // with case, so neither a longer nor a shorter name matches, and spaces outside the quotes do
  // not matter. Without a closing quote there is no name to compare, and null on either side gives
  // -1.
  const struct {
    const char* text;
    const char* name;
    int result;
  } rows[] = {
      {R"({"station_list":[]})", "station_list", 0},
      {R"({ "station_list" : []})", "station_list", 0},
      {R"({"station_list_add_ssid":[]})", "station_list", -1},
      {R"({"station":[]})", "station_list", -1},
      {R"({"Station_List":[]})", "station_list", -1},
      {R"({"":1})", "", 0},
      {"no quote", "x", -1},
      {R"({"open)", "open", -1},
      {nullptr, "x", -1},
      {"{}", nullptr, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text ? r.text : "<null>");
    EXPECT_EQ(check_json_array_name_equal(r.text, r.name), r.result);
  }
}

TEST(JaWifiBindings, ModeIndexAndCoverageTable) {
  // The positions are the values that the coverage calls exchange with their callers, so
  // reordering the table would change the meaning of 0, 1 and 2.
  EXPECT_STREQ(wifi_coverage_type[0], "short_mode");
  EXPECT_STREQ(wifi_coverage_type[1], "medium_mode");
  EXPECT_STREQ(wifi_coverage_type[2], "long_mode");
  const char* const table[] = {"a", "b", "", "c"};
  EXPECT_EQ(_get_wifi_mode_index(table, 4, "c"), 3);
  // An empty text is an ordinary entry that can be found; it does not end the table.
  EXPECT_EQ(_get_wifi_mode_index(table, 4, ""), 2);
  // An unknown word gives 0, the same as a match on the first entry, so the result alone cannot
  // report a failed search.
  EXPECT_EQ(_get_wifi_mode_index(table, 4, "z"), 0);
  // With a length of 0 no entry is examined, although c is in the array.
  EXPECT_EQ(_get_wifi_mode_index(table, 0, "c"), 0);
}

TEST(JaWifiBindings, EncodedKeysAreMaskedInTheLog) {
  FakeWebServer server;
  // Registered under the complete member list, because that is the cmd value of the request.
  // Eleven of the thirteen members are missing from the answer, hence the refusal below, but the
  // keys are still read.
  server.On(kBasicMembers,
            Json(R"({"WPAPSK1_encode":"UXVpZXRLZXk5","m_WPAPSK1_encode":"R3Vlc3RLZXk3"})"));
  wifi_basic_info info{};
  EXPECT_EQ(ja_rr_get_wifi_basic_info(&info), JA_REFUSED);
  // The caller receives the real value; masking applies to the log and not to the record.
  EXPECT_STREQ(info.WPAPSK1_encode, "UXVpZXRLZXk5");
  std::string log = kvdtest::LogText();
  // Shows that the log does mention the member. Without this check the two searches below would
  // also pass on an empty log.
  EXPECT_NE(log.find("WPAPSK1_encode"), std::string::npos);
  EXPECT_EQ(log.find("UXVpZXRLZXk5"), std::string::npos);
  // The guest key is not compared in the record, but it has to stay out of the log just like the
  // main one.
  EXPECT_EQ(log.find("R3Vlc3RLZXk3"), std::string::npos);
}

}  // namespace
