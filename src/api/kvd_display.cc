// SPDX-License-Identifier: Apache-2.0
// Display, lock and login: the screen-off delay and brightness (applied
// through the key library and remembered in the store), screen and touch
// reports, the modem sleep flag, the lock-screen PIN switch and PIN, the
// operator lock items and the login states. The PIN is handed back whole
// but logged only as "*" characters.
#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/api.h"
#include "common/store.h"
#include "common/store_rows.h"
#include "common/words.h"
#include "kiv_platform.h"
#include "kvd_log.h"
#include "mmi_message.h"

namespace {

using kvd::rows::Getter;
using kvd::rows::NumberSetter;
using kvd::rows::Set;

// The first two rows name a key library function in apply, so the value reaches the screen as well
// as the store. The lock switch has no apply and is only stored. Each item is read back by a row
// of kNumbers, which has to keep the same key.
constexpr NumberSetter kSetters[] = {
    {.function = "KVD_SetLcdSleepTime",
     .first = "KVD_SetLcdSleepTime sleep time=",
     .item = "lcd_display_time",
     .width = 31,
     .apply = kiv_lib_key_screen_shutdown_time,
     .success = "KVD_SetLcdSleepTime: write the nv [lcd_display_time] success.",
     .failure = "KVD_SetLcdSleepTime: write the nv [lcd_display_time] failure."},
    {.function = "KVD_SetLcdBrightness",
     .first = "KVD_SetLcdBrightness brightness=",
     .item = "lcd_brightness",
     .width = 7,
     .apply = kiv_lib_key_screen_brightness,
     .success = "KVD_SetLcdBrightness: write the nv [lcd_brightness] success.",
     .failure = "KVD_SetLcdBrightness: write the nv [lcd_brightness] failure."},
    {.function = "KVD_SetLcdLockStatus",
     .first = "KVD_SetLcdLockStatus: ivalue = ",
     .item = "Lock_Screen_PIN_Enable_State",
     .failure = "KVD_SetLcdLockStatus: write the nv [lcdLockStatus] failure."},
};

// Only "ok" has a row; the table's default in the KVD_GetWebUILoginState row makes other texts 0.
constexpr kvd::WordRow kLoginWords[] = {{"ok", 1}};

// The delay and brightness rows pair a value for an empty item, 0 and 3, with empty_fails, so the
// caller can receive a usable number together with a failure result. The lock switch row instead
// takes a text without a number as 0.
constexpr Getter kNumbers[] = {
    {.function = "KVD_GetLcdSleepTime",
     .item = "lcd_display_time",
     .read_size = 31,
     .shown = "{fn}: lcd_display_time={text}\n",
     .on_empty = Set(0),
     .empty_fails = true,
     .empty_line = "{fn} return FAILURE \n"},
    {.function = "KVD_GetLcdBrightness",
     .item = "lcd_brightness",
     .read_size = 7,
     .shown = "{fn}: brightness={text}\n",
     .on_empty = Set(3),
     .empty_fails = true,
     .empty_line = "{fn} return FAILURE \n"},
    {.function = "KVD_GetLcdLockStatus",
     .item = "Lock_Screen_PIN_Enable_State",
     .enter = "{fn}...\n",
     .shown = "{fn}: strResult={text}\n",
     .no_number = kvd::rows::NoNumber::kZero,
     .result = "{fn}: *ileftTimes={value}\n"},
    {.function = "KVD_GetWebUILoginState",
     .item = "loginfo",
     .enter = nullptr,
     .convert = kvd::rows::Convert::kWord,
     .shown = "{fn}: istate={text}.",
     .words = {kLoginWords, 0}},
};

// The .secret member has to stay while .shown includes the text, or the PIN would be written to
// the log.
constexpr Getter kTexts[] = {
    {.function = "KVD_GetLockPinValue",
     .item = "Lock_Screen_PIN_Value",
     .enter = nullptr,
     .secret = true,
     .failure = "{fn}: failed.",
     .shown = "{fn}: buf:{text}OK."},
};

// Lock items of KVD_GetLockEnableState, by lock type 1..6.
constexpr const char* kLockItems[] = {
    "Lock_Screen_PIN_Lock_State",     "APN_Lock_State",
    "MultiSSID_Lock_State",           "Internet_WIFI_Lock_State",
    "Internet_WIFI_Param_Lock_State", "Morvanta_WIFI_Lock_State",
};
// Ties the number of items to the highest lock type, so adding a type without its item stops the
// build instead of letting KVD_GetLockEnableState index past the end.
static_assert(sizeof kLockItems / sizeof kLockItems[0] == KVD_LOCK_MORVANTA_WIFI);

}  // namespace

