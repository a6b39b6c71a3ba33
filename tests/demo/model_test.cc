// SPDX-License-Identifier: Apache-2.0
// The simulated device as one model: tables of steps, each with the answer
// the device gives (done, or refused with its reason), the readings of the
// "state" step that follow, and the record it raises, as the user interface
// receives it through the library. Each test starts one device (one
// process each, as ctest runs them) with small thresholds in its profile.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Device_UI_SDK.h"
#include "harness/harness.h"
#include "sim.h"
#include "sms_api_json.h"

namespace {

using Event = std::pair<int, std::string>;

// Guards the list below: OnEvent adds to it on the library's thread while a test reads it on its
// own.
std::mutex events_mutex;
// Gives a reference into shared data, so the caller must hold events_mutex for as long as it uses
// it.
std::vector<Event>& events() {
  static auto* e = new std::vector<Event>;  // the server thread outlives the test
  return *e;
}

// The callback given to the library. A record without a value is kept as an empty text, so rows
// can expect "" for it.
void OnEvent(int event, const char* value) {
  std::lock_guard<std::mutex> lock(events_mutex);
  events().emplace_back(event, value ? value : "");
}

// Returns a copy made under the lock, so a test can walk through it while further records arrive.
std::vector<Event> Events() {
  std::lock_guard<std::mutex> lock(events_mutex);
  return events();
}

// The readings of the "state" step.
std::vector<std::string> State() {
  std::vector<std::string> lines;
  // A check that does not end the function, as one that did would need a void return type. If the
  // step is refused, the caller gets the lines collected so far and its own check fails too.
  EXPECT_EQ(sim::RunStep({"state"}, nullptr, &lines), "");
  return lines;
}

// Compares whole lines, so the name and the value must both match: "sms.stored 8" is not found in
// "sms.stored 80".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// One row: a step, the answer ("" done, else a part of the refusal), the
// readings that then hold (within 3 s; "!LINE": a reading that no longer
// holds) and a record the user interface then receives (type 0: none
// checked).
struct Row {
  // A step is given as its separate words, so one word may contain blanks, as "Roam Tel" does.
  sim::Words step;
  std::string answer;
  std::vector<std::string> state;
  Event event = {0, ""};
};

// Starts and stops the device and plays tables of rows against it. The device keeps its state from
// one row to the next, and from one Play to the next within a test, so moving or removing a row
// can change what later rows must expect.
class ModelTest : public testing::Test {
 protected:
  // The device with the profile's [model] settings and a scenario that only
  // switches it on: the power-on screen, a ready SIM.
  void Start(const std::string& settings) {
    // Both files are written under the harness's root directory. Each stream is a temporary that
    // closes at the end of its statement, so the files are complete before StartDevice reads them.
    std::string root = kvdtest::Root();
    std::ofstream(root + "/model.profile") << "[store]\nm_ssid_enable = 0\n[model]\n" << settings;
    std::ofstream(root + "/model.scn") << "status power 2\nbattery 62\nsim.state ready\n";
    sim::DeviceOptions options;
    options.profile = root + "/model.profile";
    options.scenario = root + "/model.scn";
    // A failed ASSERT here leaves just this function, not the test. The tests therefore call Start
    // inside ASSERT_NO_FATAL_FAILURE, without which they would go on with no device.
    ASSERT_EQ(sim::StartDevice(options), "");
    // Set before the two checks below, so TearDown also stops a device that started but never
    // registered, and does not stop one that failed to start.
    started_ = true;
    ASSERT_EQ(KVD_RegCallback(OnEvent), 0);
    // Tests begin from a registered network. Without this wait, steps such as ppp.connect could
    // come too early and be refused.
    ASSERT_TRUE(kvdtest::WaitFor([] { return Has(State(), "net.registered yes"); }, 8000));
  }
  void TearDown() override {
    if (started_) sim::StopDevice();
  }

