// SIM and PIN: SIM state, PIN state and attempt counters, and the PIN
// dialogues, each over one device binding. PINs and PUKs are never logged:
// the lines here carry only result codes.
#include "Device_UI_SDK.h"
#include "ja_dev.h"
#include "ja_json.h"
#include "kvd_log.h"

namespace {

constexpr const char* kModule = "Device_UI_SDK";

// API SIM state by raw "devui_get_sim_info" number; other numbers give 9.
constexpr int kSimStateByRaw[] = {1, 0, 3, 4, 5, 6, 7, 7, 8};
constexpr int kSimStateUnknown = 9;

bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

// The PIN and PUK information, one value of it delivered.
enum PinPukValue { kPinLeft, kPinState, kPukLeft };

int GetPinPukValue(const char* function, PinPukValue which, int* out) {
  KVD_LOG(kModule, "%s enter\n", function);
  if (out == nullptr) return 1;
  int values[3] = {0, 0, 0};
  int err = ja_dev_rr_get_pin_puk_info(&values[kPinLeft], &values[kPinState], &values[kPukLeft]);
  *out = values[which];  // also after a failed exchange
  KVD_LOG(kModule, "pin_left=%d,puk_left=%d,ps=%d,err=%d\n", values[kPinLeft], values[kPukLeft],
          values[kPinState], err);
  return err != 0 ? 1 : 0;
}

}  // namespace

extern "C" {

int _convert_ja_to_kiv_sdk_sim_state(int raw) {
  constexpr int n = static_cast<int>(sizeof kSimStateByRaw / sizeof kSimStateByRaw[0]);
  return raw >= 0 && raw < n ? kSimStateByRaw[raw] : kSimStateUnknown;
}

int KVD_GetSimSate(int* state) {
  KVD_LOG(kModule, "KVD_GetSimSate enter\n");
  if (state == nullptr) return 1;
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

int KVD_GetPinLeftTimes(int* count) { return GetPinPukValue("KVD_GetPinLeftTimes", kPinLeft, count); }

int KVD_GetPukLeftTimes(int* count) { return GetPinPukValue("KVD_GetPukLeftTimes", kPukLeft, count); }

int KVD_VerifyPin(const char* pin) {
  KVD_LOG(kModule, "KVD_VerifyPin enter\n");
  if (Empty(pin)) return 1;
  return ja_dev_rr_enter_pin(pin) != 0 ? 1 : 0;
}

int KVD_UnblockPin(const char* puk, const char* new_pin) {
  KVD_LOG(kModule, "KVD_UnblockPin enter\n");
  if (Empty(puk) || Empty(new_pin)) return 1;
  int err = ja_dev_rr_enter_puk(puk, new_pin);
  KVD_LOG(kModule, "KVD_UnblockPin ,err=%d\n", err);
  return err != 0 ? 1 : 0;
}

int KVD_ChangePin(const char* old_pin, const char* new_pin) {
  KVD_LOG(kModule, "KVD_ChangePin enter\n");
  if (Empty(old_pin) || Empty(new_pin)) return 1;
  int err = ja_dev_rr_change_pin(old_pin, new_pin);
  KVD_LOG(kModule, "KVD_ChangePin ,err=%d\n", err);
  return err != 0 ? 1 : 0;
}

int KVD_ChangePinMode(int mode, const char* pin) {
  KVD_LOG(kModule, "KVD_ChangePinMode enter\n");
  if (Empty(pin)) return 1;
  int err = mode == 1 ? ja_dev_rr_enable_pin(pin) : ja_dev_rr_disable_pin(pin);
  KVD_LOG(kModule, "KVD_ChangePinMode mode=%d,err=%d\n", mode, err);
  return err != 0 ? 1 : 0;
}

int KVD_GetPinProc(void) {
  KVD_LOG(kModule, "KVD_GetPinProc enter\n");
  return 0;
}

}  // extern "C"
