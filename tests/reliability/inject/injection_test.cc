// SPDX-License-Identifier: Apache-2.0
// Allocation-failure injection over every exported family.
//
// Each row is one exported function, called the way a user interface calls
// it against scripted answers. The row is first run without a failure (its
// outputs are the reference and its allocation count the loop's end), then
// for N = 1, 2, ... with the N-th allocation of the calling thread failing,
// once and from there on, until the call completes without meeting the
// failure. Every call runs in a forked child on a fresh thread, so that a
// crash, an abort or an escaped exception is seen and named; the child
// checks that the call gave the documented failure or the reference
// outputs, that no list was handed out partly built, that nothing leaked
// (LeakSanitizer, in the sanitizer build) and that the log and the store
// are whole. Rows with a known finding are listed in known_failures.h.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/ucontext.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Device_UI_SDK.h"
#include "HttpManager.h"
#include "events/events_fixture.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_dev.h"
#include "ja_json.h"
#include "ja_network_select.h"
#include "ja_sdcard.h"
#include "ja_wifi.h"
#include "kiv_base64_url.h"
#include "kiv_platform.h"
#include "kiv_sms_coding.h"
#include "mmi_main.h"
#include "reliability/inject/failing_alloc.h"
#include "reliability/inject/known_failures.h"
#include "sms_api_json.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define KVD_INJECT_LEAK_CHECK 1
#endif