  // Plays the rows in order. For each it runs the step, compares the answer, polls for each
  // reading and then looks for the record. The checks do not end the run, so one failing row is
  // reported and the rows after it are still played.
  void Play(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      std::string name;
      for (const std::string& w : row.step) name += w + " ";
      // Taken before the step, as the record may arrive while the step is still running. Counting
      // from here also keeps an equal record of an earlier row, such as a second "Low_Battery",
      // from passing for this one.
      size_t before = Events().size();
      std::string answer = sim::RunStep(row.step);
      // Success is compared for equality, because as a substring the empty text would match any
      // refusal as well.
      if (row.answer.empty()) {
        EXPECT_EQ(answer, "") << name;
      } else {
        EXPECT_THAT(answer, testing::HasSubstr(row.answer)) << name;
      }
      for (const std::string& line : row.state) {
        // A leading '!' asks for the reading to be absent and is cut off before the comparison.
        bool gone = line[0] == '!';
        std::string wanted = gone ? line.substr(1) : line;
        // Declared outside the polling function so that a failure can print the last state seen.
        std::vector<std::string> now;
        bool held = kvdtest::WaitFor(
            [&] {
              now = State();
              // True when the reading is there and wanted, or missing and meant to be gone.
              // Readings are polled because a change may take effect after the step has answered.
              return Has(now, wanted) != gone;
            },
            3000);
        EXPECT_TRUE(held) << name << "-> " << line << "; the state:\n"
                          << testing::PrintToString(now);
      }
      // Type 0 is the default of a row that names no record; nothing is waited for, and a record
      // that does arrive goes unchecked.
      if (row.event.first == 0) continue;
      EXPECT_TRUE(kvdtest::WaitFor(
          [&] {
            auto all = Events();
            // Looks at each record since the step, not just the newest, since one step can raise
            // several and their order is not part of the check.
            for (size_t i = before; i < all.size(); ++i)
              if (all[i] == row.event) return true;
            return false;
          },
          3000))
          << name << "-> event " << row.event.first << " \"" << row.event.second << "\"";
    }
  }

  bool started_ = false;
};

TEST_F(ModelTest, BatteryLowFollowsTheChargeAndTheSupplyAndOverTemperatureStopsCharging) {
  ASSERT_NO_FATAL_FAILURE(Start("battery_low_percent = 15\n"));
  // The threshold of 15 belongs to the low range: 16 is not low, 15 is. Low also needs the supply
  // to be out, so plugging in clears it at an unchanged 15 percent and unplugging raises the
  // record anew. Over temperature stops the charging but leaves the supply plugged in, which is
  // why charging resumes on cooling without another charger step. The battery.low step brings 80
  // down to the threshold itself.
  Play({
      {{"battery", "16"}, "", {"battery.percent 16", "battery.low no", "battery.low_percent 15"}},
      {{"battery", "15"}, "", {"battery.low yes"}, {UI_EVENT_LOW_BATTERY, "Low_Battery"}},
      {{"charger", "ac"}, "", {"battery.low no", "battery.charging yes"}, {UI_EVENT_CHARGING, "1"}},
      {{"charger", "ac"}, "the AC adaptor is plugged in already", {}},
      {{"charger", "usb"}, "charger none first", {"battery.supply ac"}},
      {{"battery.low"}, "the battery does not run low", {"battery.low no"}},
      {{"battery.overtemp"},
       "",
       {"battery.overtemp yes", "battery.charging no"},
       {UI_EVENT_CHARGING, "0"}},
      {{"battery.overtemp"}, "over temperature already", {}},
      {{"battery.cool"},
       "",
       {"battery.overtemp no", "battery.charging yes"},
       {UI_EVENT_CHARGING, "1"}},
      {{"battery.cool"}, "not over temperature", {}},
      {{"charger", "none"},
       "",
       {"battery.low yes", "battery.supply none"},
       {UI_EVENT_LOW_BATTERY, "Low_Battery"}},
      {{"charger", "none"}, "no supply is plugged in", {}},
      {{"battery", "80"}, "", {"battery.low no"}},
      {{"battery.low"},
       "",
       {"battery.percent 15", "battery.low yes"},
       {UI_EVENT_LOW_BATTERY, "Low_Battery"}},
  });
  // Started at -1 so that a call that succeeds without filling in the percentage would be noticed.
  int value = -1, percent = -1, charging = -1;
  EXPECT_EQ(KVD_GetBatteryInf(&value, &percent, &charging), 0);
  EXPECT_EQ(percent, 15) << "the store follows the model";
}

