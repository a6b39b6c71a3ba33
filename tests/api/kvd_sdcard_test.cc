// SPDX-License-Identifier: Apache-2.0
// SD card and HTTP share functions against the fake web server.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_sdcard.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;
using kvdtest::WebRequest;

// The fake server matches this comma-joined text as a whole, both as the key given to On and
// against the cmd parameter, so the names and their order must equal what the library sends. With
// another order the answers below would not be found.
constexpr const char* kInfoCmd =
    "sdcard_mode_option,sd_card_state,HTTP_SHARE_STATUS,HTTP_SHARE_WR_AUTH,HTTP_SHARE_FILE";

// Builds a listing answer in which the announced total and the number of entries are independent:
// Page(25, 3) claims 25 records but carries three. Numbers travel as quoted strings. Each entry
// can be told from its neighbours: entry 12 is f12.txt with size 112 and date 2024-01-02, since
// the last digit is i % 10.
std::string Page(int total, int entries) {
  std::string s = R"({"result":{"totalRecord":")" + std::to_string(total) + R"(","fileInfo":[)";
  for (int i = 0; i < entries; ++i) {
    if (i > 0) s += ",";
    s += R"({"fileName":"f)" + std::to_string(i) + R"(.txt","attribute":"document","size":")" +
         std::to_string(100 + i) + R"(","lastUpdateTime":"2024-01-0)" + std::to_string(i % 10) +
         "\"}";
  }
  return s + "]}}";
}

// The mode is fixed at 1 and the card state at 2, which are the values the getters must deliver
// later. The folder goes into the JSON text unescaped, so callers pass it already escaped: the C++
// literal "\\/mmc2" becomes \/mmc2 in the answer and is read as /mmc2.
std::string Info(const std::string& status, const std::string& auth, const std::string& folder) {
  return R"({"sdcard_mode_option":"1","sd_card_state":"2","HTTP_SHARE_STATUS":")" + status +
         R"(","HTTP_SHARE_WR_AUTH":")" + auth + R"(","HTTP_SHARE_FILE":")" + folder + "\"}";
}

// A caller's array with a marker in every entry.
std::vector<shared_document> Marked(size_t n) {
  // Value initialisation zeroes the other fields, so every text in the marker is terminated before
  // its copies fill the vector.
  shared_document marker{};
  std::strcpy(marker.fileName, "untouched");
  return std::vector<shared_document>(n, marker);
}

