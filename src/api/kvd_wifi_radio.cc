// Wi-Fi radio: switching the radio, coverage, sleep time, band, the
// device-wide client limit, the driver's load state and the device
// identifier. Getters read the store; setters send one Wi-Fi command.
#include "Device_UI_SDK.h"
#include "api/kvd_wifi_util.h"
#include "ja_wifi.h"

using kvd::wifi::ReadItem;
using kvd::wifi::WordRow;

extern "C" {

const char* const wifi_driver_load_flag[WIFI_DRIVER_LOAD_FLAG_COUNT] = {"loading", "enabled",
                                                                        "unloading", "disabled"};

}  // extern "C"

namespace {

// Store words of the coverage; any other word is long range.
constexpr WordRow kCoverageRows[] = {{"short_mode", 0}, {"medium_mode", 1}, {"long_mode", 2}};
constexpr int kCoverageDefault = 2;

// Band letters; a stored text other than these is -1.
constexpr WordRow kBandRows[] = {{"b", 0}, {"a", 1}};
constexpr int kBandUnknown = -1;

// Position of text in wifi_driver_load_flag, or -1.
int DriverState(const char* text) {
  for (int i = 0; i < WIFI_DRIVER_LOAD_FLAG_COUNT; ++i)
    if (std::strcmp(wifi_driver_load_flag[i], text) == 0) return i;
  return -1;
}

// A number item that must not be empty: 0 with the number, or 1 after
// storing 0 for an empty text.
int NonEmptyNumber(const char* text, int* out) {
  if (text[0] == '\0') {
    *out = 0;
    return 1;
  }
  *out = kvd::wifi::Decimal(text);
  return 0;
}

}  // namespace

