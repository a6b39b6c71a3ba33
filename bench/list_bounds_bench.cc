// SPDX-License-Identifier: Apache-2.0
// The heap of every list the library builds from the largest answer the
// exchange accepts (327,679 bytes, the response record less its
// terminator), filled with as many empty elements as fit: the worst case for
// the element count. Each list keeps only the entries its request asked
// for, so the peak is json-c's tree of the answer and the held heap is the
// bounded list. The parsers run on the answer text itself, so that the
// in-process web server's own blocks are not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "HttpManager.h"
#include "bench_util.h"
#include "bindings/sms_api_json_internal.h"
#include "common/lists.h"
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
};

void BM_LargestAnswerListHeap(benchmark::State& state) {
  const List& list = kLists[state.range(0)];
  int elements = 0;
  std::string answer;
  if (list.parse == Networks) {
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
BENCHMARK(BM_LargestAnswerListHeap)->DenseRange(0, 6)->Iterations(1);

}  // namespace
