// SPDX-License-Identifier: Apache-2.0
// The fault table: for a representative function of every family, each
// fault of the web server, the store, the kernel files and nodes and the
// root folder gives the documented failure, writes nothing past a caller's
// buffer, and leaves the process able to go on.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "harness/public_names.h"
#include "ja_network_select.h"
#include "ja_wifi.h"
#include "kiv_platform.h"
#include "mmi_main.h"
#include "reliability/fault_probes.h"
#include "sms_api_json.h"

namespace kvdtest {
namespace {

using Clock = std::chrono::steady_clock;

// True when a file can be created in `dir` (and removes it again).
bool WriteTest(const std::string& dir) {
  std::string probe = dir + "/.write-test";
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

// ---- The probes ---------------------------------------------------------------

const std::vector<Probe>& WebProbes() {
  static const std::vector<Probe> probes = {
      {"SIM", "KVD_GetSimSate", [](Outputs& o) { return KVD_GetSimSate(&o.numbers[0]); }},
      // A failed PIN information read stores 0.
      {"PIN", "KVD_GetPinLeftTimes", [](Outputs& o) { return KVD_GetPinLeftTimes(&o.numbers[0]); },
       0},
      {"PIN", "KVD_VerifyPin", [](Outputs&) { return KVD_VerifyPin("2580"); }},
      {"network", "KVD_GetNetworkStatus",
       [](Outputs& o) {
         return KVD_GetNetworkStatus(&o.numbers[0], &o.numbers[1], &o.numbers[2]);
       }},
      {"network", "KVD_GetWanProvider",
       [](Outputs& o) { return KVD_GetWanProvider(o.text(), Outputs::kText); }},
      {"network", "KVD_GetLanguage",
       [](Outputs& o) { return KVD_GetLanguage(o.text(), Outputs::kText); }},
      {"data call", "KVD_Connect", [](Outputs&) { return KVD_Connect(); }},
      {"Wi-Fi", "KVD_SetWifiCoverage", [](Outputs&) { return KVD_SetWifiCoverage(1); }},
      // The client MAC text is copied (empty) after a failed exchange too.
      {"Wi-Fi", "KVD_GetConnectedWifiStation",
       [](Outputs& o) { return KVD_GetConnectedWifiStation(o.text(), Outputs::kText); },
       Outputs::kUntouched, true},
      {"Wi-Fi", "KVD_GetConnectedWifiStationList",
       [](Outputs& o) {
         return ListProbe<wifi_station_list>(o, KVD_GetConnectedWifiStationList,
                                             [](wifi_station_list* l) { std::free(l); });
       }},
      // The scan status and the preference are stored (0) when the answer
      // lacks them.
      {"network selection", "KVD_GetScanNetworkStatus",
       [](Outputs& o) { return KVD_GetScanNetworkStatus(&o.numbers[0]); }, 0},
      {"network selection", "KVD_GetScanNetworkList",
       [](Outputs& o) {
         return ListProbe<net_list_node>(o, KVD_GetScanNetworkList, [](net_list_node* n) {
           while (n) {
             net_list_node* next = n->next;
             std::free(n);
             n = next;
           }
         });
       }},
      {"SD card", "KVD_GetSDCardStates",
       [](Outputs& o) { return KVD_GetSDCardStates(&o.numbers[0]); }},
      {"SMS", "KVD_GetSMSList",
       [](Outputs& o) {
         return ListProbe<sms_list_node>(
             o, [](sms_list_node** l) { return KVD_GetSMSList(1, l, 0, 10); }, sms_list_free);
       }},
      {"SMS", "KVD_GetUreadSMSNum (SIM)",
       [](Outputs& o) { return KVD_GetUreadSMSNum(0, &o.numbers[0]); }},
      {"SMS", "KVD_GetSMSCapacityInfo",
       [](Outputs& o) {
         sms_capacity_record record;
         std::memset(&record, 0x5a, sizeof record);
         int r = KVD_GetSMSCapacityInfo(&record);
         sms_capacity_record marked;
         std::memset(&marked, 0x5a, sizeof marked);
         if (std::memcmp(&record, &marked, sizeof record) != 0) o.numbers[0] = 1;
         return r;
       }},
      // A failed listing sets the total and the count to 0.
      {"SD card", "KVD_GetSharedDocumentList",
       [](Outputs& o) {
         std::vector<shared_document> docs(KVD_SHARED_DOCUMENT_PAGE_MAX);
         int count = Outputs::kUntouched;
         int r = KVD_GetSharedDocumentList("/mmc2", 0, &o.numbers[0], &count, docs.data());
         if (r == 1 && count != 0) o.numbers[1] = count;
         return r;
       },
       0},
  };
  return probes;
}

const std::vector<Probe>& StoreProbes() {
  static const std::vector<Probe> probes = {
      {"network", "KVD_GetDialStatus", [](Outputs& o) { return KVD_GetDialStatus(&o.numbers[0]); }},
      {"power", "KVD_GetBatteryInf",
       [](Outputs& o) { return KVD_GetBatteryInf(&o.numbers[0], &o.numbers[1], &o.numbers[2]); }},
      {"events", "KVD_read_nv_item",
       [](Outputs& o) { return KVD_read_nv_item("battery_value", o.text(), Outputs::kText); }},
      // The SSID read empties the text before it reads.
      {"Wi-Fi", "KVD_GetSSID", [](Outputs& o) { return KVD_GetSSID(o.text(), Outputs::kText); },
       Outputs::kUntouched, true},
      {"Wi-Fi", "KVD_GetSSIDKey",
       [](Outputs& o) { return KVD_GetSSIDKey(o.text(), Outputs::kText); }},
      {"Wi-Fi", "KVD_GetWifiCoverage",
       [](Outputs& o) { return KVD_GetWifiCoverage(&o.numbers[0]); }},
      {"device", "KVD_GetImei", [](Outputs& o) { return KVD_GetImei(o.text(), Outputs::kText); }},
      {"display", "KVD_GetLcdBrightness",
       [](Outputs& o) { return KVD_GetLcdBrightness(&o.numbers[0]); }},
      {"lock", "KVD_GetLockPinValue",
       [](Outputs& o) { return KVD_GetLockPinValue(o.text(), Outputs::kText); }},
      {"device", "KVD_GetWebUILoginKey",
       [](Outputs& o) { return KVD_GetWebUILoginKey(o.text(), Outputs::kText); }},
      {"data usage", "KVD_GetDatausageUsedUnits",
       [](Outputs& o) { return KVD_GetDatausageUsedUnits(o.text(), Outputs::kText); }},
      // A missing alert percentage is stored as its default, 80.
      {"data usage", "KVD_GetDatausageAlertPercent",
       [](Outputs& o) { return KVD_GetDatausageAlertPercent(&o.numbers[0]); }, 80},
  };
  return probes;
}

// Items that make every store probe succeed.
void SeedStore() {
  SetItem("ppp_status", "ppp_connected");
  SetItem("battery_value", "3900");
  SetItem("battery_pers", "80");
  SetItem("battery_charging", "1");
  SetItem("SSID1", "Home Net");
  SetItem("AuthMode", "WPA2PSK");
  SetItem("EncrypType", "AES");
  SetItem("WPAPSK1", "wifi-soak-key");
  SetItem("wifi_coverage", "medium_mode");
  SetItem("imei", "356938035643809");
  SetItem("lcd_brightness", "60");
  SetItem("Lock_Screen_PIN_Value", "864213");
  SetItem("admin_Password", "web-login-secret");
  SetItem("datausage_usedUnits", "1024");
  SetItem("datausage_alertpercent", "75");
}

const char* const kKernelFiles[] = {
    "/sys/devices/virtual/mp2617/mp2617/boot", "/sys/class/mp2617/mp2617/charger",
    "/sys/class/android_usb/android0/download",
    "/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net", "/dev/mp2617"};

const std::vector<Probe>& KernelProbes() {
  static const std::vector<Probe> probes = {
      {"power", "KVD_GetBatteryStatus",
       [](Outputs& o) { return KVD_GetBatteryStatus(&o.numbers[0]); }},
      {"power", "KVD_GetChargeStatus",
       [](Outputs& o) { return KVD_GetChargeStatus(&o.numbers[0]); }},
      {"power", "KVD_GetChargeType", [](Outputs& o) { return KVD_GetChargeType(&o.numbers[0]); }},
      {"power", "KVD_GetUsbPlugState",
       [](Outputs& o) { return KVD_GetUsbPlugState(&o.numbers[0]); }},
      {"power", "KVD_GetDownloadModeState",
       [](Outputs& o) { return KVD_GetDownloadModeState(&o.numbers[0]); }},
  };
  return probes;
}

void SeedKernelFiles() {
  WriteFile(Root() + "/fs" + kKernelFiles[0], "0xbb\n");
  WriteFile(Root() + "/fs" + kKernelFiles[1], "charging\n");
  WriteFile(Root() + "/fs" + kKernelFiles[2], "NORMAL\n");
  WriteFile(Root() + "/fs" + kKernelFiles[3], "1\n");
  WriteFile(Root() + "/fs" + kKernelFiles[4], "charge_type=16\nbattery_level=80\n");
}

#define EXPECT_ROW(probes, expect)                                                          \
  do {                                                                                      \
    for (const std::string& b : Check(probes, CallAll(probes), expect)) ADD_FAILURE() << b; \
  } while (0)

// After a fault, the next exchange with a sound server succeeds.
void GoesOn() {
  FakeWebServer server;
  server.On("devui_get_sim_info", Json(R"({"devui_get_sim_info":"1"})"));
  int state = -1;
  EXPECT_EQ(KVD_GetSimSate(&state), 0);
  EXPECT_EQ(state, 0);
}

// ---- Web server faults -------------------------------------------------------------

// Answers every command with one member per name of its "cmd" list (and
// "result"), each holding `value` (a JSON text).
void AnswerEveryMember(FakeWebServer& server, const std::string& value, int status = 200) {
  server.OnAny([value, status](const WebRequest& r) {
    std::string body = "{\"result\":" + value;
    std::string cmd = r.Param("cmd");
    for (size_t at = 0; !cmd.empty() && at <= cmd.size();) {
      size_t comma = cmd.find(',', at);
      std::string name =
          cmd.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      body += ",\"" + name + "\":" + value;
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    body += "}";
    return WebAnswer{status, body, 0, false};
  });
}

// A server that sends a complete header and then its body one byte a
// second.
class DripServer {
 public:
  DripServer() : fd_(ListenOnLoopback(80)) {
    thread_ = std::thread([this] {
      std::vector<std::thread> clients;
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) break;
        clients.emplace_back([this, c] {
          char buf[4096];
          pollfd p{c, POLLIN, 0};
          if (poll(&p, 1, 1000) == 1) (void)!read(c, buf, sizeof buf);
          const std::string head =
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n";
          (void)!send(c, head.data(), head.size(), MSG_NOSIGNAL);
          for (int i = 0; i < 30 && !stop_; ++i) {
            if (send(c, "{", 1, MSG_NOSIGNAL) != 1) break;
            for (int t = 0; t < 10 && !stop_; ++t)
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
          close(c);
        });
      }
      for (auto& t : clients) t.join();
    });
  }
  ~DripServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Every probe reports the exported function it calls: a function renamed or
// no longer exported shows here.
TEST(FaultTable, ProbesNameExportedFunctions) {
  const std::set<std::string> exported = kvdtest::ExportedNames();
  for (const auto* probes : {&WebProbes(), &StoreProbes(), &KernelProbes()})
    for (const Probe& p : *probes) {
      const std::string name = std::string(p.function).substr(0, std::string(p.function).find(' '));
      EXPECT_TRUE(exported.count(name)) << p.family << ": " << p.function;
    }
}

TEST(FaultTable, WebServerNotListening) {
  EXPECT_ROW(WebProbes(), Expect::kFailure);
  GoesOn();
}

TEST(FaultTable, WebServerNeverAnswers) {
  FakeWebServer server;
  server.SetDefault(WebAnswer{200, R"({"result":"success"})", 60000, false});
  auto start = Clock::now();
  EXPECT_ROW(WebProbes(), Expect::kFailure);
  // Each gives up at its time limit (10 s; 20 s for the PIN entry). The
  // bound lies halfway between that and the answer's 60 s, so that only a
  // call without a limit (or limits added up) crosses it, never a slow run.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(40));
}

// Every kind of call against a server that answers each request just inside
// its time limit: each call still ends within its stated worst case (see the
// table in docs/reliability.md), and one that may wait for every answer
// succeeds. One probe per kind, all at once, so the row costs the longest of
// them (the SMS delete with its follow-up, about a minute).
TEST(FaultTable, WebServerAnswersJustInsideEveryLimit) {
  constexpr int kInside = 700;  // ms before a limit
  FakeWebServer server;
  server.OnAny([](const WebRequest& r) {
    const std::string command = r.Param("cmd") + r.Param("goformId");
    WebAnswer a = Success();
    a.delay_ms = 10000 - kInside;
    if (command == "ENTER_PIN") a.delay_ms = 20000 - kInside;
    if (command == "devui_get_sim_info") a.body = R"({"devui_get_sim_info":"1"})";
    if (command.rfind("sdcard_mode_option", 0) == 0)
      a.body = R"({"sdcard_mode_option":"1","sd_card_state":"2","HTTP_SHARE_STATUS":"0",)"
               R"("HTTP_SHARE_WR_AUTH":"1","HTTP_SHARE_FILE":"\/mmc2"})";
    if (command == "sms_cmd_status_info") a.body = R"({"sms_cmd_status_result":"1"})";
    return a;
  });
  const struct {
    const char* kind;
    std::function<int()> call;
    int result;
    int worst_s;  // the stated worst case
  } kinds[] = {
      {"one exchange",
       [] {
         int state = -1;
         return KVD_GetSimSate(&state);
       },
       0, 10},
      {"the PIN entry", [] { return KVD_VerifyPin("2580"); }, 0, 20},
      {"two exchanges", [] { return KVD_SetTcardSharedEnable(1); }, 0, 20},
      // Still running when the follow-up's deadline comes.
      {"a command and its follow-up", [] { return KVD_DeleteSMS(4); }, 1, 10 + 52},
  };
  std::vector<int> results(std::size(kinds), -1);
  std::vector<double> seconds(std::size(kinds), 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(kinds); ++i)
    threads.emplace_back([&, i] {
      auto start = Clock::now();
      results[i] = kinds[i].call();
      seconds[i] = std::chrono::duration<double>(Clock::now() - start).count();
    });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].kind);
    EXPECT_EQ(results[i], kinds[i].result);
    EXPECT_LE(seconds[i], kinds[i].worst_s + 1.0);
    EXPECT_GE(seconds[i], kinds[i].worst_s - 2.0) << "each answer was waited for";
  }
}

TEST(FaultTable, WebServerSendsOneByteASecond) {
  {
    DripServer server;
    EXPECT_ROW(WebProbes(), Expect::kFailure);
  }
  GoesOn();
}

TEST(FaultTable, WebServerClosesWithoutAByte) {
  {
    FakeWebServer server;
    server.SetDefault(WebAnswer{200, "", 0, true});
    EXPECT_ROW(WebProbes(), Expect::kFailure);
  }
  GoesOn();
}

TEST(FaultTable, WebServerAnswersNotJson) {
  const struct {
    int status;
    const char* body;
  } rows[] = {
      {500, "<html>Internal Server Error</html>"},
      {200, "OK"},
      {200, "{\"devui_get_sim_info\":"},  // cut short
      {500, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.body);
    FakeWebServer server;
    server.SetDefault(WebAnswer{row.status, row.body, 0, false});
    EXPECT_ROW(WebProbes(), Expect::kFailure);
  }
}

TEST(FaultTable, WebServerAnswersWithAnErrorStatusButAWholeAnswer) {
  // The status is not examined: a whole JSON answer is read.
  FakeWebServer server;
  AnswerEveryMember(server, "\"success\"", 500);
  EXPECT_ROW(WebProbes(), Expect::kBounded);
  int state = -1;
  EXPECT_EQ(KVD_GetSimSate(&state), 0);
}

TEST(FaultTable, WebServerAnswersMembersOfTheWrongType) {
  for (const char* value : {R"({"a":[1,{"b":true}]})", "[1,2,3]", "true", "null", "1.5e300",
                            "-99999999999999999999", "\"\""}) {
    SCOPED_TRACE(value);
    FakeWebServer server;
    AnswerEveryMember(server, value);
    EXPECT_ROW(WebProbes(), Expect::kBounded);
  }
  GoesOn();
}

TEST(FaultTable, WebServerAnswersHugeMembersAndOddBytes) {
  const std::string values[] = {
      "\"" + std::string(100 * 1024, 'x') + "\"",  // 100 KB members
      "\"\xff\xfe\xc3(\xed\xa0\x80\"",             // not UTF-8
      "\"\\u0000\\ud800\\\"\\\\\"",                // escapes of NUL, a lone surrogate, quotes
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value.substr(0, 20));
    FakeWebServer server;
    AnswerEveryMember(server, value);
    EXPECT_ROW(WebProbes(), Expect::kBounded);
  }
  GoesOn();
}

