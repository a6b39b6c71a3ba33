// SPDX-License-Identifier: Apache-2.0
// SMS functions against the fake web server, the real store and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;
using Clock = std::chrono::steady_clock;

// The quoted id becomes index 4, and the date list becomes 2024, 1, 2, 3, 4, 5, with 2000 added to
// its two-digit year.
constexpr const char* kOneMessage =
    R"({"messages":[{"id":"4","number":"0170","content":"0048","date":"24,1,2,3,4,5,0",)"
    R"("tag":"1","sms_class":"0"}]})";

// The library's flag is a plain byte that another thread may be changing, so it is read
// atomically; the acquire matches a release store such as the one in the clearing test.
bool Operating() { return __atomic_load_n(&isOperatingSMS, __ATOMIC_ACQUIRE) != 0; }

// Each comparison yields a bool that adds 0 or 1, so this counts the requests whose parameter has
// exactly this value.
size_t CountCommand(const FakeWebServer& server, const std::string& key, const std::string& value) {
  size_t n = 0;
  for (const auto& r : server.Requests()) n += r.Param(key) == value;
  return n;
}

// Storage types choose the box; another type asks for nothing.
TEST(KvdSms, ListsGoToTheBoxOfTheirStorage) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return Json(kOneMessage); });
  const struct {
    int storage;
    // Type 1 asks for box 1, while 0 and 3 share box 0. Types 2 and -1 still return 0, but with a
    // null list, so success doesn't promise a list.
    const char* mem_store;  // null: no request
  } cases[] = {{1, "1"}, {0, "0"}, {3, "0"}, {2, nullptr}, {-1, nullptr}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.storage);
    for (bool unread : {false, true}) {
      server.ClearRequests();
      // Any non-null address will do, as it is never followed; it only shows that the function
      // really stores null for an unknown type.
      sms_list_node* list = reinterpret_cast<sms_list_node*>(&server);
      int r =
          unread ? KVD_GetUreadSMSList(t.storage, &list) : KVD_GetSMSList(t.storage, &list, 1, 7);
      EXPECT_EQ(r, 0);
      if (t.mem_store == nullptr) {
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(server.RequestCount(), 0u);
        continue;
      }
      ASSERT_EQ(server.RequestCount(), 1u);
      auto req = server.LastRequest();
      EXPECT_EQ(req.Param("mem_store"), t.mem_store);
      // The two calls use the same query with other values: unread asks for tag 1, page 0 and 500
      // per page, while the plain list asks for tag 12 with the caller's page and size.
      EXPECT_EQ(req.Param("tags"), unread ? "1" : "12");
      EXPECT_EQ(req.Param("page"), unread ? "0" : "1");
      EXPECT_EQ(req.Param("data_per_page"), unread ? "500" : "7");
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->index, 4);
      EXPECT_EQ(list->next, nullptr);
      // The list belongs to the caller, who has to hand it back through this function.
      _free_sms_list_memory(list);
    }
  }
  EXPECT_TRUE(LogHas("KVD_GetSMSList storageType=3,page=1,numperpage=7"));
  EXPECT_TRUE(LogHas("KVD_GetUreadSMSList storageType=2"));
}

// A page of no messages (or fewer) keeps none of what the answer holds.
TEST(KvdSms, PageOfNoMessagesIsEmpty) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return Json(kOneMessage); });
  for (int count : {0, -3}) {
    sms_list_node* list = reinterpret_cast<sms_list_node*>(&server);
    EXPECT_EQ(KVD_GetSMSList(1, &list, 0, count), 0) << count;
    EXPECT_EQ(list, nullptr) << count;
  }
}

