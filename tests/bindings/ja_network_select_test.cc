// SPDX-License-Identifier: Apache-2.0
// Network selection bindings against the fake web server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bindings/body_cases.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "ja_network_select.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

using kvdtest::kGetPath;
using kvdtest::kSetPath;

// A chain as "state|name|code|type" lines, released on the way.
std::vector<std::string> Take(net_list_node* head) {
  // Takes over the chain: each node is freed once its text is made, so the caller's pointer is
  // dangling afterwards and must be neither read nor passed in again.
  std::vector<std::string> out;
  while (head != nullptr) {
    out.push_back(std::to_string(head->networkState) + "|" + head->plmn + "|" + head->mccmnc + "|" +
                  std::to_string(head->networkType));
    // The link has to be read before the free, as it lives inside the node being released.
    net_list_node* next = head->next;
    std::free(head);
    head = next;
  }
  return out;
}

// Starts from a zeroed record and copies at most one byte less than the field holds, so the number
// is always terminated; a longer one would be cut silently. Tests that want an unterminated number
// have to fill the field themselves.
net_register_request Register(int rat, const char* number) {
  net_register_request r{};
  r.Rat = rat;
  std::strncpy(r.NetworkNumber, number, sizeof r.NetworkNumber - 1);
  return r;
}

// One answer carries a member for each read and a "result" for the writes, so all cases can expect
// JA_OK. What the parsers make of the values is checked elsewhere, apart from the scan list.
TEST(JaNetworkSelect, EveryExchangeSendsItsBodyToItsEndpoint) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) {
    return Json(R"({"result":"success","m_netselect_status":"manual_selected",)"
                R"("m_netselect_contents":"1,A,1,2","m_netselect_result":"manual_success",)"
                R"("net_select":"Only_LTE","net_select_mode":"auto_select"})");
  });
  int value = 0;
  net_list_node* head = nullptr;
  const net_register_request plain = Register(7, "123");
  // Has a space and a whole "&Rat=9" in the number. Encoded, it stays one value, and the Rat that
  // is sent remains the record's own 2.
  const net_register_request odd = Register(2, "12 3&Rat=9");
  kvdtest::ExpectBodies(
      server,
      {
          {"scan", [] { return ja_net_rr_scan_network(); }, "goformId=SCAN_NETWORK", kSetPath},
          {"scan status", [&] { return ja_net_rr_get_scan_network_status(&value); },
           "cmd=m_netselect_status&multi_data=1", kGetPath},
          {"scan list", [&] { return ja_net_rr_scan_network_result(&head); },
           "cmd=m_netselect_contents&multi_data=1", kGetPath},
          {"register", [&] { return ja_net_rr_set_network(&plain); },
           "goformId=SET_NETWORK&NetworkNumber=123&Rat=7", kSetPath},
          {"register, code encoded", [&] { return ja_net_rr_set_network(&odd); },
           "goformId=SET_NETWORK&NetworkNumber=12%203%26Rat%3D9&Rat=2", kSetPath},
          {"registration result", [&] { return ja_net_rr_set_network_result(&value); },
           "cmd=m_netselect_result&multi_data=1", kGetPath},
          {"preference 0", [] { return ja_net_rr_set_network_mode(0); },
           "goformId=SET_BEARER_PREFERENCE&BearerPreference=NETWORK_auto", kSetPath},
          {"preference 9", [] { return ja_net_rr_set_network_mode(9); },
           "goformId=SET_BEARER_PREFERENCE&BearerPreference=Only_LTE", kSetPath},
          {"preference 6 is empty", [] { return ja_net_rr_set_network_mode(6); },
           "goformId=SET_BEARER_PREFERENCE&BearerPreference=", kSetPath},
          {"get preference", [&] { return ja_net_rr_get_network_mode(&value); },
           "cmd=net_select&multi_data=1", kGetPath},
          {"selection mode", [&] { return ja_net_rr_get_network_selection_mode(&value); },
           "cmd=net_select_mode&multi_data=1", kGetPath},
      });
  // The scan list case left its chain in head. Taking it here frees it and confirms the field
  // order of an entry: state, name, code, type.
  EXPECT_EQ(Take(head), std::vector<std::string>{"1|A|1|2"});
}