TEST(FaultTable, WebServerAnswersMoreThanTheRecordHolds) {
  // 400 KB of valid JSON: more than the 327,679 answer bytes of the record.
  {
    FakeWebServer server;
    server.SetDefault(
        Json("{\"result\":\"success\",\"pad\":\"" + std::string(400 * 1024, 'p') + "\"}"));
    EXPECT_ROW(WebProbes(), Expect::kFailure);
  }
  GoesOn();
}

TEST(FaultTable, WebServerAnswersWithANulByte) {
  FakeWebServer server;
  server.SetDefault(Json(std::string("{\"result\":\"succ\0ess\"}", 22)));
  EXPECT_ROW(WebProbes(), Expect::kFailure);
}

// ---- Store faults ---------------------------------------------------------------------

TEST(FaultTable, StoreItemsMissing) {
  SetItem("unrelated", "1");
  EXPECT_ROW(StoreProbes(), Expect::kFailure);
  SeedStore();
  EXPECT_ROW(StoreProbes(), Expect::kSuccess);
}

TEST(FaultTable, StoreFileIsNotADatabase) {
  std::string garbage(8192, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
  WriteFile(Root() + "/nvconfig.db", garbage);
  EXPECT_ROW(StoreProbes(), Expect::kFailure);
  // Writing does not fail in a way the caller sees either.
  EXPECT_NE(kiv_mmi_write_nvconfig_item("battery_value", "1"), 1);
}

TEST(FaultTable, StoreLockedByAnotherProcess) {
  // Another process holds the store in exclusive locking mode.
  StoreLockHolder holder("battery_value", "3900");
  ASSERT_TRUE(holder.held());
  EXPECT_ROW(StoreProbes(), Expect::kFailure);
  // One wait of the store's busy time (5 s) per store read, not more: two
  // waits take 10 s at least, one takes that only on a stalled machine.
  char value[16];
  auto start = Clock::now();
  EXPECT_EQ(KVD_read_nv_item("battery_value", value, sizeof value), 1);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(9500));
  ASSERT_TRUE(holder.Release());
  SeedStore();
  EXPECT_ROW(StoreProbes(), Expect::kSuccess);
}