TEST_F(ModelTest, PowerOffAndOnTakeTheScreenModemAndWifiWithThem) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // The data call and the screen are brought up first so that power.off has something to take
  // down. A refused step must change nothing: sms.unread is still 2 after the refused message. A
  // charger leads to off-charging with the display on and the modem still off. After power.on the
  // SIM waits for its PIN again, so sim.state ready has to come before the network registers. The
  // supply is taken out before the battery is set to 0, which switches the device off.
  Play({
      {{"ppp.connect"}, "", {"ppp.state ppp_connected"}},
      {{"screen.sleep"}, "", {"display off"}, {UI_EVENT_SLEEP, ""}},
      {{"screen.sleep"}, "the screen is off already", {}},
      {{"key", "wps"}, "", {"display on"}, {UI_EVENT_WAKE, ""}},
      {{"screen.wake"}, "the screen is on already", {}},
      {{"power.off"},
       "",
       {"power off", "display off", "modem off", "ppp.state ppp_disconnected", "net.registered no",
        "wifi.radio off", "wifi.clients 0"},
       {UI_EVENT_POWER_STATE, "6"}},
      {{"power.off"}, "the device is switched off", {}},
      {{"key", "power"}, "the device is switched off", {}},
      {{"sms.arrive", "+491", "hi"}, "the device is switched off", {"sms.unread 2"}},
      {{"ppp.connect"}, "the device is switched off", {}},
      {{"net.register"}, "the device is switched off", {}},
      {{"wifi.join", "3c:22:fb:10:00:0a", "watch"}, "the device is switched off", {}},
      {{"charger", "usb"},
       "",
       {"power off-charging", "display on", "modem off"},
       {UI_EVENT_POWER_STATE, "4"}},
      {{"screen.sleep"}, "the device is switched off (charging)", {}},
      {{"power.on"}, "", {"power on", "sim.state pin", "wifi.radio on"}, {UI_EVENT_SIM_STATE, "5"}},
      {{"power.on"}, "the device is on already", {}},
      {{"sim.state", "ready"}, "", {"net.registered yes"}},
      {{"charger", "none"}, "", {"power on"}},
      {{"battery", "0"}, "", {"power off"}, {UI_EVENT_POWER_STATE, "6"}},
      {{"power.on"}, "the battery is empty", {"power off"}},
  });
  // The key that woke the screen went no further.
  for (auto& [event, value] : Events()) EXPECT_NE(event, UI_EVENT_KEY_WPS);
}

