// SPDX-License-Identifier: Apache-2.0
// SIM, PIN, network and the data call: PIN (or PUK) entry, connect,
// disconnect, and the readings of the KVD_ getters for the details panel
// (key r shows and hides it).
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace {

std::string Result(const char* call, int rc) {
  return std::string(call) + (rc == 0 ? " -> 0 (done)" : " -> 1 (failed)");
}

const char* kSimStates[] = {"ready",
                            "absent",
                            "?",
                            "waiting for the PIN",
                            "waiting for the PUK",
                            "SIM-locked",
                            "network-locked",
                            "locked for good (PUK used up)",
                            "invalid",
                            "unknown"};
const char* kDialStates[] = {"connecting",   "connected", "disconnecting",
                             "disconnected", "unknown",   "unknown"};
const char* kNetTypes[] = {"unknown",         "?",         "2G",  "3G",
                           "4G (LTE)",        "CDMA",      "HDR", "CDMA/HDR",
                           "limited service", "no service"};
// Roaming 0 (none reported, as without service) says nothing.
const char* kRoaming[] = {"", ", home network", ", roaming (national)",
                          ", roaming (international)"};

template <size_t N>
const char* Word(const char* (&words)[N], int n) {
  return n >= 0 && static_cast<size_t>(n) < N ? words[n] : "unknown";
}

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
  if (battery) {
    idle::SeedEvent(UI_EVENT_BATTERY_PERCENT, std::to_string(percent));
    idle::SeedEvent(UI_EVENT_CHARGING, charging == 1 ? "1" : "0");
  }
  char line[4][200];
  std::snprintf(line[0], sizeof line[0], "SIM %s, %d PIN and %d PUK attempts left",
                Word(kSimStates, sim), pin_left, puk_left);
  std::snprintf(line[1], sizeof line[1], "network %s%s%s%s%s, %d bars, %d dBm",
                Word(kNetTypes, type), roam >= 0 && roam < 4 ? kRoaming[roam] : "",
                *provider ? ", \"" : "", provider, *provider ? "\"" : "", bars, rssi);
  std::snprintf(line[2], sizeof line[2], "data call %s", Word(kDialStates, dial));
  if (battery)
    std::snprintf(line[3], sizeof line[3], "battery %d%%, %d mV, %s", percent, value,
                  charging == 1 ? "charging" : "not charging");
  else
    std::snprintf(line[3], sizeof line[3], "battery not read");
  idle::SetReadings({line[0], line[1], line[2], line[3]});
  return "readings updated";
}

void EnterPin() {
  std::string last = idle::LastEvent(UI_EVENT_SIM_STATE);
  if (last == "8") {
    idle::RunJob("",
                 [] { return std::string("the SIM is locked for good: no PUK attempts left"); });
    return;
  }
  if (last == "6") {
    idle::Prompt("PUK", true, [](const std::string& puk) {
      idle::Prompt("New PIN", true, [puk](const std::string& pin) {
        idle::RunJob("KVD_UnblockPin", [puk, pin] {
          int rc = KVD_UnblockPin(puk.c_str(), pin.c_str());
          int left = -1;
          KVD_GetPukLeftTimes(&left);
          Readings();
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
      return Result("KVD_VerifyPin", rc) + ", PIN attempts left " + std::to_string(left);
    });
  });
}

idle::Key pin('p', "PIN", EnterPin);
idle::Key connect('c', "connect", [] {
  idle::RunJob("KVD_Connect", [] { return Result("KVD_Connect", KVD_Connect()); });
});
idle::Key disconnect('d', "disconnect", [] {
  idle::RunJob("KVD_Disconnect", [] { return Result("KVD_Disconnect", KVD_Disconnect()); });
});
idle::Key readings('r', "readings/events", [] {
  bool on = !idle::DetailsShown();
  idle::ShowDetails(on);
  if (on) idle::RunJob("reading the KVD_ getters", Readings);
});
idle::Startup start([] { idle::RunJob("reading the KVD_ getters", Readings); });

// The readings follow the SIM, the connection and the charger.
idle::EventHook follow([](int event, const std::string&) {
  if (event == UI_EVENT_SIM_STATE || event == UI_EVENT_PPP_STATE || event == UI_EVENT_CHARGING)
    idle::RunJob("", [] {
      Readings();
      return std::string();
    });
});

}  // namespace