namespace kvdtest {
namespace {

// ---- What a row's call gives ------------------------------------------------------

struct Outcome {
  int result = 0;
  std::string out;  // the outputs, written out; "" when none was touched
  bool operator==(const Outcome&) const = default;
};

// The failure point of the current child, set before the call.
int64_t g_n = 0;
kvdinject::Mode g_mode = kvdinject::Mode::kOnce;
int64_t g_counted = 0;

// Runs `call` with the calling thread armed (nothing else may allocate in
// it); the allocations it made are kept for the loop.
template <class F>
void Armed(F&& call) {
  kvdinject::Arm(g_n <= 0 ? INT64_MAX : g_n, g_mode);
  call();
  g_counted = kvdinject::Disarm();
}

constexpr int kMark = -424242;

std::string Num(const char* name, int v) {
  return v == kMark ? std::string() : std::string(name) + "=" + std::to_string(v) + ";";
}
std::string Bytes(const void* p, size_t n) {
  static const char hex[] = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<const unsigned char*>(p)[i];
    s += hex[c >> 4];
    s += hex[c & 15];
  }
  return s;
}
// A text buffer's contents when it was written ("" when it still holds
// its marks).
struct TextOut {
  static constexpr int kSize = 128;
  char buf[kSize];
  TextOut() { std::memset(buf, 0x5a, sizeof buf); }
  std::string Str() const {
    if (static_cast<unsigned char>(buf[0]) == 0x5a) return "";
    const void* end = std::memchr(buf, 0, kSize);
    if (end == nullptr) return "text=<unterminated>;";
    return "text=" + std::string(buf) + ";";
  }
};

struct Row {
  std::string name;
  std::function<Outcome()> call;
  // The documented failure: its result and its outputs (the result with
  // every output as it was is a failure too).
  Outcome failure{1, ""};
  // Whether the row can be run with every allocation failing from the N-th
  // on.
  bool from_mode = true;
};

// Shown by name in the test's name and messages.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// ---- Row builders by shape ---------------------------------------------------------

Row Int(const char* name, int (*f)(int*), std::string failed_out = "", int failure = 1) {
  return {name,
          [f] {
            int v = kMark, r = 0;
            Armed([&] { r = f(&v); });
            return Outcome{r, Num("v", v)};
          },
          {failure, failed_out}};
}
Row Int3(const char* name, int (*f)(int*, int*, int*), int failure = 1) {
  return {name,
          [f] {
            int a = kMark, b = kMark, c = kMark, r = 0;
            Armed([&] { r = f(&a, &b, &c); });
            return Outcome{r, Num("a", a) + Num("b", b) + Num("c", c)};
          },
          {failure, ""}};
}
Row Text(const char* name, int (*f)(char*, int), std::string failed_out = "", int failure = 1) {
  return {name,
          [f] {
            TextOut t;
            int r = 0;
            Armed([&] { r = f(t.buf, 64); });
            return Outcome{r, t.Str()};
          },
          {failure, failed_out}};
}
Row Call(const char* name, std::function<int()> f, int failure = 1) {
  return {name,
          [f] {
            int r = 0;
            Armed([&] { r = f(); });
            return Outcome{r, ""};
          },
          {failure, ""}};
}

// A linked list handed out: written out whole (every node's bytes before
// its link), then released as its caller releases it.
template <class Node>
Row LinkedList(const char* name, std::function<int(Node**)> get, void (*release)(Node*)) {
  return {name, [get, release] {
            Node* list = nullptr;
            int r = 0;
            Armed([&] { r = get(&list); });
            std::string out;
            for (Node* n = list; n; n = n->next) out += Bytes(n, offsetof(Node, next)) + "|";
            if (list) release(list);
            return Outcome{r, out.empty() ? "" : "list=" + out};
          }};
}
template <class List>
Row CountedList(const char* name, int (*get)(List**)) {
  return {name, [get] {
            List* list = nullptr;
            int r = 0;
            Armed([&] { r = get(&list); });
            std::string out;
            if (list) {
              out = "list=" + Bytes(list, sizeof(List) + list->count * sizeof(list->entries[0]));
              std::free(list);
            }
            return Outcome{r, out};
          }};
}

// A page request of the event service: the page state and texts it left
// (none changed is the failure).
Row Page(const char* name, void (*request)()) {
  return {name,
          [request] {
            Armed([&] { request(); });
            std::string out;
            if (ssid_state != 0 || version_state != 0 || ssid_string[0] || key_string[0] ||
                version_1_string[0])
              out = "ssid_state=" + std::to_string(ssid_state) +
                    ";version_state=" + std::to_string(version_state) + ";ssid=" + ssid_string +
                    ";key=" + key_string + ";version=" + version_1_string + ";";
            return Outcome{out.empty() ? 1 : 0, out};
          },
          {1, ""}};
}

void FreeNetList(net_list_node* n) {
  while (n) {
    net_list_node* next = n->next;
    std::free(n);
    n = next;
  }
}

// Answer texts of the list commands.
const char kStations[] =
    R"({"station_list_add_ssid":[)"
    R"({"ssid":"x1","mac_addr":"aa:01","hostname":"pc","ip_addr":"10.0.0.2","whitch_ssid":"ssid1"},)"
    R"({"ssid":"x2","mac_addr":"aa:02","hostname":"tv","ip_addr":"10.0.0.3","whitch_ssid":"ssid2"},)"
    R"({"ssid":"x3","mac_addr":"aa:03","hostname":"ph","ip_addr":"10.0.0.4","whitch_ssid":"ssid3"}]})";
const char kMessages[] =
    R"({"messages":[{"id":"4","number":"0170","content":"00480069","date":"24,1,2,3,4,5,0",)"
    R"("tag":"1","sms_class":"0"},{"id":"5","number":"0171","content":"0041","date":"24,1,2,3,4,6,0",)"
    R"("tag":"0","sms_class":"1"},{"id":"6","number":"0172","content":"0042","date":"24,1,2,3,4,7,0",)"
    R"("tag":"1","sms_class":"4"}]})";
const char kNetworks[] =
    R"({"m_netselect_contents":"2,NetA,26201,7;1,NetB,26202,2;3,NetC,26203,0;"})";
const char kDocuments[] =
    R"({"result":{"totalRecord":"12","fileInfo":[)"
    R"({"fileName":"a.txt","attribute":"document","size":"100","lastUpdateTime":"2024-01-01"},)"
    R"({"fileName":"b","attribute":"folder","size":"0","lastUpdateTime":"2024-01-02"},)"
    R"({"fileName":"c.jpg","attribute":"document","size":"300","lastUpdateTime":"2024-01-03"}]}})";

// The event service: a record arriving while the service's thread fails
// its allocations. The callback (on that thread) arms the thread when the
// first marker record's event arrives and disarms it at the second's; what
// the record raised in between is the outcome, and the second marker
// arriving shows that the thread went on. The failure is met in the
// once-mode only: from the N-th allocation on, the second marker could not
// be delivered either.
struct EventCatcher {
  static constexpr int kMarkerA = 1001, kMarkerB = 1002;
  std::atomic<bool> after_a{false}, after_b{false};
  int events[8];
  char values[8][32];
  std::atomic<int> count{0};
  static EventCatcher& Get() {
    static EventCatcher c;
    return c;
  }
  static void Callback(int event, const char* value) {
    EventCatcher& c = Get();
    const int v = value ? std::atoi(value) : 0;
    if (event == UI_EVENT_SPN && v == kMarkerA) {
      c.after_a = true;
      kvdinject::Arm(g_n <= 0 ? INT64_MAX : g_n, kvdinject::Mode::kOnce);
      return;
    }
    if (event == UI_EVENT_SPN && v == kMarkerB) {
      g_counted = kvdinject::Disarm();
      c.after_b = true;
      return;
    }
    int i = c.count.load();
    if (!c.after_a || c.after_b || i >= 8) return;
    c.events[i] = event;
    std::snprintf(c.values[i], sizeof c.values[i], "%s", value ? value : "<null>");
    c.count = i + 1;
  }
};

Row EventRow(const char* name, lcd_lib_msg record) {
  return {name,
          [record] {
            EventCatcher& c = EventCatcher::Get();
            FakeDaemon daemon;
            daemon.Answer({KIV_DAEMON_MSG_START});
            if (KVD_RegCallback(EventCatcher::Callback) != 0) return Outcome{2, "no service"};
            daemon.Join();
            if (!WaitFor([] { return access((Root() + "/msg/KIV_PROC_LCD").c_str(), F_OK) == 0; }))
              return Outcome{2, "no endpoint"};
            const lcd_lib_msg a = Msg(KIV_LCD_LIB_SPN, EventCatcher::kMarkerA);
            const lcd_lib_msg b = Msg(KIV_LCD_LIB_SPN, EventCatcher::kMarkerB);
            MsgEndpoint::Send("KIV_PROC_LCD", &a, sizeof a);
            if (!WaitFor([&] { return c.after_a.load(); })) return Outcome{2, "no first marker"};
            MsgEndpoint::Send("KIV_PROC_LCD", &record, sizeof record);
            MsgEndpoint::Send("KIV_PROC_LCD", &b, sizeof b);
            // The thread goes on: the second marker arrives.
            if (!WaitFor([&] { return c.after_b.load(); })) {
              g_counted = INT64_MAX;  // the failure was met
              return Outcome{3, "thread stopped"};
            }
            std::string out;
            for (int i = 0; i < c.count; ++i)
              out += std::to_string(c.events[i]) + "=" + c.values[i] + ";";
            // A dropped record gives no event (the documented failure).
            return Outcome{out.empty() ? 1 : 0, out};
          },
          {1, ""},
          false};
}

// Every row of the table.
std::vector<Row> Rows() {
  std::vector<Row> rows = {
      // SIM and PIN
      Int("KVD_GetSimSate", KVD_GetSimSate),
      Int("KVD_GetPinLeftTimes", KVD_GetPinLeftTimes, "v=0;"),
      Int("KVD_GetPukLeftTimes", KVD_GetPukLeftTimes, "v=0;"),
      Int("KVD_GetPinEnableSate", KVD_GetPinEnableSate, "v=0;"),
      Call("KVD_VerifyPin", [] { return KVD_VerifyPin("2580"); }),
      Call("KVD_ChangePin", [] { return KVD_ChangePin("2580", "1234"); }),
      Text("KVD_GetIccid", KVD_GetIccid),
      // network
      Int3("KVD_GetNetworkStatus", KVD_GetNetworkStatus),
      Text("KVD_GetWanProvider", KVD_GetWanProvider),
      Text("KVD_GetLanguage", KVD_GetLanguage),
      Text("KVD_GetNetworkType", KVD_GetNetworkType),
      Int("KVD_GetSignalStrength", KVD_GetSignalStrength),
      Call("KVD_Connect", [] { return KVD_Connect(); }),
      Call("KVD_SetLanguage", [] { return KVD_SetLanguage("en"); }),
      Int("KVD_GetDialStatus", KVD_GetDialStatus),
      // network selection
      Call("KVD_ScanNetwork", [] { return KVD_ScanNetwork(); }),
      Int("KVD_GetScanNetworkStatus", KVD_GetScanNetworkStatus, "v=0;"),
      LinkedList<net_list_node>("KVD_GetScanNetworkList", KVD_GetScanNetworkList, FreeNetList),
      Int("KVD_GetNetworkPreference", KVD_GetNetworkPreference, "v=0;"),
      Call("KVD_SetNetworkPreference", [] { return KVD_SetNetworkPreference(2); }),
      Call("KVD_SetNetworkRegistrationMode",
           [] { return KVD_SetNetworkRegistrationMode(1, "26201", 0, 7); }),
      // SD card
      Int("KVD_GetSDCardStates", KVD_GetSDCardStates),
      Int("KVD_GetTcardSharedEnable", KVD_GetTcardSharedEnable),
      {"KVD_GetSharedDocumentList",
       [] {
         static shared_document docs[KVD_SHARED_DOCUMENT_PAGE_MAX];
         std::memset(docs, 0x5a, sizeof docs);
         int total = kMark, count = kMark, r = 0;
         Armed([&] { r = KVD_GetSharedDocumentList("/mmc2", 0, &total, &count, docs); });
         std::string out = Num("total", total) + Num("count", count);
         if (count > 0 && count <= KVD_SHARED_DOCUMENT_PAGE_MAX)
           out += Bytes(docs, sizeof docs[0] * count);
         return Outcome{r, out};
       },
       {1, "total=0;count=0;"}},
      // Wi-Fi radio, SSID and clients
      Int("KVD_GetWifiState", KVD_GetWifiState),
      Int("KVD_GetWifiCoverage", KVD_GetWifiCoverage),
      Call("KVD_SetWifiCoverage", [] { return KVD_SetWifiCoverage(1); }),
      Int("KVD_GetWifiSleepDuration", KVD_GetWifiSleepDuration),
      Text("KVD_GetSSID", KVD_GetSSID, "text=;"),
      Text("KVD_GetSSIDKey", KVD_GetSSIDKey, "text=;"),  // emptied first
      Call("KVD_SetSSID", [] { return KVD_SetSSID("Home Net 2"); }),
      Text("KVD_GetConnectedWifiStation", KVD_GetConnectedWifiStation, "text=;"),
      CountedList<wifi_station_list>("KVD_GetConnectedWifiStationList",
                                     KVD_GetConnectedWifiStationList),
      Int("KVD_GetCurrentWifiConnectNum", KVD_GetCurrentWifiConnectNum),
      Int("KVD_GetMainSSIDMaxConnectDevice", KVD_GetMainSSIDMaxConnectDevice),
      Call("KVD_SetWPSEnble", [] { return KVD_SetWPSEnble(); }),
      // SMS
      LinkedList<sms_list_node>(
          "KVD_GetSMSList", [](sms_list_node** l) { return KVD_GetSMSList(1, l, 0, 10); },
          sms_list_free),
      LinkedList<sms_list_node>(
          "KVD_GetUreadSMSList", [](sms_list_node** l) { return KVD_GetUreadSMSList(1, l); },
          sms_list_free),
      {"KVD_GetUreadSMSNum",
       [] {
         int v = kMark, r = 0;
         Armed([&] { r = KVD_GetUreadSMSNum(0, &v); });
         return Outcome{r, Num("v", v)};
       }},
      {"KVD_GetSMSCapacityInfo",
       [] {
         sms_capacity_record rec;
         std::memset(&rec, 0x5a, sizeof rec);
         sms_capacity_record marked = rec;
         int r = 0;
         Armed([&] { r = KVD_GetSMSCapacityInfo(&rec); });
         return Outcome{r, std::memcmp(&rec, &marked, sizeof rec) == 0
                               ? ""
                               : "rec=" + Bytes(&rec, sizeof rec)};
       }},
      Call("KVD_DeleteSMS", [] { return KVD_DeleteSMS(12); }),
      Call("KVD_ModifySMSStatus",
           [] {
             static const int32_t id = 12;
             return KVD_ModifySMSStatus(&id);
           }),
      // device
      Text("KVD_GetImei", KVD_GetImei),
      Text("KVD_GetSWversion", KVD_GetSWversion),
      Text("KVD_GetWebUILoginKey", KVD_GetWebUILoginKey),
      Text("KVD_GetDeviceName", KVD_GetDeviceName),
      Call(
          "KVD_RestoreFactorySettings", [] { return KVD_RestoreFactorySettings(); }, 1001),
      // display and lock
      Int("KVD_GetLcdBrightness", KVD_GetLcdBrightness),
      Call("KVD_SetLcdBrightness", [] { return KVD_SetLcdBrightness(40); }),
      Text("KVD_GetLockPinValue", KVD_GetLockPinValue),
      // battery and power
      Int3("KVD_GetBatteryInf", KVD_GetBatteryInf),
      Int("KVD_GetChargeStatus", KVD_GetChargeStatus),
      Int("KVD_GetChargeType", KVD_GetChargeType),
      Int("KVD_GetUsbPlugState", KVD_GetUsbPlugState),
      // firmware update
      Int("KVD_GetFotaSwich", KVD_GetFotaSwich),
      Int("KVD_GetHFADownloadPercent", KVD_GetHFADownloadPercent),
      Call("KVD_StartFota", [] { return KVD_StartFota(); }),
      // data usage
      Text("KVD_GetDatausageUsedUnits", KVD_GetDatausageUsedUnits),
      Int("KVD_GetDatausageAlertPercent", KVD_GetDatausageAlertPercent, "v=80;"),
      Call("KVD_SetDatausageAlertPercent", [] { return KVD_SetDatausageAlertPercent(70); }),
      Text("KVD_GetMonthlyUsedBytes", KVD_GetMonthlyUsedBytes),
      // the events' store access and log
      Text("KVD_read_nv_item",
           [](char* out, int size) { return KVD_read_nv_item("battery_value", out, size); }),
      Call("KVD_Log", [] { return KVD_Log("a line from the screen"); }),
      // the event service's pages
      Page("kiv_get_ssid_key_sec", kiv_get_ssid_key_sec),
      Page("kiv_get_web_ui_url", kiv_get_web_ui_url),
      Page("kiv_get_version", kiv_get_version),
      // the event service
      EventRow("EventService_SpnRecord", Msg(KIV_LCD_LIB_SPN, 11)),
      EventRow("EventService_WanRecord", Wan(1, "LTE")),
      EventRow("EventService_DataUsageRecord", Msg(KIV_LCD_LIB_MSG_DATAUSAGE, 1)),
      EventRow("EventService_SmsRecord", Msg(KIV_LCD_LIB_MSG_SMS, 2)),
      // bindings
      // (a failed post gives JA_POST_FAILED)
      Int("ja_dev_rr_get_sim_state", ja_dev_rr_get_sim_state, "", JA_POST_FAILED),
      Int3("ja_dev_rr_get_pin_puk_info", ja_dev_rr_get_pin_puk_info, JA_POST_FAILED),
      Text("ja_rr_get_language", ja_rr_get_language, "", JA_POST_FAILED),
      // HTTP and JSON helpers
      {"PostJson",
       [] {
         static HttpResponse response;
         std::memset(&response, 0, sizeof response);
         int r = 0;
         Armed([&] { r = PostJson("cmd=devui_get_sim_info", &response, HTTP_REQUEST_GET); });
         return Outcome{r, r == 1 ? std::string(response.text) : ""};
       },
       {0, ""}},
      {"ja_get_value_by_key_from_simple_string",
       [] {
         TextOut t;
         int r = 0;
         Armed([&] {
           r = ja_get_value_by_key_from_simple_string(t.buf, 64, R"({"a":"1","b":"two"})", "b");
         });
         return Outcome{r, t.Str()};
       },
       {0, ""}},
      {"ja_get_array_size_from_complex_string",
       [] {
         int r = 0;
         Armed([&] {
           r = ja_get_array_size_from_complex_string(kStations, "station_list_add_ssid");
         });
         return Outcome{r, ""};
       },
       {0, ""}},
      Call(
          "checkJsonStr", [] { return checkJsonStr(kMessages); }, 0),
      // coders
      {"base64_encode",
       [] {
         TextOut t;
         int r = 0;
         Armed([&] { r = base64_encode(t.buf, 64, "hello, screen"); });
         return Outcome{r, t.Str()};
       },
       {-1, ""}},
      {"php_url_encode",
       [] {
         int len = kMark;
         char* s = nullptr;
         Armed([&] { s = php_url_encode("a b&c=d", 7, &len); });
         std::string out = s ? "text=" + std::string(s) + ";" + Num("len", len) : "";
         std::free(s);
         return Outcome{s ? 0 : 1, out};
       }},
      {"encode_ucs2",
       [] {
         TextOut t;
         int r = 0;
         Armed([&] { r = encode_ucs2(L"Hi there", 8, t.buf, 64); });
         return Outcome{r, t.Str()};
       },
       {-1, ""}},
  };
  return rows;
}

// ---- The fixture: the store, the kernel files and the web server ----------------------

void SeedStore() {
  SetItem("ppp_status", "ppp_connected");
  SetItem("battery_value", "3900");
  SetItem("battery_pers", "80");
  SetItem("battery_charging", "1");
  SetItem("SSID1", "Home Net");
  SetItem("m_SSID", "Guest");
  SetItem("AuthMode", "WPA2PSK");
  SetItem("EncrypType", "AES");
  SetItem("WPAPSK1", "wifi-inject-key");
  SetItem("wifi_coverage", "medium_mode");
  SetItem("imei", "356938035643809");
  SetItem("lcd_brightness", "60");
  SetItem("Lock_Screen_PIN_Value", "864213");
  SetItem("admin_Password", "web-login-secret");
  SetItem("datausage_usedUnits", "1024");
  SetItem("datausage_alertpercent", "75");
  SetItem("lan_ipaddr", "192.168.0.1");
  SetItem("wa_inner_version", "BD_V1.02");
  SetItem("inject_sentinel", "whole");
}

void SeedKernelFiles() {
  WriteFile(Root() + "/fs/sys/devices/virtual/mp2617/mp2617/boot", "0xbb\n");
  WriteFile(Root() + "/fs/sys/class/mp2617/mp2617/charger", "charging\n");
  WriteFile(Root() + "/fs/sys/class/android_usb/android0/download", "NORMAL\n");
  WriteFile(Root() + "/fs/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net", "1\n");
  WriteFile(Root() + "/fs/dev/mp2617", "charge_type=16\nbattery_level=80\n");
}

// The answer to a request: the list commands from their texts, every other
// get command one member per name of its "cmd" list holding "1", every set
// command success.
WebAnswer Answer(const WebRequest& r) {
  static const std::map<std::string, std::string> lists = {
      {"station_list_add_ssid", kStations},
      {"sms_data_total", kMessages},
      {"m_netselect_contents", kNetworks},
      {"HTTPSHARE_ENTERFOLD", kDocuments},
  };
  const std::string cmd = r.Param("cmd");
  if (cmd.empty()) {
    const std::string id = r.Param("goformId");
    auto it = lists.find(id);
    if (it != lists.end()) return Json(it->second);
    return Json(R"({"result":"success"})");
  }
  auto it = lists.find(cmd);
  if (it != lists.end()) return Json(it->second);
  if (cmd == "sms_cmd_status_info") return Json(R"({"sms_cmd_status_result":"3"})");
  std::string body = R"({"result":"success")";
  for (size_t at = 0; at <= cmd.size();) {
    size_t comma = cmd.find(',', at);
    std::string name = cmd.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    body += ",\"" + name + "\":\"1\"";
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return Json(body + "}");
}

// The web server in a process of its own, so that the test process keeps
// one thread: its children fork cleanly and LeakSanitizer sees no other
// thread's stack.
class ServerProcess {
 public:
  ServerProcess() {
    int fds[2];
    if (pipe(fds) != 0) return;
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[1]);
      close(ready[0]);
      {
        FakeWebServer server;
        server.OnAny(Answer);
        (void)!write(ready[1], "r", 1);
        char c;
        while (read(fds[0], &c, 1) > 0) {
        }
      }
      _exit(0);
    }
    close(fds[0]);
    close(ready[1]);
    stop_ = fds[1];
    char c;
    ready_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~ServerProcess() {
    if (stop_ >= 0) close(stop_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  bool ready_ = false;
};

// ---- One call in a child --------------------------------------------------------------

enum class Verdict {
  kNotMet,       // completed without meeting the failure
  kPassed,       // met it and gave the documented failure or the reference
  kWrongResult,  // a success with other outputs, or a failure with outputs touched
  kLeak,
  kLogTorn,
  kEscaped,           // an exception left the call
  kTlsAbort,          // the C library could not register a thread-local destructor
  kCrash,             // a signal or a sanitizer report
  kDependencyCrash,   // a crash whose innermost frame lies in a dependency
  kDependencyResult,  // a leak or a wrong result after a failure met inside a dependency
};

const char* Name(Verdict v) {
  switch (v) {
    case Verdict::kNotMet:
      return "not met";
    case Verdict::kPassed:
      return "passed";
    case Verdict::kWrongResult:
      return "wrong result";
    case Verdict::kLeak:
      return "leak";
    case Verdict::kLogTorn:
      return "log torn";
    case Verdict::kEscaped:
      return "escaped exception";
    case Verdict::kTlsAbort:
      return "TLS destructor abort";
    case Verdict::kCrash:
      return "crash";
    case Verdict::kDependencyCrash:
      return "crash in a dependency";
    case Verdict::kDependencyResult:
      return "leak or wrong result from a dependency";
  }
  return "?";
}

struct ChildResult {
  Verdict verdict = Verdict::kCrash;
  int64_t counted = 0;
  Outcome outcome;
  std::string detail;  // what the child wrote on standard error
};

std::string LogPath() { return Root() + "/log/kiv_mmi.log"; }

off_t FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Every line appended from `from` on is a whole record.
bool LogWholeFrom(off_t from) {
  int fd = open(LogPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return from == 0;
  std::string added;
  char buf[4096];
  for (ssize_t n; (n = pread(fd, buf, sizeof buf, from + static_cast<off_t>(added.size()))) > 0;)
    added.append(buf, static_cast<size_t>(n));
  close(fd);
  if (added.empty()) return true;
  // Whole records: the appended text ends a line and begins with a record
  // (a message may hold line feeds of its own).
  if (added.back() != '\n') return false;
  return !ParseLog(added.substr(0, added.find('\n') + 1)).empty();
}

void WriteAll(int fd, const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    ssize_t n = write(fd, s.data() + at, s.size() - at);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  return s;
}

// The known dependency fault a crash report shows in its innermost frame
// outside the C library and the sanitizer (a dependency may crash inside a
// string function it passed a failed allocation), or null.
const KnownDependencyFault* CrashedInFault(const std::string& errors) {
  for (size_t at = errors.find("    #"); at != std::string::npos;
       at = errors.find("    #", at + 1)) {
    std::string line = errors.substr(at, errors.find('\n', at) - at);
    if (line.find("libc.so") != std::string::npos || line.find("libasan") != std::string::npos ||
        line.find("injection_tests") != std::string::npos)
      continue;
    for (const KnownDependencyFault& k : kKnownDependencyFaults)
      if (line.find(k.object) != std::string::npos) return &k;
    return nullptr;
  }
  return nullptr;
}
// The known dependency fault the failed allocation of a child's trace was
// met in (a frame of the trace in the fault's function), or null.
const KnownDependencyFault* FailedInFault(const std::string& errors) {
  size_t from = errors.find("==inject== failed allocation at:\n");
  if (from == std::string::npos) return nullptr;
  const std::string trace = errors.substr(from, errors.find("==inject== end", from) - from);
  for (const KnownDependencyFault& k : kKnownDependencyFaults)
    if (trace.find(k.function) != std::string::npos) return &k;
  return nullptr;
}

#ifndef KVD_INJECT_LEAK_CHECK
// Without the sanitizer a crash is reported here, in the sanitizer's form
// ("    #0 0x... (object+0x...)"), with the object the faulting
// instruction lies in.
// The faulting instruction's address, from the registers the signal saved.
void* FaultingPc(const ucontext_t* uc) {
#if defined(__x86_64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#elif defined(__arm__)
  return reinterpret_cast<void*>(uc->uc_mcontext.arm_pc);
#else
  return nullptr;
#endif
}

void ReportCrash(int sig, siginfo_t*, void* context) {
  void* frames[32];
  frames[0] = FaultingPc(static_cast<const ucontext_t*>(context));
  int depth = 1 + backtrace(frames + 1, 31);
  for (int i = 0; i < depth; ++i) {
    Dl_info info{};
    char line[600];
    int n = std::snprintf(line, sizeof line, "    #%d %p (%s)\n", i, frames[i],
                          dladdr(frames[i], &info) && info.dli_fname ? info.dli_fname : "?");
    (void)!write(2, line, static_cast<size_t>(n));
  }
  signal(sig, SIG_DFL);
  raise(sig);
}
#endif

// Runs the row once in a child with failure point n (0: none). `reference`
// is the outcome without injection (unused when n is 0).
ChildResult RunChild(const Row& row, int64_t n, kvdinject::Mode mode, const Outcome& reference) {
  int report[2], err[2];
  if (pipe(report) != 0 || pipe(err) != 0) return {Verdict::kCrash, 0, {}, "pipe"};
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    close(err[0]);
    dup2(err[1], 2);
#ifdef KVD_INJECT_LEAK_CHECK
    // The sanitizer's reports go to this standard error, not to a file.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(2));
#else
    struct sigaction sa = {};
    sa.sa_sigaction = ReportCrash;
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &sa, nullptr);
    sigaction(SIGBUS, &sa, nullptr);
#endif
    g_n = n;
    g_mode = mode;
    kvdinject::SetTraceFailure(n > 0);
    const off_t log_from = FileSize(LogPath());
    Outcome got;
    // A fresh thread: its first log and store calls are made under the
    // failure too.
    std::thread([&] { got = row.call(); }).join();
    Verdict v = Verdict::kPassed;
    if (n > 0 && g_counted < n)
      v = Verdict::kNotMet;
    else if (n > 0 && !(got == reference) && !(got == row.failure) &&
             !(got.result == row.failure.result && got.out.empty()))
      v = Verdict::kWrongResult;
    if (v != Verdict::kWrongResult && !LogWholeFrom(log_from)) v = Verdict::kLogTorn;
#ifdef KVD_INJECT_LEAK_CHECK
    if (!std::getenv("KVD_INJECT_NO_LEAK") && __lsan_do_recoverable_leak_check() != 0)
      v = Verdict::kLeak;
#endif
    WriteAll(report[1], std::to_string(static_cast<int>(v)) + "\n" + std::to_string(g_counted) +
                            "\n" + std::to_string(got.result) + "\n" + got.out);
    _exit(0);
  }
  close(report[1]);
  close(err[1]);
  // Standard error is read while the child runs (it may write more than a
  // pipe holds), then the report.
  std::string errors = ReadAll(err[0]);
  close(err[0]);
  std::string text = ReadAll(report[0]);
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ChildResult res;
  res.detail = errors;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) {
    size_t a = text.find('\n'), b = text.find('\n', a + 1), c = text.find('\n', b + 1);
    res.verdict = static_cast<Verdict>(std::stoi(text.substr(0, a)));
    res.counted = std::stoll(text.substr(a + 1, b - a - 1));
    res.outcome.result = std::stoi(text.substr(b + 1, c - b - 1));
    res.outcome.out = text.substr(c + 1);
    if ((res.verdict == Verdict::kLeak || res.verdict == Verdict::kWrongResult) &&
        FailedInFault(errors) != nullptr)
      res.verdict = Verdict::kDependencyResult;
    return res;
  }
  if (errors.find("terminate called after throwing") != std::string::npos)
    res.verdict = Verdict::kEscaped;
  else if (errors.find("failed to register TLS destructor") != std::string::npos)
    res.verdict = Verdict::kTlsAbort;
  else
    res.verdict = CrashedInFault(errors) || FailedInFault(errors) ? Verdict::kDependencyCrash
                                                                  : Verdict::kCrash;
  return res;
}

// The source place of a return address of a child (its libraries lie
// where this process has them): "function file:line", from addr2line.
std::string SourcePlace(uintptr_t address, std::string* object) {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return "";
  *object = info.dli_fname;
  if (object->find("injection_tests") != std::string::npos ||
      object->find("libasan") != std::string::npos ||
      object->find("libstdc++") != std::string::npos ||
      object->find("libc.so") != std::string::npos)
    return "";
  const uintptr_t offset = address - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(offset));
  std::string cmd = "addr2line -f -C -e '" + *object + "' " + hex + " 2>/dev/null";
  std::string name;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char fn[1024] = "", file[1024] = "";
    if (std::fgets(fn, sizeof fn, p) && std::fgets(file, sizeof file, p)) {
      name = fn;
      name.erase(name.find_last_not_of('\n') + 1);
      size_t paren = name.find('(');
      if (paren != std::string::npos) name = name.substr(0, paren);
      std::string f = file;
      f.erase(f.find_last_not_of('\n') + 1);
      size_t src = f.find("/src/");
      if (src != std::string::npos) f = f.substr(src + 1);
      size_t space = f.find(' ');
      if (space != std::string::npos) f = f.substr(0, space);
      if (f.rfind("??", 0) != 0) name += " " + f;
    }
    pclose(p);
  }
  return name;
}