TEST_F(ModelTest, SimCountersAndRegistrationFollowTheSimAndStepsSayWhyTheyCannotAct) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // Each SIM state brings its own counters: puk has 0 PIN and 10 PUK tries left, puk-locked has 0
  // and 0, and ready restores 3 and 10. Becoming ready also registers the network without a step
  // of its own. The steps are refused for the nearest reason: first the SIM, then missing service,
  // then a missing registration. The refused signal of 2 leaves the bars at 4.
  Play({
      {{"sim.state", "puk"}, "", {"sim.pin_left 0", "sim.puk_left 10", "net.registered no"}},
      {{"net.register", "UMTS"}, "the SIM is not ready (puk)", {}},
      {{"ppp.connect"}, "the SIM is not ready", {}},
      {{"sim.state", "puk-locked"}, "", {"sim.pin_left 0", "sim.puk_left 0"}},
      {{"sim.state", "busy"}, "", {"sim.state busy"}, {UI_EVENT_SIM_STATE, "3"}},
      {{"sim.state", "ready"}, "", {"sim.pin_left 3", "sim.puk_left 10", "net.registered yes"}},
      {{"net.register", "LTE", "Roam Tel", "3", "International"},
       "",
       {"net.roam International", "net.provider Roam Tel", "net.bars 3"}},
      // Left out, the words are the home network's: no roaming kept.
      {{"net.register"},
       "",
       {"net.roam Home", "net.provider Demo Mobile", "net.bars 4", "net.type LTE"},
       {UI_EVENT_ROAM, "1"}},
      {{"net.lose"}, "", {"net.service no", "net.registered no"}},
      {{"net.lose"}, "no service already", {}},
      {{"ppp.connect"}, "no service", {}},
      {{"net.signal", "2"}, "not registered", {"net.bars 4"}},
      {{"net.register", "UMTS"}, "", {"net.type UMTS"}, {UI_EVENT_NETWORK_TYPE, "3"}},
      {{"ppp.disconnect"}, "there is no data call to end", {}},
      {{"ppp.connect"}, "", {"ppp.state ppp_connected"}},
      {{"ppp.connect"}, "the data call is up already", {}},
      {{"ppp.disconnect"}, "", {"ppp.state ppp_disconnected"}},
  });
  int pin = -1, puk = -1;
  // The rows above end with a ready SIM, so it is locked again to see the zero counters through
  // the library's calls.
  ASSERT_EQ(sim::RunStep({"sim.state", "puk-locked"}), "");
  EXPECT_EQ(KVD_GetPinLeftTimes(&pin), 0);
  EXPECT_EQ(KVD_GetPukLeftTimes(&puk), 0);
  EXPECT_EQ(pin, 0);
  EXPECT_EQ(puk, 0);
  int busy = -1, locked = -1;
  // The locked state has to be read before the next step replaces it with busy.
  EXPECT_EQ(KVD_GetSimSate(&locked), 0);
  ASSERT_EQ(sim::RunStep({"sim.state", "busy"}), "");
  EXPECT_EQ(KVD_GetSimSate(&busy), 0);
  EXPECT_NE(busy, locked) << "busy reads as a state of its own";
  for (int other : {0, 1, 3, 4, 8}) EXPECT_NE(busy, other);
}

// Scans until the scan ends; its final status.
int Scan() {
  // Keeps a status call that fails each time from looking like a scan result: -1 is returned then,
  // as it is when the scan cannot be started.
  int status = -1;
  if (KVD_ScanNetwork() != 0) return -1;
  // The result of the wait is not used. If the time runs out, the status is still
  // KVD_SCAN_SELECTING or -1, which does not equal the final status a test expects.
  kvdtest::WaitFor(
      [&] { return KVD_GetScanNetworkStatus(&status) == 0 && status != KVD_SCAN_SELECTING; }, 5000);
  return status;
}

TEST_F(ModelTest, ManualRegistrationTakesTheNetworksTechnologyAndNeedsAReadySim) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // Start leaves the SIM ready, so it is put back to waiting for its PIN to see both the scan and
  // the registration fail.
  ASSERT_EQ(sim::RunStep({"sim.state", "pin"}), "");
  EXPECT_EQ(Scan(), KVD_SCAN_FAILED);
  EXPECT_EQ(KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, "26202", 0, 2), 1)
      << "refused while the SIM waits for its PIN";
  // The refused request must not move the selection: 26201 stays chosen although 26202 was asked
  // for.
  EXPECT_TRUE(Has(State(), "netselect.network 26201"));
  EXPECT_TRUE(Has(State(), "netselect.scan failed"));

  ASSERT_EQ(KVD_VerifyPin("1234"), 0);
  // The right PIN lets the device register by itself. The manual choice follows after that, so the
  // change to the other network is the result of the call and not of the unlocking.
  ASSERT_TRUE(kvdtest::WaitFor([] { return Has(State(), "net.registered yes"); }));
  size_t before = Events().size();
  // The technology asked for (7, LTE) is not the network's: it registers on
  // its own (2, UMTS), which the screen then reads as 3G.
  ASSERT_EQ(KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, "26202", 0, 7), 0);
  // A wait of 0 serves as a step that is always accepted, so that Play polls the readings after a
  // change made through the library. The record is looked for separately below, as it may have
  // been raised before this Play begins to count.
  Play({{{"wait", "0"}, "", {"net.type UMTS", "net.provider Other Net", "netselect.mode manual"}}});
  EXPECT_TRUE(kvdtest::WaitFor([&] {
    auto all = Events();
    for (size_t i = before; i < all.size(); ++i)
      if (all[i] == Event{UI_EVENT_NETWORK_TYPE, "3"}) return true;
    return false;
  }));
  char type[16] = "";
  // The call gives the technology's own word, UMTS, while the record for the same change carries
  // the number 3.
  EXPECT_EQ(KVD_GetNetworkType(type, sizeof type), 0);
  EXPECT_STREQ(type, "UMTS");
}

