// SPDX-License-Identifier: Apache-2.0
// The stack a calling thread needs: one call of each family runs on a
// thread whose stack is exactly KVD_CALLER_STACK_SIZE, against answers of
// the web server's shapes, and the library's own event thread has at least
// that much for a callback that makes such calls.
//
// KVD_STACK_MEASURE=1 prints, for each call, the smallest stack (in steps
// of 4 KB) on which it still completes: the figures behind the stated size.
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Device_UI_SDK.h"
#include "events/events_fixture.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_network_select.h"
#include "sms_api_json.h"

namespace kvdtest {
namespace {

// The sanitizer builds run their own code on the thread's stack: they test
// four times the stated size, as the library gives its event thread there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kScale = 4;
#else
constexpr size_t kScale = 1;
#endif

const char kStations[] =
    R"({"station_list_add_ssid":[)"
    R"({"ssid":"x1","mac_addr":"aa:01","hostname":"pc","ip_addr":"10.0.0.2","whitch_ssid":"ssid1"},)"
    R"({"ssid":"x2","mac_addr":"aa:02","hostname":"tv","ip_addr":"10.0.0.3","whitch_ssid":"ssid2"}]})";
const char kMessages[] =
    R"({"messages":[{"id":"4","number":"0170","content":"00480069","date":"24,1,2,3,4,5,0",)"
    R"("tag":"1","sms_class":"0"},{"id":"5","number":"0171","content":"0041","date":"24,1,2,3,4,6,0",)"
    R"("tag":"0","sms_class":"1"}]})";
const char kNetworks[] = R"({"m_netselect_contents":"2,NetA,26201,7;1,NetB,26202,2;"})";
const char kDocuments[] =
    R"({"result":{"totalRecord":"2","fileInfo":[)"
    R"({"fileName":"a.txt","attribute":"document","size":"100","lastUpdateTime":"2024-01-01"},)"
    R"({"fileName":"b","attribute":"folder","size":"0","lastUpdateTime":"2024-01-02"}]}})";

// Every get command gets one member per name it asks for, holding "1"; the
// list commands get their lists; every set command succeeds.
WebAnswer Answer(const WebRequest& r) {
  static const std::map<std::string, std::string> lists = {
      {"station_list_add_ssid", kStations},
      {"sms_data_total", kMessages},
      {"m_netselect_contents", kNetworks},
      {"HTTPSHARE_ENTERFOLD", kDocuments},
  };
  const std::string cmd = r.Param("cmd");
  const std::string key = cmd.empty() ? r.Param("goformId") : cmd;
  auto it = lists.find(key);
  if (it != lists.end()) return Json(it->second);
  if (cmd.empty()) return Json(R"({"result":"success"})");
  std::string body = R"({"result":"success")";
  for (size_t at = 0; at <= cmd.size();) {
    size_t comma = cmd.find(',', at);
    body += ",\"" + cmd.substr(at, comma == std::string::npos ? std::string::npos : comma - at) +
            "\":\"1\"";
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return Json(body + "}");
}

struct Family {
  const char* name;
  std::function<int()> call;  // its result; 0 is success
};

template <class Node>
void FreeChain(Node* n) {
  while (n) {
    Node* next = n->next;
    std::free(n);
    n = next;
  }
}

// One call of each family: the web exchanges (a list where the family
// has one), the store and the kernel files.
const Family kFamilies[] = {
    {"SIM",
     [] {
       int s;
       return KVD_GetSimSate(&s);
     }},
    {"network",
     [] {
       int a, b, c;
       return KVD_GetNetworkStatus(&a, &b, &c);
     }},
    {"network selection",
     [] {
       net_list_node* list = nullptr;
       int r = KVD_GetScanNetworkList(&list);
       FreeChain(list);
       return r;
     }},
    {"SD card",
     [] {
       static shared_document docs[KVD_SHARED_DOCUMENT_PAGE_MAX];
       int total, count;
       return KVD_GetSharedDocumentList("/mmc2", 0, &total, &count, docs);
     }},
    {"Wi-Fi radio", [] { return KVD_SetWifiCoverage(1); }},
    {"Wi-Fi clients",
     [] {
       wifi_station_list* list = nullptr;
       int r = KVD_GetConnectedWifiStationList(&list);
       std::free(list);
       return r;
     }},
    {"SMS",
     [] {
       sms_list_node* list = nullptr;
       int r = KVD_GetSMSList(1, &list, 0, 10);
       sms_list_free(list);
       return r;
     }},
    {"device",
     [] {
       char t[64];
       return KVD_GetImei(t, sizeof t);
     }},
    {"display",
     [] {
       int v;
       return KVD_GetLcdBrightness(&v);
     }},
    {"battery",
     [] {
       int a, b, c;
       return KVD_GetBatteryInf(&a, &b, &c);
     }},
    {"data usage",
     [] {
       char t[64];
       return KVD_GetDatausageUsedUnits(t, sizeof t);
     }},
};

void Seed() {
  SetItem("imei", "356938035643809");
  SetItem("lcd_brightness", "60");
  SetItem("battery_value", "3900");
  SetItem("battery_pers", "80");
  SetItem("battery_charging", "1");
  SetItem("datausage_usedUnits", "1024");
  WriteFile(Root() + "/fs/dev/mp2617", "charge_type=16\nbattery_level=80\n");
}

struct Run {
  const Family* family;
  int result;
};

void* RunOne(void* arg) {
  auto* run = static_cast<Run*>(arg);
  run->result = run->family->call();
  return nullptr;
}

// The call on a fresh thread with a stack of `size` bytes, in a child
// process: its result, or -1 when the child died (the stack overflowed).
int OnStackOf(const Family& f, size_t size) {
  pid_t pid = fork();
  if (pid == 0) {
    Run run{&f, -2};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_t t;
    if (pthread_attr_setstacksize(&attr, size) != 0 || pthread_create(&t, &attr, RunOne, &run) != 0)
      _exit(100);
    pthread_join(t, nullptr);
    _exit(run.result == 0 ? 0 : 101);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(CallerStack, OneCallOfEachFamilyRunsOnTheStatedStack) {
#if defined(__SANITIZE_THREAD__)
  // Each call runs in a forked child of this threaded process, and
  // ThreadSanitizer starts no thread there; the plain, ASan and ARM suites
  // run the test.
  GTEST_SKIP() << "no threads in a forked child under ThreadSanitizer";
#endif
  FakeWebServer server;
  server.OnAny(Answer);
  Seed();
  const size_t stated = static_cast<size_t>(KVD_CALLER_STACK_SIZE) * kScale;
  for (const Family& f : kFamilies) {
    // Each call works at all (on a thread of the default stack).
    ASSERT_EQ(OnStackOf(f, 8u << 20), 0) << f.name;
    EXPECT_EQ(OnStackOf(f, stated), 0) << f.name << " on " << stated << " bytes";
  }
  if (std::getenv("KVD_STACK_MEASURE") == nullptr) return;
  for (const Family& f : kFamilies) {
    size_t low = 16 << 10, high = 8u << 20;  // low fails or is the floor, high works
    while (high - low > 4096) {
      size_t mid = (low + high) / 2 / 4096 * 4096;
      (OnStackOf(f, mid) == 0 ? high : low) = mid;
    }
    std::printf("stack need of %-18s %7zu bytes\n", f.name, high);
  }
}

// The event thread: a callback that makes a call of each family runs on it,
// and its stack is the stated one.
TEST(CallerStack, TheEventThreadHasTheStatedStack) {
  FakeWebServer server;
  server.OnAny(Answer);
  Seed();
  static std::atomic<size_t> stack{0};
  static std::atomic<int> failures{-1};
  static std::string failed_names;
  FakeDaemon daemon;
  daemon.Answer({KIV_DAEMON_MSG_START});
  ASSERT_EQ(KVD_RegCallback([](int event, const char*) {
              if (event != UI_EVENT_SPN) return;
              pthread_attr_t attr;
              size_t size = 0;
              if (pthread_getattr_np(pthread_self(), &attr) == 0) {
                pthread_attr_getstacksize(&attr, &size);
                pthread_attr_destroy(&attr);
              }
              int failed = 0;
              for (const Family& f : kFamilies)
                if (f.call() != 0) {
                  ++failed;
                  failed_names += std::string(f.name) + ";";
                }
              stack = size;
              failures = failed;
            }),
            0);
  daemon.Join();
  ASSERT_TRUE(WaitFor([] { return access((Root() + "/msg/KIV_PROC_LCD").c_str(), F_OK) == 0; }));
  const lcd_lib_msg spn = Msg(KIV_LCD_LIB_SPN, 1);
  MsgEndpoint::Send("KIV_PROC_LCD", &spn, sizeof spn);
  ASSERT_TRUE(WaitFor([] { return failures.load() >= 0; }));
  EXPECT_EQ(failures.load(), 0) << failed_names;
  EXPECT_EQ(stack.load(), static_cast<size_t>(KVD_EVENT_THREAD_STACK_SIZE) * kScale);
}

}  // namespace
}  // namespace kvdtest
