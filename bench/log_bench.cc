// SPDX-License-Identifier: Apache-2.0
// Log sink: one record through the platform, against the same record
// written with one write(2) to an open O_APPEND descriptor; and against that
// write together with the cheapest check for a rotated file (asking an
// inotify descriptor watching the folder how many bytes of events it holds),
// which the sink has to make before every record. And the masking of the
// secrets of a send or receive line, against copying the same text.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "common/secrets.h"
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

// The receive line of a 500-message inbox (about 132 KB, no secret in it)
// and of a Wi-Fi settings answer that carries keys, and a form body with a
// PIN: masked, against the copy of the text that masking makes anyway.
std::string Inbox() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "0048";
  std::string out = R"({"messages":[)";
  char element[512];
  for (int i = 0; i < 500; ++i) {
    std::snprintf(element, sizeof element,
                  R"(%s{"id":"%d","number":"+4917%07d","content":"%s","tag":"1",)"
                  R"("date":"24,12,24,9,%d,%d,4","sms_class":"4"})",
                  i ? "," : "", i + 1, i, text.c_str(), i % 60, i % 60);
    out += element;
  }
  return out + "]}";
}
const char kWifiAnswer[] =
    R"({"SSID1":"Home Net","AuthMode":"WPA2PSK","EncrypType":"AES","WPAPSK1":"wifi-key-1234",)"
    R"("WPAPSK1_encode":"d2lmaS1rZXktMTIzNA==","m_SSID":"Guest","m_WPAPSK1":"guest-key-99",)"
    R"("Key1Str1":"","wps_pin":"12345670","wifi_coverage":"medium_mode","m_ssid_enable":"1"})";
const char kPinBody[] = "goformId=ENTER_PIN&PinNumber=2580&isTest=false";

void MaskLine(benchmark::State& state, const std::string& text) {
  std::string copy;
  kvdbench::Paired(
      state, [&] { benchmark::DoNotOptimize(kvd::MaskSecrets(text)); },
      [&] {
        copy = std::string(text);
        benchmark::DoNotOptimize(copy);
      },
      0.0, text.size() > 4096 ? 1 : 64);  // no goal: the cost is shown
}
void BM_MaskInbox(benchmark::State& state) { MaskLine(state, Inbox()); }
void BM_MaskWifiAnswer(benchmark::State& state) { MaskLine(state, kWifiAnswer); }
void BM_MaskPinBody(benchmark::State& state) { MaskLine(state, kPinBody); }
BENCHMARK(BM_MaskInbox)->UseManualTime();
BENCHMARK(BM_MaskWifiAnswer)->UseManualTime();
BENCHMARK(BM_MaskPinBody)->UseManualTime();

}  // namespace
