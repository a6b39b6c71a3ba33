// SMS lists: the time to turn a message-list answer into a node chain, for
// 50 to 500 messages (the unread, sent and draft requests ask for 500), and
// the heap the finished list holds until the caller releases it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>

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

size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

// Parse time per list; time should grow in proportion to the messages.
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
}
BENCHMARK(BM_SmsListParse)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Complexity(benchmark::oN);

// The heap a 500-message list holds: measured around one parse (the parsed
// answer itself is released before the parser returns).
void BM_SmsListHeap(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string answer = Answer(n);
  size_t held = 0;
  for (auto _ : state) {
    size_t before = HeapInUse();
    sms_list_node* list = nullptr;
    ja_sms_response_read_sms(&list, answer.c_str());
    size_t after = HeapInUse();
    held = after > before ? after - before : 0;  // 0 under an allocator of its own
    benchmark::DoNotOptimize(list);
    sms_list_free(list);
  }
  state.counters["list_heap_bytes"] = static_cast<double>(held);
  state.counters["bytes_per_message"] = static_cast<double>(held) / n;
  state.counters["node_bytes"] = sizeof(sms_list_node);
}
BENCHMARK(BM_SmsListHeap)->Arg(500)->Iterations(20);

}  // namespace