// A good answer fills the two counters and the array, while each refusal returns 1 with both
// counters at 0. An empty page is a success, and its total stays 25.
TEST(KvdSdcard, ListingPages) {
  FakeWebServer server;
  const struct {
    const char* name;
    std::string answer;  // empty: no server answer (silently closed)
    int result;
    int total;
    int count;
  } cases[] = {
      {"three of 25", Page(25, 3), 0, 25, 3},
      {"empty page", Page(25, 0), 0, 25, 0},
      {"absent card", R"({"result":"no_sdcad"})", 1, 0, 0},
      {"no folder", R"({"result":"noexist"})", 1, 0, 0},
      {"refused", R"({"result":"failure"})", 1, 0, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Each round registers its answer under the same key, and the newest one has to win for the
    // rows to differ.
    server.On("HTTPSHARE_ENTERFOLD", Json(t.answer));
    auto docs = Marked(KVD_SHARED_DOCUMENT_PAGE_MAX);
    // Starting at -1 tells a zero the function wrote from a counter it never touched.
    int total = -1, count = -1;
    EXPECT_EQ(KVD_GetSharedDocumentList("/mmc2", 2, &total, &count, docs.data()), t.result);
    EXPECT_EQ(total, t.total);
    EXPECT_EQ(count, t.count);
    for (int i = 0; i < t.count; ++i) {
      EXPECT_EQ(docs[i].fileName, "f" + std::to_string(i) + ".txt");
      EXPECT_STREQ(docs[i].attribute, "document");
      EXPECT_EQ(docs[i].size, 100 + i);
      EXPECT_EQ(docs[i].lastUpdateTime, "2024-01-0" + std::to_string(i));
    }
    // The slot just behind the last delivered entry must keep its marker. In the refused rows the
    // count is 0, so this looks at the first slot and shows that nothing was copied.
    EXPECT_STREQ(docs[t.count].fileName, "untouched");
  }
  EXPECT_EQ(server.LastRequest().Param("path_SD_CARD"), "/mmc2");
  EXPECT_EQ(server.LastRequest().Param("indexPage"), "2");
  EXPECT_TRUE(LogHas("KVD_GetSharedDocumentList path=/mmc2,indexPage=2"));
}

// With no server listening the listing fails like a refusal does: both counters are set to 0, and
// only the array keeps its old content. Callers therefore can't rely on a counter surviving a
// failed listing.
TEST(KvdSdcard, ListingWithoutAServer) {
  int total = -1, count = -1;
  auto docs = Marked(1);
  EXPECT_EQ(KVD_GetSharedDocumentList("/mmc2", 0, &total, &count, docs.data()), 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(docs[0].fileName, "untouched");
}

// The caller's array is sized for one full page, so entries beyond the limit must be dropped
// instead of written. The log text spells out 120 and 100, which ties this test to a limit of 100.
TEST(KvdSdcard, ALargerPageIsCutAtTheLimit) {
  FakeWebServer server;
  server.On("HTTPSHARE_ENTERFOLD", Json(Page(300, KVD_SHARED_DOCUMENT_PAGE_MAX + 20)));
  // One slot more than the limit gives an entry written too far a valid place to land, where the
  // marker check can see it.
  auto docs = Marked(KVD_SHARED_DOCUMENT_PAGE_MAX + 1);
  int total = -1, count = -1;
  ASSERT_EQ(KVD_GetSharedDocumentList("/mmc2", 0, &total, &count, docs.data()), 0);
  // Only the number of delivered entries is cut; the total is the server's figure and passes
  // through.
  EXPECT_EQ(total, 300);
  EXPECT_EQ(count, KVD_SHARED_DOCUMENT_PAGE_MAX);
  // The last kept entry has index 99 and so size 100 + 99 = 199, which shows that the first 100
  // were kept in order.
  EXPECT_EQ(docs[KVD_SHARED_DOCUMENT_PAGE_MAX - 1].size, 100 + KVD_SHARED_DOCUMENT_PAGE_MAX - 1);
  EXPECT_STREQ(docs[KVD_SHARED_DOCUMENT_PAGE_MAX].fileName, "untouched");
  EXPECT_TRUE(
      LogHas("ja_file_list_response_read_data: 120 entries answered, 100 kept, the rest dropped"));
}

// Works on a list built in memory, without a server. The walk follows next from the head and ends
// at the null pointer that value initialisation left in the second node.
TEST(KvdSdcard, CopyingAChain) {
  file_list_node second{};
  std::strcpy(second.fileName, "b");
  second.size = 2;
  file_list_node first{};
  std::strcpy(first.fileName, "a");
  std::strcpy(first.attribute, "folder");
  std::strcpy(first.lastUpdateTime, "t");
  first.size = 1;
  first.next = &second;
  auto docs = Marked(3);
  int count = -1;
  _KVD_ParseFileList(&first, &count, docs.data());
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(docs[0].fileName, "a");
  EXPECT_STREQ(docs[0].attribute, "folder");
  EXPECT_STREQ(docs[0].lastUpdateTime, "t");
  EXPECT_EQ(docs[1].size, 2);
  EXPECT_STREQ(docs[2].fileName, "untouched");

  // A null head is an empty list and sets the count to 0, whereas a null array makes the call
  // return without touching the count. The reset to -1 in between makes the two outcomes
  // distinguishable.
  _KVD_ParseFileList(nullptr, &count, docs.data());
  EXPECT_EQ(count, 0);
  count = -1;
  _KVD_ParseFileList(&first, &count, nullptr);
  EXPECT_EQ(count, -1);
}

// Null pointers and out-of-range numbers must be caught before any request goes out. The accepted
// ranges show in the rows: the switches and the authority stop at 1, and the used mode refuses 5
// and -1.
TEST(KvdSdcard, RefusedArgumentsSendNothing) {
  FakeWebServer server;
  // Every request would succeed here, so a call that slipped past its check would return 0 and
  // also raise the request count.
  server.OnAny([](const WebRequest&) { return kvdtest::Success(); });
  int total = -1, count = -1, result = -1;
  shared_document doc{};
  const struct {
    const char* name;
    std::function<int()> run;
  } cases[] = {
      {"listing null path",
       [&] { return KVD_GetSharedDocumentList(nullptr, 0, &total, &count, &doc); }},
      {"listing null total",
       [&] { return KVD_GetSharedDocumentList("/", 0, nullptr, &count, &doc); }},
      {"listing null count",
       [&] { return KVD_GetSharedDocumentList("/", 0, &total, nullptr, &doc); }},
      {"listing null array",
       [&] { return KVD_GetSharedDocumentList("/", 0, &total, &count, nullptr); }},
      {"delete null path", [] { return KVD_DeleteDocument(nullptr, "a"); }},
      {"delete null name", [] { return KVD_DeleteDocument("/mmc2", nullptr); }},
      {"share auth switch 2", [] { return KVD_SetHttpShareAuth(2, 0, "/mmc2"); }},
      {"share auth authority 2", [] { return KVD_SetHttpShareAuth(0, 2, "/mmc2"); }},
      {"share auth switch -1", [] { return KVD_SetHttpShareAuth(-1, 1, "/mmc2"); }},
      {"share auth null folder", [] { return KVD_SetHttpShareAuth(1, 1, nullptr); }},
      {"check null path", [&] { return KVD_CheckHttpShareExist(nullptr, &result); }},
      {"check null result", [] { return KVD_CheckHttpShareExist("/mmc2", nullptr); }},
      {"shared enable 2", [] { return KVD_SetTcardSharedEnable(2); }},
      {"shared enable -1", [] { return KVD_SetTcardSharedEnable(-1); }},
      {"used mode 5", [] { return KVD_SetTcardUsedMode(5); }},
      {"used mode -1", [] { return KVD_SetTcardUsedMode(-1); }},
      {"get switch null", [] { return KVD_GetTcardSharedEnable(nullptr); }},
      {"get authority null", [] { return KVD_GetTcardSharedAuthority(nullptr); }},
      {"get mode null", [] { return KVD_GetTcardUsedMode(nullptr); }},
      {"get state null", [] { return KVD_GetSDCardStates(nullptr); }},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.run(), 1);
  }
  EXPECT_EQ(server.RequestCount(), 0u);
  // The lambdas share these three variables. They must still be -1, so a refused argument leaves
  // the outputs alone, unlike a listing that fails after its checks and zeroes its counters.
  EXPECT_EQ(total, -1);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(result, -1);
  // These functions log their arguments before checking them, so even a refused call leaves a
  // line.
  EXPECT_TRUE(LogHas("KVD_SetHttpShareAuth enable=2,readwrite=0,name=/mmc2"));
  EXPECT_TRUE(LogHas("KVD_SetTcardSharedEnable enter  status=2"));
  EXPECT_TRUE(LogHas("KVD_SetTcardUsedMode enter  mode=5"));
  // A null path shows up as empty text in the line.
  EXPECT_TRUE(LogHas("KVD_DeleteDocument path=,fileName=a"));
  // The existence check is the exception: with a null result pointer it returns before it logs the
  // path.
  EXPECT_FALSE(LogHas("KVD_CheckHttpShareExist path=/mmc2"));
}

// Compares whole bodies, so field order and encoding both count: a slash becomes %2F and a space
// %20, not a plus sign. The numeric arguments turn into words, for example switch 1 into Enabled
// and authority 0 into readOnly.
TEST(KvdSdcard, WriteCommands) {
  FakeWebServer server;
  server.OnAny([](const WebRequest&) { return kvdtest::Success(); });
  const struct {
    const char* name;
    std::function<int()> run;
    const char* body;
  } cases[] = {
      {"delete", [] { return KVD_DeleteDocument("/mmc2/docs", "a b.txt"); },
       "goformId=HTTPSHARE_DEL&path_SD_CARD=%2Fmmc2%2Fdocs&name_SD_CARD=a%20b.txt"},
      {"share auth", [] { return KVD_SetHttpShareAuth(1, 0, "/mmc2"); },
       "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=Enabled&HTTP_SHARE_WR_AUTH=readOnly"
       "&HTTP_SHARE_FILE=%2Fmmc2"},
      {"used mode", [] { return KVD_SetTcardUsedMode(1); },
       "goformId=HTTPSHARE_MODE_SET&mode_set=http_share_mode"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Clearing first lets the count of exactly one hold for each row by itself.
    server.ClearRequests();
    EXPECT_EQ(t.run(), 0);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().body, t.body);
  }
  EXPECT_TRUE(LogHas("KVD_DeleteDocument path=/mmc2/docs,fileName=a b.txt"));
  EXPECT_TRUE(LogHas("KVD_SetTcardUsedMode return code =0"));

  // From here every command is refused. The callers see just 1, while the log keeps the inner code
  // 1001.
  server.OnAny([](const WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(KVD_DeleteDocument("/mmc2", "a"), 1);
  EXPECT_EQ(KVD_SetHttpShareAuth(0, 0, "/mmc2"), 1);
  EXPECT_EQ(KVD_SetTcardUsedMode(0), 1);
  EXPECT_TRUE(LogHas("KVD_SetTcardUsedMode return code =1001"));
}

// The call succeeds whenever the result member is present, even with a word it doesn't know, which
// gives 0. Without that member the value is also 0 but the call fails, so 0 alone doesn't tell the
// two apart. An answer that is not JSON leaves the value at -1.
TEST(KvdSdcard, PathCheck) {
  FakeWebServer server;
  const struct {
    const char* answer;
    int value;
    int result;
  } cases[] = {
      {R"({"result":"exist"})", 2, 0},
      {R"({"result":"noexist"})", 1, 0},
      {R"({"result":"busy"})", 0, 0},
      {R"({"other":"exist"})", 0, 1},
      {"OK", -1, 1},  // not JSON: untouched
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    server.On("GOFORM_HTTPSHARE_CHECK_FILE", Json(t.answer));
    int value = -1;
    EXPECT_EQ(KVD_CheckHttpShareExist("/mmc2/a.txt", &value), t.result);
    EXPECT_EQ(value, t.value);
    // The value is logged on failure too; the last row leaves the line checkResult=-1.
    EXPECT_TRUE(LogHas("KVD_CheckHttpShareExist checkResult=" + std::to_string(t.value)));
  }
  EXPECT_TRUE(LogHas("KVD_CheckHttpShareExist path=/mmc2/a.txt"));
}

// All four getters send the same query and pick one member each from the answer. They share a
// signature, so one table of function pointers serves both the good and the failing rounds.
TEST(KvdSdcard, CardInformationGetters) {
  FakeWebServer server;
  server.On(kInfoCmd, Json(Info("Enabled", "readWrite", "\\/mmc2")));
  const struct {
    int (*get)(int*);
    int value;
    const char* enter;
    const char* line;
  } cases[] = {
      {KVD_GetTcardSharedEnable, 1, "KVD_GetTcardSharedEnable enter", "HTTP_SHARE_STATUS=1"},
      {KVD_GetTcardSharedAuthority, 1, "KVD_GetTcardSharedAuthority enter",
       "sd card share authrity=1"},
      {KVD_GetTcardUsedMode, 1, "KVD_GetTcardUsedMode enter",
       "KVD_GetTcardUsedMode sd card mode=1"},
      {KVD_GetSDCardStates, 2, "KVD_GetSDCardStates enter", "sd card state=2"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.enter);
    int value = -1;
    EXPECT_EQ(t.get(&value), 0);
    EXPECT_EQ(value, t.value);
    EXPECT_TRUE(LogHas(t.enter));
    EXPECT_TRUE(LogHas(t.line));
  }
  // The words are compared exactly. A text that doesn't match isn't an error: the getter succeeds
  // and reports 0.
  server.On(kInfoCmd, Json(Info("enabled", "readwrite", "x")));
  int value = -1;
  ASSERT_EQ(KVD_GetTcardSharedEnable(&value), 0);
  EXPECT_EQ(value, 0);  // letter case counts
  ASSERT_EQ(KVD_GetTcardSharedAuthority(&value), 0);
  EXPECT_EQ(value, 0);

  // A missing member fails every getter; outputs stay as they were.
  server.On(kInfoCmd, Json(R"({"sdcard_mode_option":"1","sd_card_state":"2"})"));
  // The mode and card state are present in this answer, yet their getters fail as well, because
  // the answer is accepted only as a whole.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.enter);
    value = -1;
    EXPECT_EQ(t.get(&value), 1);
    EXPECT_EQ(value, -1);
  }
  EXPECT_TRUE(LogHas("KVD_GetTcardSharedEnable return failed"));
  EXPECT_TRUE(LogHas("sd card share authrity return failed "));
  EXPECT_TRUE(LogHas("KVD_GetTcardUsedMode return failed! "));
}

// Turning sharing on or off is a read followed by a write: the current authority and folder are
// fetched first and sent back with the new switch. If the read can't deliver both, nothing may be
// written, or the stored settings would be overwritten with wrong ones.
TEST(KvdSdcard, SwitchingSharingKeepsAuthorityAndFolder) {
  FakeWebServer server;
  std::string info;
  // The handler refers to the outer string, so each round changes the answer by assigning to it.
  // Anything other than the information query counts as the write and succeeds.
  server.OnAny([&info](const WebRequest& r) {
    return r.Param("cmd") == kInfoCmd ? Json(info) : kvdtest::Success();
  });
  const struct {
    const char* name;
    std::string info;
    int share_switch;
    int result;
    const char* body;  // nullptr: only the read was sent
  } cases[] = {
      {"on, read-write, /mmc2", Info("Disabled", "readWrite", "\\/mmc2"), 1, 0,
       "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=Enabled&HTTP_SHARE_WR_AUTH=readWrite"
       "&HTTP_SHARE_FILE=%2Fmmc2"},
      {"off, read-only, escapes", Info("Enabled", "readOnly", "\\/mmc2\\/Caf\\u00e9 \\\"x\\\""), 0,
       0,
       "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=Disabled&HTTP_SHARE_WR_AUTH=readOnly"
       "&HTTP_SHARE_FILE=%2Fmmc2%2FCaf%C3%A9%20%22x%22"},
      {"folder cut by its field", Info("Enabled", "readOnly", "\\/" + std::string(140, 'd')), 1, 1,
       nullptr},
      {"no folder member",
       R"({"sdcard_mode_option":"1","sd_card_state":"2",)"
       R"("HTTP_SHARE_STATUS":"Enabled","HTTP_SHARE_WR_AUTH":"readOnly"})",
       1, 1, nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    info = t.info;
    server.ClearRequests();
    EXPECT_EQ(KVD_SetTcardSharedEnable(t.share_switch), t.result);
    auto requests = server.Requests();
    // Two requests mean read and write, one means it stopped after the read. This must abort on a
    // mismatch, since the lines below index into the list.
    ASSERT_EQ(requests.size(), t.body ? 2u : 1u);
    EXPECT_EQ(requests[0].Param("cmd"), kInfoCmd);
    if (t.body) {
      EXPECT_EQ(requests[1].body, t.body);
    }
  }
  EXPECT_TRUE(LogHas("KVD_SetTcardSharedEnable status=1,shareAuth=1,sharefile=/mmc2"));
  EXPECT_TRUE(LogHas("KVD_SetTcardSharedEnable return =0 "));
  EXPECT_TRUE(LogHas("KVD_SetTcardSharedEnable failed, err =1001"));
}

}  // namespace
