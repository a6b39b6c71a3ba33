// SPDX-License-Identifier: Apache-2.0
// Wi-Fi radio: switching the radio, coverage, sleep time, band, the
// device-wide client limit, the driver's load state and the device
// identifier. Getters read the store; setters send one Wi-Fi command.
#include "Device_UI_SDK.h"
#include "api/kvd_wifi_util.h"
#include "common/store_rows.h"
#include "ja_wifi.h"

using kvd::log::kSdk;

extern "C" {

// The order carries meaning: the driver state getters use this array as their `positions`, so
// "loading" is 0, "enabled" 1, "unloading" 2 and "disabled" 3. The place of "enabled" has to agree
// with WIFI_DRIVER_ENABLED, which the WPS start compares against.
const char* const wifi_driver_load_flag[WIFI_DRIVER_LOAD_FLAG_COUNT] = {"loading", "enabled",
                                                                        "unloading", "disabled"};

}  // extern "C"

namespace {

// Store words of the coverage; any other word is long range.
constexpr kvd::WordRow kCoverageRows[] = {{"short_mode", 0}, {"medium_mode", 1}, {"long_mode", 2}};
// The second value is the number for a word without a row: "medium_mode" gives 1, while an unknown
// word gives 2, just as "long_mode" does.
constexpr kvd::WordTable kCoverage{kCoverageRows, 2};

// Band letters, both ways; a stored text other than these is -1.
constexpr kvd::WordRow kBandRows[] = {{"b", 0}, {"a", 1}};
// KVD_GetWifiBand turns the letter into its number and KVD_SetWifiBand goes the other way, so a
// new band needs only a row here. The -1 must stay outside the rows' numbers to remain distinct
// from a band.
constexpr kvd::WordTable kBand{kBandRows, -1};

using kvd::rows::Convert;
using kvd::rows::Enter;
using kvd::rows::kShownBuf;
using kvd::rows::kShownItem;
using kvd::rows::kShownNv;
using kvd::rows::NoNumber;
using kvd::rows::Set;

// Two items are each read by two rows. For RadioOff the rows differ only in their log lines. For
// wifi_driver_reload_flag they differ in result: an unknown word fails KVD_GetWifiDriverState but
// gives WIFI_DRIVER_ENABLED from _get_wifi_driver_states. Where `on_empty` stands with
// `empty_fails`, an empty text stores 0 and still reports failure, so the output may change on a
// failed call.
constexpr kvd::rows::Getter kGetters[] = {
    {.function = "KVD_GetWifiCoverage",
     .item = "wifi_coverage",
     .read_size = 31,
     .convert = Convert::kWord,
     .failure = "{fn} wifiCoverage={value},err=1001\n",
     .shown = kShownNv,
     .words = kCoverage,
     .result = "{fn} wifiCoverage={value},err=0\n"},
    {.function = "KVD_GetWifiSleepDuration",
     .item = "sysIdleTimeToSleep",
     .read_size = 31,
     .failure = "{fn} duration={value},err=1001\n",
     .shown = kShownNv,
     .result = "{fn} duration={value},err=0\n"},
    {.function = "KVD_GetWifiState",
     .item = "RadioOff",
     .enter_at = Enter::kBeforeCheck,
     .read_size = 7,
     .failure = "{fn}: nv read fail\n",
     .shown = kShownItem,
     .on_empty = Set(0),
     .empty_fails = true,
     .empty_line = "{fn} return FAILURE \n",
     .no_number = NoNumber::kZero},
    {.function = "_get_wifi_state",
     .item = "RadioOff",
     .enter = nullptr,
     .read_size = 7,
     .failure = "{fn} nv read fail\n",
     .shown = kShownItem,
     .on_empty = Set(0),
     .empty_fails = true,
     .no_number = NoNumber::kZero},
    {.function = "KVD_GetWifiDriverState",
     .item = "wifi_driver_reload_flag",
     .enter_at = Enter::kBeforeCheck,
     .read_size = 31,
     .convert = Convert::kPosition,
     .failure = "{fn}: nv read fail\n",
     .shown = kShownItem,
     .positions = wifi_driver_load_flag,
     .unknown_fails = true,
     .unknown_line = "error {item}={text}\n"},
    {.function = "_get_wifi_driver_states",
     .item = "wifi_driver_reload_flag",
     .enter = nullptr,
     .read_size = 31,
     .convert = Convert::kPosition,
     .failure = "{fn} read nv fail\n",
     .shown = kShownItem,
     .positions = wifi_driver_load_flag,
     .on_unknown = Set(WIFI_DRIVER_ENABLED)},
    {.function = "KVD_GetWifiBand",
     .item = "wifi_band",
     .read_size = 7,
     .convert = Convert::kWord,
     .failure = "{fn} band={value},err=1001\n",
     .shown = kShownNv,
     .words = kBand,
     .result = "{fn} band={value},err=0\n"},
    {.function = "KVD_GetMaxConnectNum",
     .item = "WiFi_MAX_Access_Num",
     .enter_at = Enter::kBeforeCheck,
     .read_size = 15,
     .failure = "{fn} nv read fail \n",
     .shown = kShownNv,
     .on_empty = Set(0),
     .empty_fails = true,
     .empty_line = "{fn} return FAILURE \n",
     .no_number = NoNumber::kZero},
};

// Kept apart from the number rows because KVD_TEXT_GETTER serves it. The row gives no read size,
// as the caller passes a buffer together with its size.
constexpr kvd::rows::Getter kTexts[] = {
    {.function = "KVD_GetDeviceId",
     .item = "DeviceId",
     .enter_at = Enter::kBeforeCheck,
     .shown = kShownBuf},
};

}  // namespace