TEST_F(ModelTest, SmsStorageFillsRefusesAndMakesRoomByTheCount) {
  // The device holds 5 messages at start (inbox, sent and drafts).
  ASSERT_NO_FATAL_FAILURE(Start("sms_capacity = 8\n"));
  // Zeroed first, so the expected 8 can come from nowhere but the call, which takes it from the
  // profile's sms_capacity.
  sms_capacity_record capacity{};
  ASSERT_EQ(KVD_GetSMSCapacityInfo(&capacity), 0);
  EXPECT_EQ(capacity.sms_nv_total, 8);
  // Five messages at start and three arrivals make 8, and the record comes with the one that fills
  // the storage. The fourth arrival is refused and raises the record once more, while the count
  // stays at 8.
  Play({
      {{"sms.arrive", "+491", "one"}, "", {"sms.stored 6", "sms.full no", "sms.capacity 8"}},
      {{"sms.arrive", "+491", "two"}, "", {"sms.stored 7"}},
      {{"sms.arrive", "+491", "three"},
       "",
       {"sms.stored 8", "sms.full yes"},
       {UI_EVENT_SMS_FULL, ""}},
      {{"sms.arrive", "+491", "four"},
       "the SMS storage is full (8 of 8)",
       {"sms.stored 8"},
       {UI_EVENT_SMS_FULL, ""}},
  });
  const wchar_t* to[] = {L"+491"};
  EXPECT_EQ(ja_sms_rr_send_sms(L"hello", to, "01.02.2027 10:00:00 4", 1), 1001)
      << "no room to keep a sent message";

  sms_list_node* list = nullptr;
  ASSERT_EQ(KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 10), 0);
  ASSERT_NE(list, nullptr);
  // Copied out before the list is freed, since the node is gone afterwards. The first node is
  // taken as the newest message.
  int newest = list->index;
  sms_list_free(list);
  ASSERT_EQ(KVD_DeleteSMS(newest), 0);
  // Deleting one message takes the count from 8 to 7 and clears the full state, so exactly one
  // more arrival fits before it is full again.
  Play({
      {{"wait", "0"}, "", {"sms.stored 7", "sms.full no"}},
      {{"sms.arrive", "+491", "five"}, "", {"sms.stored 8", "sms.full yes"}},
  });
  ASSERT_EQ(KVD_DeleteSMS(newest + 1), 0);  // "four" was never stored: "five" is next
  // A full storage raised by its record is the model's too: the next
  // arrival is refused.
  Play({
      {{"status", "sms", "full"}, "", {"sms.full yes", "sms.stored 8"}, {UI_EVENT_SMS_FULL, ""}},
      {{"sms.arrive", "+491", "six"}, "the SMS storage is full", {}},
  });
}