// The frames of a failed allocation's trace worth naming: the library's,
// the platform's and the dependencies' (the test's, the allocator's and
// the runtimes' are left out), innermost first.
std::string Place(const std::string& errors) {
  size_t from = errors.find("==inject== failed allocation at:\n");
  if (from == std::string::npos) return "";
  size_t to = errors.find("==inject== end", from);
  std::string trace = errors.substr(from, to == std::string::npos ? std::string::npos : to - from);
  std::string place;
  int kept = 0;
  size_t at = trace.find('\n') + 1;
  while (at < trace.size() && kept < 4) {
    size_t end = trace.find('\n', at);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(at, end - at);
    at = end + 1;
    size_t open = line.rfind("[0x");
    if (open == std::string::npos) continue;
    std::string object;
    std::string name = SourcePlace(std::stoull(line.substr(open + 1), nullptr, 16), &object);
    if (object.find("injection_tests") != std::string::npos ||
        object.find("libasan") != std::string::npos ||
        object.find("libstdc++") != std::string::npos ||
        object.find("libc.so") != std::string::npos)
      continue;
    size_t slash = object.rfind('/');
    std::string lib = slash == std::string::npos ? object : object.substr(slash + 1);
    if (name.empty() || name.rfind("??", 0) == 0) name = line.substr(0, line.find('['));
    place += (kept++ ? " < " : "") + name + " [" + lib + "]";
  }
  return place;
}