TEST(FaultTable, StoreItemsHugeOrNotNumbers) {
  for (const std::string& value : {std::string(100 * 1024, '9'), std::string("-x1"),
                                   std::string("\xff\xfe"), std::string(" ")}) {
    SCOPED_TRACE(value.substr(0, 10));
    SetItem("ppp_status", value);
    SetItem("battery_value", value);
    SetItem("battery_pers", value);
    SetItem("battery_charging", value);
    EXPECT_ROW(StoreProbes(), Expect::kBounded);
  }
}

// ---- Kernel files and nodes --------------------------------------------------------------

TEST(FaultTable, KernelFilesMissing) {
  EXPECT_ROW(KernelProbes(), Expect::kFailure);
  SeedKernelFiles();
  EXPECT_ROW(KernelProbes(), Expect::kSuccess);
}

TEST(FaultTable, KernelFilesThatCannotBeRead) {
  // A folder where the file should be: it opens, and every read fails.
  for (const char* f : kKernelFiles) std::filesystem::create_directories(Root() + "/fs" + f);
  EXPECT_ROW(KernelProbes(), Expect::kFailure);
}

TEST(FaultTable, KernelFilesEmptyOrGarbage) {
  std::string garbage(5000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 1);
  for (const std::string& content : {std::string(), garbage, std::string("\n\n\n")}) {
    for (const char* f : kKernelFiles) WriteFile(Root() + "/fs" + f, content);
    EXPECT_ROW(KernelProbes(), Expect::kBounded);
  }
}