TEST_F(ModelTest, WifiClientsHaveTheirOwnAddressesOnSwitchedOnSsidsAndWpsEndsAfterItsWalkTime) {
  ASSERT_NO_FATAL_FAILURE(Start("wps_walk_seconds = 1\n"));
  // Three clients are there at start and the first to join gets 192.168.0.103. A client that
  // leaves frees its address, and the next one takes the lowest that is free: .100 first, then
  // .104, because .101 to .103 are still in use. Join and leave move the count from 3 to 4, back
  // to 3, and then to 5.
  Play({
      {{"wait", "0"}, "", {"wifi.guest off", "wifi.clients 3", "wps.walk_seconds 1"}},
      {{"wifi.join", "3c:22:fb:10:00:0a", "watch", "ssid2"},
       "the guest SSID (ssid2) is switched off",
       {"wifi.clients 3"}},
      {{"wifi.join", "3c:22:fb:10:00:0a", "watch"},
       "",
       {"wifi.client 3c:22:fb:10:00:0a 192.168.0.103 ssid1 watch"}},
      {{"wifi.join", "3c:22:fb:10:00:0a", "watch"}, "connected already (192.168.0.103)", {}},
      {{"wifi.leave", "3c:22:fb:10:00:01"}, "", {"wifi.clients 3"}},
      {{"wifi.leave", "3c:22:fb:10:00:01"}, "no client 3c:22:fb:10:00:01 is connected", {}},
      {{"wifi.join", "3c:22:fb:10:00:0b", "tv"},
       "",
       {"wifi.client 3c:22:fb:10:00:0b 192.168.0.100 ssid1 tv"}},
      {{"wifi.join", "3c:22:fb:10:00:0c", "pad"},
       "",
       {"wifi.client 3c:22:fb:10:00:0c 192.168.0.104 ssid1 pad"}},
      {{"wps.pair", "3c:22:fb:10:00:0d", "cam"}, "no WPS pairing is running", {}},
      {{"wps.fail"}, "no WPS pairing is running", {}},
  });
  // A guest client goes when its SSID is switched off.
  EXPECT_EQ(KVD_SetGuestSSIDEnableState(1), 0);
  // The same kind of join on ssid2 was refused while the guest SSID was off. It makes 6 clients,
  // and switching the SSID off below brings back the 5 of the main one.
  Play({{{"wifi.join", "3c:22:fb:10:00:0e", "guest", "ssid2"},
         "",
         {"wifi.guest on", "wifi.clients 6"}}});
  EXPECT_EQ(KVD_SetGuestSSIDEnableState(0), 0);
  Play({{{"wait", "0"}, "", {"wifi.guest off", "wifi.clients 5"}}});

  ASSERT_EQ(KVD_SetWPSEnble(), 0);
  bool running = false;
  // Compares the start of the line alone, as the text after the bracket is not fixed here.
  for (const std::string& line : State())
    running = running || line.rfind("wps.state running (", 0) == 0;
  EXPECT_TRUE(running);
  // The wait of 1.5 seconds outlasts the walk time of 1 second in the profile. The pairing that
  // comes too late is refused as if none had been started, and adds no client.
  Play({{{"wait", "1.5"}, "", {"wps.state idle"}},
        {{"wps.pair", "3c:22:fb:10:00:0d", "cam"},
         "no WPS pairing is running",
         {"wifi.clients 5"}}});
  int state = -1;
  EXPECT_EQ(KVD_GetWPSState(&state), 0);
  EXPECT_EQ(state, 0);
}

TEST_F(ModelTest, SdFilesGoOnlyIntoFoldersOfACardThatIsIn) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // A shared beginning is not enough: /mmc2x starts like /mmc2 but is not below it. Parts made of
  // dots are refused in the folder and in the name, even where the path would begin inside the
  // card. Taking the card out does not lose its contents: the count reads 27 while it is out, and
  // the song added after it is back makes 28. A folder counts under sd.folders, not sd.files.
  Play({
      {{"sd.file", "/mmc2x", "a.txt", "1"}, "the folder must be /mmc2 or below it", {}},
      {{"sd.file", "/mmc2/..", "a.txt", "1"}, "the folder is a plain path", {}},
      {{"sd.file", "/mmc2/Photos/../..", "a.txt", "1"}, "the folder is a plain path", {}},
      {{"sd.file", "/mmc2", "..", "1"}, "the name is one path part", {}},
      {{"sd.file", "/mmc2/Videos", "a.mp4", "1"}, "the card has no folder /mmc2/Videos", {}},
      {{"sd.file", "/mmc2", "notes.txt", "1"}, "/mmc2 has notes.txt already", {"sd.files 27"}},
      {{"sd.remove"}, "", {"sd.card out"}},
      {{"sd.remove"}, "there is no card to remove", {}},
      {{"sd.file", "/mmc2", "a.txt", "1"}, "there is no card", {"sd.files 27"}},
      {{"sd.insert"}, "", {"sd.card in"}},
      {{"sd.insert"}, "the card is in already", {}},
      {{"sd.file", "/mmc2/Music", "song.mp3", "100"}, "", {"sd.files 28"}},
      {{"sd.file", "/mmc2", "Videos", "folder"}, "", {"sd.folders 4"}},
  });
}

