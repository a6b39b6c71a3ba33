// SPDX-License-Identifier: Apache-2.0
// Network selection and registration functions against the fake web server
// and the real store.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_network_select.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;
using kvdtest::SetItem;
using kvdtest::WebAnswer;
using kvdtest::WebRequest;

// The library's own lines (not the HTTP client's).
std::vector<std::string> ApiLines() {
  std::vector<std::string> out;
  // Filtering by module lets tests compare the whole list or its length; a request made on the way
  // would otherwise add lines of its own.
  for (const auto& r : kvdtest::ReadLog())
    if (r.module == "Device_UI_SDK") out.push_back(r.message);
  return out;
}

// Releases a list that the caller has taken over. The next pointer is read before the node is
// freed, because the node may not be touched afterwards. A null head is fine and does nothing.
void FreeList(net_list_node* head) {
  while (head != nullptr) {
    net_list_node* next = head->next;
    std::free(head);
    head = next;
  }
}

// A web server whose scan finishes after `polls` status reads.
struct ScanServer {
  FakeWebServer server;
  // Atomic because the handler changes the counters while the server answers, which need not
  // happen on the test's own thread.
  std::atomic<int> polls{0};
  std::atomic<int> scans{0};
  explicit ScanServer(int finish_after, const char* outcome = "manual_selected") {
    // The handler captures this, so the object must stay at one address for as long as its server
    // can answer. The tests keep it as a local and never copy it.
    server.OnAny([this, finish_after, outcome](const WebRequest& r) -> WebAnswer {
      if (r.Param("goformId") == "SCAN_NETWORK") {
        ++scans;
        // A new scan starts counting from zero, so finish_after is counted per scan and not over
        // the life of the server.
        polls = 0;
        return kvdtest::Success();
      }
      if (r.Param("cmd") == "m_netselect_status") {
        // The increment comes first, so each status read counts, even one made before a scan; the
        // second condition keeps such reads from finishing. With finish_after 2, the first read
        // gives 1 >= 2, still selecting, and the second gives 2 >= 2, the outcome.
        bool done = ++polls >= finish_after && scans > 0;
        return Json(std::string(R"({"m_netselect_status":")") +
                    (done ? outcome : "manual_selecting") + "\"}");
      }
      // Served whether or not a scan has run. Entries end with a semicolon and hold state, name,
      // numeric code and type, in that order: the first becomes state 2, "NetA", "26201" and type
      // 7 in the tests below.
      if (r.Param("cmd") == "m_netselect_contents")
        return Json(R"({"m_netselect_contents":"2,NetA,26201,7;1,NetB,26202,2;3,NetC,26203,0;"})");
      return kvdtest::Failure();
    });
  }
};

// The user interface's loop: poll until the scan leaves "selecting", at
// most `limit` times. The number of polls made.
int PollScan(int limit, int* status) {
  // The poll that ends the loop is counted too, as is one that fails. A return equal to the limit
  // is therefore ambiguous, since the last permitted poll may have finished the scan; callers look
  // at the status to tell.
  int n = 0;
  while (n < limit) {
    ++n;
    if (KVD_GetScanNetworkStatus(status) != 0) break;
    if (*status != KVD_SCAN_SELECTING) break;
  }
  return n;
}

// The number of polls must equal the number the server was set up with, so the status has to be
// asked for afresh on each call and neither remembered nor skipped.
TEST(KvdNetworkSelect, ScanFinishesAfterOneTwoAndThreePolls) {
  for (int finish : {1, 2, 3}) {
    SCOPED_TRACE(finish);
    ScanServer scan(finish);
    ASSERT_EQ(KVD_ScanNetwork(), 0);
    int status = -1;
    // The limit of 10 lies well above the largest finish value, 3, so it can't be what ends the
    // loop here.
    EXPECT_EQ(PollScan(10, &status), finish);
    EXPECT_EQ(status, KVD_SCAN_SELECTED);

    net_list_node* head = nullptr;
    ASSERT_EQ(KVD_GetScanNetworkList(&head), 0);
    ASSERT_NE(head, nullptr);
    // The head is the first entry of the answer, so the list keeps the server's order.
    EXPECT_STREQ(head->plmn, "NetA");
    EXPECT_STREQ(head->mccmnc, "26201");
    EXPECT_EQ(head->networkState, 2);
    EXPECT_EQ(head->networkType, 7);
    FreeList(head);
  }
  EXPECT_TRUE(LogHas("KVD_ScanNetwork enter"));
  // The lines with istatus=0 come from the rounds that need two or three polls; the first round
  // finishes at once and logs only istatus=1.
  EXPECT_TRUE(LogHas("KVD_GetScanNetworkStatus istatus=0,err=0"));
  EXPECT_TRUE(LogHas("KVD_GetScanNetworkStatus istatus=1,err=0"));
}