extern "C" {

KVD_NUMBER_SETTER(kSetters, KVD_SetLcdSleepTime)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdSleepTime)
KVD_NUMBER_SETTER(kSetters, KVD_SetLcdBrightness)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdBrightness)
KVD_NUMBER_SETTER(kSetters, KVD_SetLcdLockStatus)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdLockStatus)
KVD_NUMBER_GETTER(kNumbers, KVD_GetWebUILoginState)
KVD_TEXT_GETTER(kTexts, KVD_GetLockPinValue)

int KVD_SetLcdOpenOrClose(int value) {
  KVD_LOG(kvd::log::kSdk, "KVD_SetLcdOpenOrClose: value = %d\n", value);
  kiv_lib_key_set_screen_state(value);
  return 0;
}

// The value is only logged: the library call takes no argument, so each value reports the same
// touch event.
int KVD_SetLcdTouchStatus(int value) {
  KVD_LOG(kvd::log::kSdk, "KVD_SetLcdTouchStatus ivalue=%d\n", value);
  kiv_lib_key_screen_touch_event();
  return 0;
}

// Only the low 8 bits are passed on: 256 becomes 0 and -1 becomes 255.
int KVD_SetLCDSleep(int value) {
  kiv_lcd_sleep(value & 0xff);
  return 0;
}

int KVD_SendReadytoSleep(void) { return 1; }

// Stores the PIN as given, an empty text included, and saves only after a successful write. The
// log line names the function but not the PIN, and a failure returns 1 without a log line.
int KVD_SetLockPinValue(const char* pin) {
  if (pin == nullptr) return 1;
  if (!kvd::WriteItem("Lock_Screen_PIN_Value", pin)) return 1;
  KVD_LOG(kvd::log::kSdk, "%s: OK.", "KVD_SetLockPinValue");
  kvd::SaveItems();
  return 0;
}

int KVD_GetLockEnableState(int type, int* state) {
  static const char kName[] = "KVD_GetLockEnableState";
  if (state == nullptr) return 1;
  kvd::LogEnter(kName, kvd::log::kSdk, "...\n");
  if (type < KVD_LOCK_SCREEN_PIN || type > KVD_LOCK_MORVANTA_WIFI) {
    KVD_LOG(kvd::log::kSdk, "%s: invalid type\n", kName);
    return 1;
  }
  char text[5];
  if (!kvd::ReadItem(kLockItems[type - 1], text)) {
    KVD_LOG(kvd::log::kSdk, "%s: error\n", kName);
    return 1;
  }
  *state = kvd::LeadingOr(text, 0);
  return 0;
}

// Exactly 1 stores "ok"; any other value stores an empty text. This is the touch screen's own
// item, apart from the "loginfo" that KVD_GetWebUILoginState reads, and no SaveItems call follows
// as it does for the PIN.
int KVD_SetTouchUILoginState(int state) {
  KVD_LOG(kvd::log::kSdk, "KVD_SetTouchUILoginState: istate = %d\n", state);
  if (!kvd::WriteItem("lcd_loginfo", state == 1 ? "ok" : "")) {
    KVD_LOG(kvd::log::kSdk, "KVD_SetTouchUILoginState: Write nv lcd_loginfo fail.\n");
    return 1;
  }
  return 0;
}

}  // extern "C"
