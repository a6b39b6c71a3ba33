// The heap of every list the library builds from the largest answer the
// exchange accepts (327,679 bytes, the response record less its
// terminator), filled with as many empty elements as fit: the worst case for
// the element count. Each list keeps only the entries its request asked
// for, so the peak is json-c's tree of the answer and the held heap is the
// bounded list. The parsers run on the answer text itself, so that the
// in-process web server's own blocks are not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Device_UI_SDK.h"
#include "HttpManager.h"
#include "bench_util.h"
#include "bindings/sms_api_json_internal.h"
#include "common/lists.h"
#include "harness/fake_web_server.h"
#include "ja_dev.h"
#include "ja_network_select.h"
#include "ja_sdcard.h"
#include "ja_wifi.h"
#include "sms_api_json.h"

namespace {

constexpr size_t kLargest = HTTP_RESPONSE_TEXT_SIZE - 1;

// prefix, then "{}" elements joined by "," while they fit, then suffix,
// padded with spaces before the suffix to exactly kLargest bytes.
std::string Largest(const std::string& prefix, const std::string& suffix, int* elements) {
  std::string out = prefix;
  int n = 0;
  while (out.size() + (n ? 3 : 2) + suffix.size() <= kLargest) {
    out += n ? ",{}" : "{}";
    ++n;
  }
  out.append(kLargest - out.size() - suffix.size(), ' ');
  *elements = n;
  return out + suffix;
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
  return Measured(
      window,
      [&] {
        return kvd::sms::ReadMessages(&list, nullptr, text, kvd::sms::ListLog::kQuiet, 10) == 1
                   ? Length(list)
                   : -1;
      },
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
    {"SMS inbox, page of 10", R"({"messages":[)", "]}", SmsInbox10},
    {"SMS unread, 500 asked", R"({"messages":[)", "]}", SmsUnread},
    {"cell broadcasts, 10 asked", R"({"cb_msg":[)", "]}", Broadcasts},
    {"Wi-Fi stations, 128", R"({"station_list_add_ssid":[)", "]}", Stations},
    {"Wi-Fi black list, 128", R"({"BlackList":[)", "]}", BlackList},
    {"SD card page, 100", R"({"result":{"totalRecord":"1","fileInfo":[)", "]}}", Files},
    {"scanned networks", "", "", Networks},
    {"scanned networks, an array member", R"({"m_netselect_contents":[)", "]}", Networks},
};

void BM_LargestAnswerListHeap(benchmark::State& state) {
  const List& list = kLists[state.range(0)];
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
    answer = Largest(list.prefix, list.suffix, &elements);
  }
  kvdbench::HeapWindow window{};
  int kept = 0;
  for (auto _ : state) {
    kept = list.parse(answer.c_str(), &window);
    if (kept < 0) {
      state.SkipWithError("the answer did not parse");
      return;
    }
  }
  state.SetLabel(std::string(list.name) +
                 (kvdbench::HeapCounted() ? "" : " (heap not counted in a sanitizer build)"));
  state.counters["answer_bytes"] = static_cast<double>(answer.size());
  state.counters["elements"] = elements;
  state.counters["kept"] = kept;
  state.counters["peak_heap_bytes"] = static_cast<double>(window.peak);
  state.counters["list_heap_bytes"] = static_cast<double>(window.end);
}
// One parse each: the heap figures do not vary, and the run stays short.
BENCHMARK(BM_LargestAnswerListHeap)->DenseRange(0, 7)->Iterations(1);

// Whole calls against the run's web server answering the largest answer of
// empty elements: the heap window covers the post, the in-process server's
// own blocks (its copies of the answer and its buffers: the "post only" row
// shows them alone), the parse and what the call hands out. "kept" is what
// the call handed out (-1 when it failed).
struct Call {
  const char* name;
  const char* array;         // the answer's array member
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
int PostOnly() {
  char body[1000];
  if (ja_dev_request_sim_state(body, sizeof body) <= 0) return -1;
  auto response = std::make_unique<HttpResponse>();
  return PostJson(body, response.get(), HTTP_REQUEST_GET) ? 0 : -1;
}

const Call kCalls[] = {
    {"post only (no parse)", "x", [] { return CommandOf(SimState); }, PostOnly},
    {"KVD_GetSimSate", "x", [] { return CommandOf(SimState); }, SimState},
    {"three KVD_GetSimSate at once", "x", [] { return CommandOf(SimState); }, ThreeSimStates},
    {"KVD_GetScanNetworkList, an array member", "m_netselect_contents",
     [] { return CommandOf(ScanList); }, ScanList},
    {"KVD_GetSMSList, 200,000 a page", "messages", [] { return std::string("sms_data_total"); },
     SmsPage200000},
};

void BM_LargestAnswerCallHeap(benchmark::State& state) {
  const Call& call = kCalls[state.range(0)];
  int elements = 0;
  const std::string answer = Largest(std::string("{\"") + call.array + "\":[", "]}", &elements);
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
BENCHMARK(BM_LargestAnswerCallHeap)->DenseRange(0, 4)->Iterations(1);

}  // namespace