// A list that can't be fetched or parsed leaves the caller's pointer as it was, in contrast to an
// unknown storage type, which sets it to null. Code that frees the list after a failure would free
// whatever the pointer held before.
TEST(KvdSms, FailedListsLeaveTheCallersPointer) {
  sms_list_node keep{};
  sms_list_node* list = &keep;
  EXPECT_EQ(KVD_GetSMSList(1, &list, 0, 10), 1);  // no server
  EXPECT_EQ(KVD_GetUreadSMSList(0, &list), 1);
  EXPECT_EQ(KVD_GetClass0SMSList(&list, 0, 10), 1);
  EXPECT_EQ(list, &keep);
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return Json("not json"); });
  EXPECT_EQ(KVD_GetSMSList(3, &list, 0, 10), 1);
  EXPECT_EQ(list, &keep);
  EXPECT_EQ(KVD_GetSMSList(1, nullptr, 0, 10), 1);
  EXPECT_EQ(KVD_GetUreadSMSList(1, nullptr), 1);
  EXPECT_EQ(KVD_GetClass0SMSList(nullptr, 0, 10), 1);
  // The earlier three calls ran before the server existed, and the null pointers are refused
  // before sending, so only the unreadable answer counts.
  EXPECT_EQ(server.RequestCount(), 1u);
}

// Members the answer lacks, such as the totals, are logged as 0.
TEST(KvdSms, ClassZeroListIsLoggedWithoutItsText) {
  FakeWebServer server;
  server.On("sms_data_class0", Json(kOneMessage));
  sms_list_node* list = nullptr;
  ASSERT_EQ(KVD_GetClass0SMSList(&list, 0, 5), 0);
  ASSERT_NE(list, nullptr);
  _free_sms_list_memory(list);
  const std::vector<std::string> expected = {"KVD_GetClass0SMSList page=0,numperpage=5",
                                             "print 0 sms",
                                             "sms_list: index =4",
                                             "sms_list: tag =1",
                                             "sms_list: phonenumber =0170",
                                             "sms_list: isfull =0",
                                             "sms_list: total =0",
                                             "sms_list: received =0",
                                             "sms_list: class type =0",
                                             "sms_list: year =2024",
                                             "sms_list: month =1",
                                             "sms_list: day =2",
                                             "sms_list: hour =3",
                                             "sms_list: minutes =4",
                                             "sms_list: seconds =5"};
  // Only these lines: the message text is not among them.
  std::vector<std::string> sdk;
  // Keeps only the lines of this module, in order, so one comparison catches a missing, extra or
  // moved line.
  for (const auto& r : kvdtest::ReadLog())
    if (r.module == "Device_UI_SDK") sdk.push_back(r.message);
  EXPECT_EQ(sdk, expected);
  // Printing and freeing must both accept an empty list.
  print_sms_list(nullptr);
  _free_sms_list_memory(nullptr);
}

