// SPDX-License-Identifier: Apache-2.0
// SMS bindings against the fake web server: bodies, lists, counters,
// identifiers, sending and saving.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bindings/body_cases.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "kiv_sms_coding.h"
#include "sms_api_json.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

using kvdtest::BodyCase;
using kvdtest::kGetPath;
using kvdtest::kSetPath;

// An answer every read and write of this family is content with.
constexpr const char* kEverything =
    R"({"result":"success","messages":[],"cb_msg":[],)"
    R"("sms_unread_num":"1","sms_dev_unread_num":"1","sms_sim_unread_num":"0",)"
    R"("sms_para_sca":"+49","sms_para_validity_period":"3","sms_para_status_report":"0",)"
    R"("sms_para_mem_store":"1","sms_nv_total":"100","sms_sim_total":"50",)"
    R"("sms_nv_rev_total":"1","sms_nv_send_total":"2","sms_nv_draftbox_total":"3",)"
    R"("sms_sim_rev_total":"4","sms_sim_send_total":"5","sms_sim_draftbox_total":"6",)"
    R"("sms_cmd_status_result":"3","sms_current_db_id":"1;"})";

// The vector only borrows the nodes: freeing the chain leaves its pointers dangling, so callers
// must be done with them before sms_list_free.
std::vector<sms_list_node*> Nodes(sms_list_node* head) {
  std::vector<sms_list_node*> v;
  for (; head != nullptr; head = head->next) v.push_back(head);
  return v;
}

// Stops at the first zero unit or at the end of the content area, whichever comes first, so a text
// that lost its terminator shows up as a wrong length and not as a read past the array.
std::u16string Units(const sms_list_node& n) {
  std::u16string s;
  for (int i = 0; i < SMS_CONTENT_UNITS && n.content[i] != 0; ++i)
    s += static_cast<char16_t>(n.content[i]);
  return s;
}

// ThreadSanitizer calls the zeroed allocation while it sets up a thread,
// before an interposed one could run instrumented: that build does without.
#if defined(__SANITIZE_THREAD__)
#define KVD_FAIL_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// With 0, two places change together: the calloc definition at the end of the file is left out,
// and the allocation failure test skips itself, since nothing could make its allocations fail.
#define KVD_FAIL_ALLOCATIONS 0
#endif
#endif
#ifndef KVD_FAIL_ALLOCATIONS
// The two cases above have already set 0 for a ThreadSanitizer build, so this default applies to
// the remaining builds.
#define KVD_FAIL_ALLOCATIONS 1
#endif

// While alive, zeroed allocations of exactly `size` bytes (list nodes: no
// other allocation of the process has that size) succeed `left` more times
// and then fail.
std::atomic<size_t> g_failing_size{0};
// Counts the matching allocations that may still succeed. It is lowered on each match and may go
// below zero, so once the first one fails the later ones fail too, until the size is cleared.
std::atomic<int> g_failing_left{0};
// Scope guard around a single parser call. Keep the guarded scope small: an object of this type
// arms process-wide state, so two alive at once would overwrite each other's settings.
struct FailingNodeAllocations {
  FailingNodeAllocations(size_t size, int left) {
    // The count goes in before the size, because a nonzero size is what arms calloc. In the other
    // order a matching allocation could be judged against a stale count.
    g_failing_left = left;
    g_failing_size = size;
  }
  // A size of 0 disarms the hook. The leftover count does not matter, as the next constructor sets
  // it again.
  ~FailingNodeAllocations() { g_failing_size = 0; }
};

