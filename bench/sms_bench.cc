// SPDX-License-Identifier: Apache-2.0
// The SMS family: the time to turn a message-list answer into a node chain,
// for 50 to 500 messages (the unread, sent and draft requests ask for 500),
// the heap that takes at its peak and once the list is built, and the
// family's exchanges for the parse count (see exchange_bench.cc).
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <cstdio>
#include <string>

#include "bench_util.h"
#include "harness/fake_web_server.h"
#include "sms_api_json.h"

namespace {

// A "messages" answer of n elements as the web server writes them: 40
// characters of text each (160 hexadecimal digits), every member present.
std::string Answer(int n) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "0048";
  std::string out = R"({"messages":[)";
  char element[512];
  for (int i = 0; i < n; ++i) {
    std::snprintf(element, sizeof element,
                  R"(%s{"id":"%d","number":"+4917%07d","content":"%s","tag":"1",)"
                  R"("date":"24,12,24,9,%d,%d,4","sms_class":"4","received_all_concat_sms":"0",)"
                  R"("concat_sms_total":"0","concat_sms_received":"0"})",
                  i ? "," : "", i + 1, i, text.c_str(), i % 60, i % 60);
    out += element;
  }
  return out + "]}";
}

// Parse time per list; time should grow in proportion to the messages. The
// heap of each count is taken once after the timed parses.
void BM_SmsListParse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string answer = Answer(n);
  for (auto _ : state) {
    sms_list_node* list = nullptr;
    if (ja_sms_response_read_sms(&list, answer.c_str()) != 1) {
      state.SkipWithError("the answer did not parse");
      return;
    }
    benchmark::DoNotOptimize(list);
    state.PauseTiming();
    sms_list_free(list);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(answer.size()));
  state.counters["messages"] = n;
  // The heap of one more parse, untimed: its peak and what the list holds.
  sms_list_node* list = nullptr;
  kvdbench::HeapWindowOpen();
  int rc = ja_sms_response_read_sms(&list, answer.c_str());
  const kvdbench::HeapWindow window = kvdbench::HeapWindowClose();
  sms_list_free(list);
  if (rc != 1) state.SkipWithError("the answer did not parse");
  state.counters["peak_heap_bytes"] = static_cast<double>(window.peak);
  state.counters["list_heap_bytes"] = static_cast<double>(window.end);
}
BENCHMARK(BM_SmsListParse)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Complexity(benchmark::oN);

// The heap of a 500-message list: the peak while the answer is parsed
// (the list, json-c's tree of the answer and the parser's own buffers) and
// what stays held once the parser has returned (the list alone, since the
// parsed answer is released first). "exchange" runs the whole unread read
// against the run's web server, so its peak adds the post and the answer
// text as received (the response record is on the exchange's stack, so
// only the client's own allocations add). "answer_tree_bytes" is json-c's
// tree of the same answer on its own, the peak's share above the list.
void BM_SmsListHeap(benchmark::State& state) {
  const int n = 500;
  const bool exchange = state.range(0) != 0;
  const std::string answer = Answer(n);
  if (exchange) kvdbench::Server().On("sms_data_total", kvdtest::Json(answer));
  kvdbench::HeapWindow window{};
  for (auto _ : state) {
    sms_list_node* list = nullptr;
    int count = 0;
    kvdbench::HeapWindowOpen();
    int rc = exchange ? ja_sms_rr_unread_sms_at_device(&list, &count)
                      : ja_sms_response_read_sms(&list, answer.c_str());
    window = kvdbench::HeapWindowClose();
    benchmark::DoNotOptimize(list);
    sms_list_free(list);
    if (rc != 1) {
      state.SkipWithError("the answer did not parse");
      return;
    }
  }
  kvdbench::HeapWindowOpen();
  json_object* tree = json_tokener_parse(answer.c_str());
  kvdbench::HeapWindow tree_window = kvdbench::HeapWindowClose();
  json_object_put(tree);
  if (!kvdbench::HeapCounted()) state.SetLabel("heap not counted in a sanitizer build");
  state.counters["answer_tree_bytes"] = static_cast<double>(tree_window.end);
  state.counters["answer_parse_peak_bytes"] = static_cast<double>(tree_window.peak);
  state.counters["peak_heap_bytes"] = static_cast<double>(window.peak);
  state.counters["list_heap_bytes"] = static_cast<double>(window.end);
  state.counters["bytes_per_message"] = static_cast<double>(window.end) / n;
  state.counters["node_bytes"] = sizeof(sms_list_node);
  state.counters["peak_over_list"] =
      window.end > 0 ? static_cast<double>(window.peak) / static_cast<double>(window.end) : 0;
}
BENCHMARK(BM_SmsListHeap)->ArgName("exchange")->Arg(0)->Arg(1)->Iterations(20);

// ---- Parses per exchange ----------------------------------------------------

// Reads report 1 for success, the parse count expects 0.
int Read(int rc) { return rc == 1 ? 0 : 1; }

const std::string kThreeMessages = Answer(3);
const char kBroadcasts[] = R"({"cb_msg":[{"id":"1","channel":"50","content":"Storm warning"},)"
                           R"({"id":"2","channel":"919","content":"Test"}]})";
const char kOperateStatus[] = R"({"sms_cmd_status_result":"3"})";
const char kDbIds[] = R"({"sms_current_db_id":"12;15;"})";
const char kUnread[] =
    R"({"sms_unread_num":"3","sms_dev_unread_num":"2","sms_sim_unread_num":"1"})";
