// SPDX-License-Identifier: Apache-2.0
// End to end: each shipped scenario of the simulated device played against
// the library in this process (web server on this test's 127.0.0.1:80,
// message daemon, store and nodes under the test's KIV_ROOT), asserting the
// events the user interface receives and the KVD_ answers.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Device_UI_SDK.h"
#include "harness/harness.h"
#include "ja_network_select.h"
#include "ja_wifi.h"
#include "sim.h"
#include "sms_api_json.h"

namespace {

using Event = std::pair<int, std::string>;

// Shared by the library's thread, which appends through OnEvent, and the test, which reads; mu
// guards events. Nothing is ever removed, so an index taken with Count stays valid, and a wait
// from 0 sees all that was recorded in this process.
struct Recorder {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<Event> events;
};

Recorder& recorder() {
  static Recorder* r = new Recorder;  // the server thread outlives the test
  return *r;
}

// A null value is kept as "", so events without a value can be compared like the others. The text
// is copied, so nothing depends on the library's buffer after the return.
void OnEvent(int event, const char* value) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.mu);
  r.events.emplace_back(event, value ? value : "");
  r.cv.notify_all();
}

std::string Scenario(const std::string& name) {
  return std::string(KVD_SCENARIO_DIR) + "/" + name + ".scn";
}

// Starts the simulated device inside the test process and compares what the library reports by
// events with what its getters answer.
class ScenarioTest : public testing::Test {
 protected:
  // The device must be up before the library registers with it. A failed ASSERT leaves only this
  // function, so tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Start(const std::string& scenario) {
    sim::DeviceOptions options;
    options.scenario = Scenario(scenario);
    options.profile = std::string(KVD_PROFILE_DIR) + "/default.profile";
    // StartDevice answers with an error text, "" for success, so a failure prints its reason.
    ASSERT_EQ(sim::StartDevice(options), "");
    // Set before the registration is checked, so TearDown also stops a device whose registration
    // failed.
    started_ = true;
    ASSERT_EQ(KVD_RegCallback(OnEvent), 0);
  }
  void TearDown() override {
    if (started_) sim::StopDevice();
  }

  // Waits until the events from `from` on contain `wanted` in this order
  // (other events may come between); returns the index after the last one
  // matched, or -1.
  long WaitForSequence(const std::vector<Event>& wanted, size_t from = 0, int timeout_ms = 8000) {
    Recorder& r = recorder();
    std::unique_lock<std::mutex> lock(r.mu);
    long end = -1;
    r.cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
      size_t w = 0;
      for (size_t i = from; i < r.events.size() && w < wanted.size(); ++i)
        if (r.events[i] == wanted[w] && ++w == wanted.size()) end = static_cast<long>(i + 1);
      return end >= 0;
    });
    return end;
  }
  // A copy made under the lock, so callers can loop over it while the library goes on adding
  // events.
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(recorder().mu);
    return recorder().events;
  }
  // Taken before an action and passed as `from`, it keeps an equal event from earlier in the test
  // from passing for the action's result.
  size_t Count() { return Events().size(); }

  bool started_ = false;
};

TEST_F(ScenarioTest, BootWithPinLockUnlocksWithThePinAndRegisters) {
  ASSERT_NO_FATAL_FAILURE(Start("boot-pin"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_POWER_STATE, "2"}, {UI_EVENT_SIM_STATE, "5"}}), 0);
  int state = -1, pin_left = -1, puk_left = -1;
  EXPECT_EQ(KVD_GetSimSate(&state), 0);
  // The getter and the event number the states differently: waiting for the PIN is 3 here and "5"
  // in the event.
  EXPECT_EQ(state, 3);  // waiting for the PIN
  EXPECT_EQ(KVD_GetPinLeftTimes(&pin_left), 0);
  EXPECT_EQ(pin_left, 3);

  // A wrong PIN answers 1 and uses up one of the three tries.
  EXPECT_EQ(KVD_VerifyPin("0000"), 1);
  EXPECT_EQ(KVD_GetPinLeftTimes(&pin_left), 0);
  EXPECT_EQ(pin_left, 2);

  // Counted before the PIN is sent, since the events may start before KVD_VerifyPin returns.
  size_t before = Count();
  EXPECT_EQ(KVD_VerifyPin("1234"), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "1"},
                             {UI_EVENT_NETWORK_TYPE, "4"},
                             {UI_EVENT_SIGNAL_BAR, "4"},
                             {UI_EVENT_ROAM, "1"},
                             {UI_EVENT_PROVIDER, "Demo Mobile"},
                             {UI_EVENT_DIAL_MODE, "2"}},
                            before),
            0);
  EXPECT_EQ(KVD_GetSimSate(&state), 0);
  EXPECT_EQ(state, 0);  // ready
  EXPECT_EQ(KVD_GetPinLeftTimes(&pin_left), 0);
  // The right PIN gives all the tries back: 2 becomes 3 again.
  EXPECT_EQ(pin_left, 3);
  char type[16] = "", provider[32] = "";
  EXPECT_EQ(KVD_GetNetworkType(type, sizeof type), 0);
  EXPECT_STREQ(type, "LTE");
  EXPECT_EQ(KVD_GetWanProvider(provider, sizeof provider), 0);
  EXPECT_STREQ(provider, "Demo Mobile");
  EXPECT_EQ(KVD_GetPukLeftTimes(&puk_left), 0);
  EXPECT_EQ(puk_left, 10);
}

