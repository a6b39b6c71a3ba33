/* SPDX-License-Identifier: Apache-2.0 */
// Paired measurement: every figure of the benchmarks is a ratio of the
// library's cost against a floor measured in the same run, alternating the
// two, so that a noisy machine moves both alike.
#ifndef KVD_BENCH_UTIL_H
#define KVD_BENCH_UTIL_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kvdtest {
class FakeWebServer;
}

namespace kvdbench {

// Marks the run as failed (exit status 1) for a figure that is exact, such
// as a count, and misses its goal. Timed figures never fail the run.
void Fail(const std::string& why);
// True when Fail() was called.
bool Failed();

// The JSON parses the library has made so far in this process.
long ParseCount();

// The run's web server (127.0.0.1:80), started at the first call: every
// member a get request names comes back as "1"; every set command succeeds.
kvdtest::FakeWebServer& Server();

// One binding's whole exchange for the parse count: it runs against the
// run's web server, which answers every member a get request names with
// "1" and accepts every set command, and returns the binding's result (0).
struct ExchangeRow {
  const char* name;
  int (*exchange)();
  // When set, the server answers this command (a get request's whole "cmd"
  // value, or a set request's "goformId") with this JSON text instead.
  const char* command = nullptr;
  const char* answer = nullptr;
};
// Gives every row a parse-count benchmark of its own. A family adds its
// exchanges from its own bench file, at namespace scope:
//   const kvdbench::ExchangeRow kRows[] = {{"ja_x_rr_y", [] { return ja_x_rr_y(); }}};
//   const bool kRegistered = kvdbench::AddExchangeRows(kRows);
bool AddExchangeRows(std::span<const ExchangeRow> rows);

// Heap accounting (heap_count.cc): false in sanitizer builds, which keep
// an allocator of their own; then a window reports zeros.
bool HeapCounted();
// What the process allocated between opening and closing a window, less
// what it released: the highest value reached and the value at the close.
struct HeapWindow {
  int64_t peak;
  int64_t end;
};
// Opens the window (one at a time, process-wide).
void HeapWindowOpen();
HeapWindow HeapWindowClose();

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration times `batch` calls of `subject`, then `batch` calls of
// `floor` (the order swaps every iteration). Reports the medians per call in
// microseconds ("us", "floor_us"), their ratio and the goal it is held to
// (none for a goal of 0: a figure shown for its size alone).
// The iteration time given to the framework is the subject's.
template <typename Subject, typename Floor>
void Paired(benchmark::State& state, Subject subject, Floor floor, double goal, int batch = 1) {
  using clock = std::chrono::steady_clock;
  std::vector<double> subject_us, floor_us;
  bool subject_first = true;
  auto run = [&](auto& fn) {
    auto t0 = clock::now();
    for (int i = 0; i < batch; ++i) fn();
    return std::chrono::duration<double, std::micro>(clock::now() - t0).count() / batch;
  };
  for (auto _ : state) {
    double s, f;
    if (subject_first) {
      s = run(subject);
      f = run(floor);
    } else {
      f = run(floor);
      s = run(subject);
    }
    subject_first = !subject_first;
    subject_us.push_back(s);
    floor_us.push_back(f);
    state.SetIterationTime(s * batch / 1e6);
  }
  double ms = median(subject_us), mf = median(floor_us);
  state.counters["us"] = ms;
  state.counters["floor_us"] = mf;
  state.counters["ratio"] = mf > 0 ? ms / mf : 0;
  if (goal > 0) state.counters["goal"] = goal;
}

}  // namespace kvdbench

#endif  // KVD_BENCH_UTIL_H