// One table row per exchange: a label, the call, the exact body expected, the endpoint path and
// the return value. Reads go to kGetPath and give 1, writes go to kSetPath and give JA_OK.
TEST(SmsBindings, EveryExchangeSendsItsBodyToItsEndpoint) {
  FakeWebServer server;
  // Both arrays in this answer are empty, so the list calls leave null chains and the test has
  // nothing to free, even though the rows share one list pointer.
  server.OnAny([](const kvdtest::WebRequest&) { return Json(kEverything); });
  sms_list_node* list = nullptr;
  cb_list_node* cb = nullptr;
  int a = 0, b = 0, c = 0, d = 0;
  int32_t ids[SMS_DB_ID_MAX];
  sms_unread_record unread{};
  sms_parameter_record params{};
  sms_capacity_record capacity{};
  // The rows pass different counts over this same array to show that the count decides what is
  // sent: 3 gives "5;1234;7;", 2 gives "5;1234;", 1 gives "5;" and 0 gives an empty msg_id.
  const int32_t three[] = {5, 1234, 7};
  // The numbers are table positions, not values to send as they are: validity 2 becomes one_week
  // and storage 0 becomes sim_card, while the status report flag 1 goes out as 1. The centre
  // number holds a plus sign and a space so that its escaping to %2B and %20 is seen.
  sms_parameter_record config = {"+4917 0", 2, 1, 0};
  kvdtest::ExpectBodies(
      server,
      {
          {"inbox device", [&] { return ja_sms_rr_inbox_sms_at_device(&list, 0, 10); },
           "cmd=sms_data_total&page=0&data_per_page=10&mem_store=1&tags=12&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"inbox sim", [&] { return ja_sms_rr_inbox_sms_at_sim(&list, 2, 5); },
           "cmd=sms_data_total&page=2&data_per_page=5&mem_store=0&tags=12&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"class 0", [&] { return ja_sms_rr_class0_sms(&list, 1, 20); },
           "cmd=sms_data_class0&page=1&data_per_page=20&order_by=order by id desc", kGetPath, 1},
          {"sent device", [&] { return ja_sms_rr_sentbox_sms_at_device(&list); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=1&tags=2&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"sent sim", [&] { return ja_sms_rr_sentbox_sms_at_sim(&list); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=0&tags=2&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"draft device", [&] { return ja_sms_rr_draftbox_sms_at_device(&list); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=1&tags=11&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"draft sim", [&] { return ja_sms_rr_draftbox_sms_at_sim(&list); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=0&tags=11&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"unread device", [&] { return ja_sms_rr_unread_sms_at_device(&list, &a); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=1&tags=1&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"unread sim", [&] { return ja_sms_rr_unread_sms_at_sim(&list, &a); },
           "cmd=sms_data_total&page=0&data_per_page=500&mem_store=0&tags=1&order_by=order by id "
           "desc",
           kGetPath, 1},
          {"report", [&] { return ja_sms_rr_sms_report(&list); },
           "cmd=sms_status_rpt_data&page=0&data_per_page=20", kGetPath, 1},
          {"unread num", [&] { return ja_sms_rr_unread_sms_num(&unread); },
           "cmd=sms_unread_num&multi_data=1", kGetPath, 1},
          {"details", [&] { return ja_sms_rr_sms_details(&params); }, "cmd=sms_parameter_info",
           kGetPath, 1},
          {"capacity", [&] { return ja_sms_rr_get_sms_capacity_info(&capacity); },
           "cmd=sms_capacity_info", kGetPath, 1},
          {"count", [&] { return ja_sms_rr_sms_count(&a, &b, &c, &d); }, "cmd=sms_capacity_info",
           kGetPath, 1},
          {"operate result", [&] { return ja_sms_rr_sms_operate_result(6, &a); },
           "cmd=sms_cmd_status_info&sms_cmd=6", kGetPath, 1},
          {"db id", [&] { return ja_sms_rr_sms_current_db_id(ids, &a); }, "cmd=sms_current_db_id",
           kGetPath, 1},
          {"cell broadcast", [&] { return ja_sms_rr_sms_get_cell_broadcast_info(&cb); },
           "cmd=cb_data_total&page=0&data_per_page=10", kGetPath, 1},
          {"delete", [&] { return ja_sms_rr_delete_sms(three, 3); },
           "goformId=DELETE_SMS&msg_id=5;1234;7;", kSetPath, JA_OK},
          {"delete none", [&] { return ja_sms_rr_delete_sms(three, 0); },
           "goformId=DELETE_SMS&msg_id=", kSetPath, JA_OK},
          {"mark read", [&] { return ja_sms_rr_mark_sms_as_read(three, 1); },
           "goformId=SET_MSG_READ&msg_id=5;&tag=0", kSetPath, JA_OK},
          {"delete broadcast", [&] { return ja_sms_rr_sms_delete_cell_broadcast_info(three, 2); },
           "goformId=CBM_DELETE_MSG&cbm_msg_id=5;1234;", kSetPath, JA_OK},
          {"set config", [&] { return ja_sms_rr_sms_set_config(config); },
           "goformId=SET_MESSAGE_CENTER&save_time=one_week&MessageCenter=%2B4917%200&status_save=1"
           "&save_location=sim_card",
           kSetPath, JA_OK},
      });
}

// ---- Lists -----------------------------------------------------------------------

constexpr const char* kTwoMessages =
    R"({"messages":[)"
    R"({"id":"17","number":"+4912345","content":"004100420043","tag":"1",)"
    R"("date":"21,3,9,14,5,0,32","received_all_concat_sms":"1","concat_sms_total":"2",)"
    R"("concat_sms_received":"2","sms_class":"1"},)"
    R"({"id":9,"number":"a/b\"c","content":"00480069","date":"22,12"}]})";

// Checks the chain built from kTwoMessages: the first message has its members filled in, the
// second lacks several and so shows the defaults. The size assertion returns from this helper
// alone, so callers still reach their sms_list_free.
void ExpectTwoMessages(sms_list_node* head) {
  auto nodes = Nodes(head);
  ASSERT_EQ(nodes.size(), 2u);
  const sms_list_node& m = *nodes[0];
  EXPECT_EQ(m.index, 17);
  EXPECT_EQ(m.tag, 1);
  EXPECT_EQ(Units(m), u"ABC");
  // The unit straight after "ABC" must be the terminator. Units alone could not tell a terminator
  // from the end of the area.
  EXPECT_EQ(m.content[3], 0);
  EXPECT_STREQ(m.phonenumber, "+4912345");
  EXPECT_EQ(m.isfull, 1);
  EXPECT_EQ(m.total, 2);
  EXPECT_EQ(m.received, 2);
  EXPECT_EQ(m.class_type, 1);
  EXPECT_EQ(m.reserved1, 0);
  EXPECT_EQ(m.reserved2, 0);
  // The date text is "21,3,9,14,5,0,32": the parser adds 2000 to the first value and takes the
  // remaining six as they stand, the last one being the time zone.
  EXPECT_EQ(std::vector<int>({m.year, m.month, m.day, m.hour, m.minutes, m.seconds, m.timezone}),
            std::vector<int>({2021, 3, 9, 14, 5, 0, 32}));
  const sms_list_node& n = *nodes[1];
  EXPECT_EQ(n.index, 9);
  EXPECT_EQ(n.tag, 0);
  EXPECT_EQ(Units(n), u"Hi");
  // The answer has a bare slash here, yet the field holds a backslash before it. Code that
  // compares or shows numbers has to expect the escaped form.
  EXPECT_STREQ(n.phonenumber, R"(a\/b\"c)");  // JSON escapes stay
  EXPECT_EQ(n.class_type, 4);                 // no "sms_class"
  EXPECT_EQ(n.isfull, 0);
  // "22,12" ends after the month, so the later date parts stay 0, a day of 0 included.
  EXPECT_EQ(std::vector<int>({n.year, n.month, n.day, n.hour}), std::vector<int>({2022, 12, 0, 0}));
  EXPECT_EQ(n.next, nullptr);
}

// Every list wrapper, over every shape of answer.
TEST(SmsBindings, ListAnswersBecomeChainsForEveryBox) {
  using Wrapper = std::function<int(sms_list_node**)>;
  // Both unread wrappers need somewhere to store a count. The loop does not check it; the count
  // form has its own test below.
  int count = -1;
  // Brings wrappers with different parameters to one signature, so that the loops below can run
  // each box against each answer.
  const struct {
    const char* name;
    Wrapper run;
  } boxes[] = {
      {"inbox device", [](sms_list_node** l) { return ja_sms_rr_inbox_sms_at_device(l, 0, 10); }},
      {"inbox sim", [](sms_list_node** l) { return ja_sms_rr_inbox_sms_at_sim(l, 0, 10); }},
      {"class 0", [](sms_list_node** l) { return ja_sms_rr_class0_sms(l, 0, 10); }},
      {"sent device", ja_sms_rr_sentbox_sms_at_device},
      {"sent sim", ja_sms_rr_sentbox_sms_at_sim},
      {"draft device", ja_sms_rr_draftbox_sms_at_device},
      {"draft sim", ja_sms_rr_draftbox_sms_at_sim},
      {"unread device",
       [&](sms_list_node** l) { return ja_sms_rr_unread_sms_at_device(l, &count); }},
      {"unread sim", [&](sms_list_node** l) { return ja_sms_rr_unread_sms_at_sim(l, &count); }},
      {"report", ja_sms_rr_sms_report},
  };
  // A result of 1 means the answer was readable JSON, even when it holds no usable messages array.
  // A result of 0 means there was no JSON or no answer at all.
  const struct {
    const char* name;
    const char* answer;  // null: no server
    int result;
    size_t nodes;
  } answers[] = {
      {"two messages", kTwoMessages, 1, 2},
      {"empty array", R"({"messages":[]})", 1, 0},
      {"no messages", R"({"result":"success"})", 1, 0},
      {"not an array", R"({"messages":"none"})", 1, 0},
      {"not JSON", "OK", 0, 0},
      {"no answer", nullptr, 0, 0},
  };
  // Its address marks a list pointer that nobody has written. The node must never be freed, as it
  // lives on the stack.
  sms_list_node sentinel{};
  for (const auto& a : answers) {
    FakeWebServer* server = nullptr;
    // Owned per answer, so the server is gone at the end of each round. The last row therefore
    // runs with none alive, which is what makes its requests fail.
    std::unique_ptr<FakeWebServer> owner;
    if (a.answer != nullptr) {
      owner = std::make_unique<FakeWebServer>();
      server = owner.get();
      server->OnAny([&](const kvdtest::WebRequest&) { return Json(a.answer); });
    }
    for (const auto& box : boxes) {
      SCOPED_TRACE(std::string(a.name) + " / " + box.name);
      // Set again for each box, so that a null afterwards proves the wrapper itself cleared the
      // pointer.
      sms_list_node* list = &sentinel;
      EXPECT_EQ(box.run(&list), a.result);
      if (a.answer == nullptr) {
        EXPECT_EQ(list, &sentinel);  // parser not called: the caller's value stays
        continue;
      }
      if (a.nodes == 2)
        ExpectTwoMessages(list);
      else
        EXPECT_EQ(list, nullptr);
      // When the pointer check above has failed, the list may still be the stack node, which must
      // not reach the free function. Passing null instead is allowed.
      sms_list_free(list == &sentinel ? nullptr : list);
    }
  }
}

// The count form and the plain form share the same chain building but differ in two ways: the
// count form stores the array length, and the plain form writes a log line with it.
TEST(SmsBindings, CountFormStoresTheArrayLengthAndLogsNothing) {
  sms_list_node* list = nullptr;
  int count = -1;
  ASSERT_EQ(ja_sms_response_read_sms_count(&list, &count, kTwoMessages), 1);
  EXPECT_EQ(count, 2);
  ExpectTwoMessages(list);
  sms_list_free(list);
  // Without a messages array the call still gives 1 but leaves the count alone. A caller that does
  // not preset its count would read an old value after a successful return.
  count = -1;
  ASSERT_EQ(ja_sms_response_read_sms_count(&list, &count, R"({"x":1})"), 1);
  EXPECT_EQ(count, -1);
  // This has to come before the plain form runs below, since that call adds a log message of its
  // own.
  EXPECT_TRUE(kvdtest::LogMessages().empty());

  ASSERT_EQ(ja_sms_response_read_sms(&list, kTwoMessages), 1);
  sms_list_free(list);
  EXPECT_TRUE(kvdtest::LogHas("ja_sms_response_read_sms  number_of_elements=2"));
}

// The exchange parses a page within the bound of the page asked for: 2,000
// empty messages (about 1.6 MB of tree) are over a 10-message page's bound
// and within a 500-message one's. A null head is refused with the answer
// left unparsed, its request posted all the same.
TEST(SmsBindings, APageIsParsedWithinTheBoundOfItsCount) {
  std::string empties = R"({"messages":[{})";
  for (int i = 1; i < 2000; ++i) empties += ",{}";
  empties += "]}";
  FakeWebServer server;
  server.OnAny([&](const kvdtest::WebRequest&) { return Json(empties); });
  const struct {
    int count;
    int result;
    size_t nodes;
    bool refused;  // the one refusal line
  } pages[] = {{10, 0, 0, true}, {500, 1, 500, false}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.count);
    std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
    sms_list_node* list = nullptr;
    EXPECT_EQ(ja_sms_rr_inbox_sms_at_device(&list, 0, p.count), p.result);
    EXPECT_EQ(Nodes(list).size(), p.nodes);
    sms_list_free(list);
    size_t lines = 0;
    for (const auto& m : kvdtest::LogMessages())
      lines += m.rfind("JSON answer refused: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, p.refused ? 1u : 0u);
  }

  std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
  server.ClearRequests();
  EXPECT_EQ(ja_sms_rr_inbox_sms_at_device(nullptr, 0, 10), 0);
  EXPECT_EQ(ja_sms_response_read_sms(nullptr, empties.c_str()), 0);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(kvdtest::LogText().find("JSON answer refused"), std::string::npos);
}

TEST(SmsBindings, ContentIsCutToItsAreaAndAlwaysTerminated) {
  // 9,000 digits: the member is read into 8,192 bytes, so 8,191 digits,
  // 4,095 bytes, 2,047 whole units.
  std::string hex;
  while (hex.size() < 9000) hex += "0041";
  std::string answer = R"({"messages":[{"content":")" + hex + R"("}]})";
  sms_list_node* list = nullptr;
  ASSERT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Units(*list).size(), static_cast<size_t>(SMS_CONTENT_MAX_UNITS));
  // The whole tail of the area must be zero, not just the unit after the text.
  for (int i = SMS_CONTENT_MAX_UNITS; i < SMS_CONTENT_UNITS; ++i)
    ASSERT_EQ(list->content[i], 0) << i;
  sms_list_free(list);

  // Long texts are cut to their fields, numbers read within their areas.
  std::string number(60, '7');
  answer = R"({"messages":[{"number":")" + number +
           R"(","id":"123456789","date":"1,2,3,4,5,6,7,8,9"}]})";
  ASSERT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 1);
  // The 40 characters kept are the opening quote and 39 of the 60 sevens. The quote stays because
  // the text was cut before its closing one.
  EXPECT_EQ(std::string(list->phonenumber), "\"" + number.substr(0, 39));
  EXPECT_EQ(list->index, 0);  // the cut string keeps its opening quote: no number
  // The date has nine values. The seventh is the time zone, and the eighth and ninth are ignored.
  EXPECT_EQ(list->timezone, 7);
  sms_list_free(list);

  // A year near the 32-bit limit is held there (UBSan: no overflow).
  answer = R"({"messages":[{"id":"1","date":"2147483000,1,1"}]})";
  ASSERT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 1);
  // Adding 2000 to 2147483000 would give 2147485000, above the limit of 2147483647, so the year
  // stops at the limit.
  EXPECT_EQ(list->year, INT32_MAX);
  sms_list_free(list);
}

