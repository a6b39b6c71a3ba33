// SPDX-License-Identifier: Apache-2.0
// The heap of every list the library builds from two answers of empty
// elements (`{}`, the costliest tree per byte of text):
// - accepted:0, the largest answer the exchange holds (327,679 bytes, the
//   response record less its terminator), as many elements as fit: over
//   every bound, so it is refused before json-c builds a tree;
// - accepted:1, the largest answer the bound of the list's request accepts
//   (common/answer_bound.h): as many elements as its price allows, padded
//   with blanks to the same size. Its tree is the most a call can cost.
// Each list keeps only the entries its request asked for, so the peak is
// json-c's tree of the answer and the held heap is the bounded list. The
// parsers run on the answer text itself, so that the in-process web
// server's own blocks are not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Device_UI_SDK.h"
#include "HttpManager.h"
#include "bench_util.h"
#include "bindings/sms_api_json_internal.h"
#include "common/answer_bound.h"
#include "common/lists.h"
#include "harness/fake_web_server.h"
#include "ja_dev.h"
#include "ja_network_select.h"
#include "ja_sdcard.h"
#include "ja_wifi.h"
#include "sms_api_json.h"

namespace {

constexpr size_t kLargest = HTTP_RESPONSE_TEXT_SIZE - 1;

// prefix, n "{}" elements joined by ",", then suffix, padded with spaces
// before the suffix to exactly kLargest bytes.
std::string Filled(const std::string& prefix, const std::string& suffix, int n) {
  std::string out = prefix;
  for (int i = 0; i < n; ++i) out += i ? ",{}" : "{}";
  out.append(kLargest - out.size() - suffix.size(), ' ');
  return out + suffix;
}

long Price(const std::string& text) {
  kvd::AnswerShape shape;
  kvd::ScanAnswer(text.c_str(), &shape);
  return kvd::TreeCost(shape);
}

// As many elements as fit (budget 0), or as many as the price allows.
std::string Largest(const std::string& prefix, const std::string& suffix, int* elements,
                    long budget = 0) {
  int n = static_cast<int>((kLargest - prefix.size() - suffix.size() + 1) / 3);
  if (budget > 0) {
    int low = 0, high = n;  // the most elements within the price is in [low, high]
    while (low < high) {
      int mid = (low + high + 1) / 2;
      if (Price(Filled(prefix, suffix, mid)) <= budget)
        low = mid;
      else
        high = mid - 1;
    }
    n = low;
  }
  *elements = n;
  return Filled(prefix, suffix, n);
}

template <class Node>
int Length(const Node* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

struct List {
  const char* name;
  std::string prefix, suffix;
  kvd::AnswerKind kind;  // the bound of the list's request
  int entries;
  // Parses the answer inside a heap window, gives the entries kept (-1 when
  // it failed), then releases the list.
  int (*parse)(const char* text, kvdbench::HeapWindow* window);
};

// Opens a window, runs `parse` (which gives the entries kept, -1 on
// failure), closes the window into *window and then runs `release`.
template <class Parse, class Release>
int Measured(kvdbench::HeapWindow* window, Parse parse, Release release) {
  kvdbench::HeapWindowOpen();
  int kept = parse();
  *window = kvdbench::HeapWindowClose();
  release();
  return kept;
}

int SmsInbox10(const char* text, kvdbench::HeapWindow* window) {
  sms_list_node* list = nullptr;
  kvd::ListRow<sms_list_node> page = kvd::sms::MessagePage(10);
  page.lines = nullptr;  // the list alone, without its two log lines
  return Measured(
      window, [&] { return kvd::ParseText(page, text, &list) == 1 ? Length(list) : -1; },
      [&] { sms_list_free(list); });
}

int SmsUnread(const char* text, kvdbench::HeapWindow* window) {
  sms_list_node* list = nullptr;
  int count = 0;
  return Measured(
      window, [&] { return ja_sms_response_read_sms_count(&list, &count, text) == 1 ? count : -1; },
      [&] { sms_list_free(list); });
}

int Broadcasts(const char* text, kvdbench::HeapWindow* window) {
  cb_list_node* list = nullptr;
  return Measured(
      window,
      [&] { return ja_sms_response_get_cell_broadcast_info(&list, text) == 1 ? Length(list) : -1; },
      [&] { broadcast_list_free(list); });
}

int Stations(const char* text, kvdbench::HeapWindow* window) {
  wifi_station_list* list = nullptr;
  return Measured(
      window,
      [&] {
        return ja_wifi_response_get_station_list(&list, text) == 0 && list ? list->count : -1;
      },
      [&] { std::free(list); });
}

int BlackList(const char* text, kvdbench::HeapWindow* window) {
  wifi_black_list* list = nullptr;
  return Measured(
      window,
      [&] {
        return ja_wifi_response_get_wifi_black_list_add_hostname(&list, text) == 0 && list
                   ? list->count
                   : -1;
      },
      [&] { std::free(list); });
}

int Files(const char* text, kvdbench::HeapWindow* window) {
  file_list_node* list = nullptr;
  int total = 0;
  return Measured(
      window,
      [&] { return ja_file_list_response_read_data(&list, &total, text) == 0 ? Length(list) : -1; },
      [&] { file_list_free(list); });
}

int Networks(const char* text, kvdbench::HeapWindow* window) {
  net_list_node* list = nullptr;
  return Measured(
      window,
      [&] { return ja_network_response_net_select_contents(&list, text) == 0 ? Length(list) : -1; },
      [&] { kvd::FreeChain(list); });
}

const List kLists[] = {
    {"SMS inbox, page of 10", R"({"messages":[)", "]}", kvd::AnswerKind::kMessages, 10, SmsInbox10},
    {"SMS unread, 500 asked", R"({"messages":[)", "]}", kvd::AnswerKind::kMessages, 500, SmsUnread},
    {"cell broadcasts, 10 asked", R"({"cb_msg":[)", "]}", kvd::AnswerKind::kMessages, 10,
     Broadcasts},
    {"Wi-Fi stations, 128", R"({"station_list_add_ssid":[)", "]}", kvd::AnswerKind::kRecord, 0,
     Stations},
    {"Wi-Fi black list, 128", R"({"BlackList":[)", "]}", kvd::AnswerKind::kRecord, 0, BlackList},
    {"SD card page, 100", R"({"result":{"totalRecord":"1","fileInfo":[)", "]}}",
     kvd::AnswerKind::kRecord, 0, Files},
    {"scanned networks", "", "", kvd::AnswerKind::kRecord, 0, Networks},
    {"scanned networks, an array member", R"({"m_netselect_contents":[)", "]}",
     kvd::AnswerKind::kRecord, 0, Networks},
};

void BM_LargestAnswerListHeap(benchmark::State& state) {
  const List& list = kLists[state.range(0)];
  const bool accepted = state.range(1) != 0;
  int elements = 0;
  std::string answer;
  if (list.parse == Networks && list.prefix.empty()) {
    // One text member of ";"-separated entries: the parser reads 2,047
    // characters of it, an entry per ";" at most.
    answer = R"({"m_netselect_contents":")";
    answer.append(kLargest - answer.size() - 2, ';');
    answer += "\"}";
    elements = static_cast<int>(kLargest);
  } else {
    answer = Largest(list.prefix, list.suffix, &elements,
                     accepted ? kvd::Budget(list.kind, list.entries) : 0);
  }
  kvdbench::HeapWindow window{};
  int kept = 0;
  for (auto _ : state) kept = list.parse(answer.c_str(), &window);
  if (accepted && kept < 0) {
    state.SkipWithError("the accepted answer did not parse");
    return;
  }
  state.SetLabel(std::string(list.name) +
                 (kvdbench::HeapCounted() ? "" : " (heap not counted in a sanitizer build)"));
  state.counters["answer_bytes"] = static_cast<double>(answer.size());
  state.counters["elements"] = elements;
  state.counters["kept"] = kept;  // -1: refused
  state.counters["peak_heap_bytes"] = static_cast<double>(window.peak);
  state.counters["list_heap_bytes"] = static_cast<double>(window.end);
}
// One parse each: the heap figures do not vary, and the run stays short.
BENCHMARK(BM_LargestAnswerListHeap)
    ->ArgNames({"list", "accepted"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})
    ->Iterations(1);

// Whole calls against the run's web server answering the same two answers
// (accepted:0 the largest, accepted:1 the largest within the call's
// bound): the heap window covers the post, the in-process server's
// own blocks (its copies of the answer and its buffers: the "post only" row
// shows them alone), the parse and what the call hands out. "kept" is what
// the call handed out (-1 when it failed).
struct Call {
  const char* name;
  const char* array;  // the answer's array member
  kvd::AnswerKind kind;
  int entries;
  std::string (*command)();  // the command the call sends
  int (*run)();              // one call, its list released
};

std::string CommandOf(int (*run)()) {
  kvdbench::Server().ClearRequests();
  run();
  return kvdbench::Server().LastRequest().Param("cmd");
}

int SimState() {
  int state = 0;
  return KVD_GetSimSate(&state) == 0 ? 0 : -1;
}

int ThreeSimStates() {
  int kept[3] = {0, 0, 0};
  std::thread threads[3];
  for (int i = 0; i < 3; ++i) threads[i] = std::thread([&kept, i] { kept[i] = SimState(); });
  for (auto& t : threads) t.join();
  return kept[0] < 0 || kept[1] < 0 || kept[2] < 0 ? -1 : 0;
}

int ScanList() {
  net_list_node* list = nullptr;
  if (KVD_GetScanNetworkList(&list) != 0) return -1;
  int n = Length(list);
  kvd::FreeChain(list);
  return n;
}

int SmsPage200000() {
  sms_list_node* list = nullptr;
  if (KVD_GetSMSList(1, &list, 0, 200000) != 0) return -1;
  int n = Length(list);
  sms_list_free(list);
  return n;
}

// The getter's own request, posted with no parse.
int SmsPage500() {
  sms_list_node* list = nullptr;
  if (KVD_GetSMSList(1, &list, 0, SMS_LIST_MAX) != 0) return -1;
  int n = Length(list);
  sms_list_free(list);
  return n;
}

int PostOnly() {
  char body[1000];
  if (ja_dev_request_sim_state(body, sizeof body) <= 0) return -1;
  auto response = std::make_unique<HttpResponse>();
  return PostJson(body, response.get(), HTTP_REQUEST_GET) ? 0 : -1;
}

// The getter's member holds the array: the getter reads all of it.
constexpr const char* kSimMember = "devui_get_sim_info";
constexpr auto kRecord = kvd::AnswerKind::kRecord;
constexpr auto kMessages = kvd::AnswerKind::kMessages;

const Call kCalls[] = {
    {"post only (no parse)", kSimMember, kRecord, 0, [] { return CommandOf(SimState); }, PostOnly},
    {"KVD_GetSimSate", kSimMember, kRecord, 0, [] { return CommandOf(SimState); }, SimState},
    {"three KVD_GetSimSate at once", kSimMember, kRecord, 0, [] { return CommandOf(SimState); },
     ThreeSimStates},
    {"KVD_GetScanNetworkList, an array member", "m_netselect_contents", kRecord, 0,
     [] { return CommandOf(ScanList); }, ScanList},
    {"KVD_GetSMSList, 200,000 a page", "messages", kMessages, SMS_LIST_MAX,
     [] { return std::string("sms_data_total"); }, SmsPage200000},
    {"KVD_GetSMSList, 500 a page", "messages", kMessages, SMS_LIST_MAX,
     [] { return std::string("sms_data_total"); }, SmsPage500},
};

void BM_LargestAnswerCallHeap(benchmark::State& state) {
  const Call& call = kCalls[state.range(0)];
  const bool accepted = state.range(1) != 0;
  int elements = 0;
  const std::string answer = Largest(std::string("{\"") + call.array + "\":[", "]}", &elements,
                                     accepted ? kvd::Budget(call.kind, call.entries) : 0);
  kvdtest::WebAnswer scripted = kvdtest::Json(answer);
  scripted.audited = false;  // the audit's own parse would count as the call's
  kvdbench::Server().On(call.command(), scripted);
  kvdbench::HeapWindow window{};
  int kept = 0;
  for (auto _ : state) {
    kvdbench::HeapWindowOpen();
    kept = call.run();
    window = kvdbench::HeapWindowClose();
  }
  state.SetLabel(std::string(call.name) +
                 (kvdbench::HeapCounted() ? "" : " (heap not counted in a sanitizer build)"));
  state.counters["answer_bytes"] = static_cast<double>(answer.size());
  state.counters["elements"] = elements;
  state.counters["kept"] = kept;
  state.counters["peak_heap_bytes"] = static_cast<double>(window.peak);
  state.counters["held_heap_bytes"] = static_cast<double>(window.end);
}
BENCHMARK(BM_LargestAnswerCallHeap)
    ->ArgNames({"call", "accepted"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->Iterations(1);

}  // namespace
