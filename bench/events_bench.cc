// SPDX-License-Identifier: Apache-2.0
// Event path: a status record sent to the library's endpoint until the
// registered callback is entered, against a raw datagram hop between two
// threads over sockets of the same kind (a Unix-domain datagram socket bound
// under the root, sent to the way the device's services send), measured the
// same way; and records per second through the dispatch, logging on.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Device_UI_SDK.h"
#include "bench_util.h"
#include "events/events_fixture.h"
#include "kiv_platform.h"
#include "mmi_message.h"

namespace {

using Clock = std::chrono::steady_clock;

// Entries into the callback, and the time of the last one.
std::atomic<long> g_entered{0};
std::atomic<Clock::rep> g_entered_at{0};

void Callback(int, const char*) {
  g_entered_at.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  g_entered.fetch_add(1, std::memory_order_release);
}

// Starts the event service once for the whole run.
bool Service() {
  static const bool started = [] {
    kvdtest::FakeDaemon daemon;
    daemon.Answer({KIV_DAEMON_MSG_START});
    if (KVD_RegCallback(Callback) != 0) return false;
    daemon.Join();
    return kvdtest::WaitFor(
        [] { return access((kvdtest::Root() + "/msg/KIV_PROC_LCD").c_str(), F_OK) == 0; });
  }();
  return started;
}

lcd_lib_msg SpnRecord() { return kvdtest::Msg(KIV_LCD_LIB_SPN, 7); }

// Waits for the callback's next entry after `before`; the time it entered.
Clock::time_point WaitEntered(long before) {
  while (g_entered.load(std::memory_order_acquire) == before) {
  }
  return Clock::time_point(Clock::duration(g_entered_at.load(std::memory_order_relaxed)));
}

// The floor's receiver: a thread blocked on its own endpoint, stamping each
// datagram as it arrives.
class RawHop {
 public:
  RawHop() {
    kiv_init_msg("BENCH_RAW_HOP", &fd_);
    thread_ = std::thread([this] {
      lcd_lib_msg m;
      for (;;) {
        if (recv(fd_, &m, sizeof m, 0) < 0) return;
        if (m.type < 0) return;
        at_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        count_.fetch_add(1, std::memory_order_release);
      }
    });
  }
  ~RawHop() {
    lcd_lib_msg stop = kvdtest::Msg(-1);
    kiv_send_msg("BENCH_RAW_HOP", &stop, sizeof stop, 0);
    thread_.join();
    kiv_close_client_socket(fd_);
  }
  long Received() const { return count_.load(std::memory_order_acquire); }
  // Sends one record the way the device's services do; the time from the
  // send to the receiving thread's stamp.
  double HopMicros(const lcd_lib_msg& m) {
    long before = count_.load(std::memory_order_acquire);
    auto t0 = Clock::now();
    kiv_send_msg("BENCH_RAW_HOP", &m, sizeof m, 0);
    while (count_.load(std::memory_order_acquire) == before) {
    }
    auto at = Clock::time_point(Clock::duration(at_.load(std::memory_order_relaxed)));
    return std::chrono::duration<double, std::micro>(at - t0).count();
  }

 private:
  int fd_ = -1;
  std::thread thread_;
  std::atomic<long> count_{0};
  std::atomic<Clock::rep> at_{0};
};

double RecordMicros(const lcd_lib_msg& m) {
  long before = g_entered.load(std::memory_order_acquire);
  auto t0 = Clock::now();
  kiv_send_msg("KIV_PROC_LCD", &m, sizeof m, 0);
  auto at = WaitEntered(before);
  return std::chrono::duration<double, std::micro>(at - t0).count();
}

void BM_RecordToCallbackVsRawHop(benchmark::State& state) {
  if (!Service()) {
    state.SkipWithError("the event service did not start");
    return;
  }
  RawHop hop;
  const lcd_lib_msg m = SpnRecord();
  std::vector<double> subject, floor;
  bool subject_first = true;
  for (auto _ : state) {
    double s, f;
    if (subject_first) {
      s = RecordMicros(m);
      f = hop.HopMicros(m);
    } else {
      f = hop.HopMicros(m);
      s = RecordMicros(m);
    }
    subject_first = !subject_first;
    subject.push_back(s);
    floor.push_back(f);
    state.SetIterationTime(s / 1e6);
  }
  double ms = kvdbench::median(subject), mf = kvdbench::median(floor);
  state.counters["us"] = ms;
  state.counters["floor_us"] = mf;
  state.counters["ratio"] = mf > 0 ? ms / mf : 0;
  state.counters["goal"] = 2;
}
BENCHMARK(BM_RecordToCallbackVsRawHop)->UseManualTime();

// Sends `count` records from one socket of its own to endpoint `name` as
// fast as the endpoint takes them (its queue holds the sender back, nothing
// is dropped); the seconds from the first send until `received` has counted
// them all.
template <typename Received>
double Flood(const char* name, const lcd_lib_msg& m, long count, Received received) {
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = kvdtest::Root() + "/msg/" + name;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  long before = received();
  auto t0 = Clock::now();
  for (long i = 0; i < count; ++i)
    sendto(fd, &m, sizeof m, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  while (received() - before < count) {
  }
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  close(fd);
  return seconds;
}

// Records per second into the callback, against the same flood into a
// thread that only receives.
void BM_RecordFlood(benchmark::State& state) {
  if (!Service()) {
    state.SkipWithError("the event service did not start");
    return;
  }
  const long kRecords = state.range(0);
  const lcd_lib_msg m = SpnRecord();
  RawHop hop;
  std::vector<double> rates, floor_rates;
  for (auto _ : state) {
    double s = Flood("KIV_PROC_LCD", m, kRecords,
                     [] { return g_entered.load(std::memory_order_acquire); });
    double f = Flood("BENCH_RAW_HOP", m, kRecords, [&] { return hop.Received(); });
    state.SetIterationTime(s);
    rates.push_back(static_cast<double>(kRecords) / s);
    floor_rates.push_back(static_cast<double>(kRecords) / f);
  }
  state.counters["records_per_s"] = kvdbench::median(rates);
  state.counters["floor_per_s"] = kvdbench::median(floor_rates);
  state.counters["goal"] = 100000;
}
BENCHMARK(BM_RecordFlood)->Arg(20000)->UseManualTime()->Iterations(5);

}  // namespace