// An allocation that fails part-way releases what was built (LSan checks).
TEST(SmsBindings, AllocationFailurePartWayReleasesEverything) {
  // The macro is 0 when calloc is not replaced. The parsers would then succeed, and the checks
  // below would fail for no fault of theirs.
  if (!KVD_FAIL_ALLOCATIONS) GTEST_SKIP() << "allocations cannot be made to fail in this build";
  std::string answer = R"({"messages":[)";
  for (int i = 0; i < 5; ++i)
    answer += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) + "\"}";
  // One answer carries both arrays, five messages and two broadcasts, so it serves the message
  // parsers and the broadcast parser alike.
  answer += R"(],"cb_msg":[{"id":"1"},{"id":"2"}]})";

  sms_list_node sentinel{};
  sms_list_node* list = &sentinel;
  {
    // Three nodes succeed and the fourth fails, so the parser holds a partial chain at that
    // moment. It has to release those three and hand back null, not the part it has built.
    FailingNodeAllocations failing(sizeof(sms_list_node), 3);
    EXPECT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 0);
  }
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(kvdtest::LogHas("ja_sms_response_read_sms malloc mem error..."));

  int count = -1;
  list = &sentinel;
  {
    // With none left the very first node fails. The count still comes out as 5, because it is
    // taken from the array length and not from the nodes built, so a caller must look at the
    // return value before using it.
    FailingNodeAllocations failing(sizeof(sms_list_node), 0);
    EXPECT_EQ(ja_sms_response_read_sms_count(&list, &count, answer.c_str()), 0);
  }
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 5);

  // Just a non-null marker of the right pointer type. It is overwritten and compared, never
  // followed.
  cb_list_node* cb = reinterpret_cast<cb_list_node*>(&sentinel);
  {
    // The first broadcast node is built and the second fails, which covers the partial chain of
    // the other node type. The size given here must be that of cb_list_node, or calloc would let
    // both through.
    FailingNodeAllocations failing(sizeof(cb_list_node), 1);
    EXPECT_EQ(ja_sms_response_get_cell_broadcast_info(&cb, answer.c_str()), 0);
  }
  EXPECT_EQ(cb, nullptr);

  // With room again the same answer gives the whole list.
  ASSERT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 1);
  // Shows that the failures came from the hook and not from the answer, and that the guards
  // disarmed it when they left their scopes.
  EXPECT_EQ(Nodes(list).size(), 5u);
  sms_list_free(list);
}