// Covers the checks made on this side. The server would answer success to anything, so a refusal
// can only come from the bindings, and the request count of 0 shows that nothing was sent.
TEST(JaNetworkSelect, OutOfRangeRequestsAreRefusedBeforeSending) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  // The number field is filled to its last byte with no terminating zero. Reading it as a plain
  // string would run past the field, so the binding has to refuse it.
  net_register_request unterminated{};
  std::memset(unterminated.NetworkNumber, '1', sizeof unterminated.NetworkNumber);
  // Accepted preferences run from 0 to 9; -1 and 10 are the nearest values outside, and INT32_MIN
  // the far end.
  EXPECT_EQ(ja_net_rr_set_network_mode(-1), JA_REFUSED);
  EXPECT_EQ(ja_net_rr_set_network_mode(10), JA_REFUSED);
  EXPECT_EQ(ja_net_rr_set_network_mode(INT32_MIN), JA_REFUSED);
  EXPECT_EQ(ja_net_rr_set_network(nullptr), JA_REFUSED);
  EXPECT_EQ(ja_net_rr_set_network(&unterminated), JA_REFUSED);
  EXPECT_EQ(server.RequestCount(), 0u);

  // The body builders give -1 on refusal and also empty the buffer, so a caller that ignores the
  // result does not send what an earlier call left there.
  char body[64] = "stale";
  EXPECT_EQ(ja_network_request_set_network_mode(body, sizeof body, 10), -1);
  EXPECT_STREQ(body, "");
  // Filled again because the first refusal emptied it; otherwise the second check would pass
  // without the builder doing anything.
  std::strcpy(body, "stale");
  EXPECT_EQ(ja_network_request_set_network(body, sizeof body, &unterminated), -1);
  EXPECT_STREQ(body, "");
}

// Semicolons part the entries and commas the fields. Fields are read from left to right until one
// does not fit, and those after it stay zero or empty, but the entry still gets its node. A
// closing semicolon adds no node, while an empty entry in front of a semicolon does.
TEST(JaNetworkSelect, ContentsBecomeOneNodePerEntry) {
  // The lengths sit around the field sizes: a name holds 63 characters and a code 15. A name of 63
  // is read whole and the reading goes on to "123" and 7; one of 80 is cut at 63, the next
  // character is then no comma, and code and type stay unread.
  const std::string name80(80, 'n');
  const std::string name63(63, 'n');
  const std::string code16(16, '9');
  // An entry of 200 characters, 7 in front and 193 in the code. It shows that an overlong entry
  // loses only its own remaining fields and the next one is still read from its start.
  const std::string entry200 = "5,Long," + std::string(193, 'x');
  const struct {
    std::string text;
    std::vector<std::string> nodes;
  } cases[] = {
      {"2,NetA,123,7;1,NetB,456,2;", {"2|NetA|123|7", "1|NetB|456|2"}},
      {"2,NetA,123,7", {"2|NetA|123|7"}},
      {"1,,123,7", {"1|||0"}},  // empty name stops the reading
      {"3,X,1,2;;4,Y,5,6", {"3|X|1|2", "0|||0", "4|Y|5|6"}},
      {"1," + name80 + ",123,7", {"1|" + name63 + "||0"}},  // cut name: rest unread
      {"1," + name63 + ",123,7", {"1|" + name63 + "|123|7"}},
      {"1,N," + code16 + ",7", {"1|N|" + std::string(15, '9') + "|0"}},
      {"1,N,,7", {"1|N||0"}},
      {"x,N,1,2", {"0|||0"}},  // no number first: nothing read
      {"1,N", {"1|N||0"}},     // fields missing
      {"1;2", {"1|||0", "2|||0"}},
      {"-4,N,1,+3", {"-4|N|1|3"}},
      {" 4,N,1, 3", {"4|N|1|3"}},
      {"99999999999,N,1,2", {"2147483647|N|1|2"}},  // held in range
      {";", {"0|||0"}},
      {";;", {"0|||0", "0|||0"}},
      {entry200 + ";6,Z,7,8", {"5|Long|" + std::string(15, 'x') + "|0", "6|Z|7|8"}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    // A fresh pointer for each case, as Take has freed the chain of the case before.
    net_list_node* head = nullptr;
    ASSERT_EQ(_parse_net_list(t.text.c_str(), &head), JA_OK);
    EXPECT_EQ(Take(head), t.nodes);
  }

  // An empty or null text is refused without touching the output, unlike ";", which is accepted
  // and gives one blank node. A null output pointer is refused too.
  net_list_node* head = nullptr;
  EXPECT_EQ(_parse_net_list("", &head), JA_REFUSED);
  EXPECT_EQ(_parse_net_list(nullptr, &head), JA_REFUSED);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(_parse_net_list("1,A,1,2", nullptr), JA_REFUSED);
}

// The parser stops at 2047 nodes however long the text is. An entry takes at least one character,
// its semicolon, so the 2,047 characters read of a scan answer can never need more. Entries are
// numbered from 0, which makes 2046 the last one kept.
TEST(JaNetworkSelect, ALongHostileTextIsWalkedOnce) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += std::to_string(i) + ",Net" + std::to_string(i) + ",1,2;";
  net_list_node* head = nullptr;
  ASSERT_EQ(_parse_net_list(text.c_str(), &head), JA_OK);
  auto nodes = Take(head);
  ASSERT_EQ(nodes.size(), 2047u) << "at most what a scan's contents can name";
  EXPECT_EQ(nodes.back(), "2046|Net2046|1|2");
}