// The device number comes from the stored item, the SIM number from the server's answer. The
// sources hold different values: with item 7 the device gives 7, not the answer's 3, and the SIM
// gives 6.
TEST(KvdSms, UnreadNumberComesFromTheStoreForTheDevice) {
  FakeWebServer server;
  server.On("sms_unread_num",
            Json(R"({"sms_unread_num":"9","sms_dev_unread_num":"3","sms_sim_unread_num":"6"})"));
  const struct {
    const char* name;
    int storage;
    const char* item;  // null: no item
    int result;
    int number;
  } cases[] = {
      {"device, no item", 1, nullptr, 1, -1},  // first: the store is fresh
      {"device, item 7", 1, "7", 0, 7},
      {"device, empty item", 1, "", 1, -1},
      {"device, not a number", 1, "x", 1, -1},
      {"sim", 0, "7", 0, 6},
      {"sim 3", 3, "7", 0, 6},
      {"unknown", 2, "7", 1, -1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Items stay in the store between rows, so the row without an item works only while it comes
    // first.
    if (t.item) kvdtest::SetItem("sms_nvunread_count", t.item);
    server.ClearRequests();
    int number = -1;
    EXPECT_EQ(KVD_GetUreadSMSNum(t.storage, &number), t.result);
    EXPECT_EQ(number, t.number);
    // The query is sent in every row, even for the device and for an unknown type.
    EXPECT_EQ(server.RequestCount(), 1u);
  }
  EXPECT_TRUE(LogHas("unread_num=9,dev_unread_num=3,sim_unread_num=6"));
  EXPECT_TRUE(LogHas("sms_nvunread_count=7"));
  EXPECT_TRUE(LogHas("KVD_GetUreadSMSNum unknown storageType"));

  // The device member is missing, and the SIM request fails too although its own number is
  // present: the answer must be complete.
  server.On("sms_unread_num", Json(R"({"sms_unread_num":"9","sms_sim_unread_num":"6"})"));
  int number = -1;
  EXPECT_EQ(KVD_GetUreadSMSNum(0, &number), 1);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(KVD_GetUreadSMSNum(0, nullptr), 1);
}

// Used space is the sum of received, sent and draft messages: 1 + 2 + 3 = 6 on the device and 4 +
// 5 + 6 = 15 on the SIM.
TEST(KvdSms, CountsAndCapacity) {
  FakeWebServer server;
  const std::string full =
      R"({"sms_nv_total":"100","sms_sim_total":"50","sms_nv_rev_total":"1","sms_nv_send_total":"2",)"
      R"("sms_nv_draftbox_total":"3","sms_sim_rev_total":"4","sms_sim_send_total":"5",)"
      R"("sms_sim_draftbox_total":"6"})";
  server.On("sms_capacity_info", Json(full));
  int a = -1, b = -1, c = -1, d = -1;
  // A single null output is enough to refuse the call before a request is made.
  EXPECT_EQ(KVD_GetSMSCount(&a, &b, nullptr, &d), 1);
  EXPECT_EQ(server.RequestCount(), 0u);
  ASSERT_EQ(KVD_GetSMSCount(&a, &b, &c, &d), 0);
  EXPECT_TRUE(LogHas("KVD_GetSMSCount deviceUsed=6,deviceTotal=100,simUsed=15,simTotal=50"));

  sms_capacity_record cap{};
  ASSERT_EQ(KVD_GetSMSCapacityInfo(&cap), 0);
  EXPECT_EQ(cap.sms_nv_total, 100);
  EXPECT_EQ(cap.sms_sim_total, 50);
  EXPECT_EQ(cap.sms_sim_draftbox_total, 6);
  EXPECT_TRUE(LogHas("nv_total=100,nv_rev_total=1,nv_send_total=2,nv_draftbox_total=3"));

  server.On("sms_capacity_info", Json(R"({"sms_nv_total":"7"})"));
  sms_capacity_record keep{};
  // The marker shows that an incomplete answer changes nothing in the caller's record; the count
  // keeps its 6 from the earlier success in the same way.
  keep.sms_nv_total = -5;
  EXPECT_EQ(KVD_GetSMSCapacityInfo(&keep), 1);
  EXPECT_EQ(keep.sms_nv_total, -5);
  EXPECT_EQ(KVD_GetSMSCount(&a, &b, &c, &d), 1);
  EXPECT_EQ(a, 6);
  EXPECT_TRUE(LogHas("KVD_GetSMSCapacityInfo failed"));
  EXPECT_TRUE(LogHas("KVD_GetSMSCount failed"));
  EXPECT_EQ(KVD_GetSMSCapacityInfo(nullptr), 1);
}

// ---- Follow-up ---------------------------------------------------------------

// A web server whose status answers follow a script: the n-th status query
// gets statuses[n] (the last one repeating); "" answers without the member,
// "!" is not JSON.
struct ScriptedServer {
  FakeWebServer server;
  std::vector<std::string> statuses;
  // Requests may be handled on a different thread from the test body that reads this counter and
  // sets the flag below, so both are atomic.
  std::atomic<int> queries{0};
  std::atomic<bool> refuse_commands{false};
  explicit ScriptedServer(std::vector<std::string> s) : statuses(std::move(s)) {
    server.OnAny([this](const kvdtest::WebRequest& r) {
      // Everything that isn't a status query counts as a command and doesn't use up a step of the
      // script.
      if (r.Param("cmd") != "sms_cmd_status_info")
        return refuse_commands ? kvdtest::Failure() : kvdtest::Success();
      int n = queries++;
      // Past the end the index stays at the last entry: with {"1", "3"}, query 0 gets 1 and every
      // later one gets 3. The script needs at least one entry, because size() - 1 would wrap
      // around on an empty one.
      const std::string& s = statuses[std::min<size_t>(n, statuses.size() - 1)];
      if (s == "!") return Json("busy");
      if (s.empty()) return Json("{}");
      return Json(R"({"sms_cmd_status_result":")" + s + "\"}");
    });
  }
};

