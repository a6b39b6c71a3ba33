// SPDX-License-Identifier: Apache-2.0
// Log sink: one record through the platform, against the same record
// written with one write(2) to an open O_APPEND descriptor; and against that
// write together with the cheapest check for a rotated file (asking an
// inotify descriptor watching the folder how many bytes of events it holds),
// which the sink has to make before every record.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "kiv_platform.h"

namespace {

// mode 0: the one-write floor; 1: the write and the rotation check.
void LogRecord(benchmark::State& state, int mode) {
  const std::string dir = std::string(std::getenv("KIV_ROOT")) + "/log";
  kiv_syslog_append(6, "HttpManager", 1, "bench.log", "start\n");  // makes the folder
  int fd = open((dir + "/floor.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot open the floor's file");
    return;
  }
  const char* kText = "### HTTP Send::cmd=devui_get_sim_info";
  const std::string record =
      "2026-12-24T09:00:00.000Z 6 HttpManager:123 " + std::string(kText) + "\n";
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  inotify_add_watch(watch, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
  int queued = 0;
  kvdbench::Paired(
      state, [&] { kiv_syslog_append(6, "HttpManager", 123, "bench.log", "%s\n", kText); },
      [&] {
        if (mode == 1) benchmark::DoNotOptimize(ioctl(watch, FIONREAD, &queued));
        benchmark::DoNotOptimize(write(fd, record.data(), record.size()));
      },
      1.5);
  close(watch);
  close(fd);
  unlink((dir + "/floor.log").c_str());
  unlink((dir + "/bench.log").c_str());
}
void BM_LogRecord(benchmark::State& state) { LogRecord(state, 0); }
void BM_LogRecordVsWriteAndCheck(benchmark::State& state) { LogRecord(state, 1); }
BENCHMARK(BM_LogRecord)->UseManualTime();
BENCHMARK(BM_LogRecordVsWriteAndCheck)->UseManualTime();

}  // namespace