// Unlike message content, which is decoded into 16-bit units, broadcast content stays text: "0041"
// remains four characters and does not become "A".
TEST(SmsBindings, CellBroadcastListKeepsTheContentAsGiven) {
  FakeWebServer server;
  server.On("cb_data_total", Json(R"({"cb_msg":[{"id":"3","channel":"4370","content":"0041"},)"
                                  R"({"id":"4","channel":"919","content":"x/y"}]})"));
  cb_list_node* list = nullptr;
  ASSERT_EQ(ja_sms_rr_sms_get_cell_broadcast_info(&list), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->id, 3);
  EXPECT_EQ(list->channel, 4370);
  EXPECT_STREQ(list->content, "0041");
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->content, "x\\/y");
  EXPECT_EQ(list->next->next, nullptr);
  broadcast_list_free(list);
  // Both free functions must accept null, since an empty answer gives a null list and callers free
  // it without checking.
  broadcast_list_free(nullptr);
  sms_list_free(nullptr);

  server.On("cb_data_total", Json(R"({"cb_msg":[]})"));
  // Any non-null address would do here. It shows that an empty array sets the pointer to null and
  // does not leave it as it was.
  list = reinterpret_cast<cb_list_node*>(&server);
  EXPECT_EQ(ja_sms_rr_sms_get_cell_broadcast_info(&list), 1);
  EXPECT_EQ(list, nullptr);
}

// ---- Counters and parameters --------------------------------------------------

TEST(SmsBindings, RecordsAreFilledAndNeedEveryMember) {
  // These readers store each member they find and give 1 only when the whole set was there. A
  // result of 0 therefore does not mean that the record is untouched.
  sms_capacity_record cap{};
  EXPECT_EQ(ja_sms_response_sms_capacity_info(&cap, kEverything), 1);
  EXPECT_EQ(cap.sms_nv_total, 100);
  EXPECT_EQ(cap.sms_sim_draftbox_total, 6);
  std::string partial = R"({"sms_nv_total":"100","sms_sim_total":"50","sms_nv_rev_total":"1",)"
                        R"("sms_nv_send_total":"2","sms_nv_draftbox_total":"3",)"
                        R"("sms_sim_rev_total":"4","sms_sim_send_total":"5"})";
  // The answer lacks only sms_sim_draftbox_total. That field keeps the 0 from this initialization,
  // which looks the same as a real count of 0, so the return value is the one sign that it is
  // missing.
  sms_capacity_record seven{};
  EXPECT_EQ(ja_sms_response_sms_capacity_info(&seven, partial.c_str()), 0);
  EXPECT_EQ(seven.sms_sim_send_total, 5);  // found members are stored
  EXPECT_EQ(seven.sms_sim_draftbox_total, 0);

  sms_unread_record unread{};
  EXPECT_EQ(ja_sms_response_unread_sms_num(&unread, kEverything), 1);
  EXPECT_EQ(unread.sms_unread_num, 1);
  EXPECT_EQ(ja_sms_response_unread_sms_num(&unread, R"({"sms_unread_num":"4"})"), 0);
  EXPECT_EQ(unread.sms_unread_num, 4);

  sms_parameter_record p{};
  EXPECT_EQ(ja_sms_response_sms_info(&p, kEverything), 1);
  EXPECT_STREQ(p.sms_para_sca, "+49");
  EXPECT_EQ(p.sms_para_validity_period, 3);
  EXPECT_EQ(p.sms_para_mem_store, 1);
  // Two things at once: the 24-character centre number is cut to 19 characters, and the result is
  // 0 because the other three members are missing.
  EXPECT_EQ(ja_sms_response_sms_info(&p, R"({"sms_para_sca":"012345678901234567890123"})"), 0);
  EXPECT_EQ(std::strlen(p.sms_para_sca), 19u);

  int status = -1;
  EXPECT_EQ(ja_sms_response_sms_operate_status(&status, R"({"sms_cmd_status_result":"1"})"), 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ja_sms_response_sms_operate_status(&status, "{}"), 0);
  EXPECT_EQ(ja_sms_response_sms_operate_status(&status, "no"), 0);
  // Neither the empty object nor the text that is not JSON may overwrite the status read before
  // them.
  EXPECT_EQ(status, 1);
}

