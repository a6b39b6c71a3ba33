// SPDX-License-Identifier: Apache-2.0
// The bound on what one answer's parse may cost: the counting scan, its
// price against what json-c really allocates, the refusal of answers over
// the bound through the real calls, and the page counts a caller may ask.
#include <gtest/gtest.h>
#include <json-c/json.h>
#include <malloc.h>

#include <string>
#include <thread>

#include "Device_UI_SDK.h"
#include "common/answer_bound.h"
#include "common/json_answer.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "ja_wifi.h"
#include "sms_api_json.h"

namespace {

using kvd::AnswerShape;
using kvdtest::FakeWebServer;
using kvdtest::Json;

constexpr size_t kLargest = HTTP_RESPONSE_TEXT_SIZE - 1;

// open, then `element` joined by "," while the whole stays within the
// largest answer, then close.
std::string Filled(const std::string& open, const std::string& element, const std::string& close) {
  std::string s = open;
  for (int n = 0; s.size() + element.size() + 1 + close.size() <= kLargest; ++n)
    s += (n ? "," : "") + element;
  return s + close;
}

TEST(AnswerBound, ScanCountsWhatJsonCReads) {
  struct Case {
    const char* text;
    bool whole;
    long objects, arrays, scalars, members, elements;
  };
  const Case cases[] = {
      {R"({"a":1,"b":[{},[],"x",null,true]})", true, 2, 2, 4, 2, 5},
      {R"(  {"a" /* c */ : 'q}' , // line
          "b":"\"]"} trailing)",
       true, 1, 0, 2, 2, 0},
      {"[1,2,]", true, 0, 1, 2, 0, 2},
      {"-12.5e3", true, 0, 0, 1, 0, 0},
      {R"("text")", true, 0, 0, 1, 0, 0},
      {R"({"a":[1,2)", false, 1, 1, 2, 1, 2},
      {R"({"a":"cut)", false, 1, 0, 0, 1, 0},
      {"/* only a comment", false, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0},
      {"[}", false, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AnswerShape s;
    EXPECT_EQ(kvd::ScanAnswer(c.text, &s), c.whole);
    EXPECT_EQ(s.objects, c.objects);
    EXPECT_EQ(s.arrays, c.arrays);
    EXPECT_EQ(s.scalars, c.scalars);
    EXPECT_EQ(s.members, c.members);
    EXPECT_EQ(s.elements, c.elements);
    // Whatever the scan calls whole, json-c reads, and the other way round.
    json_object* tree = json_tokener_parse(c.text);
    EXPECT_EQ(tree != nullptr, c.whole);
    if (tree != nullptr) {
      EXPECT_EQ(kvd::TreeEntries(tree), s.members + s.elements);
    }
    json_object_put(tree);
  }
  // json-c reads 32 levels, no more.
  AnswerShape s;
  EXPECT_TRUE(kvd::ScanAnswer((std::string(32, '[') + std::string(32, ']')).c_str(), &s));
  EXPECT_FALSE(kvd::ScanAnswer((std::string(33, '[') + std::string(33, ']')).c_str(), &s));
}

// The price is never below what json-c allocates for the tree, for the
// costliest shapes per byte of text (sanitizer allocators report no use:
// there the check holds trivially).
TEST(AnswerBound, PriceCoversJsonCsTree) {
  const std::string shapes[] = {
      Filled(R"({"x":[)", "{}", "]}"),
      Filled(R"({"x":[)", "[]", "]}"),
      Filled(R"({"x":[)", "0", "]}"),
      Filled(R"({"x":[)", "1.5", "]}"),
      Filled(R"({"x":[)", R"("")", "]}"),
      Filled(R"({"x":[)", R"({"a":0})", "]}"),
      Filled(R"({"x":[)", R"({"a":{"a":{"a":{}}}})", "]}"),
      Filled(R"({"x":[)", R"({"a":0,"b":0,"c":0,"d":0,"e":0,"f":0,"g":0,"h":0,"i":0,"j":0,"k":0})",
             "]}"),
      R"({"x":")" + std::string(kLargest - 8, 'a') + "\"}",
  };
  for (size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(i);
    AnswerShape shape;
    ASSERT_TRUE(kvd::ScanAnswer(shapes[i].c_str(), &shape));
    const size_t before = mallinfo2().uordblks;
    json_object* tree = json_tokener_parse(shapes[i].c_str());
    const size_t after = mallinfo2().uordblks;
    ASSERT_NE(tree, nullptr);
    json_object_put(tree);
    EXPECT_GE(kvd::TreeCost(shape), static_cast<long>(after - before));
  }
}