extern "C" {

int KVD_SetWifiCoverage(int coverage) {
  kvd::ApiCall call("KVD_SetWifiCoverage");
  // The table serves as the range check: a number without a word in wifi_coverage_type is refused
  // before any command is sent. The command itself gets the number, not the word.
  if (kvd::WordAt(wifi_coverage_type, coverage) == nullptr) return call.Refused();
  return call.Done(ja_wifi_rr_set_coverage(coverage), "wifiCoverage", coverage);
}

// Any duration is passed on as given; there is no range check on this side.
int KVD_SetWifiSleepDuration(int duration) {
  kvd::ApiCall call("KVD_SetWifiSleepDuration");
  return call.Done(ja_wifi_rr_set_sleep_duration(duration), "duration", duration);
}

int KVD_SetWifiState(int state) {
  kvd::ApiCall call("KVD_SetWifiState");
  // The radio is a plain switch, so values such as 2 or -1 are refused instead of being taken as
  // on.
  if (state != 0 && state != 1) return call.Refused();
  return call.Done(ja_wifi_rr_set_wifi_state(state), "istate", state);
}

int KVD_SetWifiBand(int band) {
  KVD_LOG(kSdk, "KVD_SetWifiBand band=%d\n", band);
  // The command takes the letter, not the number: 0 is sent as "b" and 1 as "a". Any other number,
  // including the -1 that KVD_GetWifiBand gives for an unknown text, has no letter and ends with 1
  // before anything is sent.
  const char* letter = kBand.Word(band);
  if (letter == nullptr) {
    KVD_LOG(kSdk, "unknown band\n");
    return 1;
  }
  return kvd::ApiResult(ja_wifi_rr_set_wifi_band(letter));
}

// Each line defines the exported function whose row bears the same name, so a function and its
// row's `function` text must be renamed together.
KVD_NUMBER_GETTER(kGetters, KVD_GetWifiCoverage)
KVD_NUMBER_GETTER(kGetters, KVD_GetWifiSleepDuration)
KVD_NUMBER_GETTER(kGetters, KVD_GetWifiState)
KVD_NUMBER_GETTER(kGetters, _get_wifi_state)
KVD_NUMBER_GETTER(kGetters, KVD_GetWifiDriverState)
KVD_NUMBER_GETTER(kGetters, _get_wifi_driver_states)
KVD_NUMBER_GETTER(kGetters, KVD_GetWifiBand)
KVD_NUMBER_GETTER(kGetters, KVD_GetMaxConnectNum)

KVD_TEXT_GETTER(kTexts, KVD_GetDeviceId)

// ---- Not supported: always 1, arguments unread -----------------------------

int KVD_GetWifiMAC(char*, int) { return 1; }
// The outputs of these functions are not written either, so a caller's buffer or number keeps its
// earlier content and only the result tells that there is no answer.
int KVD_GetWifiCountryCode(char*, int) { return 1; }
int KVD_GetWifiBandAndWireMode(int*, int*) { return 1; }
int KVD_SetWifiCountryCode(const char*) { return 1; }
int KVD_SetWifiWirelessMode(int) { return 1; }
int KVD_GetWifiStaConnectionState(int*) { return 1; }
int KVD_SetWifiStaConnectionState(int) { return 1; }
int KVD_GetWifiMvxspotState(int*) { return 1; }
int KVD_SetWifiMvxspotState(int) { return 1; }
int KVD_SetWifiStaCon(const char*, const char*) { return 1; }
int KVD_GetWifiRssi(int*) { return 1; }
int KVD_GetWifiProfileNumber(int*) { return 1; }
// No list is built and the pointer is not set, so there is nothing for the caller to release; the
// same holds for KVD_GetWifiAvailableNetList.
int KVD_GetWifiSpotList(void**) { return 1; }
int KVD_AddWlanSpotProfile(const void*) { return 1; }
int KVD_GetWifiScanNetStatus(int*) { return 1; }
int KVD_GetWifiAvailableNetList(void**) { return 1; }
int KVD_GetMacList(char*, int) { return 1; }
int KVD_GetLastClearTimeRecord(char*, int) { return 1; }

}  // extern "C"
