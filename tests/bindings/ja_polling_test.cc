// SPDX-License-Identifier: Apache-2.0
// Status polling bindings: bodies, records and conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "ja_polling.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

// A complete answer, from which the tests below derive their variants. PollWith searches this
// text, so members have to keep the form "name":"value", with quoted values, no spaces around the
// colon and no quotes inside a value.
constexpr const char* kPollAnswer =
    R"({"signalbar":"4","wan_csq":"20","network_type":"LTE","network_provider":"Carrier One",)"
    R"("ppp_status":"ppp_connected","modem_main_state":"modem_init_complete","rmcc":"262",)"
    R"("rmnc":"01","domain_stat":"CS_PS","cell_id":"1A2B","lac_code":"00FE","rssi":"-70",)"
    R"("rscp":"-50","lte_rssi":"-90","lte_rsrq":"-11","lte_rsrp":"-95","lte_snr":"13",)"
    R"("ecio":"-7.5","sms_received_flag":"1","sts_received_flag":"0","simcard_roam":"Internal",)"
    R"("cbm_received_flag":"1"})";

// kPollAnswer with one member's value replaced, or removed (value NULL).
std::string PollWith(const std::string& member, const char* value) {
  // The member must occur in kPollAnswer, as the search result is used without a check.
  std::string text = kPollAnswer;
  // The opening quote belongs to the key: without it, a search for rssi could stop inside
  // lte_rssi, and one for rscp would have no firm start.
  std::string key = "\"" + member + "\":\"";
  size_t at = text.find(key);
  size_t end = text.find('"', at + key.size());
  if (value != nullptr) return text.replace(at + key.size(), end - at - key.size(), value);
  // Removal has to take one comma along to leave valid JSON: the one after the member or, for the
  // last member, which has none behind it, the one in front.
  size_t from = at, to = end + 1;
  if (text[to] == ',')
    ++to;
  else if (text[from - 1] == ',')
    --from;
  return text.erase(from, to - from);
}

// Pins the exact texts, as the order and the trailing flag parameters are part of the request. The
// builders return the body's length without its terminating zero.
TEST(JaPolling, BodiesListTheirMembers) {
  char body[1000];
  int n = ja_request_all_polling(body, sizeof body);
  EXPECT_EQ(n, 323);
  EXPECT_EQ(std::strlen(body), 323u);
  EXPECT_STREQ(body,
               "cmd=signalbar,wan_csq,network_type,network_provider,ppp_status,modem_main_state,"
               "rmcc,rmnc,domain_stat,cell_id,lac_code,rssi,rscp,lte_rssi,lte_rsrq,lte_rsrp,"
               "lte_snr,ecio,sms_received_flag,sts_received_flag,simcard_roam,cbm_received_flag"
               "&multi_data=1&sms_received_flag_flag=0&sts_received_flag_flag=0"
               "&cbm_received_flag_flag=0");
  ja_request_network_basic_info(body, sizeof body);
  EXPECT_STREQ(body,
               "cmd=signalbar,wan_csq,network_type,network_provider,domain_stat,simcard_roam"
               "&multi_data=1");
  ja_request_network_rssi_info(body, sizeof body);
  EXPECT_STREQ(body,
               "cmd=signalbar,wan_csq,network_type,rssi,rscp,ecio,lte_rssi,lte_rsrq,lte_rsrp,"
               "lte_snr&multi_data=1");
  // A small buffer cuts the body and reports the full length.
  char small[10];
  // Ten bytes hold nine characters and the terminating zero. A result of 323 against a size of 10
  // is how a caller can tell that the body was cut.
  EXPECT_EQ(ja_request_all_polling(small, sizeof small), 323);
  EXPECT_STREQ(small, "cmd=signa");
}

// Follows one answer into the record: numbers arrive as quoted text and are converted, names and
// cell codes stay text, and state words become positions in their tables.
TEST(JaPolling, PollFillsEveryField) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return Json(kPollAnswer); });
  ja_polling_info p{};
  ASSERT_EQ(ja_get_polling(&p), JA_OK);
  EXPECT_EQ(server.LastRequest().path, "/goform/goform_get_cmd_process");
  EXPECT_EQ(p.signalbar, 4);
  EXPECT_EQ(p.wan_csq, 20);
  EXPECT_STREQ(p.network_type, "LTE");
  EXPECT_STREQ(p.network_provider, "Carrier One");
  EXPECT_EQ(p.ppp_status, 2);
  // The same word gives 1 from ja_dev_response_modem_state, so the state numbers of the two
  // bindings must not be mixed.
  EXPECT_EQ(p.modem_main_state, 0);
  EXPECT_STREQ(p.rmcc, "262");
  EXPECT_STREQ(p.rmnc, "01");
  EXPECT_EQ(p.domain_stat, 3);
  EXPECT_STREQ(p.cell_id, "1A2B");
  EXPECT_STREQ(p.lac_code, "00FE");
  EXPECT_EQ(p.rssi, -70);
  EXPECT_EQ(p.rscp, -100);  // doubled
  EXPECT_EQ(p.lte_rssi, -90);
  EXPECT_EQ(p.lte_rsrq, -11);
  EXPECT_EQ(p.lte_rsrp, -95);
  EXPECT_EQ(p.lte_snr, 13);
  // Kept as text in this record, which preserves the fraction; the signal record stores ecio as a
  // number.
  EXPECT_STREQ(p.ecio, "-7.5");
  EXPECT_EQ(p.sms_received_flag, 1);
  EXPECT_EQ(p.sts_received_flag, 0);
  EXPECT_EQ(p.simcard_roam, 1);
  EXPECT_EQ(p.cbm_received_flag, 1);
}

