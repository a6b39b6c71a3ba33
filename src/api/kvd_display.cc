// Display, lock and login: the screen-off delay and brightness (applied
// through the key library and remembered in the store), screen and touch
// reports, the modem sleep flag, the lock-screen PIN switch and PIN, the
// operator lock items and the login states. The PIN is handed back whole
// but logged only as "*" characters.
#include "Device_UI_SDK.h"
#include "api/kvd_store_rows.h"
#include "common/numbers.h"
#include "common/store.h"
#include "common/words.h"
#include "kiv_platform.h"
#include "kvd_log.h"
#include "mmi_message.h"

namespace {

using kvd::rows::Enter;
using kvd::rows::kKeep;
using kvd::rows::kModule;
using kvd::rows::NumberGetter;
using kvd::rows::NumberSetter;
using kvd::rows::Set;
using kvd::rows::Size;
using kvd::rows::TextGetter;
using kvd::rows::WordGetter;

constexpr Enter kAfter = Enter::kAfterCheck;

constexpr NumberSetter kSetters[] = {
    {"KVD_SetLcdSleepTime", "KVD_SetLcdSleepTime sleep time=", "lcd_display_time", 31,
     kiv_lib_key_screen_shutdown_time, false,
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] success.",
     "KVD_SetLcdSleepTime: write the nv [lcd_display_time] failure."},
    {"KVD_SetLcdBrightness", "KVD_SetLcdBrightness brightness=", "lcd_brightness", 7,
     kiv_lib_key_screen_brightness, false,
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] success.",
     "KVD_SetLcdBrightness: write the nv [lcd_brightness] failure."},
    {"KVD_SetLcdLockStatus", "KVD_SetLcdLockStatus: ivalue = ", "Lock_Screen_PIN_Enable_State", 0,
     nullptr, false, nullptr, "KVD_SetLcdLockStatus: write the nv [lcdLockStatus] failure."},
};

constexpr NumberGetter kNumbers[] = {
    {"KVD_GetLcdSleepTime", "lcd_display_time", 31, "KVD_GetLcdSleepTime enter\n", kAfter,
     "KVD_GetLcdSleepTime: lcd_display_time=", kKeep, Set(0),
     "KVD_GetLcdSleepTime return FAILURE \n"},
    {"KVD_GetLcdBrightness", "lcd_brightness", 7, "KVD_GetLcdBrightness enter\n", kAfter,
     "KVD_GetLcdBrightness: brightness=", kKeep, Set(3), "KVD_GetLcdBrightness return FAILURE \n"},
    {"KVD_GetLcdLockStatus", "Lock_Screen_PIN_Enable_State", 128, "KVD_GetLcdLockStatus...\n",
     kAfter, "KVD_GetLcdLockStatus: strResult=", kKeep, kKeep, nullptr, true,
     "KVD_GetLcdLockStatus: *ileftTimes="},
};

constexpr kvd::WordRow kLoginWords[] = {{"ok", 1}};
constexpr WordGetter kWords[] = {
    {"KVD_GetWebUILoginState",
     "loginfo",
     nullptr,
     "KVD_GetWebUILoginState: istate=",
     ".",
     {kLoginWords, 0},
     kKeep},
};

constexpr TextGetter kTexts[] = {
    {"KVD_GetLockPinValue", "Lock_Screen_PIN_Value", Size::kWhole, nullptr, kAfter,
     "KVD_GetLockPinValue: buf:", "KVD_GetLockPinValue: failed.", true, "OK."},
};

// Lock items of KVD_GetLockEnableState, by lock type 1..6.
constexpr const char* kLockItems[] = {
    "Lock_Screen_PIN_Lock_State",     "APN_Lock_State",
    "MultiSSID_Lock_State",           "Internet_WIFI_Lock_State",
    "Internet_WIFI_Param_Lock_State", "Morvanta_WIFI_Lock_State",
};
static_assert(sizeof kLockItems / sizeof kLockItems[0] == KVD_LOCK_MORVANTA_WIFI);

}  // namespace

extern "C" {

KVD_NUMBER_SETTER(kSetters, KVD_SetLcdSleepTime)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdSleepTime)
KVD_NUMBER_SETTER(kSetters, KVD_SetLcdBrightness)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdBrightness)
KVD_NUMBER_SETTER(kSetters, KVD_SetLcdLockStatus)
KVD_NUMBER_GETTER(kNumbers, KVD_GetLcdLockStatus)
KVD_WORD_GETTER(kWords, KVD_GetWebUILoginState)
KVD_TEXT_GETTER(kTexts, KVD_GetLockPinValue)

int KVD_SetLcdOpenOrClose(int value) {
  KVD_LOG(kModule, "KVD_SetLcdOpenOrClose: value = %d\n", value);
  kiv_lib_key_set_screen_state(value);
  return 0;
}

int KVD_SetLcdTouchStatus(int value) {
  KVD_LOG(kModule, "KVD_SetLcdTouchStatus ivalue=%d\n", value);
  kiv_lib_key_screen_touch_event();
  return 0;
}

int KVD_SetLCDSleep(int value) {
  kiv_lcd_sleep(value & 0xff);
  return 0;
}

int KVD_SendReadytoSleep(void) { return 1; }

int KVD_SetLockPinValue(const char* pin) {
  if (pin == nullptr) return 1;
  if (!kvd::WriteItem("Lock_Screen_PIN_Value", pin)) return 1;
  KVD_LOG(kModule, "%s: OK.", "KVD_SetLockPinValue");
  kvd::SaveItems();
  return 0;
}

int KVD_GetLockEnableState(int type, int* state) {
  static const char kName[] = "KVD_GetLockEnableState";
  if (state == nullptr) return 1;
  KVD_LOG(kModule, "%s enter...\n", kName);
  if (type < KVD_LOCK_SCREEN_PIN || type > KVD_LOCK_MORVANTA_WIFI) {
    KVD_LOG(kModule, "%s: invalid type\n", kName);
    return 1;
  }
  char text[5];
  if (!kvd::ReadItem(kLockItems[type - 1], text)) {
    KVD_LOG(kModule, "%s: error\n", kName);
    return 1;
  }
  *state = kvd::LeadingInt32(text).value_or(0);
  return 0;
}

int KVD_SetTouchUILoginState(int state) {
  KVD_LOG(kModule, "KVD_SetTouchUILoginState: istate = %d\n", state);
  if (!kvd::WriteItem("lcd_loginfo", state == 1 ? "ok" : "")) {
    KVD_LOG(kModule, "KVD_SetTouchUILoginState: Write nv lcd_loginfo fail.\n");
    return 1;
  }
  return 0;
}

}  // extern "C"