// Takes the list through the whole exchange, where two steps come before the parser: the JSON
// escapes are resolved and the text is cut to its length limit.
TEST(JaNetworkSelect, ScanListThroughTheServer) {
  FakeWebServer server;
  const char* cmd = "m_netselect_contents";
  net_list_node* head = nullptr;

  // The string as sent: escapes resolved.
  server.On(cmd, Json(R"({"m_netselect_contents":"2,One\/Two \"Q\",26201,7;"})"));
  ASSERT_EQ(ja_net_rr_scan_network_result(&head), JA_OK);
  EXPECT_EQ(Take(head), std::vector<std::string>{"2|One/Two \"Q\"|26201|7"});

  // 10,000 entries: only the first 2,047 characters are read.
  std::string many;
  // Each entry is 9 characters long. 227 of them fill 2043 of the 2047 characters, and the 4 left
  // over are "1,N,", which gives a last node with a name but no code or type.
  for (int i = 0; i < 10000; ++i) many += "1,N,12,2;";
  server.On(cmd, Json(R"({"m_netselect_contents":")" + many + "\"}"));
  // Take has freed the first chain, so the old address must not stay in head.
  head = nullptr;
  ASSERT_EQ(ja_net_rr_scan_network_result(&head), JA_OK);
  auto nodes = Take(head);
  ASSERT_EQ(nodes.size(), 228u);  // 227 whole entries and "1,N,"
  EXPECT_EQ(nodes.front(), "1|N|12|2");
  EXPECT_EQ(nodes.back(), "1|N||0");

  // An empty, missing or null member is refused, while an answer that is not JSON counts as a
  // failed exchange.
  const struct {
    const char* answer;
    int code;
  } failures[] = {
      {R"({"m_netselect_contents":""})", JA_REFUSED},
      {R"({"other":"1,A,1,2"})", JA_REFUSED},
      {R"({"m_netselect_contents":null})", JA_REFUSED},
      {"OK", JA_POST_FAILED},  // not JSON
  };
  for (const auto& t : failures) {
    SCOPED_TRACE(t.answer);
    server.On(cmd, Json(t.answer));
    // A node on the stack serves as a recognisable address: the output must still point to it
    // after a failure. It was not allocated, so it must never go to Take.
    net_list_node mine{};
    net_list_node* untouched = &mine;
    EXPECT_EQ(ja_net_rr_scan_network_result(&untouched), t.code);
    EXPECT_EQ(untouched, &mine);
  }
}