TEST_F(ScenarioTest, ThreeWrongPinsLockTheSimUntilThePukSetsANewPin) {
  ASSERT_NO_FATAL_FAILURE(Start("boot-pin"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "5"}}), 0);
  // Uses up the three tries. After the last one the SIM asks for the PUK, told as "6" by the event
  // and as 4 by the getter.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(KVD_VerifyPin("9999"), 1);
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "6"}}), 0);
  int state = -1, puk_left = -1;
  EXPECT_EQ(KVD_GetSimSate(&state), 0);
  EXPECT_EQ(state, 4);  // waiting for the PUK
  EXPECT_EQ(KVD_VerifyPin("1234"), 1) << "the PIN no longer unlocks";

  // A wrong PUK answers 1, takes one of the ten PUK tries and leaves the SIM locked.
  EXPECT_EQ(KVD_UnblockPin("11111111", "4321"), 1);
  EXPECT_EQ(KVD_GetPukLeftTimes(&puk_left), 0);
  EXPECT_EQ(puk_left, 9);
  size_t before = Count();
  EXPECT_EQ(KVD_UnblockPin("12345678", "4321"), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "1"}}, before), 0);
  // Changing the PIN asks for the current one, so success with 4321 shows that the unblocking set
  // it.
  EXPECT_EQ(KVD_ChangePin("4321", "2468"), 0) << "the new PIN is the SIM's PIN";
}

TEST_F(ScenarioTest, ConnectRaisesConnectingThenConnectedAndTrafficGrows) {
  ASSERT_NO_FATAL_FAILURE(Start("connect"));
  // At connected the library shows the device's "realtime_tx_bytes", the
  // count the traffic records go on from.
  long at = WaitForSequence({{UI_EVENT_SIM_STATE, "1"},
                             {UI_EVENT_PPP_STATE, "0"},
                             {UI_EVENT_NET_TRAFFIC, "1258291"},
                             {UI_EVENT_PPP_STATE, "1"}});
  ASSERT_GE(at, 0);
  int dial = -1;
  EXPECT_EQ(KVD_GetDialStatus(&dial), 0);
  EXPECT_EQ(dial, 1);
  // The library's own threads write this variable, hence the atomic load. Its 2 stands for the
  // same state that KVD_GetDialStatus gives as 1.
  EXPECT_EQ(__atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE), 2);
  EXPECT_STREQ(ppp_state_str, "Connected");

  // Two traffic reports a second apart, the second larger.
  std::vector<long long> bytes;
  ASSERT_TRUE(kvdtest::WaitFor(
      [&] {
        bytes.clear();
        // Reports without a figure are left out, since std::stoll throws on an empty string.
        for (auto& [e, v] : Events())
          if (e == UI_EVENT_NET_TRAFFIC && !v.empty()) bytes.push_back(std::stoll(v));
        // The first figure is the one at connected, so three are needed to have two traffic
        // reports to compare.
        return bytes.size() >= 3;
      },
      6000));
  EXPECT_GT(bytes.back(), bytes[bytes.size() - 2]);
  EXPECT_GT(std::stoll(kvdtest::GetItem("realtime_rx_bytes")), 0);

  size_t before = Count();
  EXPECT_EQ(KVD_Disconnect(), 0);
  // Disconnecting has two steps as connecting does: "2" on the way and "3" when done, the value
  // the getter then gives.
  EXPECT_GE(WaitForSequence({{UI_EVENT_PPP_STATE, "2"}, {UI_EVENT_PPP_STATE, "3"}}, before), 0);
  EXPECT_EQ(KVD_GetDialStatus(&dial), 0);
  EXPECT_EQ(dial, 3);
  EXPECT_STREQ(ppp_state_str, "Disconnected");

  before = Count();
  EXPECT_EQ(KVD_Connect(), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_PPP_STATE, "0"}, {UI_EVENT_PPP_STATE, "1"}}, before), 0);

  // The figure never goes back nor jumps ahead at the reconnect: every
  // report, the one at connected included, is at least the one before and
  // at most a few seconds of traffic (1 MB/s here) more.
  size_t reports = bytes.size();
  ASSERT_TRUE(kvdtest::WaitFor(
      [&] {
        bytes.clear();
        for (auto& [e, v] : Events())
          if (e == UI_EVENT_NET_TRAFFIC && !v.empty()) bytes.push_back(std::stoll(v));
        return bytes.size() >= reports + 3;
      },
      6000));
  // Goes over the whole run, not just the new reports, so the step from the last figure of the
  // first connection to the first of the second is checked like the rest.
  for (size_t i = 1; i < bytes.size(); ++i) {
    EXPECT_GE(bytes[i], bytes[i - 1]) << "report " << i;
    // 3 << 20 is 3145728 bytes, about three seconds at this scenario's rate.
    EXPECT_LE(bytes[i] - bytes[i - 1], 3 << 20) << "report " << i;
  }
}