TEST(FaultTable, ChargerNodeCommandsFail) {
  SeedKernelFiles();
  for (const char* script : {"charge_type=16\nfail=0xee06\n", "charge_type=sixteen\n",
                             "charge_type=99999999999\n", "battery_level=1\n"}) {
    SCOPED_TRACE(script);
    WriteFile(Root() + "/fs/dev/mp2617", script);
    const std::vector<Probe> node = {KernelProbes()[2], KernelProbes()[3]};
    EXPECT_ROW(node, Expect::kFailure);
  }
}

// ---- The root folder ------------------------------------------------------------------------

// A root that does not exist yet is made on demand: it holds no items and
// no kernel files, and the log goes into it.
TEST(FaultTable, RootMissing) {
  const std::string real = Root();
  const std::string fresh = real + "/not/yet/there";
  setenv("KIV_ROOT", fresh.c_str(), 1);
  EXPECT_ROW(StoreProbes(), Expect::kFailure);
  EXPECT_ROW(KernelProbes(), Expect::kFailure);
  {
    FakeWebServer server;
    AnswerEveryMember(server, "\"1\"");
    EXPECT_ROW(WebProbes(), Expect::kBounded);
  }
  EXPECT_FALSE(LogMessages().empty());
  setenv("KIV_ROOT", real.c_str(), 1);
}