// The update's readings follow the device's last firmware-update record,
// the user interface's last device-management call and the postponement
// item, and agree with what the library then gives.
TEST_F(ModelTest, UpdateReadingsFollowTheLastRecordTheCallsAndThePostponement) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // The readings are there before the first report too, with fixed words for nothing having
  // happened yet.
  for (const char* line :
       {"update.state none", "update.progress 0 0", "update.call none", "update.delay no"})
    EXPECT_TRUE(Has(State(), line)) << line;
  // Comes before the rows because its call, DM_StartUiUpate, is expected in the first of them,
  // next to the record's state and progress.
  ASSERT_EQ(KVD_StartFota(), 0);
  // A report replaces the state and both progress numbers, and a negative one is kept as it is: -1
  // is read back below. An item value other than the known ones is shown as it stands, in quotes
  // after "other".
  Play({
      {{"status", "fota-touchui", "1", "40", "2"},
       "",
       {"update.state 1", "update.progress 40 2", "update.call DM_StartUiUpate"},
       {UI_EVENT_FOTA_TOUCHUI, "301"}},
      {{"status", "fota-touchui", "65", "-1", "7"},
       "",
       {"update.state 65", "update.progress -1 7"},
       {UI_EVENT_FOTA_TOUCHUI, "317"}},
      {{"status", "fota", "3"}, "", {"update.state 65"}},  // not a firmware-update report
      {{"item", "dm_delay_update", "1"}, "", {"update.delay yes"}},
      {{"item", "dm_delay_update", "10"}, "", {"update.delay other \"10\""}},
  });
  int first = 0, second = 0, status = -1;
  EXPECT_EQ(KVD_GetInfoFota(&first, &second), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 7);
  // The postponement item still holds "10" from the last row, for which the library gives 2.
  EXPECT_EQ(KVD_GetPostponeInstallStatus(&status), 0);
  EXPECT_EQ(status, 2);
  // Another call replaces the last one in the reading, so DM_StartUiUpate gives way to
  // DM_PostponeInstall.
  ASSERT_EQ(KVD_RemindLaterFota(), 0);
  EXPECT_TRUE(Has(State(), "update.call DM_PostponeInstall"));
}

// kiv-sim ctl state prints the readings, one a line, then "ok".
TEST_F(ModelTest, TheStateStepPrintsTheWholeModelThroughTheControlSocket) {
  ASSERT_NO_FATAL_FAILURE(Start(""));
  // The client prints the answer to standard output, so the capture has to surround the call. It
  // must be ended before standard error is captured for the refused step.
  testing::internal::CaptureStdout();
  EXPECT_EQ(sim::ControlClient({"state"}), 0);
  std::string out = testing::internal::GetCapturedStdout();
  for (const char* line :
       {"power on\n", "battery.percent 62\n", "sim.state ready\n", "net.provider Demo Mobile\n",
        "sms.capacity 100\n", "wifi.clients 3\n", "sd.card in\n", "update.state none\n"})
    EXPECT_THAT(out, testing::HasSubstr(line));
  // The line break in front makes "ok" a line of its own, after the last reading.
  EXPECT_THAT(out, testing::EndsWith("\nok\n"));
  testing::internal::CaptureStderr();
  // A refused step gives exit status 1 and its reason on standard error, so a script can tell it
  // from success without reading the text.
  EXPECT_EQ(sim::ControlClient({"wps.fail"}), 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::EndsWith("\nkiv-sim ctl: error: refused: no WPS pairing is running\n"));
}

}  // namespace
