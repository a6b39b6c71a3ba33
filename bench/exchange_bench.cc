// SPDX-License-Identifier: Apache-2.0
// Web exchanges: a KVD_ web getter against a bare libcurl post of the same
// body to the same in-process server (a fresh handle per post, as the
// library posts), and the number of JSON parses every landed binding's
// exchange makes (counted by wrapping json-c's tokener).
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <json-c/json.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "bench_util.h"
#include "harness/fake_web_server.h"
#include "harness/secrets_audit.h"
#include "ja_dev.h"
#include "ja_polling.h"

namespace {

std::atomic<long> g_parses{0};

}  // namespace

// Every parse of the library goes through json_tokener_parse_ex; the
// library resolves it here first, since the program defines it.
extern "C" json_object* json_tokener_parse_ex(json_tokener* tokener, const char* text, int length) {
  using Parse = json_object* (*)(json_tokener*, const char*, int);
  static Parse real = reinterpret_cast<Parse>(dlsym(RTLD_NEXT, "json_tokener_parse_ex"));
  g_parses.fetch_add(1, std::memory_order_relaxed);
  return real(tokener, text, length);
}

namespace kvdbench {

// The secrets audit of the harness parses the web server's answers too.
long ParseCount() { return g_parses.load(std::memory_order_relaxed) - kvdtest::AuditParses(); }

// One web server for the whole run: every member a get request names comes
// back as "1"; every set command succeeds.
kvdtest::FakeWebServer& Server() {
  static kvdtest::FakeWebServer* server = [] {
    auto* s = new kvdtest::FakeWebServer(80);
    s->OnAny([](const kvdtest::WebRequest& req) {
      if (req.form.count("goformId")) return kvdtest::Success();
      std::string json = "{";
      std::stringstream names(req.Param("cmd"));
      for (std::string name; std::getline(names, name, ',');)
        json += (json.size() > 1 ? ",\"" : "\"") + name + "\":\"1\"";
      return kvdtest::Json(json + "}");
    });
    return s;
  }();
  return *server;
}

}  // namespace kvdbench

namespace {

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The floor: the same post with the options the library sets, on a fresh
// handle, without the library around it.
bool BarePost(const char* url, const char* body) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_URL, url);
  curl_easy_setopt(curl, CURLOPT_REFERER, url);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  bool ok = curl_easy_perform(curl) == CURLE_OK;
  curl_easy_cleanup(curl);
  return ok;
}

// Starts the server and libcurl and makes one getter call, which must work.
bool GetterWorks(benchmark::State& state, int* sim) {
  kvdbench::Server();
  curl_global_init(CURL_GLOBAL_ALL);
  if (KVD_GetSimSate(sim) == 0) return true;
  state.SkipWithError("KVD_GetSimSate failed");
  return false;
}

void BM_WebGetterVsBarePost(benchmark::State& state) {
  int sim = -1;
  if (!GetterWorks(state, &sim)) return;
  kvdbench::Paired(
      state, [&] { benchmark::DoNotOptimize(KVD_GetSimSate(&sim)); },
      [&] {
        benchmark::DoNotOptimize(
            BarePost("http://127.0.0.1/goform/goform_get_cmd_process", "cmd=devui_get_sim_info"));
      },
      1.05);
}
BENCHMARK(BM_WebGetterVsBarePost)->UseManualTime();