// Unknown words give 0 with JA_OK, the same as the first word of the table, so "busy" cannot be
// told from "manual_selecting". A missing member stores 0 as well and shows only in the return
// code. An empty preference reads as 5, although writing preference 6 also sends an empty word, so
// 6 does not come back as itself.
TEST(JaNetworkSelect, WordReadersStoreTablePositions) {
  using Parser = int (*)(int*, const char*);
  const struct {
    Parser parse;
    const char* answer;
    int value;
    int code;
  } cases[] = {
      {ja_network_response_net_select_status, R"({"m_netselect_status":"manual_selecting"})", 0,
       JA_OK},
      {ja_network_response_net_select_status, R"({"m_netselect_status":"manual_selected"})", 1,
       JA_OK},
      {ja_network_response_net_select_status, R"({"m_netselect_status":"manual_search_fail"})", 2,
       JA_OK},
      {ja_network_response_net_select_status, R"({"m_netselect_status":"busy"})", 0, JA_OK},
      {ja_network_response_net_select_status, R"({})", 0, JA_REFUSED},
      {ja_network_response_net_select_result, R"({"m_netselect_result":"manual_registing"})", 0,
       JA_OK},
      {ja_network_response_net_select_result, R"({"m_netselect_result":"manual_success"})", 1,
       JA_OK},
      {ja_network_response_net_select_result, R"({"m_netselect_result":"manual_fail"})", 2, JA_OK},
      {ja_network_response_net_select_result, R"({"m_netselect_result":"Manual_fail"})", 0, JA_OK},
      {ja_network_response_get_network_mode, R"({"net_select":"Only_LTE"})", 9, JA_OK},
      {ja_network_response_get_network_mode, R"({"net_select":"WCDMA_preferred"})", 2, JA_OK},
      {ja_network_response_get_network_mode, R"({"net_select":""})", 5, JA_OK},
      {ja_network_response_get_network_mode, R"({"net_select":"LTE_only"})", 0, JA_OK},
      {ja_network_response_get_network_mode, R"({"other":""})", 0, JA_REFUSED},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    // Starts at -1, outside the table, to prove that the 0 of the unknown and missing cases was
    // really written.
    int value = -1;
    EXPECT_EQ(t.parse(&value, t.answer), t.code);
    EXPECT_EQ(value, t.value);
  }
}

// Unlike the table readers, this one writes only for its two exact words, 0 for automatic and 5
// for manual. Any other word gives JA_OK and leaves the output alone, so callers need a starting
// value to notice it.
TEST(JaNetworkSelect, SelectionModeKnowsTwoWords) {
  const struct {
    const char* answer;
    int value;
    int code;
  } cases[] = {
      {R"({"net_select_mode":"auto_select"})", 0, JA_OK},
      {R"({"net_select_mode":"manual_select"})", 5, JA_OK},
      {R"({"net_select_mode":"manual_select_x"})", -1, JA_OK},
      {R"({"net_select_mode":""})", -1, JA_OK},
      {R"({})", -1, JA_REFUSED},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    int mode = -1;
    EXPECT_EQ(ja_network_response_get_selection_mode(&mode, t.answer), t.code);
    EXPECT_EQ(mode, t.value);
  }
}

// The order matters: the first half needs no server to exist, so that the exchanges fail outright;
// the second half then starts one that refuses.
TEST(JaNetworkSelect, RefusalsAndMissingServer) {
  int value = -1;
  net_list_node* head = nullptr;
  const net_register_request request = Register(7, "123");
  EXPECT_EQ(ja_net_rr_scan_network(), JA_POST_FAILED);
  EXPECT_EQ(ja_net_rr_get_scan_network_status(&value), JA_POST_FAILED);
  EXPECT_EQ(ja_net_rr_get_network_mode(&value), JA_POST_FAILED);
  EXPECT_EQ(ja_net_rr_scan_network_result(&head), JA_POST_FAILED);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(head, nullptr);

  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(ja_net_rr_scan_network(), JA_REFUSED);
  EXPECT_EQ(ja_net_rr_set_network(&request), JA_REFUSED);
  // Preference 1 is in range, so this refusal comes from the server's answer and not from the
  // range check.
  EXPECT_EQ(ja_net_rr_set_network_mode(1), JA_REFUSED);
}

}  // namespace