// The text of a listed message (UCS-2 code units) as ASCII.
std::string Ascii(const uint16_t* units) {
  std::string out;
  for (size_t i = 0; i < SMS_CONTENT_UNITS && units[i]; ++i)
    out += units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
  return out;
}

TEST_F(ScenarioTest, SmsArrivalFillsTheInboxAndRaisesReceivedUnreadAndFull) {
  ASSERT_NO_FATAL_FAILURE(Start("sms"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "1"}}), 0);
  int unread_before = -1, unread = -1;
  // The store may already hold unread messages, so the counts below are relative to this one,
  // which has to be read before the scenario's two arrive.
  ASSERT_EQ(KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread_before), 0);
  ASSERT_GE(WaitForSequence({{UI_EVENT_SMS_RECEIVED, ""},
                             {UI_EVENT_SMS_UNREAD, ""},
                             {UI_EVENT_SMS_RECEIVED, ""},
                             {UI_EVENT_SMS_UNREAD, ""},
                             {UI_EVENT_SMS_FULL, ""}}),
            0);
  EXPECT_EQ(KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread), 0);
  EXPECT_EQ(unread, unread_before + 2);

  sms_list_node* list = nullptr;
  ASSERT_EQ(KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 10), 0);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->phonenumber, "+4917099887766");  // newest first
  EXPECT_EQ(Ascii(list->content), "Dinner at 8?");
  EXPECT_EQ(list->tag, 1);
  EXPECT_EQ(Ascii(list->next->content), "Your parcel arrives today");
  // Copied because the next line frees the node it comes from, and the status change below needs
  // it.
  int32_t id = list->index;
  sms_list_free(list);

  // Marks one of the two new messages as read, so the count falls from two above the start to one.
  EXPECT_EQ(KVD_ModifySMSStatus(&id), 0);
  EXPECT_EQ(KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread), 0);
  EXPECT_EQ(unread, unread_before + 1);
}