// Status 1 keeps the follow-up going, 3 ends it with success and 4 with failure. A missing member
// or an unreadable answer ends it at once, without another try.
TEST(KvdSms, FollowUpSequences) {
  const struct {
    const char* name;
    std::vector<std::string> statuses;
    int queries;
    int result;
  } cases[] = {
      {"done at the first query", {"3"}, 1, 0},     {"done at the second", {"1", "3"}, 2, 0},
      {"done at the third", {"1", "1", "3"}, 3, 0}, {"failed status", {"1", "4"}, 2, 1},
      {"no member at first", {""}, 1, 1},           {"not JSON after running", {"1", "!"}, 2, 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    ScriptedServer s(t.statuses);
    auto start = Clock::now();
    EXPECT_EQ(KVD_DeleteSMS(12), t.result);
    // The bound allows 0.05 seconds of slack: two queries are due after 0.5 + 1 seconds, so at
    // least 1.45 must have passed.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(s.queries.load(), t.queries);
    // A query every second, the first after half a second.
    EXPECT_GE(seconds, t.queries - 0.5 - 0.05);
    // The flag must be down again after every outcome, failures included, or each later command
    // would be refused.
    EXPECT_FALSE(Operating());
    auto reqs = s.server.Requests();
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs.front().body, "goformId=DELETE_SMS&msg_id=12;");
    // The follow-up names the kind of command it asks about: 6 for a deletion, 7 for marking as
    // read.
    EXPECT_EQ(reqs.back().body, "cmd=sms_cmd_status_info&sms_cmd=6");
  }
  EXPECT_TRUE(LogHas("KVD_DeleteSMS MessageIndex=12"));
  EXPECT_TRUE(LogHas("KVD_DeleteSMS success"));
  EXPECT_TRUE(LogHas("KVD_DeleteSMS failed"));
}

// The output is set to 2 before the first query, so the -1 is gone even though no status was ever
// read.
TEST(KvdSms, FollowUpStatusStartsAtTwoWhenNothingIsRead) {
  int status = -1;
  _KVD_CheckSMSoperationResult(7, &status);  // no server
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(Operating());
}

// The limit counts queries, and the last status read, 1, is what the caller gets. At one query a
// second this test takes about 50 seconds.
TEST(KvdSms, RunningCommandGivesUpAfter51Queries) {
  ScriptedServer s({"1"});
  int status = -1;
  _KVD_CheckSMSoperationResult(6, &status);
  EXPECT_EQ(s.queries.load(), 51);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(Operating());
}

TEST(KvdSms, ClearingTheFlagEndsTheFollowUp) {
  ScriptedServer s({"1"});
  std::atomic<int> result{-1};
  std::thread t([&] { result = KVD_DeleteSMS(3); });
  // Waiting for the first query makes sure the command was accepted and is being followed;
  // clearing the flag earlier could be undone when the command sets it.
  ASSERT_TRUE(kvdtest::WaitFor([&] { return s.queries.load() >= 1; }));
  __atomic_store_n(&isOperatingSMS, static_cast<unsigned char>(0), __ATOMIC_RELEASE);
  t.join();
  EXPECT_EQ(result.load(), 1);
  // One more query may already be on its way when the flag drops, so two are allowed.
  EXPECT_LE(s.queries.load(), 2);
}