// Each used value adds received, sent and draft messages: 1+2+3 gives 6 for the device and 4+5+6
// gives 15 for the SIM card. The totals are passed through unchanged.
TEST(SmsBindings, CountsAreSumsWrittenOnlyOnSuccess) {
  FakeWebServer server;
  server.On("sms_capacity_info", Json(kEverything));
  int du = -1, dt = -1, su = -1, st = -1;
  EXPECT_EQ(ja_sms_rr_sms_count(&du, &dt, &su, &st), 1);
  EXPECT_EQ(du, 6);
  EXPECT_EQ(dt, 100);
  EXPECT_EQ(su, 15);
  EXPECT_EQ(st, 50);
  server.On("sms_capacity_info", Json(R"({"sms_nv_total":"7"})"));
  // Differs from the record form, which stores what it finds: here sms_nv_total is present, yet no
  // output is written because the other members are missing.
  du = dt = su = st = -1;
  EXPECT_EQ(ja_sms_rr_sms_count(&du, &dt, &su, &st), 0);
  EXPECT_EQ(std::vector<int>({du, dt, su, st}), std::vector<int>({-1, -1, -1, -1}));
}

// ---- Identifiers -----------------------------------------------------------------

TEST(SmsBindings, DatabaseIdentifiersArePiecesEndingInSemicolons) {
  // A piece counts only once its semicolon is read, so "12;15" gives one identifier and the
  // unfinished 15 is dropped. Leading spaces and signs are accepted.
  const struct {
    const char* member;
    int count;
    std::vector<int32_t> first;  // the leading elements expected
  } cases[] = {
      {"12;15;", 2, {12, 15}},
      {"12;15", 1, {12, -1}},
      {"", 0, {-1}},
      {"7;x;9;", 3, {7, -1, 9}},  // a piece without a number counts, element unchanged
      {"1234567890123456789;", 1, {INT32_MAX}},  // 15 characters kept, held in range
      {" -3;+4;", 2, {-3, 4}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.member);
    int32_t ids[SMS_DB_ID_MAX];
    // Presetting to -1 lets the rows tell an element that was skipped from one that was stored.
    for (auto& id : ids) id = -1;
    int count = -1;
    std::string answer = std::string(R"({"sms_current_db_id":")") + t.member + "\"}";
    ASSERT_EQ(ja_sms_response_current_db_id(ids, &count, answer.c_str()), 1);
    EXPECT_EQ(count, t.count);
    for (size_t i = 0; i < t.first.size(); ++i) EXPECT_EQ(ids[i], t.first[i]) << i;
  }
  int32_t ids[SMS_DB_ID_MAX];
  int count = -1;
  // A missing member is a failure and leaves the count alone, whereas the empty string in the
  // table above is a success with a count of 0.
  EXPECT_EQ(ja_sms_response_current_db_id(ids, &count, "{}"), 0);
  EXPECT_EQ(count, -1);

  // More pieces than the caller's room: the rest is not read.
  struct {
    int32_t ids[SMS_DB_ID_MAX];
    // Sits directly behind the identifiers, so a write past their end changes one of these values.
    // Elements beyond these eight would not be noticed.
    int32_t guard[8];
  } room;
  for (auto& g : room.guard) g = -7;
  // The 511 characters start as semicolons. The loop puts a 1 at the even positions 0 to 398, and
  // two more digits follow, which leaves 309 semicolons and so 309 pieces, many of them empty.
  std::string many(511, ';');
  for (int i = 0; i < 200; ++i) many[2 * i] = '1';
  many[400] = '5';
  many[500] = '6';
  std::string answer = R"({"sms_current_db_id":")" + many + "\"}";
  ASSERT_EQ(ja_sms_response_current_db_id(room.ids, &count, answer.c_str()), 1);
  EXPECT_EQ(count, SMS_DB_ID_MAX);
  for (auto g : room.guard) EXPECT_EQ(g, -7);
}

TEST(SmsBindings, IdentifierListsStopWhereTheirAreaEnds) {
  // Room for 11 characters and the terminator. The function appends to what is there, so the area
  // has to start as an empty string.
  char area[12] = {0};
  const int32_t ids[] = {5, 1234, 7, 88};
  EXPECT_EQ(_ja_link_sms_id(area, sizeof area, ids, 3), 1);
  // The pieces take 2+5+2, so 9 characters are used and 2 remain free for the next call.
  EXPECT_STREQ(area, "5;1234;7;");
  EXPECT_EQ(_ja_link_sms_id(area, sizeof area, ids + 3, 1), 0);  // "88;" would need 12 + NUL
  // A piece that does not fit is left out whole, and the list built so far stays intact.
  EXPECT_STREQ(area, "5;1234;7;");
  // An empty list counts as success even though the area has hardly any room left.
  EXPECT_EQ(_ja_link_sms_id(area, sizeof area, ids, 0), 1);

  // The cell-broadcast area (128 bytes) holds 25 five-character pieces.
  std::vector<int32_t> many(40, 9999);
  char body[1024];
  ja_sms_request_sms_delete_cell_broadcast_info(body, sizeof body, many.data(), 40);
  std::string list = std::string(body).substr(std::strlen("goformId=CBM_DELETE_MSG&cbm_msg_id="));
  // Each piece is "9999;" with five characters. 25 of them take 125 of the 128 bytes, and a 26th
  // would need 130 before the terminator, so the other 15 identifiers are not sent.
  EXPECT_EQ(list.size(), 125u);
  // A list longer than the request buffer keeps only the whole identifiers
  // that fit it: a cut one ("1234" of 1234567) would name another message.
  const std::string prefix = "goformId=DELETE_SMS&msg_id=";
  std::vector<int32_t> huge(400, 1234567);
  char request[1024];
  int n = ja_sms_request_delete_sms(request, sizeof request, huge.data(), 400);
  // The return value is the length of what was really written, not the length the full list would
  // have needed.
  EXPECT_EQ(n, static_cast<int>(std::strlen(request)));
  std::string sent = std::string(request).substr(prefix.size());
  std::string whole;
  while (whole.size() + 8 <= sizeof request - 1 - prefix.size()) whole += "1234567;";
  // The prefix takes 27 characters, which leaves 996 of the 1,023 usable ones. Pieces of 8
  // characters fit 124 times, 992 in all, and the last 4 stay unused.
  EXPECT_EQ(sent, whole);
  char small[64];
  ja_sms_request_delete_sms(small, sizeof small, huge.data(), 400);
  // Of the 63 usable characters 36 remain after the prefix, enough for four pieces of 8 but not
  // for a fifth.
  EXPECT_EQ(std::string(small), prefix + "1234567;1234567;1234567;1234567;");
  // Marking as read keeps its trailing parameter after the list.
  char tiny[48];
  ja_sms_request_set_sms_readed(tiny, sizeof tiny, huge.data(), 400);
  // The prefix takes 29 of the 47 usable characters. The 18 left could hold two identifiers, but 6
  // are kept back for "&tag=0", so only one fits.
  EXPECT_EQ(std::string(tiny), "goformId=SET_MSG_READ&msg_id=1234567;&tag=0");
}