// The root cannot be created: its parent is a plain file.
TEST(FaultTable, RootCannotBeCreated) {
  const std::string real = Root();
  WriteFile(real + "/file", "x");
  setenv("KIV_ROOT", (real + "/file/root").c_str(), 1);
  EXPECT_ROW(StoreProbes(), Expect::kFailure);
  EXPECT_ROW(KernelProbes(), Expect::kFailure);
  EXPECT_NE(kiv_mmi_write_nvconfig_item("battery_value", "1"), 0);
  {
    // The web families go on without a log.
    FakeWebServer server;
    AnswerEveryMember(server, "\"1\"");
    EXPECT_ROW(WebProbes(), Expect::kBounded);
  }
  setenv("KIV_ROOT", real.c_str(), 1);
  GoesOn();
}

// Runs `body` in a child process whose mount namespace has the root
// bind-mounted read-only (call it while this process has one thread); returns the child's report
// (lines of failures), or "SKIP ..." when no such namespace could be had.
std::string InReadOnlyRoot(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "SKIP pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    const std::string root = Root();
    if (unshare(CLONE_NEWNS) != 0)
      report = "SKIP unshare(CLONE_NEWNS)";
    else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      report = "SKIP private mounts";
    else if (mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      report = "SKIP read-only bind mount";
    else if (access(root.c_str(), W_OK) == 0 && WriteTest(root))
      report = "SKIP the root stayed writable";
    else
      report = body();
    (void)!write(fds[1], report.data(), report.size());
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child died\n";
  return report;
}

std::string Lines(const std::vector<std::string>& bad) {
  std::string out;
  for (const std::string& b : bad) out += b + "\n";
  return out;
}

// A read-only root: the store and the kernel files are read, writes fail
// without harm, and the web families go on.
TEST(FaultTable, RootIsReadOnly) {
  SeedStore();
  SeedKernelFiles();
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "before");
  // The child starts with one thread (a fork of a process with more may
  // inherit a lock held for ever): its web server is its own.
  std::string report = InReadOnlyRoot([] {
    FakeWebServer server;
    AnswerEveryMember(server, "\"1\"");
    std::string bad = Lines(Check(StoreProbes(), CallAll(StoreProbes()), Expect::kSuccess));
    bad += Lines(Check(KernelProbes(), CallAll(KernelProbes()), Expect::kSuccess));
    bad += Lines(Check(WebProbes(), CallAll(WebProbes()), Expect::kBounded));
    if (kiv_mmi_write_nvconfig_item("battery_value", "1") != -1) bad += "a store write succeeded\n";
    return bad;
  });
  if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  // The store was not changed while the root was read-only (log records
  // may still reach a log file the platform had open before).
  EXPECT_EQ(GetItem("battery_value"), "3900");
}

}  // namespace
}  // namespace kvdtest