TEST(KvdSms, SecondCommandIsRefusedWhileOneIsFollowed) {
  // Two running answers before the final one hold the first command open for about two and a half
  // seconds, in which the three calls below must be refused.
  ScriptedServer s({"1", "1", "3"});
  std::atomic<int> result{-1};
  const int32_t id = 8;
  std::thread t([&] { result = KVD_ModifySMSStatus(&id); });
  // The flag is the signal that the first command holds its place; without this wait one of the
  // other calls could get in first.
  ASSERT_TRUE(kvdtest::WaitFor(Operating));
  const int32_t ids[] = {1, 2};
  EXPECT_EQ(KVD_DeleteSMS(5), 1);
  EXPECT_EQ(KVD_DeleteSMSList(ids, 2), 1);
  EXPECT_EQ(KVD_ModifySMSStatus(&id), 1);
  t.join();
  EXPECT_EQ(result.load(), 0);
  // The refused calls sent nothing: no deletion arrived, and only the first thread's command did.
  EXPECT_EQ(CountCommand(s.server, "goformId", "DELETE_SMS"), 0u);
  EXPECT_EQ(CountCommand(s.server, "goformId", "SET_MSG_READ"), 1u);
  EXPECT_EQ(s.server.Requests().back().body, "cmd=sms_cmd_status_info&sms_cmd=7");
  EXPECT_TRUE(LogHas("KVD_DeleteSMS isOperatingSMS,return"));
  EXPECT_TRUE(LogHas("KVD_DeleteSMSList isOperatingSMS,return"));
  EXPECT_TRUE(LogHas("KVD_ModifySMSStatus isOperatingSMS,return"));
  EXPECT_TRUE(LogHas("KVD_ModifySMSStatus *pMessageIndex=8"));
  EXPECT_TRUE(LogHas("KVD_ModifySMSStatus success"));
}

// When the server refuses the command itself, there is nothing to follow, so no status query goes
// out and the call returns 1 directly.
TEST(KvdSms, RefusedCommandsAreNotFollowed) {
  ScriptedServer s({"3"});
  s.refuse_commands = true;
  const int32_t ids[] = {1, 2, 3};
  EXPECT_EQ(KVD_DeleteSMSList(ids, 3), 1);
  EXPECT_EQ(KVD_ModifySMSStatus(ids), 1);
  EXPECT_EQ(KVD_DeleteSMS(1), 1);
  EXPECT_EQ(s.queries.load(), 0);
  EXPECT_TRUE(LogHas("ja_sms_rr_mark_sms_as_read failed"));
  // That line belongs to a follow-up that ended badly; a deletion refused at the start doesn't
  // write it.
  EXPECT_FALSE(LogHas("KVD_DeleteSMS failed"));

  s.refuse_commands = false;
  ASSERT_EQ(KVD_DeleteSMSList(ids, 3), 0);
  // The ids are joined with a semicolon after each one, the last included. The count is two
  // because the refused attempt above had sent the same list.
  EXPECT_EQ(CountCommand(s.server, "msg_id", "1;2;3;"), 2u);
  EXPECT_TRUE(LogHas("KVD_DeleteSMSList num=3"));
  EXPECT_TRUE(LogHas("KVD_DeleteSMS success"));

  // Bad arguments: 1 at once, no line, no request.
  s.server.ClearRequests();
  // Remembers the number of log lines, so that even a single line from a call with bad arguments
  // would show.
  size_t lines = kvdtest::LogMessages().size();
  EXPECT_EQ(KVD_DeleteSMSList(ids, 0), 1);
  EXPECT_EQ(KVD_DeleteSMSList(nullptr, 2), 1);
  EXPECT_EQ(KVD_ModifySMSStatus(nullptr), 1);
  EXPECT_EQ(kvdtest::LogMessages().size(), lines);
  EXPECT_EQ(s.server.RequestCount(), 0u);
}

}  // namespace