std::string Messages(int n) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "0048";
  std::string out = R"({"messages":[)";
  for (int i = 0; i < n; ++i)
    out += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i + 1) +
           R"(","number":"+491700000","content":")" + text +
           R"(","tag":"1","date":"24,12,24,9,1,1,4","sms_class":"4","received_all_concat_sms":"0",)"
           R"("concat_sms_total":"0","concat_sms_received":"0"})";
  return out + "]}";
}

template <class Node>
int Length(const Node* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

// The largest answer of cheap elements is refused whole by every kind of
// call, with one line naming it; a real 500-message inbox is read.
TEST(AnswerBound, CallsRefuseAnAnswerOverTheBound) {
  const std::string empties = Filled(R"({"x":[)", "{}", "]}");
  struct Row {
    const char* what;
    std::string answer;
    int (*call)();  // 0 when the call succeeded, else 1
  };
  const Row rows[] = {
      {"getter", empties,
       [] {
         int state = 0;
         return KVD_GetSimSate(&state);
       }},
      {"inbox page of 10", Filled(R"({"messages":[)", "{}", "]}"),
       [] {
         sms_list_node* list = nullptr;
         int rc = KVD_GetSMSList(1, &list, 0, 10);
         EXPECT_EQ(list, nullptr);
         return rc;
       }},
      {"cell broadcasts", Filled(R"({"cb_msg":[)", "{}", "]}"),
       [] {
         cb_list_node* list = nullptr;
         int rc = ja_sms_rr_sms_get_cell_broadcast_info(&list);
         EXPECT_EQ(list, nullptr);
         return rc == 1 ? 0 : 1;
       }},
      {"Wi-Fi stations", Filled(R"({"station_list_add_ssid":[)", R"({"a":0})", "]}"),
       [] {
         wifi_station_list* list = nullptr;
         int rc = KVD_GetConnectedWifiStationList(&list);
         EXPECT_EQ(list, nullptr);
         return rc;
       }},
      {"scan list, an array member", Filled(R"({"m_netselect_contents":[)", "{}", "]}"),
       [] {
         net_list_node* list = nullptr;
         int rc = KVD_GetScanNetworkList(&list);
         EXPECT_EQ(list, nullptr);
         return rc;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeWebServer server;
    server.OnAny([&](const kvdtest::WebRequest&) { return Json(row.answer); });
    std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
    EXPECT_NE(row.call(), 0);
    const std::string log = kvdtest::LogText();
    EXPECT_NE(log.find("JSON answer refused: "), std::string::npos)
        << log.substr(log.size() > 600 ? log.size() - 600 : 0);
  }

  FakeWebServer server;
  server.On("sms_data_total", Json(Messages(500)));
  std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
  sms_list_node* list = nullptr;
  ASSERT_EQ(KVD_GetUreadSMSList(1, &list), 0);
  EXPECT_EQ(Length(list), 500);
  sms_list_free(list);
  EXPECT_EQ(kvdtest::LogText().find("JSON answer refused"), std::string::npos);
}

// Three callers at once each meet the bound on their own.
TEST(AnswerBound, ConcurrentCallersAreEachRefused) {
  FakeWebServer server;
  const std::string empties = Filled(R"({"x":[)", "{}", "]}");
  server.OnAny([&](const kvdtest::WebRequest&) { return Json(empties); });
  int results[3] = {0, 0, 0};
  std::thread threads[3];
  for (int i = 0; i < 3; ++i)
    threads[i] = std::thread([&results, i] {
      int state = 0;
      results[i] = KVD_GetSimSate(&state);
    });
  for (auto& t : threads) t.join();
  for (int r : results) EXPECT_EQ(r, 1);
}

// The answer's parse gives what json_tokener_parse gives, text after the
// value and the 32-level depth included, in any order of good and bad texts
// and of short and long ones, from several threads at once.
TEST(JsonAnswer, ParsesAsJsonTokenerParse) {
  const std::string deepest = std::string(32, '[') + std::string(32, ']');
  const std::string too_deep = "[" + deepest + "]";
  const std::string long_string = "{\"a\":\"" + std::string(20000, 'x') + "\"}";
  const std::string texts[] = {
      R"({"result":"success","n":"1"})",
      R"({"a":1} trailing)",
      R"({"a":1}{"b":2})",
      R"({"a":[1,2)",
      "12 3",
      "-12.5e3",
      "1.5e",
      "nul",
      "null",
      "true1",
      "[1,2]]",
      R"(  /* c */ {'a' : "b"} // line)",
      "",
      " ",
      long_string,
      "[1,",
      deepest,
      too_deep,
      R"("text")",
      R"({"a":"\u00e9\ud83d\ude00"})",
  };
  auto check_all = [&texts] {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text.substr(0, 60));
      json_object* want = json_tokener_parse(text.c_str());
      kvd::JsonAnswer got(text.c_str(), kvd::AnswerKind::kMessages, kvd::kMaxPageMessages);
      ASSERT_EQ(got.Ok(), want != nullptr);
      if (want != nullptr) {
        EXPECT_STREQ(json_object_to_json_string(got.root()), json_object_to_json_string(want));
      }
      json_object_put(want);
    }
  };
  check_all();
  std::thread threads[4];
  for (auto& t : threads)
    t = std::thread([&] {
      for (int i = 0; i < 20; ++i) check_all();
    });
  for (auto& t : threads) t.join();
}

// A tree short of its text's members is no success: json-c keeps one of a
// member named twice, as it does when it loses one for want of memory.
TEST(AnswerBound, TreeShortOfItsTextIsRefused) {
  EXPECT_FALSE(kvd::JsonAnswer(R"({"result":"success","result":"failure"})").Ok());
  EXPECT_TRUE(kvdtest::LogHas("JSON answer refused: 1 of its 2 members and elements parsed"));
  EXPECT_EQ(ja_get_return_code(R"({"a":{"result":"x","result":"y"},"result":"success"})"),
            JA_REFUSED);
  EXPECT_TRUE(kvd::JsonAnswer(R"({"result":"success","a":{"result":"x"}})").Ok());
}

TEST(AnswerBound, PageCountsAboveTheLargestPageAreRefused) {
  char body[1024];
  EXPECT_GT(ja_sms_request_inbox_sms_at_device(body, sizeof body, 0, SMS_LIST_MAX), 0);
  EXPECT_EQ(ja_sms_request_inbox_sms_at_device(body, sizeof body, 0, SMS_LIST_MAX + 1), -1);
  EXPECT_EQ(ja_sms_request_inbox_sms_at_sim(body, sizeof body, 0, 200000), -1);
  EXPECT_EQ(ja_sms_request_class0_sms(body, sizeof body, 0, SMS_LIST_MAX + 1), -1);

  FakeWebServer server;
  server.On("sms_data_total", Json(R"({"messages":[]})"));
  server.On("sms_data_class0", Json(R"({"messages":[]})"));
  sms_list_node* list = reinterpret_cast<sms_list_node*>(&server);  // must stay
  EXPECT_EQ(KVD_GetSMSList(1, &list, 0, 200000), 1);
  EXPECT_EQ(KVD_GetClass0SMSList(&list, 0, SMS_LIST_MAX + 1), 1);
  EXPECT_EQ(list, reinterpret_cast<sms_list_node*>(&server));
  EXPECT_EQ(server.RequestCount(), 0U);
  EXPECT_EQ(KVD_GetSMSList(1, &list, 0, SMS_LIST_MAX), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(server.RequestCount(), 1U);
}

}  // namespace