extern "C" {

int KVD_SetWifiCoverage(int coverage) {
  WIFI_LOG("KVD_SetWifiCoverage enter\n");
  if (coverage < 0 || coverage >= WIFI_COVERAGE_TYPE_COUNT) return 1;
  int err = ja_wifi_rr_set_coverage(coverage);
  WIFI_LOG("KVD_SetWifiCoverage wifiCoverage=%d,err=%d\n", coverage, err);
  return kvd::wifi::Result(err);
}

int KVD_SetWifiSleepDuration(int duration) {
  WIFI_LOG("KVD_SetWifiSleepDuration enter\n");
  int err = ja_wifi_rr_set_sleep_duration(duration);
  WIFI_LOG("KVD_SetWifiSleepDuration duration=%d,err=%d\n", duration, err);
  return kvd::wifi::Result(err);
}

int KVD_SetWifiState(int state) {
  WIFI_LOG("KVD_SetWifiState enter\n");
  if (state != 0 && state != 1) return 1;
  int err = ja_wifi_rr_set_wifi_state(state);
  WIFI_LOG("KVD_SetWifiState istate=%d,err=%d\n", state, err);
  return kvd::wifi::Result(err);
}

int KVD_SetWifiBand(int band) {
  WIFI_LOG("KVD_SetWifiBand band=%d\n", band);
  const char* letter = kvd::wifi::NumberToWord(kBandRows, band);
  if (letter == nullptr) {
    WIFI_LOG("unknown band\n");
    return 1;
  }
  return kvd::wifi::Result(ja_wifi_rr_set_wifi_band(letter));
}

int KVD_GetWifiCoverage(int* coverage) {
  if (coverage == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiCoverage enter\n");
  char text[32];
  if (!ReadItem("wifi_coverage", text, 31)) {
    WIFI_LOG("KVD_GetWifiCoverage wifiCoverage=%d,err=%d\n", *coverage, JA_REFUSED);
    return 1;
  }
  WIFI_LOG("NV: wifi_coverage=%s\n", text);
  *coverage = kvd::wifi::WordToNumber(kCoverageRows, text, kCoverageDefault);
  WIFI_LOG("KVD_GetWifiCoverage wifiCoverage=%d,err=%d\n", *coverage, 0);
  return 0;
}

int KVD_GetWifiSleepDuration(int* duration) {
  if (duration == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiSleepDuration enter\n");
  char text[32];
  bool ok = ReadItem("sysIdleTimeToSleep", text, 31);
  if (ok) {
    WIFI_LOG("NV: sysIdleTimeToSleep=%s\n", text);
    kvd::wifi::LeadingDecimal(text, duration);
  }
  WIFI_LOG("KVD_GetWifiSleepDuration duration=%d,err=%d\n", *duration, ok ? 0 : JA_REFUSED);
  return ok ? 0 : 1;
}

int KVD_GetWifiState(int* state) {
  WIFI_LOG("KVD_GetWifiState enter\n");
  if (state == nullptr) return 1;
  char text[8];
  if (!ReadItem("RadioOff", text, 7)) {
    WIFI_LOG("KVD_GetWifiState: nv read fail\n");
    return 1;
  }
  WIFI_LOG("KVD_GetWifiState: RadioOff=%s\n", text);
  if (NonEmptyNumber(text, state) != 0) {
    WIFI_LOG("KVD_GetWifiState return FAILURE \n");
    return 1;
  }
  return 0;
}

int _get_wifi_state(int* state) {
  if (state == nullptr) return 1;
  char text[8];
  if (!ReadItem("RadioOff", text, 7)) {
    WIFI_LOG("_get_wifi_state nv read fail\n");
    return 1;
  }
  WIFI_LOG("_get_wifi_state: RadioOff=%s\n", text);
  return NonEmptyNumber(text, state);
}

int KVD_GetWifiDriverState(int* state) {
  WIFI_LOG("KVD_GetWifiDriverState enter\n");
  if (state == nullptr) return 1;
  char text[32];
  if (!ReadItem("wifi_driver_reload_flag", text, 31)) {
    WIFI_LOG("KVD_GetWifiDriverState: nv read fail\n");
    return 1;
  }
  WIFI_LOG("KVD_GetWifiDriverState: wifi_driver_reload_flag=%s\n", text);
  int position = DriverState(text);
  if (position < 0) {
    WIFI_LOG("error wifi_driver_reload_flag=%s\n", text);
    return 1;
  }
  *state = position;
  return 0;
}

int _get_wifi_driver_states(int* state) {
  if (state == nullptr) return 1;
  char text[32];
  if (!ReadItem("wifi_driver_reload_flag", text, 31)) {
    WIFI_LOG("_get_wifi_driver_states read nv fail\n");
    return 1;
  }
  WIFI_LOG("_get_wifi_driver_states: wifi_driver_reload_flag=%s\n", text);
  int position = DriverState(text);
  *state = position < 0 ? WIFI_DRIVER_ENABLED : position;
  return 0;
}

int KVD_GetWifiBand(int* band) {
  if (band == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiBand enter\n");
  char text[8];
  if (!ReadItem("wifi_band", text, 7)) {
    WIFI_LOG("KVD_GetWifiBand band=%d,err=%d\n", *band, JA_REFUSED);
    return 1;
  }
  WIFI_LOG("NV: wifi_band=%s\n", text);
  *band = kvd::wifi::WordToNumber(kBandRows, text, kBandUnknown);
  WIFI_LOG("KVD_GetWifiBand band=%d,err=%d\n", *band, 0);
  return 0;
}

int KVD_GetMaxConnectNum(int* limit) {
  WIFI_LOG("KVD_GetMaxConnectNum enter\n");
  if (limit == nullptr) return 1;
  char text[16];
  if (!ReadItem("WiFi_MAX_Access_Num", text, 15)) {
    WIFI_LOG("KVD_GetMaxConnectNum nv read fail \n");
    return 1;
  }
  WIFI_LOG("NV: WiFi_MAX_Access_Num=%s\n", text);
  if (NonEmptyNumber(text, limit) != 0) {
    WIFI_LOG("KVD_GetMaxConnectNum return FAILURE \n");
    return 1;
  }
  return 0;
}

int KVD_GetDeviceId(char* buffer, int size) {
  WIFI_LOG("KVD_GetDeviceId enter\n");
  if (buffer == nullptr || size <= 0) return 1;
  if (kiv_nvconfig_read("DeviceId", buffer, size) != 1) return 1;
  buffer[size - 1] = '\0';
  WIFI_LOG("KVD_GetDeviceId: pBuf=%s\n", buffer);
  return 0;
}

// ---- Not supported: always 1, arguments unread -----------------------------

int KVD_GetWifiMAC(char*, int) { return 1; }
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
int KVD_GetWifiSpotList(void**) { return 1; }
int KVD_AddWlanSpotProfile(const void*) { return 1; }
int KVD_GetWifiScanNetStatus(int*) { return 1; }
int KVD_GetWifiAvailableNetList(void**) { return 1; }
int KVD_GetMacList(char*, int) { return 1; }
int KVD_GetLastClearTimeRecord(char*, int) { return 1; }

}  // extern "C"