// Separates a post that got no readable answer, JA_POST_FAILED, from one that the device or a
// local check turned down, JA_REFUSED.
TEST(SmsBindings, FailedPostsGiveTheFamilyCodes) {
  sms_unread_record unread{};
  int status = 77;
  const int32_t id = 1;
  sms_parameter_record config = {"1", 0, 0, 0};
  // No server exists yet, so these calls find nobody to answer. Reads give 0 and writes give
  // JA_POST_FAILED, and the status keeps its 77. The server must stay declared below them.
  EXPECT_EQ(ja_sms_rr_unread_sms_num(&unread), 0);
  EXPECT_EQ(ja_sms_rr_sms_operate_result(7, &status), 0);
  EXPECT_EQ(status, 77);
  EXPECT_EQ(ja_sms_rr_delete_sms(&id, 1), JA_POST_FAILED);
  EXPECT_EQ(ja_sms_rr_sms_delete_cell_broadcast_info(&id, 1), JA_POST_FAILED);

  FakeWebServer server;
  // Deleting gets "OK", which is not JSON and so counts as no answer. The other commands get a
  // readable failure, which counts as a refusal.
  server.OnAny([](const kvdtest::WebRequest& r) {
    return Json(r.Param("goformId") == "DELETE_SMS" ? "OK" : R"({"result":"failure"})");
  });
  EXPECT_EQ(ja_sms_rr_delete_sms(&id, 1), JA_POST_FAILED);
  EXPECT_EQ(ja_sms_rr_mark_sms_as_read(&id, 1), JA_REFUSED);
  EXPECT_EQ(ja_sms_rr_sms_set_config(config), JA_REFUSED);
  EXPECT_EQ(ja_sms_rr_send_sms(L"x", nullptr, "", 0), JA_REFUSED);

  // Positions outside the tables are refused before anything is sent.
  server.ClearRequests();
  // Validity positions run from 0 to 3 and storage positions from 0 to 1, so these rows go one
  // past the end, one before the start, and one past the end of the storage table.
  sms_parameter_record bad[] = {{"1", 4, 0, 0}, {"1", -1, 0, 0}, {"1", 0, 0, 2}};
  for (const auto& r : bad) EXPECT_EQ(ja_sms_rr_sms_set_config(r), JA_REFUSED);
  EXPECT_EQ(server.RequestCount(), 0u);
  // Starts non-empty so that the check below proves the builder cleared the buffer, leaving no old
  // body to be sent by mistake.
  char body[64] = "x";
  EXPECT_EQ(ja_sms_request_set_sms_config(body, sizeof body, bad[0]), -1);
  EXPECT_STREQ(body, "");
}

// Every word of the three tables, as the builders send it.
TEST(SmsBindings, BuildersSendTheTableWords) {
  // The position in each array is the number a caller passes, so the order here must match the
  // tables behind the builders.
  const char* times[] = {"twelve_hours", "one_day", "one_week", "largest"};
  const char* places[] = {"sim_card", "native"};
  char body[1024];
  for (int t = 0; t < 4; ++t)
    for (int p = 0; p < 2; ++p) {
      ja_sms_request_set_sms_config(body, sizeof body, sms_parameter_record{"1", t, 0, p});
      EXPECT_EQ(std::string(body), std::string("goformId=SET_MESSAGE_CENTER&save_time=") +
                                       times[t] +
                                       "&MessageCenter=1&status_save=0&save_location=" + places[p]);
    }
  const char* encodings[] = {"ASCII", "UNICODE", "GSM7_span", "GSM7_default", "GSM7_turkey"};
  // Both start zeroed, so their text fields are empty strings. Later parts of the test change the
  // same two records and must reset what they depend on.
  static sms_send_record send{};
  static sms_save_record save{};
  for (int e = 0; e < 5; ++e) {
    send.encode_type = save.encode_type = e;
    ja_sms_request_send_sms(body, sizeof body, &send);
    // Including the parameter that follows makes the match cover the whole word. In the save body
    // the encoding comes last, so there the end of the body does the same job.
    EXPECT_NE(std::string(body).find(std::string("&encode_type=") + encodings[e] + "&save_flag=0"),
              std::string::npos);
    ja_sms_request_save_sms(body, sizeof body, &save);
    EXPECT_TRUE(std::string(body).ends_with(std::string("&encode_type=") + encodings[e]));
  }
  // One past the last of the five encoding positions. The builder gives -1 and an empty body, as
  // it does for a bad configuration.
  send.encode_type = 5;
  EXPECT_EQ(ja_sms_request_send_sms(body, sizeof body, &send), -1);
  EXPECT_STREQ(body, "");
  EXPECT_EQ(ja_sms_request_save_sms(body, sizeof body, nullptr), -1);

  // The record's texts arrive encoded: they are checked, not trusted.
  send.encode_type = save.encode_type = 0;
  std::strcpy(send.number, "%2B1;2");
  std::strcpy(send.body, "0041");
  EXPECT_GT(ja_sms_request_send_sms(body, sizeof body, &send), 0);
  EXPECT_NE(std::string(body).find("&Number=%2B1;2&"), std::string::npos) << body;
  // The characters & and = would end the number and begin a new parameter, a bare space is not
  // encoded, and "%2" is an escape without its second digit. A semicolon passes, because it
  // separates recipients.
  for (const char* number : {"1&ID=5", "1=2", "1 2", "%2"}) {
    std::strcpy(send.number, number);
    std::strcpy(save.number, number);
    EXPECT_EQ(ja_sms_request_send_sms(body, sizeof body, &send), -1) << number;
    EXPECT_STREQ(body, "");
    EXPECT_EQ(ja_sms_request_save_sms(body, sizeof body, &save), -1) << number;
  }
  // The number is made valid again so that the refusal below can come only from the & in the
  // message body.
  std::strcpy(send.number, "1");
  std::strcpy(send.body, "00&41");
  EXPECT_EQ(ja_sms_request_send_sms(body, sizeof body, &send), -1);
}