TEST_F(ScenarioTest, LowBatteryThenChargingThenUnplugged) {
  ASSERT_NO_FATAL_FAILURE(Start("charging"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_BATTERY_PERCENT, "9"},
                             {UI_EVENT_LOW_BATTERY, "Low_Battery"},
                             {UI_EVENT_USB, "2"},
                             {UI_EVENT_CHARGING, "1"}}),
            0);
  int type = -1, value = -1, percent = -1, charging = -1, status = -1;
  EXPECT_EQ(KVD_GetChargeType(&type), 0);
  EXPECT_EQ(type, KVD_SUPPLY_AC);
  EXPECT_EQ(KVD_GetChargeStatus(&status), 0);
  EXPECT_EQ(status, KVD_CHARGE_CHARGING);
  // Waiting for the event first makes sure the level has moved on, so the getter must answer the
  // same 11.
  ASSERT_GE(WaitForSequence({{UI_EVENT_BATTERY_PERCENT, "11"}}), 0);
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 0);
  EXPECT_EQ(percent, 11);
  EXPECT_EQ(charging, 1);

  // Charging ends before the supply is reported gone; after both, the getters must agree with the
  // events.
  ASSERT_GE(WaitForSequence({{UI_EVENT_CHARGING, "0"}, {UI_EVENT_USB, "4"}}), 0);
  EXPECT_EQ(KVD_GetChargeType(&type), 0);
  EXPECT_EQ(type, KVD_SUPPLY_NONE);
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 0);
  EXPECT_EQ(charging, 0);
}

TEST_F(ScenarioTest, TheDefaultScenarioWaitsForThePinThenConnectsAndGetsAnSms) {
  ASSERT_NO_FATAL_FAILURE(Start("default"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "5"}}), 0);
  // That something does not happen can only be checked over a time. Half a second gives a
  // connection made too early the chance to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (auto& [e, v] : Events()) EXPECT_NE(e, UI_EVENT_PPP_STATE) << "no connection before the PIN";
  EXPECT_EQ(KVD_VerifyPin("1234"), 0);
  // The steps run one after another once the PIN is in, so this wait has 15 s in place of the
  // usual 8. The start at 0 is spelled out only to reach that argument.
  EXPECT_GE(WaitForSequence(
                {{UI_EVENT_SIM_STATE, "1"}, {UI_EVENT_PPP_STATE, "1"}, {UI_EVENT_SMS_RECEIVED, ""}},
                0, 15000),
            0);
}

TEST_F(ScenarioTest, WpsKeyStartsPairingAndATabletJoins) {
  ASSERT_NO_FATAL_FAILURE(Start("wps"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_KEY_WPS, "1"}}), 0);
  int count = -1, state = -1;
  EXPECT_EQ(KVD_GetCurrentWifiConnectNum(&count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(KVD_SetWPSEnble(), 0);
  EXPECT_EQ(KVD_GetWPSState(&state), 0);
  EXPECT_EQ(state, 1);
  // Pairing ends by itself: the state goes back from 1 to 0, after which the new station is in the
  // list.
  ASSERT_TRUE(kvdtest::WaitFor([&] { return KVD_GetWPSState(&state) == 0 && state == 0; }, 8000));
  wifi_station_list* list = nullptr;
  ASSERT_EQ(KVD_GetConnectedWifiStationList(&list), 0);
  ASSERT_NE(list, nullptr);
  // The three from the start and the tablet, which is added at the end, hence entry 3. The count
  // of 5 awaited below is one more station joining later.
  ASSERT_EQ(list->count, 4);
  EXPECT_STREQ(list->entries[3].hostname, "tablet");
  EXPECT_STREQ(list->entries[3].ssid, "KIV-Demo-5C21") << "the profile's SSID";
  // The list is one block with its entries inside, and it belongs to the caller.
  std::free(list);
  EXPECT_TRUE(kvdtest::WaitFor(
      [&] { return KVD_GetCurrentWifiConnectNum(&count) == 0 && count == 5; }, 8000));
}

// The scan list as (state, code) pairs, released.
std::vector<std::pair<int, std::string>> ScanList() {
  std::vector<std::pair<int, std::string>> out;
  net_list_node* head = nullptr;
  if (KVD_GetScanNetworkList(&head) != 0) return out;
  while (head) {
    out.emplace_back(head->networkState, head->mccmnc);
    net_list_node* next = head->next;
    std::free(head);
    head = next;
  }
  return out;
}

// Scans until the scan ends; its final status.
int Scan() {
  int status = -1;
  if (KVD_ScanNetwork() != 0) return -1;
  kvdtest::WaitFor(
      [&] { return KVD_GetScanNetworkStatus(&status) == 0 && status != KVD_SCAN_SELECTING; }, 5000);
  return status;
}

TEST_F(ScenarioTest, NetworkScanFailsWhileTheSimWaitsForThePin) {
  ASSERT_NO_FATAL_FAILURE(Start("boot-pin"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "5"}}), 0);
  EXPECT_EQ(Scan(), KVD_SCAN_FAILED);
  EXPECT_TRUE(ScanList().empty());
  EXPECT_EQ(KVD_VerifyPin("1234"), 0);
  // The provider's name shows that the modem has registered, so the second scan differs from the
  // first only in the unlocked SIM.
  ASSERT_GE(WaitForSequence({{UI_EVENT_PROVIDER, "Demo Mobile"}}), 0);
  EXPECT_EQ(Scan(), KVD_SCAN_SELECTED);
  EXPECT_EQ(ScanList().size(), 3u);
}

