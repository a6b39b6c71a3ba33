// SPDX-License-Identifier: Apache-2.0
// SIM, PIN, network and the data call: PIN (or PUK) entry, connect,
// disconnect, and the readings of the KVD_ getters for the details panel
// (key r shows and hides it).
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "mmi_main.h"

namespace {

// Keys for the PIN, connect and disconnect run their KVD_ calls inside idle::RunJob and return a
// line with the result. Readings is the shared refresh: it runs at startup, after a PIN or PUK
// attempt, when the details are switched on, and on certain events while they are shown. After a
// failed attempt, idle::HoldWhile is given a condition on main_state or ppp_connect_state, both
// read with atomic acquire loads.
std::string Result(const char* call, int rc) {
  return std::string(call) + (rc == 0 ? " -> 0 (done)" : " -> 1 (failed)");
}

// While the SIM asks for its PIN or PUK (what a failed attempt reports).
bool SimLockShown() { return __atomic_load_n(&main_state, __ATOMIC_ACQUIRE) == KIV_MAIN_SIM_STATE; }

// Collects the getters' values and passes them on as finished text lines. The variables start at
// -1 (rssi at 0), so a value that no getter fills in is printed from that start value. Only the
// battery call's return code is checked.
std::string Readings() {
  int sim = -1, pin_left = -1, puk_left = -1, type = -1, domain = -1, roam = -1, bars = -1,
      rssi = 0;
  int dial = -1, value = -1, percent = -1, charging = -1;
  char provider[64] = "";
  KVD_GetSimSate(&sim);
  KVD_GetPinLeftTimes(&pin_left);
  KVD_GetPukLeftTimes(&puk_left);
  KVD_GetNetworkStatus(&type, &domain, &roam);
  KVD_GetWanProvider(provider, sizeof provider);
  KVD_GetWanSignal(&bars);
  KVD_GetSignalStrength(&rssi);
  KVD_GetDialStatus(&dial);
  bool battery = KVD_GetBatteryInf(&value, &percent, &charging) == 0;
  // The battery values are seeded as events only after a successful read, so the -1 start values
  // never go out as a percentage. A charging value other than 1 is seeded as "0".
  if (battery) {
    idle::SeedEvent(UI_EVENT_BATTERY_PERCENT, std::to_string(percent));
    idle::SeedEvent(UI_EVENT_CHARGING, charging == 1 ? "1" : "0");
  }
  // Roaming 0 (none reported, as without service) says nothing.
  std::string network = "network " + idle::NetTypeWord(type, false) +
                        (roam >= 1 && roam <= 3 ? ", " + idle::RoamingWord(roam) : "") +
                        (*provider ? ", \"" + std::string(provider) + "\"" : "") + ", " +
                        idle::Bars(bars) + ", " + std::to_string(rssi) + " dBm";
  idle::SetReadings({
      "SIM " + idle::SimStateWord(sim) + ", " + std::to_string(pin_left) + " PIN and " +
          std::to_string(puk_left) + " PUK attempts left",
      network,
      "data call " + idle::DialStateWord(dial),
      battery ? "battery " + std::to_string(percent) + "%, " + std::to_string(value) + " mV, " +
                    (charging == 1 ? "charging" : "not charging")
              : "battery not read",
  });
  return "readings updated";
}

// Chooses the prompt from the text of the last SIM state event: "8" asks for nothing and only
// reports the lock, "6" asks for the PUK and a new PIN, and anything else, including no match at
// all, asks for the PIN.
void EnterPin() {
  std::string last = idle::LastEvent(UI_EVENT_SIM_STATE);
  if (last == "8") {
    idle::RunJob("", [] {
      idle::HoldWhile(SimLockShown);
      return std::string("the SIM is locked for good: no PUK attempts left");
    });
    return;
  }
  if (last == "6") {
    idle::Prompt("PUK", true, [](const std::string& puk) {
      // The PUK is copied into the second prompt's callback, and both codes into the job, because
      // KVD_UnblockPin needs them together after the first callback's argument may be gone.
      idle::Prompt("New PIN", true, [puk](const std::string& pin) {
        idle::RunJob("KVD_UnblockPin", [puk, pin] {
          int rc = KVD_UnblockPin(puk.c_str(), pin.c_str());
          int left = -1;
          KVD_GetPukLeftTimes(&left);
          Readings();
          if (rc != 0) idle::HoldWhile(SimLockShown);
          return Result("KVD_UnblockPin", rc) +
                 (rc == 0 ? "" : ", PUK attempts left " + std::to_string(left));
        });
      });
    });
    return;
  }
  idle::Prompt("PIN", true, [](const std::string& pin) {
    idle::RunJob("KVD_VerifyPin", [pin] {
      int rc = KVD_VerifyPin(pin.c_str());
      int left = -1;
      KVD_GetPinLeftTimes(&left);
      // Runs after a wrong PIN as well as a right one, since either can change the count shown in
      // the details.
      Readings();  // the attempts left
      if (rc != 0) idle::HoldWhile(SimLockShown);
      return Result("KVD_VerifyPin", rc) + ", PIN attempts left " + std::to_string(left);
    });
  });
}

idle::Key pin('p', "PIN", EnterPin);
// A failed connect or disconnect holds until the connection changes.
std::string Dial(const char* call, int (*run)()) {
  // Taken before run() so that a change during the call counts: if the state moves from 1 to 2
  // while the call fails, the condition is already false. A snapshot taken afterwards would wait
  // for yet another change.
  int before = __atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE);
  int rc = run();
  if (rc != 0)
    idle::HoldWhile(
        [before] { return __atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE) == before; });
  return Result(call, rc);
}

idle::Key connect('c', "connect", [] {
  idle::RunJob("KVD_Connect", [] { return Dial("KVD_Connect", KVD_Connect); });
});
idle::Key disconnect('d', "disconnect", [] {
  idle::RunJob("KVD_Disconnect", [] { return Dial("KVD_Disconnect", KVD_Disconnect); });
});
idle::Key readings('r', "readings/events", [] {
  // The wanted state is worked out before ShowDetails changes it. Switching the details off starts
  // no reading.
  bool on = !idle::DetailsShown();
  idle::ShowDetails(on);
  if (on) idle::RunJob("reading the KVD_ getters", Readings);
});
idle::Startup start([] { idle::RunJob("reading the KVD_ getters", Readings); });

// The events that change a reading: while shown, the readings are read
// again on each.
constexpr int kReadingEvents[] = {
    UI_EVENT_SIM_STATE,    UI_EVENT_PPP_STATE,     UI_EVENT_CHARGING,
    UI_EVENT_SIGNAL_BAR,   UI_EVENT_ROAM,          UI_EVENT_PROVIDER,
    UI_EVENT_NETWORK_TYPE, UI_EVENT_BATTERY_LEVEL, UI_EVENT_BATTERY_PERCENT,
    UI_EVENT_USB};

std::atomic<bool> reading_queued{false};  // one re-read waits at most

// The exchange stands last in the condition, so an unrelated event or hidden details cannot set
// the flag without queuing a job. Three matching events before the job runs set it once and queue
// one re-read.
idle::EventHook follow([](int event, const std::string&) {
  for (int e : kReadingEvents)
    if (e == event && idle::DetailsShown() && !reading_queued.exchange(true))
      idle::RunJob("", [] {
        // Cleared before reading, not after: an event that arrives while the getters are being
        // called then queues another pass, instead of being dropped although its value may already
        // have been read.
        reading_queued = false;
        Readings();
        return std::string();
      });
});

}  // namespace