// ---- Sending and saving -------------------------------------------------------

std::string Hex(const std::wstring& text) {
  // Four hex digits for each character plus the terminator. The resize below drops the terminator,
  // and a negative result from the coder becomes an empty string.
  std::string out(4 * text.size() + 1, '\0');
  int n = encode_ucs2(text.c_str(), static_cast<int>(text.size()), out.data(),
                      static_cast<int>(out.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

// Pins the exact parameter order and names of both bodies, which differ: sending uses Number and
// MessageBody, saving uses SMSNumber and SMSMessage.
TEST(SmsBindings, SendAndSaveBodies) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const wchar_t* to[] = {L"+4912345", L"0170"};
  // The date is written month, day, year, and goes out as year without its 2000, month, day. So
  // 03.09.2021 becomes 21;3;9.
  ASSERT_EQ(ja_sms_rr_send_sms(L"Hi", to, "03.09.2021 14:05:00 8", 2), JA_OK);
  EXPECT_EQ(server.LastRequest().path, kSetPath);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SEND_SMS&Number=%2B4912345;0170&sms_time=21;3;9;14;5;0;8"
            "&MessageBody=00480069&ID=-1&encode_type=GSM7_default&save_flag=0");

  // After the date come the index 4, the recipient count 2, the location 1 and the tag 11. The
  // zone 8 is sent as 2, because saving divides it by 4 while sending passes it on as given.
  ASSERT_EQ(ja_sms_rr_save_sms(L"Hi", to, "03.09.2021 14:05:00 8", 4, 2, 1, 11), JA_OK);
  EXPECT_EQ(server.LastRequest().body,
            "goformId=SAVE_SMS&location=1&tags=11&SMSNumber=%2B4912345;0170"
            "&sms_time=21;3;9;14;5;0;2&SMSMessage=00480069&Index=4&encode_type=GSM7_default");

  // Zone divided toward zero; an unreadable date leaves the values at 0.
  const struct {
    const char* date;
    const char* send_time;
    const char* save_time;
  } dates[] = {
      {"12.31.2030 23:59:58 -5", "30;12;31;23;59;58;-5", "30;12;31;23;59;58;-1"},
      {"garbage", "-2000;0;0;0;0;0;0", "-2000;0;0;0;0;0;0"},
      {"01.02.2003", "3;1;2;0;0;0;0", "3;1;2;0;0;0;0"},
  };
  for (const auto& d : dates) {
    SCOPED_TRACE(d.date);
    ASSERT_EQ(ja_sms_rr_send_sms(L"x", to, d.date, 1), JA_OK);
    EXPECT_EQ(server.LastRequest().Param("sms_time"), d.send_time);
    ASSERT_EQ(ja_sms_rr_save_sms(L"x", to, d.date, 0, 1, 1, 11), JA_OK);
    EXPECT_EQ(server.LastRequest().Param("sms_time"), d.save_time);
  }
  // A null date is accepted and treated like an unreadable one, so the message is still sent.
  ASSERT_EQ(ja_sms_rr_send_sms(L"x", to, nullptr, 1), JA_OK);
  EXPECT_EQ(server.LastRequest().Param("sms_time"), "-2000;0;0;0;0;0;0");
}

// The body is always the coder's UCS-2; the word follows the fit test.
TEST(SmsBindings, EncodingWordAndBodyFollowTheCoders) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const wchar_t* to[] = {L"1"};
  // Pairs each text with its expected encoding word. One character outside the 7-bit alphabet,
  // such as the euro sign in the middle of a text, moves the whole message to UNICODE.
  const struct {
    const char* name;
    std::wstring text;
    const char* word;
  } cases[] = {
      {"GSM 7-bit", L"Hello [World] {~}", "GSM7_default"},
      {"currency sign", L"cost \u00A4 5", "GSM7_default"},
      {"UCS-2", L"\u4F60\u597D", "UNICODE"},
      {"mixed with euro", L"pay 5\u20AC now", "UNICODE"},
      {"emoji outside 16 bits", L"ok \U0001F600", "UNICODE"},
      {"empty", L"", "GSM7_default"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    int fits = ifUcs2IsSMS7(t.text.c_str(), static_cast<int>(t.text.size()), KIV_SMS_LANG_DEFAULT);
    // Compares the table with the coder's own fit test, so a change in the coder's alphabet shows
    // up here and not just as a wrong word in the request.
    EXPECT_EQ(std::string(t.word) == "GSM7_default", fits == 1);
    ASSERT_EQ(ja_sms_rr_send_sms(t.text.c_str(), to, "", 1), JA_OK);
    // Holds for the 7-bit rows as well: the word changes with the text, but the body stays four
    // hex digits per character.
    EXPECT_EQ(server.LastRequest().Param("MessageBody"), Hex(t.text));
    EXPECT_EQ(server.LastRequest().Param("encode_type"), t.word);
    ASSERT_EQ(ja_sms_rr_save_sms(t.text.c_str(), to, "", 0, 1, 1, 11), JA_OK);
    EXPECT_EQ(server.LastRequest().Param("SMSMessage"), Hex(t.text));
    EXPECT_EQ(server.LastRequest().Param("encode_type"), t.word);
  }
  // The character's value is 1F600, and only its low 16 bits are written. No surrogate pair is
  // made, so one character always gives four digits.
  EXPECT_EQ(Hex(L"\U0001F600"), "F600");
}

// Texts and recipient lists that do not fit are refused whole, never cut.
TEST(SmsBindings, WhatDoesNotFitIsRefusedAndNothingIsPosted) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const wchar_t* one[] = {L"0170"};
  // The body around a text of n characters: find the largest that fits the
  // 4,096-byte request buffer, and check the next one is refused.
  size_t fits = 0;
  // Grows the text by one character, four digits, each round and ends at the first refusal. The
  // cleared request log makes the count of 0 at that point meaningful.
  for (size_t n = 900; n < 1100; ++n) {
    std::wstring text(n, L'a');
    server.ClearRequests();
    int code = ja_sms_rr_send_sms(text.c_str(), one, "01.01.2024 00:00:00 0", 1);
    if (code != JA_OK) {
      EXPECT_EQ(code, JA_REFUSED);
      EXPECT_EQ(server.RequestCount(), 0u);
      break;
    }
    EXPECT_EQ(server.LastRequest().Param("MessageBody").size(), 4 * n);
    // This parameter comes last in the body, so finding it shows that nothing was cut off the end.
    EXPECT_EQ(server.LastRequest().Param("save_flag"), "0");  // the body arrived whole
    fits = n;
  }
  // If the first length were already refused, fits would still be 0 and this would fail. The upper
  // bound holds because 1,020 characters take 4,080 bytes, which leaves too little of the 4,096
  // for the other parameters.
  EXPECT_GT(fits, 900u);
  EXPECT_LT(fits, 1020u);

  server.ClearRequests();
  // Comes to 8,192 digits, twice the size of the request buffer used for sending.
  std::wstring too_long(2048, L'a');
  EXPECT_EQ(ja_sms_rr_send_sms(too_long.c_str(), one, "", 1), JA_REFUSED);
  EXPECT_EQ(ja_sms_rr_save_sms(too_long.c_str(), one, "", 0, 1, 1, 11), JA_REFUSED);
  EXPECT_EQ(ja_sms_rr_send_sms(nullptr, one, "", 1), JA_REFUSED);

  // Recipient fields: 255 characters for sending, 39 for saving, once
  // encoded ("+" takes three); a further recipient at most 63.
  std::wstring r255(255, L'1'), r256(256, L'1'), plus85(85, L'+'), plus86(86, L'+');
  std::wstring r39(39, L'2'), r40(40, L'2'), r63(63, L'3'), r64(64, L'3');
  const wchar_t* unconvertible[] = {L"\u00E9"};  // not narrow text in the C locale
  // Semicolons between recipients count toward the limit: 10+1+28 makes 39 and can be saved, while
  // 10+1+29 makes 40 and cannot. The limit of 63 applies to a recipient after the first, so the
  // 255 digits pass when they stand alone.
  const struct {
    const char* name;
    std::vector<const wchar_t*> to;
    int send;
    int save;
  } cases[] = {
      {"255 digits", {r255.c_str()}, JA_OK, JA_REFUSED},
      {"256 digits", {r256.c_str()}, JA_REFUSED, JA_REFUSED},
      {"85 plus signs", {plus85.c_str()}, JA_OK, JA_REFUSED},
      {"86 plus signs", {plus86.c_str()}, JA_REFUSED, JA_REFUSED},
      {"39 digits", {r39.c_str()}, JA_OK, JA_OK},
      {"40 digits", {r40.c_str()}, JA_OK, JA_REFUSED},
      {"two making 39", {L"0123456789", L"0123456789012345678901234567"}, JA_OK, JA_OK},
      {"two making 40", {L"0123456789", L"01234567890123456789012345678"}, JA_OK, JA_REFUSED},
      {"further of 63", {L"1", r63.c_str()}, JA_OK, JA_REFUSED},
      {"further of 64", {L"1", r64.c_str()}, JA_REFUSED, JA_REFUSED},
      {"null recipient", {L"1", nullptr}, JA_REFUSED, JA_REFUSED},
      {"unconvertible", {unconvertible[0]}, JA_REFUSED, JA_REFUSED},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    server.ClearRequests();
    int count = static_cast<int>(t.to.size());
    EXPECT_EQ(ja_sms_rr_send_sms(L"x", t.to.data(), "", count), t.send);
    EXPECT_EQ(ja_sms_rr_save_sms(L"x", t.to.data(), "", 0, count, 1, 11), t.save);
    // Each accepted call adds one request, so any request from a refused call would make the count
    // too high.
    size_t posted = (t.send == JA_OK) + (t.save == JA_OK);
    EXPECT_EQ(server.RequestCount(), posted);
    if (t.send == JA_OK) {
      std::string expect;
      for (size_t i = 0; i < t.to.size(); ++i) {
        // Rows whose sending succeeds hold only digits and plus signs, so narrowing each character
        // below loses nothing.
        std::wstring w(t.to[i]);
        std::string s;
        for (wchar_t c : w)
          s += c == L'+' ? std::string("%2B") : std::string(1, static_cast<char>(c));
        expect += (i ? ";" : "") + s;
      }
      // The first request is the one from sending, because that call runs before saving.
      auto body = server.Requests().front().body;
      // Matching from the parameter's name up to the start of the next one compares the complete
      // recipient field, not just a part of it.
      EXPECT_NE(body.find("&Number=" + expect + "&sms_time="), std::string::npos);
    }
  }
}

}  // namespace

