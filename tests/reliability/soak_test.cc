// SPDX-License-Identifier: Apache-2.0
// The concurrency soak: threads call functions of every family at once
// while the message server receives a numbered flood of records and the
// callback calls back into the library. No event may be lost, duplicated or
// reordered, nothing may deadlock, and (under ThreadSanitizer) nothing may
// race.
//
// Bounded for the suite: KVD_SOAK_SECONDS (default 3) seconds of calls with
// KVD_SOAK_THREADS (default 8) threads. Longer on demand, for example
//   KVD_SOAK_SECONDS=600 KVD_SOAK_THREADS=16 build-tsan/tests/reliability_tests
//   --gtest_filter='Soak.*'
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "events/events_fixture.h"
#include "harness/fake_web_server.h"
#include "ja_json.h"
#include "ja_wifi.h"
#include "kiv_base64_url.h"
#include "reliability/fault_probes.h"
#include "sms_api_json.h"

namespace kvdtest {
namespace {

// An unset variable, text that does not start with a number, zero and negative values all give the
// fallback, so with the positive fallbacks used here both settings are at least 1. "10x" counts as
// 10, since atoi stops at the first non-digit.
int Setting(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Raised from the callback and read by the test's thread at the end, hence atomic.
std::atomic<int> callback_calls_into_library{0};

// On the server thread: records the event, then calls into the library
// (a store read and a kernel-file read) as a user interface may.
void CallbackThatCallsBack(int event, const char* value) {
  // Recorded before calling back, so the event's place in the record does not depend on how long
  // the library calls take.
  EventRecorder::Callback(event, value);
  // Only multiples of 16 call back (0, 16, 32, ...), which keeps the flood moving; record 0
  // qualifies, so even a short run gets one.
  if (event == UI_EVENT_DATAUSAGE && std::atoi(value) % 16 == 0) {
    int v = 0;
    KVD_GetDialStatus(&v);
    KVD_GetBatteryStatus(&v);
    ++callback_calls_into_library;
  }
}

// Fills the store and the kernel files that the calls below read, then starts the service. The
// values are one half of a pair: kCalls compares with the same numbers and strings, so change both
// together.
class Soak : public EventHarness {
 protected:
  void SetUp() override {
    SetItem("ppp_status", "ppp_connected");
    SetItem("battery_value", "3900");
    SetItem("battery_pers", "80");
    SetItem("battery_charging", "1");
    WriteFile(Root() + "/fs/sys/devices/virtual/mp2617/mp2617/boot", "0xbb\n");
    WriteFile(Root() + "/fs/sys/class/mp2617/mp2617/charger", "charging\n");
    WriteFile(Root() + "/fs/dev/mp2617", "charge_type=16\nbattery_level=80\n");
    SetItem("SSID1", "Home Net");
    SetItem("AuthMode", "WPA2PSK");
    SetItem("EncrypType", "AES");
    SetItem("WPAPSK1", "soak-wifi-key");
    // KVD_GetWifiCoverage expects 1 for this value while other threads run KVD_SetWifiCoverage(2).
    // The check holds only while that setter leaves alone what the getter reads.
    SetItem("wifi_coverage", "medium_mode");
    SetItem("imei", "356938035643809");
    SetItem("lcd_brightness", "60");
    SetItem("Lock_Screen_PIN_Value", "97532468");
    SetItem("datausage_usedUnits", "1024");
    SetItem("sms_nvunread_count", "3");
    // Last, so that the callback cannot run before the items and files it reads exist.
    StartService(CallbackThatCallsBack);
  }
};

// Calls of every family, each checked for its result.
struct Call {
  const char* name;
  // A plain function pointer, so the lambdas capture nothing. Several threads may run the same
  // entry at once; each keeps its results in locals.
  bool (*run)();
};
const Call kCalls[] = {
    {"KVD_GetSimSate",
     [] {
       // The server's canned answer is "6" and the expected state is 7: the library translates the
       // code instead of handing it on.
       int s = -1;
       return KVD_GetSimSate(&s) == 0 && s == 7;
     }},
    {"KVD_GetPinLeftTimes",
     [] {
       int n = -1;
       return KVD_GetPinLeftTimes(&n) == 0 && n == 3;
     }},
    {"KVD_VerifyPin", [] { return KVD_VerifyPin("97531864") == 0; }},
    {"KVD_GetNetworkStatus",
     [] {
       int t = -1, d = -1, r = -1;
       return KVD_GetNetworkStatus(&t, &d, &r) == 0;
     }},
    {"KVD_GetWanProvider",
     [] {
       char b[32];
       return KVD_GetWanProvider(b, sizeof b) == 0 && std::string(b) == "Carrier";
     }},
    {"KVD_GetDialStatus",
     [] {
       int s = -1;
       return KVD_GetDialStatus(&s) == 0;
     }},
    {"KVD_GetBatteryInf",
     [] {
       // Left uninitialised on purpose of the order below: && reads v and p only after the call
       // has returned 0. The third value is not checked.
       int v, p, c;
       return KVD_GetBatteryInf(&v, &p, &c) == 0 && v == 3900 && p == 80;
     }},
    {"KVD_GetBatteryStatus",
     [] {
       int s = -1;
       return KVD_GetBatteryStatus(&s) == 0 && s == 1;
     }},
    {"KVD_GetChargeType",
     [] {
       int t = -1;
       return KVD_GetChargeType(&t) == 0;
     }},
    {"KVD_read_nv_item",
     [] {
       char b[16];
       return KVD_read_nv_item("battery_pers", b, sizeof b) == 0 && std::string(b) == "80";
     }},
    {"KVD_GetSSID",
     [] {
       char b[32];
       return KVD_GetSSID(b, sizeof b) == 0 && std::string(b) == "Home Net";
     }},
    {"KVD_GetSSIDKey",
     [] {
       char b[32];
       return KVD_GetSSIDKey(b, sizeof b) == 0 && std::string(b) == "soak-wifi-key";
     }},
    {"KVD_GetWifiCoverage",
     [] {
       int c = -1;
       return KVD_GetWifiCoverage(&c) == 0 && c == 1;
     }},
    {"KVD_SetWifiCoverage", [] { return KVD_SetWifiCoverage(2) == 0; }},
    {"KVD_GetConnectedWifiStationList",
     [] {
       // The caller owns the list and frees it with one call. Starting from null keeps that free
       // harmless if no list is given. The count of 2 includes the second station, whose answer
       // has no host name or IP address.
       wifi_station_list* list = nullptr;
       bool ok = KVD_GetConnectedWifiStationList(&list) == 0 && list && list->count == 2;
       std::free(list);
       return ok;
     }},
    {"KVD_GetScanNetworkStatus",
     [] {
       int st = -1;
       return KVD_GetScanNetworkStatus(&st) == 0;
     }},
    {"KVD_GetSDCardStates",
     [] {
       int st = -1;
       return KVD_GetSDCardStates(&st) == 0 && st == 1;
     }},
    {"KVD_GetImei",
     [] {
       char b[32];
       return KVD_GetImei(b, sizeof b) == 0 && std::string(b) == "356938035643809";
     }},
    {"KVD_SetLcdBrightness", [] { return KVD_SetLcdBrightness(60) == 0; }},
    {"KVD_GetLcdBrightness",
     [] {
       int l = -1;
       return KVD_GetLcdBrightness(&l) == 0 && l == 60;
     }},
    {"KVD_GetLockPinValue",
     [] {
       char b[16];
       return KVD_GetLockPinValue(b, sizeof b) == 0 && std::string(b) == "97532468";
     }},
    {"KVD_GetDatausageUsedUnits",
     [] {
       char b[16];
       return KVD_GetDatausageUsedUnits(b, sizeof b) == 0 && std::string(b) == "1024";
     }},
    {"KVD_GetSMSList",
     [] {
       // The index 12 is the message's "id" in the canned answer. It is read before the list is
       // freed, and the list is freed on a failed check too.
       sms_list_node* list = nullptr;
       bool ok = KVD_GetSMSList(1, &list, 0, 10) == 0 && list && list->index == 12;
       sms_list_free(list);
       return ok;
     }},
    {"KVD_GetUreadSMSNum",
     [] {
       int n = -1;
       return KVD_GetUreadSMSNum(1, &n) == 0 && n == 3;
     }},
    {"base64",
     [] {
       // Four bytes encode to 8 characters, two groups of four. The decoder returns 6, three bytes
       // for each group with padding counted in, so only the first 4 bytes are compared.
       char enc[16], dec[16];
       return base64_encode(enc, sizeof enc, "soak") == 8 &&
              base64_decode(dec, sizeof dec, enc) == 6 && std::memcmp(dec, "soak", 4) == 0;
     }},
    {"json helpers",
     [] {
       // This helper reports success as 1, unlike the KVD_ calls above, where it is 0.
       char out[16];
       return ja_get_value_by_key_from_simple_string(out, sizeof out, R"({"a":"b"})", "a") == 1 &&
              std::string(out) == "b";
     }},
};

TEST_F(Soak, FamiliesAtOnceWithANumberedRecordFlood) {
  const int seconds = Setting("KVD_SOAK_SECONDS", 3);
  const int threads = Setting("KVD_SOAK_THREADS", 8);

  FakeWebServer server;
  server.On("devui_get_sim_info", Json(R"({"devui_get_sim_info":"6"})"));
  server.On("pinnumber,pin_status,puknumber",
            Json(R"({"pinnumber":"3","pin_status":"1","puknumber":"10"})"));
  server.On("m_netselect_status", Json(R"({"m_netselect_status":"manual_selected"})"));
  server.On("sdcard_mode_option,sd_card_state,HTTP_SHARE_STATUS,HTTP_SHARE_WR_AUTH,HTTP_SHARE_FILE",
            Json(R"({"sdcard_mode_option":"1","sd_card_state":"1","HTTP_SHARE_STATUS":"Enabled",)"
                 R"("HTTP_SHARE_WR_AUTH":"readWrite","HTTP_SHARE_FILE":"/mmc2"})"));
  server.On("sms_unread_num",
            Json(R"({"sms_unread_num":"4","sms_dev_unread_num":"3","sms_sim_unread_num":"1"})"));
  server.On("sms_data_total",
            Json(R"({"messages":[{"id":"12","tag":"1","content":"00480069","number":"+4912345",)"
                 R"("date":"21,3,9,14,5,0,32"}]})"));
  server.On("wifi_coverage", Json(R"({"wifi_coverage":"medium_mode"})"));
  server.On(
      "station_list_add_ssid",
      Json(R"({"station_list":[{"ssid":"a","mac_addr":"00:11","hostname":"h","ip_addr":"1",)"
           R"("whitch_ssid":"ssid1"},{"ssid":"b","mac_addr":"22:33","whitch_ssid":"ssid2"}]})"));
  // Answers the requests not registered above: "result" serves the setters, the other members the
  // network reads, such as "Carrier" for KVD_GetWanProvider.
  server.SetDefault(
      Json(R"({"result":"success","signalbar":"4","wan_csq":"1","network_type":"LTE",)"
           R"("network_provider":"Carrier","domain_stat":"CS_PS","simcard_roam":"Home"})"));

  std::atomic<bool> stop{false};
  std::atomic<long> calls{0}, failures{0};
  auto worker = [&](int id) {
    // Each thread starts at its own id, so different families overlap from the first call: thread
    // 3 begins with KVD_GetNetworkStatus, and the modulo wraps it round after the last entry.
    for (size_t i = static_cast<size_t>(id); !stop; ++i) {
      const Call& c = kCalls[i % std::size(kCalls)];
      if (!c.run()) {
        // The old value is compared, so the first five failures are named and later ones only
        // counted; the total is checked at the end.
        if (failures++ < 5) ADD_FAILURE() << c.name << " failed during the soak";
      }
      ++calls;
    }
  };
  // The flood: numbered data-usage records, each raising one event with its
  // number.
  std::atomic<int> sent{0};
  auto flood = [&] {
    for (int n = 0; !stop; ++n) {
      lcd_lib_msg m = Msg(KIV_LCD_LIB_MSG_DATAUSAGE, n);
      if (MsgEndpoint::Send("KIV_PROC_LCD", &m, sizeof m) != 0) {
        ADD_FAILURE() << "record " << n << " could not be sent";
        return;
      }
      // Set only after a successful send, as a count: once record 41 is out, it holds 42.
      sent = n + 1;
    }
  };

  // A deadlock shows as the run not ending.
  auto run = std::async(std::launch::async, [&] {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker, t);
    std::thread sender(flood);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Must come before the joins, since the workers and the sender loop until they see it.
    stop = true;
    for (auto& t : pool) t.join();
    sender.join();
  });
  // The extra 60 seconds let calls already under way finish after the stop.
  ASSERT_EQ(run.wait_for(std::chrono::seconds(seconds + 60)), std::future_status::ready)
      << "the soak did not end: a deadlock";

  // Every record raised its event once, in order.
  const int total = sent;
  // Sending has ended, but records may still be queued. Numbers start at 0, so the last is total -
  // 1, and its arrival in order means the earlier ones were handled.
  ASSERT_NE(EventRecorder::Get().WaitFor({UI_EVENT_DATAUSAGE, std::to_string(total - 1)}, 0, 60000),
            0u)
      << "the last record's event never came";
  int expected = 0;
  // Other events are skipped. The values must count up from 0 without a gap: 0, 1, 3 fails at 3
  // with 2 expected, and 0, 1, 1 fails at the second 1.
  for (const Event& e : EventRecorder::Get().All()) {
    if (e.event != UI_EVENT_DATAUSAGE) continue;
    ASSERT_EQ(e.value, std::to_string(expected)) << "lost, duplicated or reordered";
    ++expected;
  }
  EXPECT_EQ(expected, total);
  EXPECT_EQ(failures, 0);
  // Without this, a run in which the callback never re-entered the library would pass unnoticed.
  EXPECT_GT(callback_calls_into_library, 0);
  std::printf("soak: %d s, %d threads, %ld calls, %d records, %d calls from the callback\n",
              seconds, threads, calls.load(), total, callback_calls_into_library.load());
}

}  // namespace
}  // namespace kvdtest
