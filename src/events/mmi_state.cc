// SPDX-License-Identifier: Apache-2.0
// The idle screen's main state: one dominant situation (normal display, SIM
// problem, no service, connecting, WPS) with one remembered previous state,
// changed only through requests that are applied one at a time. Also the
// idle-screen texts and display records that go with it.
#include <mutex>

#include "Device_UI_SDK.h"
#include "events/event_util.h"
#include "mmi_main.h"

namespace {

// Turns requests into state changes by table lookup: the request number and the current main state
// select a row, and the row gives the new main state, the new remembered state and whether the
// title bar is refreshed. SIM and WPS reports arrive as plain numbers; their handlers store the
// text to display first and then, where the state has to react, submit a request. A refresh runs
// from the table through kiv_send_main_state_msg to a function that fills the signal, network type
// and roaming slots. This happens with the state lock held, so code reached from a refresh must
// not submit a request itself.
constexpr const char* kMain = kvd::log::kMain;

// Serialises requests: no request sees the two state words half updated.
// Nothing called under it raises events, so a callback may submit requests.
std::mutex state_mutex;

// ---- The transition table --------------------------------------------------------

constexpr unsigned Bit(int state) { return 1u << state; }
// Doubles as a marker: InStates tests for this exact value first, so such a row also matches a
// main state outside 0 to 31.
constexpr unsigned kAnyState = ~0u;

// The condition is tested only after a row has been selected. If it fails, the request ends there
// and later rows are not tried.
enum PreIf { kAny, kIs, kIsNot };                    // condition on the remembered state
enum NewMain { kMainKeep, kMainSet, kMainFromPre };  // main := main / x / p
enum NewPre { kPreKeep, kPreSet, kPreFromMain };     // p := p / x / m

struct Transition {
  int request;      // -1: any request above 8 or below 0
  unsigned states;  // main states the row applies to (first match wins)
  PreIf pre_if;
  int pre_value;  // for kIs / kIsNot
  NewMain main;
  int main_value;  // for kSet
  NewPre pre;
  int pre_set;      // for kSet
  bool show;        // refresh the title bar for the new main state
  const char* log;  // logged last, when not null
};

constexpr int kOther = -1;

// Order matters, because the first row matching request and main state decides. The request 6 rows
// for states 0 and 5 must stay ahead of the kAnyState row, which would otherwise take them.
// Example from main 0, remembered 0: request 5 gives 5/0, request 7 gives 7/5, request 6 then only
// resets the remembered 5 to 0, and request 8 returns to 0/0.
constexpr Transition kTransitions[] = {
    {0, Bit(0), kAny, 0, kMainKeep, 0, kPreSet, 0, true, nullptr},
    {1, Bit(0) | Bit(3) | Bit(5), kAny, 0, kMainSet, 1, kPreFromMain, 0, true, nullptr},
    {1, Bit(1), kAny, 0, kMainKeep, 0, kPreKeep, 0, true, nullptr},
    {1, Bit(7), kAny, 0, kMainKeep, 0, kPreSet, 1, false, nullptr},
    {2, Bit(1), kAny, 0, kMainFromPre, 0, kPreKeep, 0, true, nullptr},
    {2, Bit(7), kAny, 0, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {3, Bit(0), kAny, 0, kMainSet, 3, kPreSet, 0, true, nullptr},
    {3, Bit(3), kAny, 0, kMainKeep, 0, kPreKeep, 0, true, nullptr},
    {3, Bit(1) | Bit(5), kAny, 0, kMainKeep, 0, kPreSet, 3, true, nullptr},
    {3, Bit(7), kIsNot, 1, kMainKeep, 0, kPreSet, 3, false, nullptr},
    {4, Bit(0), kAny, 0, kMainKeep, 0, kPreSet, 0, true, nullptr},
    {4, Bit(3), kAny, 0, kMainSet, 0, kPreSet, 0, true, nullptr},
    {4, Bit(1), kAny, 0, kMainKeep, 0, kPreSet, 0, true, nullptr},
    {4, Bit(5), kIs, 3, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {4, Bit(7), kAny, 0, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {5, Bit(0) | Bit(3), kAny, 0, kMainSet, 5, kPreFromMain, 0, true, nullptr},
    {5, Bit(7), kAny, 0, kMainKeep, 0, kPreSet, 5, false, nullptr},
    {6, Bit(0), kAny, 0, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {6, Bit(5), kAny, 0, kMainFromPre, 0, kPreSet, 0, true, nullptr},
    {6, kAnyState, kIs, 5, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {7, Bit(0) | Bit(1) | Bit(3) | Bit(5), kAny, 0, kMainSet, 7, kPreFromMain, 0, true, nullptr},
    {8, Bit(0), kAny, 0, kMainKeep, 0, kPreSet, 0, false, nullptr},
    {8, Bit(7), kAny, 0, kMainFromPre, 0, kPreSet, 0, true, nullptr},
    {8, Bit(1), kAny, 0, kMainKeep, 0, kPreKeep, 0, false,
     "unknow state: KIV_MAIN_SIM_STATE to KIV_MAIN_WPS_CLOSE\n"},
    {8, Bit(3), kAny, 0, kMainKeep, 0, kPreKeep, 0, false,
     "unknow state: KIV_MAIN_NO_SERVICE to KIV_MAIN_WPS_CLOSE\n"},
    {8, Bit(5), kAny, 0, kMainKeep, 0, kPreKeep, 0, false,
     "unknow state: KIV_MAIN_PPP_CONNECTING to KIV_MAIN_WPS_CLOSE\n"},
    {kOther, kAnyState, kAny, 0, kMainSet, 0, kPreSet, 0, true,
     "kiv_set_main_state default state\n"},
};

// The range check comes before the shift because shifting a 32-bit value by a negative count or by
// 32 and more is undefined.
bool InStates(unsigned states, int state) {
  if (states == kAnyState) return true;
  return state >= 0 && state < 32 && (states & Bit(state)) != 0;
}

// Applies one request; the caller holds state_mutex.
void ApplyLocked(int request) {
  // The cast turns a negative request into a large unsigned number, so one comparison catches both
  // ends: -1 becomes 4294967295 and maps to kOther, as does 9.
  const int key = static_cast<unsigned>(request) > 8u ? kOther : request;
  // Both words are read before either is written, so a row can move main to remembered, or the
  // reverse, using the old values.
  const int m = kvd::Get(main_state), p = kvd::Get(pre_main_state);
  for (const Transition& t : kTransitions) {
    if (t.request != key || !InStates(t.states, m)) continue;
    // Returns rather than continues: request 3 in main state 7 with 1 remembered leaves both words
    // as they are.
    if ((t.pre_if == kIs && p != t.pre_value) || (t.pre_if == kIsNot && p == t.pre_value)) return;
    int new_main = t.main == kMainSet ? t.main_value : t.main == kMainFromPre ? p : m;
    int new_pre = t.pre == kPreSet ? t.pre_set : t.pre == kPreFromMain ? m : p;
    kvd::Put(main_state, new_main);
    kvd::Put(pre_main_state, new_pre);
    // The new words are stored before the refresh starts, and the refresh gets its state as an
    // argument.
    if (t.show) kiv_send_main_state_msg(new_main);
    if (t.log) KVD_LOG(kMain, "%s", t.log);
    return;
  }
  // Every combination not listed changes nothing.
}

// Entry for callers that don't hold the lock. std::mutex is not recursive, so code already holding
// it has to use ApplyLocked.
void ApplyRequest(int request) {
  std::lock_guard<std::mutex> lock(state_mutex);
  ApplyLocked(request);
}

// ---- Title-bar refresh by state -------------------------------------------------------

struct ShowRow {
  int state;
  void (*show)(void);
};

// A main state without a row here causes no refresh; kiv_send_main_state_msg then returns
// silently.
constexpr ShowRow kShows[] = {
    {KIV_MAIN_NETWORK_NAME, kiv_send_msg_state_network_name},
    {KIV_MAIN_SIM_STATE, kiv_send_msg_state_sim},
    {KIV_MAIN_NO_SERVICE, kiv_send_msg_state_no_service},
    {KIV_MAIN_PPP_CONNECTING, kiv_send_msg_state_connecting},
    {KIV_MAIN_WPS_STATE, kiv_send_msg_state_wps},
};

// ---- SIM reports -------------------------------------------------------------------------

struct SimRow {
  int report;
  unsigned char valid;
  const char* text;  // null: pin_str unchanged
  int request;
};

// Report 1 leaves the old pin_str in place, since no text goes with it. Reports outside 1 to 8
// match no row and change nothing, not even sim_card_valid.
constexpr SimRow kSimRows[] = {
    {1, 1, nullptr, KIV_MAIN_SIM_COMPLETE},    {2, 0, "Insert SIM", KIV_MAIN_SIM_STATE},
    {3, 1, "SIM Busy", KIV_MAIN_SIM_STATE},    {4, 1, "SIM Lock", KIV_MAIN_SIM_STATE},
    {5, 1, "PIN Lock", KIV_MAIN_SIM_STATE},    {6, 1, "PUK Lock", KIV_MAIN_SIM_STATE},
    {7, 0, "Invalid SIM", KIV_MAIN_SIM_STATE}, {8, 1, "PUK Locked", KIV_MAIN_SIM_STATE},
};

}  // namespace

extern "C" {

int32_t main_state = 0;
int32_t pre_main_state = 0;
// Starts at 0, so a SIM refresh before the first SIM report is handled like one without a valid
// card.
unsigned char sim_card_valid = 0;
int32_t cap_hardware_picinfo[KIV_PICINFO_COUNT] = {};
// These three hold the values that kiv_send_msg_state_network_name copies back into the display
// slots after another state has overwritten them.
int32_t cur_signal = 0;
int32_t cur_net_type = 0;
int32_t cur_roam = 1;

char pin_str[128] = " ";
char wps_string[128] = " ";
char conntcting_string[128] = "";
char ppp_state_str[128] = "";
char power_off_str[128] = "Power Off...";
char no_service_string[128] = " ";

kiv_app_static_info app_static_info = {2, "IDLE", 2, {0}};
int32_t current_real_picinfo[8] = {};
int32_t connecting_strinfo_array = 0;
int32_t no_service_strinfo_array = 0;
int32_t pin_strinfo_array = 0;
int32_t poweroff_strinfo_array = 0;
int32_t ppp_strinfo_array = 0;
int32_t wps_strinfo_array = 0;
int32_t lcd_level = 0;

// The lock spans both log lines, so a begin and end pair belongs to one change. Both lines print
// the remembered state before the main state; the first also starts with the request.
void kiv_set_main_state(int request) {
  std::lock_guard<std::mutex> lock(state_mutex);
  KVD_LOG(kMain, "kiv_set_main_state begin main_state: %d,%d,%d\n", request,
          kvd::Get(pre_main_state), kvd::Get(main_state));
  ApplyLocked(request);
  KVD_LOG(kMain, "kiv_set_main_state end main_state:%d, %d\n", kvd::Get(pre_main_state),
          kvd::Get(main_state));
}

// These entries ignore their argument and submit a fixed request. They go through the same table
// and lock as kiv_set_main_state, but without its begin and end log lines.
void kiv_main_state_case_sim_state(int) { ApplyRequest(KIV_MAIN_SIM_STATE); }
void kiv_main_state_case_sim_complete(int) { ApplyRequest(KIV_MAIN_SIM_COMPLETE); }
void kiv_main_state_case_no_service(int) { ApplyRequest(KIV_MAIN_NO_SERVICE); }
void kiv_main_state_case_net_lte(int) { ApplyRequest(KIV_MAIN_NET_LTE); }
void kiv_main_state_case_ppp_connecting(int) { ApplyRequest(KIV_MAIN_PPP_CONNECTING); }
void kiv_main_state_case_ppp_disconnect(int) { ApplyRequest(KIV_MAIN_PPP_DISCONNECT); }
void kiv_main_state_case_wps_state(int) { ApplyRequest(KIV_MAIN_WPS_STATE); }
void kiv_main_state_case_wps_close(int) { ApplyRequest(KIV_MAIN_WPS_CLOSE); }

void kiv_send_main_state_msg(int state) {
  for (const ShowRow& row : kShows)
    if (row.state == state) return row.show();
}

void kiv_send_msg_state_network_name(void) {
  KVD_LOG(kMain, "kiv_send_msg_state_network_name\n");
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_SIGNAL], kvd::Get(cur_signal));
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_NET_TYPE], kvd::Get(cur_net_type));
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_ROAM], kvd::Get(cur_roam));
}

