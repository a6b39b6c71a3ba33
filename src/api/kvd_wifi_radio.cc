// Wi-Fi radio: switching the radio, coverage, sleep time, band, the
// device-wide client limit, the driver's load state and the device
// identifier. Getters read the store; setters send one Wi-Fi command.
#include "Device_UI_SDK.h"
#include "api/kvd_wifi_util.h"
#include "ja_wifi.h"

extern "C" {

const char* const wifi_driver_load_flag[WIFI_DRIVER_LOAD_FLAG_COUNT] = {"loading", "enabled",
                                                                        "unloading", "disabled"};

}  // extern "C"

namespace {

// Store words of the coverage; any other word is long range.
constexpr kvd::WordRow kCoverageRows[] = {{"short_mode", 0}, {"medium_mode", 1}, {"long_mode", 2}};
constexpr kvd::WordTable kCoverage{kCoverageRows, 2};

// Band letters, both ways; a stored text other than these is -1.
constexpr kvd::WordRow kBandRows[] = {{"b", 0}, {"a", 1}};
constexpr kvd::WordTable kBand{kBandRows, -1};

// A number item that must not be empty: 0 with its leading number, or 1
// after storing 0 for an empty text.
int NonEmptyNumber(const char* text, int* out) {
  if (text[0] == '\0') {
    *out = 0;
    return 1;
  }
  *out = kvd::LeadingInt32(text).value_or(0);
  return 0;
}

}  // namespace

extern "C" {

int KVD_SetWifiCoverage(int coverage) {
  kvd::ApiCall call("KVD_SetWifiCoverage");
  if (kvd::WordAt(wifi_coverage_type, coverage) == nullptr) return call.Refused();
  return call.Done(ja_wifi_rr_set_coverage(coverage), "wifiCoverage", coverage);
}

int KVD_SetWifiSleepDuration(int duration) {
  kvd::ApiCall call("KVD_SetWifiSleepDuration");
  return call.Done(ja_wifi_rr_set_sleep_duration(duration), "duration", duration);
}

int KVD_SetWifiState(int state) {
  kvd::ApiCall call("KVD_SetWifiState");
  if (state != 0 && state != 1) return call.Refused();
  return call.Done(ja_wifi_rr_set_wifi_state(state), "istate", state);
}

int KVD_SetWifiBand(int band) {
  WIFI_LOG("KVD_SetWifiBand band=%d\n", band);
  const char* letter = kBand.Word(band);
  if (letter == nullptr) {
    WIFI_LOG("unknown band\n");
    return 1;
  }
  return kvd::ApiResult(ja_wifi_rr_set_wifi_band(letter));
}

int KVD_GetWifiCoverage(int* coverage) {
  if (coverage == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiCoverage enter\n");
  char text[32] = {};
  if (!kvd::ReadItem("wifi_coverage", text, 31)) {
    WIFI_LOG("KVD_GetWifiCoverage wifiCoverage=%d,err=%d\n", *coverage, JA_REFUSED);
    return 1;
  }
  WIFI_LOG("NV: wifi_coverage=%s\n", text);
  *coverage = kCoverage.Number(text);
  WIFI_LOG("KVD_GetWifiCoverage wifiCoverage=%d,err=%d\n", *coverage, 0);
  return 0;
}

int KVD_GetWifiSleepDuration(int* duration) {
  if (duration == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiSleepDuration enter\n");
  char text[32] = {};
  bool ok = kvd::ReadItem("sysIdleTimeToSleep", text, 31);
  if (ok) {
    WIFI_LOG("NV: sysIdleTimeToSleep=%s\n", text);
    kvd::wifi::SetLeading(text, duration);
  }
  WIFI_LOG("KVD_GetWifiSleepDuration duration=%d,err=%d\n", *duration, ok ? 0 : JA_REFUSED);
  return ok ? 0 : 1;
}

int KVD_GetWifiState(int* state) {
  WIFI_LOG("KVD_GetWifiState enter\n");
  if (state == nullptr) return 1;
  char text[8] = {};
  if (!kvd::ReadItem("RadioOff", text, 7)) {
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
  char text[8] = {};
  if (!kvd::ReadItem("RadioOff", text, 7)) {
    WIFI_LOG("_get_wifi_state nv read fail\n");
    return 1;
  }
  WIFI_LOG("_get_wifi_state: RadioOff=%s\n", text);
  return NonEmptyNumber(text, state);
}

int KVD_GetWifiDriverState(int* state) {
  WIFI_LOG("KVD_GetWifiDriverState enter\n");
  if (state == nullptr) return 1;
  char text[32] = {};
  if (!kvd::ReadItem("wifi_driver_reload_flag", text, 31)) {
    WIFI_LOG("KVD_GetWifiDriverState: nv read fail\n");
    return 1;
  }
  WIFI_LOG("KVD_GetWifiDriverState: wifi_driver_reload_flag=%s\n", text);
  std::optional<int> position = kvd::FindPosition(wifi_driver_load_flag, text);
  if (!position) {
    WIFI_LOG("error wifi_driver_reload_flag=%s\n", text);
    return 1;
  }
  *state = *position;
  return 0;
}

int _get_wifi_driver_states(int* state) {
  if (state == nullptr) return 1;
  char text[32] = {};
  if (!kvd::ReadItem("wifi_driver_reload_flag", text, 31)) {
    WIFI_LOG("_get_wifi_driver_states read nv fail\n");
    return 1;
  }
  WIFI_LOG("_get_wifi_driver_states: wifi_driver_reload_flag=%s\n", text);
  *state = kvd::FindPosition(wifi_driver_load_flag, text).value_or(WIFI_DRIVER_ENABLED);
  return 0;
}

int KVD_GetWifiBand(int* band) {
  if (band == nullptr) return 1;
  WIFI_LOG("KVD_GetWifiBand enter\n");
  char text[8] = {};
  if (!kvd::ReadItem("wifi_band", text, 7)) {
    WIFI_LOG("KVD_GetWifiBand band=%d,err=%d\n", *band, JA_REFUSED);
    return 1;
  }
  WIFI_LOG("NV: wifi_band=%s\n", text);
  *band = kBand.Number(text);
  WIFI_LOG("KVD_GetWifiBand band=%d,err=%d\n", *band, 0);
  return 0;
}

int KVD_GetMaxConnectNum(int* limit) {
  WIFI_LOG("KVD_GetMaxConnectNum enter\n");
  if (limit == nullptr) return 1;
  char text[16] = {};
  if (!kvd::ReadItem("WiFi_MAX_Access_Num", text, 15)) {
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