TEST_F(ScenarioTest, NetworkScanThenManualRegistrationReportsTheOutcome) {
  ASSERT_NO_FATAL_FAILURE(Start("netscan"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_PROVIDER, "Demo Mobile"}}), 0);
  ASSERT_EQ(KVD_ScanNetwork(), 0);
  int status = -1;
  ASSERT_TRUE(kvdtest::WaitFor(
      [&] { return KVD_GetScanNetworkStatus(&status) == 0 && status == KVD_SCAN_SELECTED; }, 5000));
  net_list_node* head = nullptr;
  ASSERT_EQ(KVD_GetScanNetworkList(&head), 0);
  std::vector<std::string> codes;
  while (head) {
    codes.push_back(head->mccmnc);
    net_list_node* next = head->next;
    std::free(head);
    head = next;
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"26201", "26202", "26203"}));

  // A forbidden network refuses; an allowed one registers and is shown.
  size_t before = Count();
  // The call itself succeeds even for the forbidden network: it only starts the registration. The
  // outcome comes later by the event, "2" for refused and "1" for registered, and from the result
  // getter.
  ASSERT_EQ(KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, "26203", 0, 7), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_MANUAL_NETWORK, "2"}}, before), 0);
  int result = -1;
  EXPECT_EQ(KVD_GetNetworkRegistrationResult(&result), 0);
  EXPECT_EQ(result, KVD_REGISTRATION_FAILED);
  before = Count();
  ASSERT_EQ(KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, "26202", 0, 7), 0);
  EXPECT_GE(
      WaitForSequence({{UI_EVENT_MANUAL_NETWORK, "1"}, {UI_EVENT_PROVIDER, "Other Net"}}, before),
      0);
  EXPECT_EQ(KVD_GetNetworkRegistrationResult(&result), 0);
  EXPECT_EQ(result, KVD_REGISTRATION_SUCCESS);
  int mode = -1;
  EXPECT_EQ(KVD_GetNetworkSelectionMode(&mode), 0);
  EXPECT_EQ(mode, 5);  // manual
  char provider[32] = "";
  EXPECT_EQ(KVD_GetWanProvider(provider, sizeof provider), 0);
  EXPECT_STREQ(provider, "Other Net");
  EXPECT_EQ(Scan(), KVD_SCAN_SELECTED);
  using List = std::vector<std::pair<int, std::string>>;
  // The first number is the network's state: 2 for the one in use, 1 for one that may be chosen
  // and 3 for the forbidden one. Moving from 26201 to 26202 swaps their 1 and 2.
  EXPECT_EQ(ScanList(), (List{{1, "26201"}, {2, "26202"}, {3, "26203"}})) << "on the chosen one";

  // Automatic selection brings the modem back to its home network.
  before = Count();
  // Automatic selection needs no network code. The count before it is needed, as the same provider
  // was already reported at the start.
  ASSERT_EQ(KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_AUTOMATIC, "", 0, 0), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_PROVIDER, "Demo Mobile"}}, before), 0);
  EXPECT_EQ(KVD_GetNetworkSelectionMode(&mode), 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(KVD_GetWanProvider(provider, sizeof provider), 0);
  EXPECT_STREQ(provider, "Demo Mobile");
  EXPECT_EQ(Scan(), KVD_SCAN_SELECTED);
  // The swap is undone: 26201 is in use again, and the forbidden network keeps its 3.
  EXPECT_EQ(ScanList(), (List{{2, "26201"}, {1, "26202"}, {3, "26203"}}));
}