// Words are compared whole and with case, and an unknown or empty one falls back to position 0.
// The roaming state is the exception: an unknown word there is not stored at all, so "Home" gives
// 0 but "home" leaves the old value.
TEST(JaPolling, StateWordsBecomeTablePositions) {
  const struct {
    const char* member;
    const char* word;
    // A pointer to the field, so that one loop can check different fields of the record.
    int32_t ja_polling_info::*field;
    int32_t position;
  } cases[] = {
      {"ppp_status", "UnknownState", &ja_polling_info::ppp_status, 0},
      {"ppp_status", "ppp_connected", &ja_polling_info::ppp_status, 2},
      {"ppp_status", "ipv4_ipv6_connected", &ja_polling_info::ppp_status, 6},
      {"ppp_status", "", &ja_polling_info::ppp_status, 0},
      {"ppp_status", "PPP_CONNECTED", &ja_polling_info::ppp_status, 0},
      {"modem_main_state", "modem_sim_undetected", &ja_polling_info::modem_main_state, 4},
      {"modem_main_state", "modem_waitpin_x", &ja_polling_info::modem_main_state, 0},  // exact
      {"domain_stat", "PS_ONLY", &ja_polling_info::domain_stat, 2},
      {"domain_stat", "CS", &ja_polling_info::domain_stat, 0},
      {"simcard_roam", "International", &ja_polling_info::simcard_roam, 2},
      {"simcard_roam", "Home", &ja_polling_info::simcard_roam, 0},
      {"simcard_roam", "home", &ja_polling_info::simcard_roam, 77},  // left as it was
      {"simcard_roam", "", &ja_polling_info::simcard_roam, 77},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.member) + "=" + t.word);
    ja_polling_info p{};
    // 77 is no table position, which separates a stored 0 from a field that was never written.
    p.ppp_status = p.modem_main_state = p.domain_stat = p.simcard_roam = 77;
    EXPECT_EQ(ja_response_all_polling(&p, PollWith(t.member, t.word).c_str()), JA_OK);
    EXPECT_EQ(p.*t.field, t.position);
  }
}

// Of the two members removed here, the cell broadcast flag may be absent without a refusal, while
// ppp_status may not. Either way the parser goes on with the other members, so a refused record
// can hold a mix of new and old values.
TEST(JaPolling, OnlyTheCellBroadcastFlagMayBeMissing) {
  ja_polling_info p{};
  p.cbm_received_flag = 5;
  EXPECT_EQ(ja_response_all_polling(&p, PollWith("cbm_received_flag", nullptr).c_str()), JA_OK);
  EXPECT_EQ(p.cbm_received_flag, 5);

  ja_polling_info q{};
  q.ppp_status = 4;
  EXPECT_EQ(ja_response_all_polling(&q, PollWith("ppp_status", nullptr).c_str()), JA_REFUSED);
  EXPECT_EQ(q.ppp_status, 4);  // not found: left as it was
  EXPECT_EQ(q.signalbar, 4);   // the others are filled
  EXPECT_STREQ(q.network_provider, "Carrier One");
}

// The doubling works on whatever the field holds. With rscp missing, the 21 put there beforehand
// becomes 42, so parsing such an answer into a record already in use would double its old value
// again.
TEST(JaPolling, RscpIsDoubledEvenWhenUnread) {
  ja_polling_info p{};
  p.rscp = 21;
  EXPECT_EQ(ja_response_all_polling(&p, PollWith("rscp", nullptr).c_str()), JA_REFUSED);
  EXPECT_EQ(p.rscp, 42);
  ja_polling_info q{};
  // Doubled, this is -4000000000, below what 32 bits can hold, so the result stops at the lowest
  // value instead of wrapping round.
  EXPECT_EQ(ja_response_all_polling(&q, PollWith("rscp", "-2000000000").c_str()), JA_OK);
  EXPECT_EQ(q.rscp, INT32_MIN);  // held inside the 32-bit range
}