// ---- The loop ---------------------------------------------------------------------------

struct Finding {
  Verdict verdict;
  kvdinject::Mode mode;
  int64_t n;
  std::string place;
  std::string outcome;
};

class Injection : public testing::TestWithParam<Row> {
 protected:
  // The web client's one-time set-up of the process is made here, before
  // the children, and is not under the loop: it costs each child more than
  // its call.
  static void SetUpTestSuite() { global_init(); }
};

// The from-mode's step between the N it tries (docs/reliability.md).
constexpr int64_t kFromStride = 4;

TEST_P(Injection, EveryFailedAllocationGivesTheDocumentedFailure) {
  if (!kvdinject::Available()) GTEST_SKIP() << "no failing allocator in this build";
  const Row& row = GetParam();
  SeedStore();
  SeedKernelFiles();
  ServerProcess server;
  ASSERT_TRUE(server.ready());

  ChildResult base = RunChild(row, 0, kvdinject::Mode::kOnce, {});
  ASSERT_EQ(base.verdict, Verdict::kPassed) << "without a failure: " << Name(base.verdict) << "\n"
                                            << base.detail;
  if (base.counted == 0) {
    // Nothing to fail: the best result.
    std::printf("%s: allocates nothing\n", row.name.c_str());
    return;
  }

  std::vector<Finding> findings;
  std::set<std::string> traced;  // one trace per kind of finding and mode
  int64_t calls = 0;
  for (kvdinject::Mode mode : {kvdinject::Mode::kOnce, kvdinject::Mode::kFrom}) {
    if (mode == kvdinject::Mode::kFrom && !row.from_mode) continue;
    // The once-mode tries every N; the from-mode every kFromStride-th (it
    // fails every allocation from N on, so neighbouring N meet mostly the
    // same failures), which keeps the loop inside its time on two cores.
    const int64_t step = mode == kvdinject::Mode::kFrom ? kFromStride : 1;
    for (int64_t n = 1;; n += step) {
      ChildResult r = RunChild(row, n, mode, base.outcome);
      ++calls;
      if (r.verdict == Verdict::kNotMet) break;
      if (r.verdict == Verdict::kPassed) continue;
      Finding f{r.verdict, mode, n, "",
                "result " + std::to_string(r.outcome.result) + ", " + r.outcome.out.substr(0, 100)};
      const std::string key = std::to_string(static_cast<int>(mode)) + Name(r.verdict);
      // One trace per kind and mode; KVD_INJECT_TRACE_ALL=1 traces every
      // failure (the findings by place, slower).
      if (traced.insert(key).second || std::getenv("KVD_INJECT_TRACE_ALL")) {
        f.place = Place(r.detail);
        if (std::getenv("KVD_INJECT_DEBUG")) std::fprintf(stderr, "%s\n", r.detail.c_str());
      }
      findings.push_back(f);
      // After a crash a loop in the from-mode would meet the same fault at
      // every later N; one is enough.
      if (mode == kvdinject::Mode::kFrom && r.verdict >= Verdict::kEscaped) break;
      if (n > 4 * base.counted + 64) {
        ADD_FAILURE() << "the loop did not end: " << n << " failures met";
        break;
      }
    }
  }

  // The store is whole after every failure: read once at the end, since a
  // damaged file stays damaged (a read per child would cost more than the
  // calls).
  if (GetItem("inject_sentinel") != "whole") {
    findings.push_back({Verdict::kWrongResult, kvdinject::Mode::kOnce, 0, "", "store damaged"});
  }

  std::map<std::string, int> kinds;
  std::set<std::string> places;
  std::string summary;
  for (const Finding& f : findings) {
    std::string k = std::string(Name(f.verdict)) +
                    (f.mode == kvdinject::Mode::kOnce ? " (once)" : " (from N on)");
    const bool first = kinds[k]++ == 0;
    if ((first || !f.place.empty()) && places.insert(k + f.place).second)
      summary += "  " + k + " at N=" + std::to_string(f.n) +
                 (f.place.empty() ? "" : ": " + f.place) +
                 (f.verdict == Verdict::kWrongResult || f.verdict == Verdict::kDependencyResult
                      ? " gave [" + f.outcome + "]"
                      : "") +
                 "\n";
  }
  for (auto& [k, count] : kinds) summary += "  " + k + ": " + std::to_string(count) + " N\n";
  RecordProperty("calls", std::to_string(calls));
  RecordProperty("allocations", std::to_string(base.counted));
  std::printf("%s: %lld allocations, %lld calls\n%s", row.name.c_str(),
              static_cast<long long>(base.counted), static_cast<long long>(calls), summary.c_str());

  // A crash inside a dependency that the library cannot avoid is named, not
  // counted against the row.
  bool own = false, dependency = false;
  for (const Finding& f : findings) {
    const bool dep =
        f.verdict == Verdict::kDependencyCrash || f.verdict == Verdict::kDependencyResult;
    own = own || !dep;
    dependency = dependency || dep;
  }
  if (dependency)
    std::printf("%s: known dependency fault: %s\n", row.name.c_str(),
                kKnownDependencyFaults[0].finding);
  if (!own) findings.clear();

  const KnownFailure* known = FindKnownFailure(row.name);
  if (known) {
    EXPECT_FALSE(findings.empty())
        << row.name << " no longer fails: remove it from known_failures.h (" << known->finding
        << ")";
    if (!findings.empty())
      std::printf("%s: known failure (%s)\n", row.name.c_str(), known->finding);
  } else {
    EXPECT_TRUE(findings.empty()) << row.name << ":\n" << summary;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Injection, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace kvdtest
