// SPDX-License-Identifier: Apache-2.0
// SIM and PIN: SIM state, PIN state and attempt counters, and the PIN
// dialogues, each over one device binding. PINs and PUKs are never logged:
// the lines here carry only result codes.
#include "Device_UI_SDK.h"
#include "common/api.h"
#include "ja_dev.h"
#include "ja_json.h"
#include "kvd_log.h"

namespace {

constexpr const char* kModule = kvd::log::kSdk;

// API SIM state by raw "devui_get_sim_info" number; other numbers give 9.
constexpr int kSimStateByRaw[] = {1, 0, 3, 4, 5, 6, 7, 7, 8};
constexpr int kSimStateUnknown = 9;

bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

// The PIN and PUK information, one value of it delivered.
enum PinPukValue { kPinLeft, kPinState, kPukLeft };

int GetPinPukValue(const char* function, PinPukValue which, int* out) {
  const kvd::ApiCall call(function);
  if (out == nullptr) return call.Refused();
  int values[3] = {0, 0, 0};
  int err = ja_dev_rr_get_pin_puk_info(&values[kPinLeft], &values[kPinState], &values[kPukLeft]);
  *out = values[which];  // also after a failed exchange
  KVD_LOG(kModule, "pin_left=%d,puk_left=%d,ps=%d,err=%d\n", values[kPinLeft], values[kPukLeft],
          values[kPinState], err);
  return kvd::ApiResult(err);
}

}  // namespace

extern "C" {

int _convert_ja_to_kiv_sdk_sim_state(int raw) {
  constexpr int n = static_cast<int>(sizeof kSimStateByRaw / sizeof kSimStateByRaw[0]);
  return raw >= 0 && raw < n ? kSimStateByRaw[raw] : kSimStateUnknown;
}

int KVD_GetSimSate(int* state) {
  const kvd::ApiCall call("KVD_GetSimSate");
  if (state == nullptr) return call.Refused();
  int raw = 1;  // an empty member leaves it: state 0
  if (ja_dev_rr_get_sim_state(&raw) != 0) return 1;
  KVD_LOG(kModule, "KVD_GetSimSate devui_get_sim_info = %d\n", raw);
  *state = _convert_ja_to_kiv_sdk_sim_state(raw);
  KVD_LOG(kModule, "KVD_GetSimSate istate = %d\n", *state);
  return 0;
}

int KVD_GetPinEnableSate(int* state) {
  return GetPinPukValue("KVD_GetPinEnableSate", kPinState, state);
}

int KVD_GetPinLeftTimes(int* count) {
  return GetPinPukValue("KVD_GetPinLeftTimes", kPinLeft, count);
}

int KVD_GetPukLeftTimes(int* count) {
  return GetPinPukValue("KVD_GetPukLeftTimes", kPukLeft, count);
}

int KVD_VerifyPin(const char* pin) {
  const kvd::ApiCall call("KVD_VerifyPin");
  if (Empty(pin)) return call.Refused();
  return ja_dev_rr_enter_pin(pin) != 0 ? 1 : 0;
}

int KVD_UnblockPin(const char* puk, const char* new_pin) {
  const kvd::ApiCall call("KVD_UnblockPin");
  if (Empty(puk) || Empty(new_pin)) return call.Refused();
  return call.Done(ja_dev_rr_enter_puk(puk, new_pin));
}

int KVD_ChangePin(const char* old_pin, const char* new_pin) {
  const kvd::ApiCall call("KVD_ChangePin");
  if (Empty(old_pin) || Empty(new_pin)) return call.Refused();
  return call.Done(ja_dev_rr_change_pin(old_pin, new_pin));
}

int KVD_ChangePinMode(int mode, const char* pin) {
  const kvd::ApiCall call("KVD_ChangePinMode");
  if (Empty(pin)) return call.Refused();
  int err = mode == 1 ? ja_dev_rr_enable_pin(pin) : ja_dev_rr_disable_pin(pin);
  return call.Done(err, "mode", mode);
}

int KVD_GetPinProc(void) {
  const kvd::ApiCall call("KVD_GetPinProc");
  return 0;
}

}  // extern "C"
