// SPDX-License-Identifier: Apache-2.0
// Battery, charger, USB and power: the charger chip's and the USB gadget's
// attribute files, the charger node (through get_charge_type), the battery
// figures of the store and the key library's power-off request.
#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/api.h"
#include "common/store.h"
#include "common/words.h"
#include "kio_file.h"
#include "kvd_log.h"
#include "mmi_power.h"

namespace {

constexpr const char* kModule = kvd::log::kSdk;

constexpr const char* kBootFile = "/sys/devices/virtual/mp2617/mp2617/boot";
constexpr const char* kChargerFile = "/sys/class/mp2617/mp2617/charger";
constexpr const char* kDownloadFile = "/sys/class/android_usb/android0/download";
constexpr const char* kRndisFile = "/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net";

// Charger words, tried in this order: the first one found anywhere in the
// attribute's text decides ("over temperature, charging" is 2).
constexpr kvd::WordRow kChargeRows[] = {
    {"over temperature", KVD_CHARGE_OVER_TEMPERATURE},
    {"over time", KVD_CHARGE_OVER_TIME},
    {"discharging", KVD_CHARGE_CHARGING},
    {"charging", KVD_CHARGE_CHARGING},
    {"no charger", KVD_CHARGE_NO_CHARGER},
    {"no battery", KVD_CHARGE_NO_BATTERY},
};
// Matching by content rather than by the whole text is needed because the attribute's text still
// carries its line feed, and may carry other words, when GetBatteryChargeStatus looks it up.
constexpr kvd::WordTable kChargeWords{kChargeRows, 0, kvd::Letters::kExact, kvd::Match::kContains};

// Reads one attribute with a single read into a zeroed area of size + 1
// bytes, so the text read is always terminated inside it.
enum class Attribute { kRead, kCannotOpen, kCannotRead };
Attribute ReadAttribute(const char* path, char* area, size_t size) {
  std::memset(area, 0, size + 1);
  kvd::KioFile file(path, O_RDONLY);
  if (!file.IsOpen()) return Attribute::kCannotOpen;
  if (file.Read(area, size) < 0) {
    area[0] = '\0';
    return Attribute::kCannotRead;
  }
  return Attribute::kRead;
}

// "%d" of a decimal item text, saturated to the 32-bit range; a text without
// a number leaves out as it was.
void ScanDecimal(const char* text, int* out) {
  if (std::optional<int32_t> v = kvd::LeadingInt32(text)) *out = *v;
}

}  // namespace