#if KVD_FAIL_ALLOCATIONS
// The process's zeroed allocation, passed on to the next definition (the C
// library's, or the sanitizer's) unless FailingNodeAllocations makes it fail.
extern "C" void* calloc(size_t count, size_t size) {
  using Calloc = void* (*)(size_t, size_t);
  // Looked up once and then reused. Two threads that both look it up would store the same address.
  static std::atomic<Calloc> next{nullptr};
  // Marks a lookup in progress. dlsym may itself call calloc, and without this flag that call
  // would start another lookup and recurse without end.
  static std::atomic<bool> resolving{false};
  // What the symbol lookup itself may ask for before `next` is known.
  alignas(16) static char early[4096];
  static std::atomic<size_t> early_used{0};
  Calloc real = next.load(std::memory_order_acquire);
  if (real == nullptr) {
    // The exchange gives the earlier value, so true means that a lookup is already running, and
    // this request is served from the static area.
    if (resolving.exchange(true)) {
      // Rounds up to a multiple of 16 so that the next piece stays aligned: 20 bytes become 32.
      // The memory needs no clearing, because static storage starts at zero and no piece is handed
      // out twice.
      size_t bytes = (count * size + 15) & ~size_t{15};
      size_t at = early_used.fetch_add(bytes);
      // Once the area is used up the result is null, like any failed allocation.
      return at + bytes <= sizeof early ? early + at : nullptr;
    }
    real = reinterpret_cast<Calloc>(dlsym(RTLD_NEXT, "calloc"));
    // Stored before the flag is cleared, so that a call which finds the flag down can normally
    // find the function too. The release pairs with the acquire load above.
    next.store(real, std::memory_order_release);
    resolving = false;
  }
  size_t failing = g_failing_size.load(std::memory_order_relaxed);
  // The order of the tests matters: the count is lowered only for a single element of the armed
  // size, so other allocations do not use it up. fetch_sub gives the value before lowering, so
  // with 3 left the calls see 3, 2 and 1 and pass, and the fourth sees 0 and fails.
  if (failing != 0 && count == 1 && size == failing && g_failing_left.fetch_sub(1) <= 0)
    return nullptr;
  return real(count, size);
}
#endif  // KVD_FAIL_ALLOCATIONS