// The same, with the getter's seven log records added to the floor, each as
// the log sink's least work: one write(2) of the record to an open O_APPEND
// file (the sink's rotation check is a load from memory while the log folder
// is unchanged).
// What is logged is fixed; this shows what the rest of the library costs.
void BM_WebGetterVsBarePostAndRecords(benchmark::State& state) {
  int sim = -1;
  if (!GetterWorks(state, &sim)) return;
  const std::string dir = std::string(std::getenv("KIV_ROOT")) + "/log";
  int fd = open((dir + "/floor.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  const std::string stamp = "2026-12-24T09:00:00.000Z 6 ";
  const std::string url = "http://127.0.0.1/goform/goform_get_cmd_process";
  const std::vector<std::string> records = {
      stamp + "Device_UI_SDK:43 KVD_GetSimSate enter\n",
      stamp + "HttpManager:155 ### HTTP Send::" + url + "\n",
      stamp + "HttpManager:155 ### HTTP Send::cmd=devui_get_sim_info\n",
      stamp + "HttpManager:160 http recieve str len = 45\n",
      stamp + "HttpManager:161 ### HTTP Recieve::{\"devui_get_sim_info\":\"1\"}\n",
      stamp + "Device_UI_SDK:47 KVD_GetSimSate devui_get_sim_info = 1\n",
      stamp + "Device_UI_SDK:49 KVD_GetSimSate istate = 1\n"};
  auto record = [&](size_t i) {
    benchmark::DoNotOptimize(write(fd, records[i].data(), records[i].size()));
  };
  kvdbench::Paired(
      state, [&] { benchmark::DoNotOptimize(KVD_GetSimSate(&sim)); },
      [&] {
        for (size_t i = 0; i < 3; ++i) record(i);
        benchmark::DoNotOptimize(BarePost(url.c_str(), "cmd=devui_get_sim_info"));
        for (size_t i = 3; i < records.size(); ++i) record(i);
      },
      1.05);
  close(fd);
  unlink((dir + "/floor.log").c_str());
}
BENCHMARK(BM_WebGetterVsBarePostAndRecords)->UseManualTime();

// Parses per exchange for one row; the count is exact, so a row above one
// parse fails the run.
void ParsesPerExchange(benchmark::State& state, const kvdbench::ExchangeRow& row) {
  kvdtest::FakeWebServer& server = kvdbench::Server();
  if (row.command) server.On(row.command, kvdtest::Json(row.answer));
  long parses = 0, exchanges = 0;
  for (auto _ : state) {
    long before = kvdbench::ParseCount();
    int rc = row.exchange();
    parses += kvdbench::ParseCount() - before;
    ++exchanges;
    if (rc != 0) {
      state.SkipWithError("the exchange failed");
      kvdbench::Fail(std::string(row.name) + " failed against the benchmark's server");
      return;
    }
  }
  double per = exchanges ? static_cast<double>(parses) / static_cast<double>(exchanges) : 0;
  state.counters["parses"] = per;
  state.counters["goal"] = 1;
  if (per != 1)
    kvdbench::Fail(std::string(row.name) + " parses its answer " + std::to_string(per) + " times");
}

// Outputs of the rows below (their values do not matter).
int g_a, g_b, g_c;
char g_text[128];
ja_polling_info g_poll;
ja_network_basic_info g_basic;
ja_network_rssi_info g_rssi;

const kvdbench::ExchangeRow kDeviceAndPollingRows[] = {
    {"ja_dev_rr_get_modem_main_state", [] { return ja_dev_rr_get_modem_main_state(&g_a); }},
    {"ja_dev_rr_get_sim_state", [] { return ja_dev_rr_get_sim_state(&g_a); }},
    {"ja_dev_rr_get_pin_puk_info", [] { return ja_dev_rr_get_pin_puk_info(&g_a, &g_b, &g_c); }},
    {"ja_dev_rr_enter_pin", [] { return ja_dev_rr_enter_pin("1234"); }},
    {"ja_dev_rr_enter_puk", [] { return ja_dev_rr_enter_puk("12345678", "1234"); }},
    {"ja_dev_rr_change_pin", [] { return ja_dev_rr_change_pin("1234", "4321"); }},
    {"ja_dev_rr_enable_pin", [] { return ja_dev_rr_enable_pin("1234"); }},
    {"ja_dev_rr_disable_pin", [] { return ja_dev_rr_disable_pin("1234"); }},
    {"ja_rr_set_language", [] { return ja_rr_set_language("en"); }},
    {"ja_rr_get_language", [] { return ja_rr_get_language(g_text, sizeof g_text); }},
    {"ja_rr_set_roam_setting_option",
     [] { return ja_rr_set_roam_setting_option("on", "auto_dial"); }},
    {"ja_rr_get_roam_setting_option",
     [] { return ja_rr_get_roam_setting_option(g_text, sizeof g_text); }},
    {"ja_rr_restore_factory_settings", [] { return ja_rr_restore_factory_settings(); }},
    {"ja_net_rr_connect_network", [] { return ja_net_rr_connect_network(); }},
    {"ja_net_rr_disconnect_network", [] { return ja_net_rr_disconnect_network(0); }},
    {"ja_get_polling", [] { return ja_get_polling(&g_poll); }},  // 22 members
    {"ja_get_network_basic_info", [] { return ja_get_network_basic_info(&g_basic); }},
    {"ja_get_network_rssi_info", [] { return ja_get_network_rssi_info(&g_rssi); }},
};
const bool kDeviceAndPollingRegistered = kvdbench::AddExchangeRows(kDeviceAndPollingRows);

}  // namespace

bool kvdbench::AddExchangeRows(std::span<const ExchangeRow> rows) {
  for (const ExchangeRow& row : rows)
    benchmark::RegisterBenchmark((std::string("BM_ParsesPerExchange/") + row.name).c_str(),
                                 [row](benchmark::State& state) { ParsesPerExchange(state, row); })
        ->Iterations(20)
        ->Unit(benchmark::kMicrosecond);
  return true;
}