extern "C" {

// Gives 1 when "0xbb" occurs anywhere in the first 32 bytes of the boot attribute, else 0, so an
// empty attribute also gives 0. A failure leaves *state unwritten, and a file that cannot be
// opened returns 1 without a log line.
int KVD_GetBatteryStatus(int* state) {
  if (!state) return 1;
  char text[33];
  Attribute read = ReadAttribute(kBootFile, text, 32);
  if (read == Attribute::kCannotOpen) return 1;
  if (read == Attribute::kCannotRead) {
    KVD_LOG(kModule, "error: can not read file:%s\n", kBootFile);
    return 1;
  }
  *state = std::strstr(text, "0xbb") ? 1 : 0;
  return 0;
}

// Fails with -1, not with the 1 of the KVD_ functions. A text that matches no row is logged but
// still returns 0 with *status untouched, so the caller has to set its variable beforehand, as
// KVD_GetChargeStatus does.
int GetBatteryChargeStatus(int* status) {
  // Exported: a null output is refused like the other readers' failures.
  if (status == nullptr) return -1;
  // The last byte is kept for the terminator, so a line feed sits at index 126 at most and the cut
  // one byte behind it stays inside the array.
  char text[128];
  Attribute read = ReadAttribute(kChargerFile, text, sizeof text - 1);
  if (read == Attribute::kCannotOpen) {
    KVD_LOG(kModule, "error: can not open file:%s\n", kChargerFile);
    return -1;
  }
  if (read == Attribute::kCannotRead) {
    KVD_LOG(kModule, "error: can not read file:%s\n", kChargerFile);
    return -1;
  }
  // One line: what follows the first line feed does not count.
  if (char* eol = std::strchr(text, '\n')) eol[1] = '\0';
  KVD_LOG(kModule, "info: GetBatteryChargeStatus:%s!!!.\n", text);
  if (std::optional<int> found = kChargeWords.Find(text)) {
    *status = *found;
    return 0;
  }
  KVD_LOG(kModule, "error:unknow charge type:%s;.\n", text);
  return 0;
}

// The local starts as KVD_CHARGE_CHARGING, so a text without a known charger word is reported as
// charging with result 0. Going through the local also keeps *status unchanged when the read
// fails.
int KVD_GetChargeStatus(int* status) {
  if (!status) return 1;
  int local = KVD_CHARGE_CHARGING;
  if (GetBatteryChargeStatus(&local) == -1) {
    KVD_LOG(kModule, "[MMI]GetBatteryChargeStatus return fail\n");
    return 1;
  }
  *status = local;
  return 0;
}

// *type is written only after get_charge_type returned 0; the starting 0 of the local is not
// handed out on failure.
int KVD_GetChargeType(int* type) {
  if (!type) return 1;
  int local = 0;
  if (get_charge_type(&local) != 0) {
    KVD_LOG(kModule, "[MMI]get_charge_type return fail\n");
    return 1;
  }
  *type = local;
  return 0;
}

// Plugged means that the charger type is computer or AC; any other type counts as unplugged. The
// charger attribute file is not consulted.
int KVD_GetUsbPlugState(int* state) {
  if (!state) return 1;
  static const char kName[] = "KVD_GetUsbPlugState";
  KVD_LOG_TO(kModule, "kiv_sdk.log", "%s...\n", kName);
  int local = 1;
  if (get_charge_type(&local) != 0) {
    KVD_LOG_TO(kModule, "kiv_sdk.log", "%s set failed", kName);
    return 1;
  }
  *state = (local == KIV_USB_TYPE_COMPUTER || local == KIV_USB_TYPE_AC) ? KVD_USB_PLUGGED
                                                                        : KVD_USB_UNPLUGGED;
  return 0;
}

// The state is the return value itself, and KVD_USB_RNDIS_UNKNOWN stands for both an open and a
// read failure. The first character decides: "1\n" is up, "0\n" and an empty text are down.
int _get_usb_rndis_state(void) {
  char text[32];
  Attribute read = ReadAttribute(kRndisFile, text, sizeof text - 1);
  if (read == Attribute::kCannotOpen) {
    KVD_LOG(kModule, "_get_usb_rndis_state open USB_RNDIS_STATE_SYS_FILE fail\n");
    return KVD_USB_RNDIS_UNKNOWN;
  }
  if (read == Attribute::kCannotRead) {
    KVD_LOG(kModule, "[error]read USB_RNDIS_STATE_SYS_FILE file failed!\n");
    return KVD_USB_RNDIS_UNKNOWN;
  }
  KVD_LOG(kModule, "[info] current usb_rndis state :%s\n", text);
  return text[0] == '1' ? KVD_USB_RNDIS_UP : KVD_USB_RNDIS_DOWN;
}

// Unlike the other getters here, this one writes its output on failure too: *state becomes
// KVD_USB_RNDIS_UNKNOWN and the result is 1.
int KVD_GetUsbRndisState(int* state) {
  if (!state) return 1;
  *state = _get_usb_rndis_state();
  return *state == KVD_USB_RNDIS_UNKNOWN ? 1 : 0;
}

int _get_download_mode_state(int* state) {
  if (state == nullptr) return -1;  // exported: refused, never dereferenced
  char text[32];
  Attribute read = ReadAttribute(kDownloadFile, text, sizeof text - 1);
  if (read == Attribute::kCannotOpen) {
    KVD_LOG(kModule, "_get_download_mode_state open DLOAD_MODE_FILE fail\n");
    return -1;
  }
  if (read == Attribute::kCannotRead) {
    KVD_LOG(kModule, "[error]read usb state file failed!\n");
    return -1;
  }
  KVD_LOG(kModule, "[info] current dload state :%s\n", text);
  // Comparing just the length of the word lets a line feed or more text follow it: "NORMAL\n"
  // matches by its first 6 characters. A text with neither word at its start returns -1 and leaves
  // *state alone.
  if (std::strncmp(text, "DOWNLOAD", 8) == 0) {
    *state = KVD_DOWNLOAD_MODE;
  } else if (std::strncmp(text, "NORMAL", 6) == 0) {
    *state = KVD_NORMAL_MODE;
  } else {
    return -1;
  }
  return 0;
}

// Turns the helper's -1 into 1 and writes *state only after a known word was found.
int KVD_GetDownloadModeState(int* state) {
  if (!state) return 1;
  int local = 0;
  if (_get_download_mode_state(&local) == -1) {
    KVD_LOG(kModule, "_get_download_mode_state failed\n");
    return 1;
  }
  *state = local;
  KVD_LOG(kModule, "KVD_GetDownloadModeState state=%d\n", local);
  return 0;
}

// The three items are read and checked for being non-empty before the first output is written, so
// one missing or empty item leaves all outputs alone. Texts of "4100", "85" and "1" give 4100, 85
// and 1.
int KVD_GetBatteryInf(int* value, int* percent, int* charging) {
  if (!value || !percent || !charging) return 1;
  static const char* const kItems[] = {"battery_value", "battery_pers", "battery_charging"};
  char texts[3][129] = {};
  for (int i = 0; i < 3; ++i) {
    if (!kvd::ReadItemLessOne(kItems[i], texts[i])) {
      KVD_LOG(kModule, "KVD_GetBatteryInf: failure\n");
      return 1;
    }
  }
  KVD_LOG(kModule, "KVD_GetBatteryInf: battery_value=%s,battery_pers=%s, battery_charging=%s\n",
          texts[0], texts[1], texts[2]);
  if (!texts[0][0] || !texts[1][0] || !texts[2][0]) {
    KVD_LOG(kModule, "KVD_GetBatteryInf return FAILURE \n");
    return 1;
  }
  // A non-empty text without a number keeps the caller's value in that output, and the result is
  // still 0.
  ScanDecimal(texts[0], value);
  ScanDecimal(texts[1], percent);
  ScanDecimal(texts[2], charging);
  KVD_LOG(kModule, "KVD_GetBatteryInf: *batteryValues=%d,*battery_pers = %d,*batteryCharing=%d\n",
          *value, *percent, *charging);
  return 0;
}

// The value is passed on unchecked, and the 0 says only that the call was made.
int KVD_SetPoweroffState(int state) {
  KVD_LOG(kModule, "KVD_SetPoweroffState=%d\n", state);
  kiv_lib_key_touchui_poweroff(state);
  return 0;
}

}  // extern "C"