// A failed search ends the polling just as a success does, after two polls here, and differs only
// in the status. The blocks end each server's life before the next one starts.
TEST(KvdNetworkSelect, AFailedOrEndlessScan) {
  {
    ScanServer scan(2, "manual_search_fail");
    ASSERT_EQ(KVD_ScanNetwork(), 0);
    int status = -1;
    EXPECT_EQ(PollScan(10, &status), 2);
    EXPECT_EQ(status, KVD_SCAN_FAILED);
  }
  {
    // Never finishes: the caller's limit ends the loop.
    ScanServer scan(1000);
    ASSERT_EQ(KVD_ScanNetwork(), 0);
    int status = -1;
    // Five polls and still selecting: the library sets no limit of its own within these calls, so
    // a user interface has to bring one.
    EXPECT_EQ(PollScan(5, &status), 5);
    EXPECT_EQ(status, KVD_SCAN_SELECTING);
  }
  FakeWebServer refusing;
  refusing.OnAny([](const WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(KVD_ScanNetwork(), 1);
}

// Reads the list without scanning first, which the fake server allows. Fetching the list also logs
// it, so the exact lines are checked along with the number of nodes.
TEST(KvdNetworkSelect, ListIsHandedOverAndLogged) {
  ScanServer scan(1);
  net_list_node* head = nullptr;
  ASSERT_EQ(KVD_GetScanNetworkList(&head), 0);
  int count = 0;
  for (net_list_node* n = head; n != nullptr; n = n->next) ++count;
  EXPECT_EQ(count, 3);
  FreeList(head);

  const std::string stars(47, '*');
  // One enter line and then six lines for each of the three networks, 19 in all. Numbering starts
  // at 0, the row of stars also follows the last network, and the fields are printed in another
  // order than the server sends them.
  const std::vector<std::string> expected = {
      "KVD_GetScanNetworkList enter",
      "print 0 network",
      "net_list: networkState =2",
      "net_list: networkType =7",
      "net_list: mccmnc =26201",
      "net_list: plmn =NetA",
      stars,
      "print 1 network",
      "net_list: networkState =1",
      "net_list: networkType =2",
      "net_list: mccmnc =26202",
      "net_list: plmn =NetB",
      stars,
      "print 2 network",
      "net_list: networkState =3",
      "net_list: networkType =0",
      "net_list: mccmnc =26203",
      "net_list: plmn =NetC",
      stars,
  };
  EXPECT_EQ(ApiLines(), expected);

  // Printing an empty list adds no line, not even the row of stars.
  print_network_list(nullptr);
  EXPECT_EQ(ApiLines().size(), expected.size());
}

// The head starts at a node on the stack, so a failed call that cleared or replaced the pointer
// would be noticed. An empty list text counts as a failure and not as a list without entries.
TEST(KvdNetworkSelect, NoListLeavesTheOutputAlone) {
  net_list_node mine{};
  net_list_node* head = &mine;
  EXPECT_EQ(KVD_GetScanNetworkList(&head), 1);  // no server
  FakeWebServer server;
  server.On("m_netselect_contents", Json(R"({"m_netselect_contents":""})"));
  EXPECT_EQ(KVD_GetScanNetworkList(&head), 1);
  EXPECT_EQ(head, &mine);
  EXPECT_EQ(KVD_GetScanNetworkList(nullptr), 1);
  // Of the three calls, one reached this server: the first ran before it existed, and the null
  // output is refused before anything is sent.
  EXPECT_EQ(server.RequestCount(), 1u);
}

// The result and the output must be read together. A missing status or registration result returns
// 1 and yet sets the output to 0, whereas an unknown selection mode returns 0 with -1. The log
// tells more than the return value: 1001 for a missing field and 9999 for an answer that is not
// JSON both come back as 1.
TEST(KvdNetworkSelect, GettersPassTheBindingsValuesThrough) {
  FakeWebServer server;
  const struct {
    const char* name;
    int (*get)(int*);
    const char* answer;
    int value;
    int result;
    const char* line;
  } cases[] = {
      {"status", KVD_GetScanNetworkStatus, R"({"m_netselect_status":"manual_search_fail"})", 2, 0,
       "KVD_GetScanNetworkStatus istatus=2,err=0"},
      {"status missing", KVD_GetScanNetworkStatus, R"({})", 0, 1,
       "KVD_GetScanNetworkStatus istatus=0,err=1001"},
      {"result", KVD_GetNetworkRegistrationResult, R"({"m_netselect_result":"manual_success"})", 1,
       0, "KVD_GetNetworkRegistrationResult result=1"},
      {"result missing", KVD_GetNetworkRegistrationResult, R"({})", 0, 1,
       "KVD_GetNetworkRegistrationResult result=0"},
      {"preference", KVD_GetNetworkPreference, R"({"net_select":"Only_WCDMA"})", 4, 0,
       "KVD_GetNetworkPreference technologyPref=4,err=0"},
      {"preference empty", KVD_GetNetworkPreference, R"({"net_select":""})", 5, 0,
       "KVD_GetNetworkPreference technologyPref=5,err=0"},
      {"selection manual", KVD_GetNetworkSelectionMode, R"({"net_select_mode":"manual_select"})", 5,
       0, "KVD_GetNetworkSelectionMode mode=5,err=0"},
      {"selection other", KVD_GetNetworkSelectionMode, R"({"net_select_mode":"x"})", -1, 0,
       "KVD_GetNetworkSelectionMode mode=-1,err=0"},
      {"not JSON", KVD_GetNetworkSelectionMode, "OK", -1, 1,
       "KVD_GetNetworkSelectionMode mode=-1,err=9999"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Answers whatever is asked, so these rows check how answers are converted and not which query
    // is sent.
    server.OnAny([&t](const WebRequest&) { return Json(t.answer); });
    int value = -1;
    EXPECT_EQ(t.get(&value), t.result);
    EXPECT_EQ(value, t.value);
    EXPECT_TRUE(LogHas(t.line));
  }
  EXPECT_TRUE(LogHas("KVD_GetNetworkRegistrationResult enter"));

  // A null output: 1 before any line or request.
  server.ClearRequests();
  size_t lines = ApiLines().size();
  for (auto get : {KVD_GetScanNetworkStatus, KVD_GetNetworkRegistrationResult,
                   KVD_GetNetworkPreference, KVD_GetNetworkSelectionMode})
    EXPECT_EQ(get(nullptr), 1);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(ApiLines().size(), lines);
}

// Mode 0 sends the automatic preference and ignores the code and the last argument, so an empty
// code and -5 pass; a null code is refused even then. Mode 1 sends both. Other modes are refused
// without a request.
TEST(KvdNetworkSelect, RegistrationModeSendsOneOfTwoCommands) {
  FakeWebServer server;
  server.OnAny([](const WebRequest&) { return kvdtest::Success(); });
  // The rows mark the limit on the code: 15 characters are sent, 16 are refused. The row with
  // "1+1" needs escaping, because a bare plus sign in a form body stands for a space.
  const struct {
    int mode;
    const char* code;
    int act;
    int result;
    const char* body;  // nullptr: nothing sent
  } cases[] = {
      {0, "123", 7, 0, "goformId=SET_BEARER_PREFERENCE&BearerPreference=NETWORK_auto"},
      {0, "", -5, 0, "goformId=SET_BEARER_PREFERENCE&BearerPreference=NETWORK_auto"},
      {1, "123", 7, 0, "goformId=SET_NETWORK&NetworkNumber=123&Rat=7"},
      {1, "123456789012345", 2, 0, "goformId=SET_NETWORK&NetworkNumber=123456789012345&Rat=2"},
      {1, "1234567890123456", 2, 1, nullptr},
      {1, "1+1", 0, 0, "goformId=SET_NETWORK&NetworkNumber=1%2B1&Rat=0"},
      {2, "123", 7, 1, nullptr},
      {-1, "123", 7, 1, nullptr},
      {0, nullptr, 0, 1, nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::to_string(t.mode) + " " + (t.code ? t.code : "NULL"));
    // Clearing per row lets the count tell "refused before sending" (0) from "sent once" (1).
    server.ClearRequests();
    EXPECT_EQ(KVD_SetNetworkRegistrationMode(t.mode, t.code, 3, t.act), t.result);
    if (t.body == nullptr) {
      EXPECT_EQ(server.RequestCount(), 0u);
    } else {
      ASSERT_EQ(server.RequestCount(), 1u);
      EXPECT_EQ(server.LastRequest().body, t.body);
    }
  }
  EXPECT_TRUE(LogHas("KVD_SetNetworkRegistrationMode mode=1"));
  EXPECT_TRUE(LogHas("KVD_SetNetworkRegistrationMode Code=1+1"));
  // The third argument shows up in the log only; none of the expected bodies contains it.
  EXPECT_TRUE(LogHas("KVD_SetNetworkRegistrationMode status=3"));
  EXPECT_TRUE(LogHas("KVD_SetNetworkRegistrationMode AcT=0"));

  server.OnAny([](const WebRequest&) { return kvdtest::Failure(); });
  // The same kind of arguments that succeeded above, so the 1 comes from the server's refusal.
  EXPECT_EQ(KVD_SetNetworkRegistrationMode(1, "123", 7, 7), 1);
}

// 10 and -1 are refused before any request, and 9 is the highest value accepted here. Preference 6
// is valid although its text is empty: the parameter is still sent, with nothing after the equals
// sign.
TEST(KvdNetworkSelect, PreferenceInRangeOnly) {
  FakeWebServer server;
  server.OnAny([](const WebRequest&) { return kvdtest::Success(); });
  const struct {
    int preference;
    int result;
    const char* value;  // nullptr: nothing sent
  } cases[] = {
      {9, 0, "Only_LTE"}, {6, 0, ""}, {1, 0, "GSM_preferred"}, {10, 1, nullptr}, {-1, 1, nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.preference);
    server.ClearRequests();
    EXPECT_EQ(KVD_SetNetworkPreference(t.preference), t.result);
    if (t.value == nullptr) {
      EXPECT_EQ(server.RequestCount(), 0u);
    } else {
      ASSERT_EQ(server.RequestCount(), 1u);
      EXPECT_EQ(server.LastRequest().body,
                std::string("goformId=SET_BEARER_PREFERENCE&BearerPreference=") + t.value);
    }
  }
  // The line is written for a refused value too, so a log entry does not mean that a request went
  // out.
  EXPECT_TRUE(LogHas("KVD_SetNetworkPreference technologyPref=10"));
}

// Shows how stored text becomes a number: " 9x" gives 9, since leading space and trailing letters
// are tolerated, and 99999999999 is held at 2147483647. Empty text differs by function: 0 for the
// reject code, but -1 with a successful result for the unlock count.
TEST(KvdNetworkSelect, StoreNumbers) {
  const struct {
    int (*get)(int*);
    const char* item;
    const char* value;  // nullptr: item missing
    int stored;
    int result;
    const char* line;
  } cases[] = {
      // Items missing first: the store has no way back.
      {KVD_GetNetworkRejectCode, "reject_code", nullptr, -1, 1,
       "KVD_GetNetworkRejectCode return error"},
      {KVD_GetNetworkPSRejectCode, "ps_reject_code", nullptr, -1, 1,
       "KVD_GetNetworkPSRejectCode return error"},
      {KVD_GetNetworkUnlockLeftTimes, "unlock_nck_time", nullptr, -1, 1,
       "KVD_GetNetworkUnlockLeftTimes failed "},
      {KVD_GetPLMNModeBit, "csp_plmn_mode_bit", nullptr, -1, 1, "KVD_GetPLMNMode failed "},
      {KVD_GetNetworkRejectCode, "reject_code", "", 0, 0, "KVD_GetNetworkRejectCode: reject_code="},
      {KVD_GetNetworkRejectCode, "reject_code", "15", 15, 0,
       "KVD_GetNetworkRejectCode: reject_code=15"},
      {KVD_GetNetworkRejectCode, "reject_code", "1234567890", 123456, 0,
       "KVD_GetNetworkRejectCode: reject_code=123456\n"},  // read with 7: 6 characters
      {KVD_GetNetworkPSRejectCode, "ps_reject_code", "7654321", 765432, 0,
       "KVD_GetNetworkPSRejectCode: ps_reject_code=765432\n"},
      {KVD_GetNetworkRejectCode, "reject_code", "abc", -1, 0,
       "KVD_GetNetworkRejectCode: reject_code=abc"},
      {KVD_GetNetworkPSRejectCode, "ps_reject_code", " 9x", 9, 0,
       "KVD_GetNetworkPSRejectCode: ps_reject_code= 9x"},
      {KVD_GetNetworkUnlockLeftTimes, "unlock_nck_time", "4", 4, 0,
       "KVD_GetNetworkUnlockLeftTimes: pBuf=4"},
      {KVD_GetNetworkUnlockLeftTimes, "unlock_nck_time", "", -1, 0,
       "KVD_GetNetworkUnlockLeftTimes: pBuf="},
      {KVD_GetPLMNModeBit, "csp_plmn_mode_bit", "1", 1, 0, "KVD_GetPLMNMode: pBuf=1"},
      {KVD_GetPLMNModeBit, "csp_plmn_mode_bit", "99999999999", 2147483647, 0,
       "KVD_GetPLMNMode: pBuf=99999999999"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.item) + "=" + (t.value ? t.value : "<missing>"));
    // Rows share one store, and a value set here stays for the rows after it. A row that expects a
    // missing item must therefore come before the first row that sets it.
    if (t.value != nullptr) SetItem(t.item, t.value);
    int out = -1;
    EXPECT_EQ(t.get(&out), t.result);
    EXPECT_EQ(out, t.stored);
    EXPECT_TRUE(LogHas(t.line));
  }
  EXPECT_TRUE(LogHas("KVD_GetNetworkRejectCode enter"));
  EXPECT_TRUE(LogHas("KVD_GetPLMNMode enter"));

  // Null outputs: the reject codes log nothing, the others their enter line.
  size_t lines = ApiLines().size();
  EXPECT_EQ(KVD_GetNetworkRejectCode(nullptr), 1);
  EXPECT_EQ(KVD_GetNetworkPSRejectCode(nullptr), 1);
  EXPECT_EQ(ApiLines().size(), lines);
  EXPECT_EQ(KVD_GetNetworkUnlockLeftTimes(nullptr), 1);
  EXPECT_EQ(KVD_GetPLMNModeBit(nullptr), 1);
  // Two more lines for two calls: these functions log on entry and only then look at the pointer,
  // so the order of those steps is part of what is checked.
  EXPECT_EQ(ApiLines().size(), lines + 2);
}

TEST(KvdNetworkSelect, CountryAndNetworkCodes) {
  // The small second buffer is deliberate: three bytes hold two characters and the terminator, so
  // "0123" arrives as "01" and the call still succeeds.
  char mcc[8] = "x", mnc[3] = "x";
  EXPECT_EQ(KVD_GetRmccRmncCode(mcc, sizeof mcc, mnc, sizeof mnc), 1);  // items missing
  EXPECT_STREQ(mcc, "x");  // a failed read leaves its buffer as it was
  EXPECT_STREQ(mnc, "x");
  SetItem("rmcc", "262");
  // One of the two items is enough to fail the whole call, so callers should not use either buffer
  // after a 1.
  EXPECT_EQ(KVD_GetRmccRmncCode(mcc, sizeof mcc, mnc, sizeof mnc), 1);  // rmnc missing
  EXPECT_STREQ(mnc, "x");
  SetItem("rmnc", "0123");
  ASSERT_EQ(KVD_GetRmccRmncCode(mcc, sizeof mcc, mnc, sizeof mnc), 0);
  EXPECT_STREQ(mcc, "262");
  EXPECT_STREQ(mnc, "01");  // cut to the buffer
  EXPECT_TRUE(LogHas("rmcc=262,rmnc=01"));
  EXPECT_TRUE(LogHas("KVD_GetRmccRmncCode enter"));

  EXPECT_EQ(KVD_GetRmccRmncCode(nullptr, 8, mnc, sizeof mnc), 1);
  EXPECT_EQ(KVD_GetRmccRmncCode(mcc, sizeof mcc, nullptr, 3), 1);
  // A size of 0 is an error here, unlike in KVD_GetNetworkType, which accepts it and writes
  // nothing.
  EXPECT_EQ(KVD_GetRmccRmncCode(mcc, 0, mnc, sizeof mnc), 1);
}

}  // namespace
