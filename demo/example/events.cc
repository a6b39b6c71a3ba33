// SPDX-License-Identifier: Apache-2.0
// Events: registers the callback (which starts the library's message
// server), prints every event the simulated device's status stream raises,
// then the idle-screen state the library keeps.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "Device_UI_SDK.h"
#include "example.h"
#include "mmi_main.h"
#include "mmi_message.h"

namespace {

// Registers OnEvent with the library, prints each event with its name from a lookup table, and
// then prints the idle-screen values the library holds. OnEvent runs on the library's server
// thread while Run waits on the main thread for an unread-SMS event, for at most ten seconds. The
// two meet in unread_seen, which is guarded by mu and signalled through cv. The callback is not
// unregistered, so events can still be printed after Run has moved on.
struct Name {
  int event;
  const char* name;
};

// The suffix is both pasted into the constant's name and turned into text, so number and name
// cannot drift apart: EVENT_NAME(USB) becomes { UI_EVENT_USB, "UI_EVENT_USB" }.
#define EVENT_NAME(n) \
  { UI_EVENT_##n, "UI_EVENT_" #n }
constexpr Name kNames[] = {
    EVENT_NAME(CHARGING),
    EVENT_NAME(BATTERY_LEVEL),
    EVENT_NAME(SIM_STATE),
    EVENT_NAME(SMS_UNREAD),
    EVENT_NAME(SMS_RECEIVED),
    EVENT_NAME(SMS_TOTAL),
    EVENT_NAME(SIGNAL_BAR),
    EVENT_NAME(ROAM),
    EVENT_NAME(PROVIDER),
    EVENT_NAME(NETWORK_TYPE),
    EVENT_NAME(PPP_STATE),
    EVENT_NAME(SLEEP),
    EVENT_NAME(USB),
    EVENT_NAME(KEY_POWER),
    EVENT_NAME(KEY_INFO),
    EVENT_NAME(KEY_WPS),
    EVENT_NAME(KEY_RESET),
    EVENT_NAME(KEY_DOWN),
    EVENT_NAME(KEY_UP),
    EVENT_NAME(KEY_ENTER),
    EVENT_NAME(KEY_RETURN),
    EVENT_NAME(LAN_SUBTYPE_3),
    EVENT_NAME(WIFI_WAN_CONN),
    EVENT_NAME(FOTA_TOUCHUI),
    EVENT_NAME(SSID_KEY),
    EVENT_NAME(BATTERY_PERCENT),
    EVENT_NAME(LOW_BATTERY),
    EVENT_NAME(SPN),
    EVENT_NAME(WAKE),
    EVENT_NAME(BACKLIGHT),
    EVENT_NAME(DATAUSAGE),
    EVENT_NAME(DATALIMIT),
    EVENT_NAME(POWER_STATE),
    EVENT_NAME(NET_TRAFFIC),
    EVENT_NAME(WAN_ITEM_9),
    EVENT_NAME(WIFI_WAN_SIGNAL),
    EVENT_NAME(LAN_SUBTYPE_4),
    EVENT_NAME(LAN_SUBTYPE_5),
    EVENT_NAME(DIAL_MODE),
    EVENT_NAME(WAN_ITEM_7),
    EVENT_NAME(SMS_FULL),
    EVENT_NAME(SMS_NONE_UNREAD),
    EVENT_NAME(LAN_SUBTYPE_6),
    EVENT_NAME(SMS_CLASS0),
    EVENT_NAME(MANUAL_NETWORK),
    EVENT_NAME(UNLOCK_NETWORK),
    EVENT_NAME(PLMN_MODE),
    EVENT_NAME(CS_REJECT_CODE),
    EVENT_NAME(PS_REJECT_CODE),
    EVENT_NAME(USB_RNDIS),
    EVENT_NAME(OVER_TEMP),
    EVENT_NAME(WIFI_DRIVER_STATUS),
};
#undef EVENT_NAME

const char* EventName(int event) {
  // A linear search in which the first match wins. An event without an entry gets a placeholder,
  // not null, so the result can go straight to printf.
  for (const Name& n : kNames)
    if (n.event == event) return n.name;
  return "(unknown)";
}

std::mutex mu;
std::condition_variable cv;
// Set once and not reset, so an event that arrives before Run starts waiting is still noticed.
bool unread_seen = false;

// Runs on the library's server thread; the value is only valid during the call.
void OnEvent(int event, const char* value) {
  std::printf("  event %-26s (%2d) \"%s\"\n", EventName(event), event, value);
  // The callback may call back into the library: the operator name shown
  // on the idle screen follows the provider reports.
  if (event == UI_EVENT_PROVIDER) kiv_lcd_provider_name(value);
  if (event == UI_EVENT_SMS_UNREAD) {
    // Setting the flag under the mutex closes the gap between Run testing it and going to sleep,
    // in which a notification would otherwise be lost.
    std::lock_guard<std::mutex> lock(mu);
    unread_seen = true;
    cv.notify_all();
  }
}

const char* MainStateName(int state) {
  switch (state) {
    case KIV_MAIN_NETWORK_NAME:
      return "KIV_MAIN_NETWORK_NAME";
    case KIV_MAIN_SIM_STATE:
      return "KIV_MAIN_SIM_STATE";
    case KIV_MAIN_NO_SERVICE:
      return "KIV_MAIN_NO_SERVICE";
    case KIV_MAIN_PPP_CONNECTING:
      return "KIV_MAIN_PPP_CONNECTING";
    case KIV_MAIN_WPS_STATE:
      return "KIV_MAIN_WPS_STATE";
    default:
      return "?";
  }
}

// Passing null to printf's %s is undefined, and the library's text pointers may not be set yet.
const char* Shown(const char* text) { return text ? text : "(not set)"; }

void Run() {
  std::printf("KVD_RegCallback: handshake with the message daemon, then the server starts\n");
  int rc = KVD_RegCallback(OnEvent);
  std::printf("KVD_RegCallback -> %d; events of the scripted status stream:\n", rc);
  {
    // The inner block releases the mutex before the idle-screen calls, so OnEvent is not held up
    // by the rest of Run.
    std::unique_lock<std::mutex> lock(mu);
    // The predicate is checked before sleeping and after every wake-up, which covers early events
    // and spurious wake-ups. A timeout only prints a note and the section carries on.
    if (!cv.wait_for(lock, std::chrono::seconds(10), [] { return unread_seen; }))
      std::printf("  (no SMS notice within 10 s)\n");
  }

  // The idle screen's timers hand the connect time and the byte count to
  // the library, which keeps the texts to show.
  kiv_lcd_net_time_disp(2 * 3600 + 5 * 60);
  // This call and the one above must come before the reads of hardware_strinfo_array, which show
  // the texts they leave.
  kiv_mmi_net_flow_disp(1258291);

  // Loaded once into a local so that the printed number and its name belong to the same value even
  // if another thread changes main_state in between.
  int state = __atomic_load_n(&main_state, __ATOMIC_ACQUIRE);
  std::printf("idle screen:\n");
  std::printf("  main_state                %d (%s)\n", state, MainStateName(state));
  std::printf("  ppp_state_str             \"%s\"\n", ppp_state_str);
  std::printf("  Hardware_Operator         \"%s\"\n", Hardware_Operator);
  std::printf("  hardware_strinfo_array[1] \"%s\" (connect time)\n",
              Shown(__atomic_load_n(&hardware_strinfo_array[1], __ATOMIC_ACQUIRE)));
  std::printf("  hardware_strinfo_array[2] \"%s\" (traffic)\n",
              Shown(__atomic_load_n(&hardware_strinfo_array[2], __ATOMIC_ACQUIRE)));
  std::printf("  current_nettype           %d, ppp_connect_state %d\n",
              __atomic_load_n(&current_nettype, __ATOMIC_ACQUIRE),
              __atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE));
}

// Order 10 sorts ahead of the power section (900), which reads gCallback before registering its
// own callback and forwards events to the one it found.
example::Section section(10, "Events", Run);

}  // namespace