// Here the roaming and domain states stay words instead of table positions. The first number comes
// unquoted to show that both forms are read.
TEST(JaPolling, BasicInformationKeepsTheWords) {
  const std::string provider(45, 'p');
  const std::string answer = R"({"signalbar":3,"wan_csq":"18","network_type":"HSPA+",)"
                             R"("network_provider":")" +
                             provider + R"(","domain_stat":"CS_ONLY","simcard_roam":"Home"})";
  ja_network_basic_info b{};
  EXPECT_EQ(ja_response_network_basic_info(&b, answer.c_str()), JA_OK);
  EXPECT_EQ(b.signalbar, 3);
  EXPECT_EQ(b.wan_csq, 18);
  EXPECT_STREQ(b.network_type, "HSPA+");
  // The field takes 39 characters and a terminating zero. The provider's JSON text is longer, so
  // the cut keeps the opening quote and the first 38 letters.
  EXPECT_EQ(std::string(b.network_provider), "\"" + provider.substr(0, 38));
  EXPECT_STREQ(b.domain_stat, "CS_ONLY");
  EXPECT_STREQ(b.simcard_roam, "Home");

  // Refused for its missing members, yet the two that are present are stored.
  ja_network_basic_info c{};
  EXPECT_EQ(ja_response_network_basic_info(&c, R"({"signalbar":"2","network_type":"GSM"})"),
            JA_REFUSED);
  EXPECT_EQ(c.signalbar, 2);
  EXPECT_STREQ(c.network_type, "GSM");
}

// display_rssi normally copies rssi and takes lte_rssi only when the network type is exactly
// "LTE"; "lte" and "LTE_CA" do not qualify. The rssi field itself keeps its own value either way.
TEST(JaPolling, SignalShowsTheLteRssiOnLteOnly) {
  const std::string head = R"({"signalbar":"3","wan_csq":"1","network_type":")";
  const std::string tail =
      R"(","rssi":"-70","rscp":"-50",)"
      R"("ecio":"-6","lte_rssi":"-90","lte_rsrq":"-10","lte_rsrp":"-100","lte_snr":"9"})";
  const struct {
    const char* type;
    int display;
  } cases[] = {{"LTE", -90}, {"lte", -70}, {"LTE_CA", -70}, {"UMTS", -70}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.type);
    const std::string answer = head + t.type + tail;
    ja_network_rssi_info s{};
    EXPECT_EQ(ja_response_network_rssi_info(&s, answer.c_str()), JA_OK);
    EXPECT_EQ(s.display_rssi, t.display);
    EXPECT_EQ(s.rssi, -70);
    EXPECT_EQ(s.rscp, -50);  // not doubled here
    EXPECT_EQ(s.ecio, -6);
    EXPECT_EQ(s.lte_rssi, -90);
    EXPECT_EQ(s.lte_rsrq, -10);
    EXPECT_EQ(s.lte_rsrp, -100);
    EXPECT_EQ(s.lte_snr, 9);
    EXPECT_EQ(s.signalbar, 3);
  }
  // A missing member gives 1001; the LTE replacement still happens.
  ja_network_rssi_info s{};
  // Most members are absent, so the code is JA_REFUSED, but display_rssi is already set to -80; a
  // caller must not take a filled field for success.
  EXPECT_EQ(
      ja_response_network_rssi_info(&s, R"({"network_type":"LTE","rssi":"-60","lte_rssi":"-80"})"),
      JA_REFUSED);
  EXPECT_EQ(s.display_rssi, -80);
  EXPECT_EQ(s.rssi, -60);
}

// When the exchange itself fails, the parser's changes do not happen either: rscp stays 7 and is
// not doubled to 14. That differs from a refused answer, which may leave a record partly changed.
TEST(JaPolling, FailedExchangesLeaveRecordsAlone) {
  ja_polling_info p{};
  p.rscp = 7;
  p.signalbar = 9;
  ja_network_basic_info b{};
  b.signalbar = 9;
  ja_network_rssi_info s{};
  s.display_rssi = 9;
  EXPECT_EQ(ja_get_polling(&p), JA_POST_FAILED);  // no server
  EXPECT_EQ(ja_get_network_basic_info(&b), JA_POST_FAILED);
  EXPECT_EQ(ja_get_network_rssi_info(&s), JA_POST_FAILED);
  EXPECT_EQ(p.rscp, 7);
  EXPECT_EQ(p.signalbar, 9);
  EXPECT_EQ(b.signalbar, 9);
  EXPECT_EQ(s.display_rssi, 9);

  // Started only now, since the checks above depend on nothing answering. An HTML page is not JSON
  // and gives the same code as no server at all, with the record untouched.
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return Json("<html>busy</html>"); });
  EXPECT_EQ(ja_get_network_basic_info(&b), JA_POST_FAILED);
  EXPECT_EQ(b.signalbar, 9);
}

}  // namespace