TEST_F(ScenarioTest, SdCardRemovedInsertedAndANewFileListed) {
  ASSERT_NO_FATAL_FAILURE(Start("sdcard"));
  int state = -1, total = -1, count = -1;
  // Static storage keeps a whole page of documents off the stack.
  static shared_document documents[KVD_SHARED_DOCUMENT_PAGE_MAX];
  EXPECT_EQ(KVD_GetSDCardStates(&state), 0);
  EXPECT_EQ(state, 1);
  // The scenario takes the card out by itself, 1 becoming 0, so the test waits for that before it
  // asks for a list that must fail.
  ASSERT_TRUE(
      kvdtest::WaitFor([&] { return KVD_GetSDCardStates(&state) == 0 && state == 0; }, 5000));
  EXPECT_EQ(KVD_GetSharedDocumentList("/mmc2", 1, &total, &count, documents), 1) << "no card";
  // The call fails until the card is back, and total is looked at only after a success. Waiting
  // for six also covers the time until the new file is there.
  ASSERT_TRUE(kvdtest::WaitFor(
      [&] {
        return KVD_GetSharedDocumentList("/mmc2", 1, &total, &count, documents) == 0 && total == 6;
      },
      8000));
  ASSERT_EQ(count, 6);
  // The positions fix the order: the new file stands before "Videos" and is not appended at the
  // end.
  EXPECT_STREQ(documents[4].fileName, "holiday.mp4");
  EXPECT_EQ(documents[4].size, 73400320);
  EXPECT_STREQ(documents[5].fileName, "Videos");
  int exists = -1;
  EXPECT_EQ(KVD_CheckHttpShareExist("/mmc2/holiday.mp4", &exists), 0);
  EXPECT_EQ(exists, KVD_SHARE_PATH_EXISTS);
}

// The control socket: steps from another process, owner-only, refused with
// a message when wrong, and gone after the device stops.
TEST_F(ScenarioTest, ControlSocketRunsStepsAndIsOwnerOnly) {
  ASSERT_NO_FATAL_FAILURE(Start("sms"));
  ASSERT_GE(WaitForSequence({{UI_EVENT_SIM_STATE, "1"}}), 0);
  struct stat st;
  ASSERT_EQ(stat(sim::ControlPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The folder is closed to others as well, so the socket's path cannot be reached even apart from
  // the socket's own mode.
  ASSERT_EQ(stat((kvdtest::Root() + "/sim").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  size_t before = Count();
  // The client's result is 0 for a step done and 1 for one refused or unknown, with
  // kControlTimedOut kept apart for an await that ran out.
  EXPECT_EQ(sim::ControlClient({"battery", "40"}), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_BATTERY_PERCENT, "40"}}, before), 0);
  // Both waits share one `before`, which is enough because they look for different events.
  EXPECT_EQ(sim::ControlClient({"status", "key", "wps", "1"}), 0);
  EXPECT_GE(WaitForSequence({{UI_EVENT_KEY_WPS, "1"}}, before), 0);
  // The space and the quotes must survive being packed into one step line: the log shows the note
  // as it was given.
  EXPECT_EQ(sim::ControlClient({"note", "two words \"quoted\""}), 0);
  EXPECT_NE(kvdtest::ReadFile(kvdtest::Root() + "/sim/kiv-sim.log").find("two words \"quoted\""),
            std::string::npos);
  EXPECT_EQ(sim::ControlClient({"battery", "140"}), 1);
  EXPECT_EQ(sim::ControlClient({"no-such-step"}), 1);
  // The capture covers both awaits, so the single "ok" also shows that the one that timed out
  // prints nothing to standard output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(sim::ControlClient({"await", "member", "no_such_member", "x", "0.2"}),
            sim::kControlTimedOut);
  EXPECT_EQ(sim::ControlClient({"await", "member", "no_such_member", "", "0.2"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ok\n") << "one ok, for the step done";

  sim::StopDevice();
  // The device is stopped already, so TearDown must not stop it again.
  started_ = false;
  EXPECT_NE(stat(sim::ControlPath().c_str(), &st), 0);
  // Polled, since the library's message endpoint may take a moment longer to go than the control
  // socket.
  EXPECT_TRUE(kvdtest::WaitFor([] {
    struct stat s;
    return stat((kvdtest::Root() + "/msg/KIV_PROC_LCD").c_str(), &s) != 0;
  }));
  // With no device to answer, the client gives the same 1 as for a refused step.
  EXPECT_EQ(sim::ControlClient({"battery", "40"}), 1);
}

}  // namespace