void kiv_send_msg_state_sim(void) {
  // The signal slot is overwritten only without a valid card; with a locked but valid one it keeps
  // its last value. The refresh relies on sim_card_valid being stored before the request is
  // submitted.
  if (kvd::Get(sim_card_valid) == 0) kvd::Put(cap_hardware_picinfo[KIV_PICINFO_SIGNAL], 6);
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_NET_TYPE], 0);
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_ROAM], 1);
}

// Unlike the network name refresh, this leaves the signal slot as it was.
void kiv_send_msg_state_no_service(void) {
  KVD_LOG(kMain, "kiv_send_msg_state_no_service\n");
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_NET_TYPE], 0);
  kvd::Put(cap_hardware_picinfo[KIV_PICINFO_ROAM], 1);
}

// The connecting and WPS refreshes only log, so the slots keep what the previous state put there.
void kiv_send_msg_state_connecting(void) { KVD_LOG(kMain, "kiv_send_msg_state_connecting\n"); }
void kiv_send_msg_state_wps(void) { KVD_LOG(kMain, "kiv_send_msg_state_wps\n"); }
void kiv_send_msg_state_disconnect(void) { KVD_LOG(kMain, "kiv_send_msg_state_disconnect\n"); }

// Validity and text are stored before the request, because the refresh it triggers runs inside
// kiv_set_main_state and reads sim_card_valid. Report 2, for example, stores 0 and "Insert SIM",
// then requests the SIM state.
void kiv_lcd_sim_state(int sim) {
  for (const SimRow& row : kSimRows) {
    if (row.report != sim) continue;
    kvd::Put(sim_card_valid, row.valid);
    if (row.text) kvd::SetText(pin_str, row.text);
    kiv_set_main_state(row.request);
    return;
  }
}

void kiv_wps_active(void) {
  KVD_LOG(kMain, "wps active...\n");
  kvd::SetText(wps_string, "WPS Active Waiting");
  kiv_set_main_state(KIV_MAIN_WPS_STATE);
}

// Success and failure change only the text. The main state stays as it is until a separate request
// changes it.
void kiv_wps_success(void) {
  KVD_LOG(kMain, "wps success...\n");
  kvd::SetText(wps_string, "WPS Active");
}

void kiv_wps_failed(void) {
  KVD_LOG(kMain, "wps failed...\n");
  kvd::SetText(wps_string, "WPS Deactive");
}

void kiv_lcd_wps_state(int wps) {
  KVD_LOG(kMain, "kiv_lcd_wps_state:%d;", wps);
  switch (wps) {
    case 1:
      kiv_wps_active();
      break;
    case 2:
      kiv_wps_success();
      break;
    case 3:
      kiv_wps_failed();
      break;
    default:
      KVD_LOG(kMain, "kiv_lcd_wps_state default: %d\n", wps);
  }
}

}  // extern "C"
