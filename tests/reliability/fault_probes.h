/* SPDX-License-Identifier: Apache-2.0 */
// Representative functions of every family, called the way a user interface
// calls them, with outputs that show whether a failure left them as they
// were and whether anything was written past a caller's buffer.
#ifndef KVD_TESTS_RELIABILITY_FAULT_PROBES_H
#define KVD_TESTS_RELIABILITY_FAULT_PROBES_H

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kvdtest {

// A probe's outputs: three numbers and a text buffer of kText bytes with
// guard bytes after it.
struct Outputs {
  static constexpr int kUntouched = -424242;
  static constexpr int kText = 16;
  int numbers[3] = {kUntouched, kUntouched, kUntouched};
  char area[kText + 48];
  Outputs() { std::memset(area, 0x5a, sizeof area); }
  char* text() { return area; }

  bool GuardsIntact() const {
    for (size_t i = kText; i < sizeof area; ++i)
      if (area[i] != 0x5a) return false;
    return true;
  }
  // Nothing written at all.
  bool Untouched() const {
    for (int n : numbers)
      if (n != kUntouched) return false;
    for (char c : area)
      if (c != 0x5a) return false;
    return true;
  }
  // A text, when written, is terminated inside its buffer.
  bool Bounded() const {
    if (!GuardsIntact()) return false;
    if (static_cast<unsigned char>(area[0]) == 0x5a) return true;  // not written
    return std::memchr(area, 0, kText) != nullptr;
  }
};

struct Probe {
  const char* family;
  const char* function;
  std::function<int(Outputs&)> call;
  // The first number after a documented failure: as it was, or a value the
  // function stores even when it fails.
  int first_after_failure = Outputs::kUntouched;
  // Whether a documented failure leaves the text empty (its first byte 0).
  bool empties_text_on_failure = false;
};

// A probe of a function that hands over a heap list: the list pointer
// starts at a mark, so that a failure that sets it shows as a touched
// output; a list handed over is released as its caller releases it.
template <class List>
int ListProbe(Outputs& o, int (*get)(List**), void (*release)(List*)) {
  List* const mark = reinterpret_cast<List*>(&o);
  List* list = mark;
  int r = get(&list);
  if (list != mark) {
    o.numbers[0] = 1;
    if (list) release(list);
  }
  return r;
}

// What a fault row expects of a probe.
enum class Expect {
  kFailure,  // result 1 and every output as it was
  kBounded,  // result 0 or 1; outputs within their buffers
  kSuccess,  // result 0; outputs within their buffers
};

struct ProbeResult {
  int result = -1;
  Outputs out;
};

// Calls every probe at once (each on its own thread, so that rows whose
// faults cost a time limit cost it once) and returns their results.
inline std::vector<ProbeResult> CallAll(const std::vector<Probe>& probes) {
  std::vector<ProbeResult> results(probes.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < probes.size(); ++i)
    threads.emplace_back([&, i] { results[i].result = probes[i].call(results[i].out); });
  for (auto& t : threads) t.join();
  return results;
}

// The failures of the probes against the row's expectation, one line each.
inline std::vector<std::string> Check(const std::vector<Probe>& probes,
                                      const std::vector<ProbeResult>& results, Expect expect) {
  std::vector<std::string> bad;
  for (size_t i = 0; i < probes.size(); ++i) {
    const ProbeResult& r = results[i];
    std::string who = std::string(probes[i].family) + ": " + probes[i].function;
    bool ok = false;
    switch (expect) {
      case Expect::kFailure: {
        Outputs expected = r.out;
        if (expected.numbers[0] == probes[i].first_after_failure)
          expected.numbers[0] = Outputs::kUntouched;
        if (probes[i].empties_text_on_failure && expected.area[0] == '\0') expected.area[0] = 0x5a;
        ok = r.result == 1 && expected.Untouched();
        break;
      }
      case Expect::kBounded:
        ok = (r.result == 0 || r.result == 1) && r.out.Bounded();
        break;
      case Expect::kSuccess:
        ok = r.result == 0 && r.out.Bounded();
        break;
    }
    if (!ok)
      bad.push_back(who + " gave " + std::to_string(r.result) +
                    (r.out.GuardsIntact() ? "" : ", wrote past the caller's buffer") +
                    (r.out.Untouched() ? "" : ", touched its outputs"));
  }
  return bad;
}

}  // namespace kvdtest

#endif  // KVD_TESTS_RELIABILITY_FAULT_PROBES_H
