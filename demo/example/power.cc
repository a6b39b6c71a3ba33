// SPDX-License-Identifier: Apache-2.0
// Battery, charger and USB: the power events of a plugged and removed AC
// adaptor, and what the battery and charger functions read before, during
// and after.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Device_UI_SDK.h"
#include "example.h"

namespace {

std::mutex mu;
std::condition_variable cv;
std::vector<std::pair<int, std::string>> seen;
KVD_Callback earlier = nullptr;  // a callback registered by an earlier section

const char* PowerEventName(int event) {
  switch (event) {
    case UI_EVENT_CHARGING:
      return "CHARGING";
    case UI_EVENT_BATTERY_LEVEL:
      return "BATTERY_LEVEL";
    case UI_EVENT_USB:
      return "USB";
    case UI_EVENT_BATTERY_PERCENT:
      return "BATTERY_PERCENT";
    case UI_EVENT_LOW_BATTERY:
      return "LOW_BATTERY";
    case UI_EVENT_POWER_STATE:
      return "POWER_STATE";
    case UI_EVENT_OVER_TEMP:
      return "OVER_TEMP";
    default:
      return nullptr;
  }
}

void OnEvent(int event, const char* value) {
  if (const char* name = PowerEventName(event)) {
    // An earlier section's callback prints every event itself.
    if (!earlier) std::printf("  event %2d %-15s \"%s\"\n", event, name, value);
    std::lock_guard lock(mu);
    seen.emplace_back(event, value);
    cv.notify_all();
  }
  if (earlier) earlier(event, value);
}

bool WaitForEvent(int event, const char* value) {
  std::unique_lock lock(mu);
  return cv.wait_for(lock, std::chrono::seconds(10), [&] {
    for (auto& [e, v] : seen)
      if (e == event && v == value) return true;
    return false;
  });
}

void PrintState(const char* when) {
  int type = -1, plug = -1, status = -1, value = -1, percent = -1, charging = -1;
  int r1 = KVD_GetChargeType(&type);
  int r2 = KVD_GetUsbPlugState(&plug);
  int r3 = KVD_GetChargeStatus(&status);
  int r4 = KVD_GetBatteryInf(&value, &percent, &charging);
  std::printf("%s:\n", when);
  std::printf("  KVD_GetChargeType   -> %d, type %d (0 none, 1 computer, 2 AC adaptor)\n", r1,
              type);
  std::printf("  KVD_GetUsbPlugState -> %d, state %d (1 unplugged, 2 plugged)\n", r2, plug);
  std::printf("  KVD_GetChargeStatus -> %d, status %d (1 no charger, 4 charging)\n", r3, status);
  std::printf("  KVD_GetBatteryInf   -> %d, value %d, percent %d, charging %d\n", r4, value,
              percent, charging);
}

void Run() {
  // Chain to a callback registered before, then register ours; the first
  // registration starts the event service (its handshake with the message
  // daemon may block, so it runs on its own thread with a time limit).
  earlier = __atomic_load_n(&gCallback, __ATOMIC_ACQUIRE);
  std::mutex reg_mu;
  std::condition_variable reg_cv;
  bool registered = false;
  std::thread([&] {
    KVD_RegCallback(OnEvent);
    std::lock_guard lock(reg_mu);
    registered = true;
    reg_cv.notify_all();
  }).detach();
  {
    std::unique_lock lock(reg_mu);
    if (!reg_cv.wait_for(lock, std::chrono::seconds(10), [&] { return registered; })) {
      std::printf("the event service did not start (no message daemon)\n");
      std::fflush(stdout);
      std::_Exit(1);
    }
  }

  PrintState("Before the adaptor is plugged");
  if (!WaitForEvent(UI_EVENT_CHARGING, "1")) {
    std::printf("no charging event arrived\n");
    return;
  }
  WaitForEvent(UI_EVENT_BATTERY_PERCENT, "63");
  PrintState("AC adaptor plugged, charging");
  if (!WaitForEvent(UI_EVENT_USB, "4") || !WaitForEvent(UI_EVENT_CHARGING, "0")) {
    std::printf("no removal events arrived\n");
    return;
  }
  WaitForEvent(UI_EVENT_BATTERY_LEVEL, "64");
  PrintState("Adaptor removed");
}

example::Section section(900, "Battery, charger and USB", Run);

}  // namespace
