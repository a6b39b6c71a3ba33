// SIM, PIN, network and the data call: PIN (or PUK) entry, connect,
// disconnect, and a panel of what the KVD_ getters read.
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
                            "no SIM",
                            "?",
                            "waiting for the PIN",
                            "waiting for the PUK",
                            "SIM lock",
                            "network lock",
                            "PUK locked",
                            "invalid",
                            "unknown"};
const char* kDialStates[] = {"connecting",   "connected", "disconnecting",
                             "disconnected", "?",         "unknown"};

std::string Readings(bool refresh) {
  int sim = -1, pin_left = -1, puk_left = -1, type = -1, domain = -1, roam = -1, bars = -1,
      rssi = 0;
  int dial = -1, value = -1, percent = -1, charging = -1;
  char provider[64] = "", net[32] = "";
  KVD_GetSimSate(&sim);
  KVD_GetPinLeftTimes(&pin_left);
  KVD_GetPukLeftTimes(&puk_left);
  KVD_GetNetworkType(net, sizeof net);
  KVD_GetNetworkStatus(&type, &domain, &roam);
  KVD_GetWanProvider(provider, sizeof provider);
  KVD_GetWanSignal(&bars);
  KVD_GetSignalStrength(&rssi);
  KVD_GetDialStatus(&dial);
  if (KVD_GetBatteryInf(&value, &percent, &charging) == 0) {
    idle::SeedEvent(UI_EVENT_BATTERY_PERCENT, std::to_string(percent));
    idle::SeedEvent(UI_EVENT_CHARGING, charging == 1 ? "1" : "0");
  }
  char line[4][160];
  std::snprintf(line[0], sizeof line[0], "SIM %s (%d), PIN attempts %d, PUK attempts %d",
                sim >= 0 && sim <= 9 ? kSimStates[sim] : "?", sim, pin_left, puk_left);
  std::snprintf(line[1], sizeof line[1], "network %s (type %d, roaming %d) \"%s\", %d bars, %d dBm",
                net, type, roam, provider, bars, rssi);
  std::snprintf(line[2], sizeof line[2], "data call %s (%d)",
                dial >= 0 && dial <= 5 ? kDialStates[dial] : "?", dial);
  std::snprintf(line[3], sizeof line[3], "battery %d mV, %d%%, charging %d", value, percent,
                charging);
  idle::ShowPanel("Readings (KVD_ getters)", {line[0], line[1], line[2], line[3]}, refresh);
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
          Readings(true);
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
idle::Key readings('r', "readings", [] {
  idle::RunJob("reading the KVD_ getters", [] { return Readings(false); });
});
idle::Startup start([] {
  idle::RunJob("reading the KVD_ getters", [] { return Readings(false); });
});

// The readings follow the SIM, the connection and the charger.
idle::EventHook follow([](int event, const std::string&) {
  if (event == UI_EVENT_SIM_STATE || event == UI_EVENT_PPP_STATE || event == UI_EVENT_CHARGING)
    idle::RunJob("", [] {
      Readings(true);
      return std::string();
    });
});

}  // namespace