const char kParameters[] = R"({"sms_para_sca":"+491710760000","sms_para_validity_period":"3",)"
                           R"("sms_para_status_report":"0","sms_para_mem_store":"1"})";
const char kCapacity[] =
    R"({"sms_nv_total":"500","sms_sim_total":"50","sms_nv_rev_total":"12",)"
    R"("sms_nv_send_total":"4","sms_nv_draftbox_total":"1","sms_sim_rev_total":"3",)"
    R"("sms_sim_send_total":"0","sms_sim_draftbox_total":"0"})";

int32_t g_ids[SMS_DB_ID_MAX];
int g_count, g_used, g_total, g_sim_used, g_sim_total, g_status;
sms_unread_record g_unread;
sms_parameter_record g_parameters;
sms_capacity_record g_capacity;
const wchar_t* const g_to[] = {L"+4912345"};

// A list read whose chain is released again.
template <int (*Wrapper)(sms_list_node**)>
int ListRead() {
  sms_list_node* list = nullptr;
  int rc = Wrapper(&list);
  sms_list_free(list);
  return Read(rc);
}

// The first page of ten of a paged read.
template <int (*Wrapper)(sms_list_node**, int, int)>
int PageRead() {
  sms_list_node* list = nullptr;
  int rc = Wrapper(&list, 0, 10);
  sms_list_free(list);
  return Read(rc);
}

// An unread read, which also gives the count.
template <int (*Wrapper)(sms_list_node**, int*)>
int CountedRead() {
  sms_list_node* list = nullptr;
  int rc = Wrapper(&list, &g_count);
  sms_list_free(list);
  return Read(rc);
}

const kvdbench::ExchangeRow kSmsRows[] = {
    {"ja_sms_rr_inbox_sms_at_device", PageRead<ja_sms_rr_inbox_sms_at_device>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_inbox_sms_at_sim", PageRead<ja_sms_rr_inbox_sms_at_sim>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_class0_sms", PageRead<ja_sms_rr_class0_sms>, "sms_data_class0",
     kThreeMessages.c_str()},
    {"ja_sms_rr_sentbox_sms_at_device", ListRead<ja_sms_rr_sentbox_sms_at_device>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_sentbox_sms_at_sim", ListRead<ja_sms_rr_sentbox_sms_at_sim>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_draftbox_sms_at_device", ListRead<ja_sms_rr_draftbox_sms_at_device>,
     "sms_data_total", kThreeMessages.c_str()},
    {"ja_sms_rr_draftbox_sms_at_sim", ListRead<ja_sms_rr_draftbox_sms_at_sim>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_sms_report", ListRead<ja_sms_rr_sms_report>, "sms_status_rpt_data",
     kThreeMessages.c_str()},
    {"ja_sms_rr_unread_sms_at_device", CountedRead<ja_sms_rr_unread_sms_at_device>,
     "sms_data_total", kThreeMessages.c_str()},
    {"ja_sms_rr_unread_sms_at_sim", CountedRead<ja_sms_rr_unread_sms_at_sim>, "sms_data_total",
     kThreeMessages.c_str()},
    {"ja_sms_rr_sms_get_cell_broadcast_info",
     [] {
       cb_list_node* list = nullptr;
       int rc = ja_sms_rr_sms_get_cell_broadcast_info(&list);
       broadcast_list_free(list);
       return Read(rc);
     },
     "cb_data_total", kBroadcasts},
    {"ja_sms_rr_unread_sms_num", [] { return Read(ja_sms_rr_unread_sms_num(&g_unread)); },
     "sms_unread_num", kUnread},
    {"ja_sms_rr_sms_details", [] { return Read(ja_sms_rr_sms_details(&g_parameters)); },
     "sms_parameter_info", kParameters},
    {"ja_sms_rr_get_sms_capacity_info",
     [] { return Read(ja_sms_rr_get_sms_capacity_info(&g_capacity)); }, "sms_capacity_info",
     kCapacity},
    {"ja_sms_rr_sms_count",
     [] { return Read(ja_sms_rr_sms_count(&g_used, &g_total, &g_sim_used, &g_sim_total)); },
     "sms_capacity_info", kCapacity},
    {"ja_sms_rr_sms_operate_result",
     [] { return Read(ja_sms_rr_sms_operate_result(6, &g_status)); }, "sms_cmd_status_info",
     kOperateStatus},
    {"ja_sms_rr_sms_current_db_id",
     [] { return Read(ja_sms_rr_sms_current_db_id(g_ids, &g_count)); }, "sms_current_db_id",
     kDbIds},
    {"ja_sms_rr_delete_sms", [] { return ja_sms_rr_delete_sms(g_ids, 2); }},
    {"ja_sms_rr_mark_sms_as_read", [] { return ja_sms_rr_mark_sms_as_read(g_ids, 2); }},
    {"ja_sms_rr_sms_delete_cell_broadcast_info",
     [] { return ja_sms_rr_sms_delete_cell_broadcast_info(g_ids, 2); }},
    {"ja_sms_rr_sms_set_config",
     [] {
       return ja_sms_rr_sms_set_config(sms_parameter_record{"+491710760000", 3, 0, 1});
     }},
    {"ja_sms_rr_send_sms",
     [] { return ja_sms_rr_send_sms(L"Hello", g_to, "12.24.2026 09:00:00 4", 1); }},
    {"ja_sms_rr_save_sms",
     [] { return ja_sms_rr_save_sms(L"Hello", g_to, "12.24.2026 09:00:00 4", -1, 1, 1, 11); }},
};
const bool kSmsRegistered = kvdbench::AddExchangeRows(kSmsRows);

}  // namespace
