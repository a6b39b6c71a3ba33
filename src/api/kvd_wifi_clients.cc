// SPDX-License-Identifier: Apache-2.0
// Who is on the hotspot and who may join: the connected clients, the client
// limits, the MAC black list, and WPS push-button pairing for either SSID.
#include <cstdlib>
#include <cstring>

#include "Device_UI_SDK.h"
#include "api/kvd_wifi_util.h"
#include "common/access_points.h"
#include "common/api.h"
#include "common/json_text.h"
#include "common/store_rows.h"
#include "ja_wifi.h"
#include "kiv_base64_url.h"

using kvd::log::kSdk;

namespace {

using kvd::rows::kShownNv;

// Separator logged after each entry by print_wifi_station_list and print_wifi_black_list.
constexpr const char* kStars = "***********************************************";  // 47
// sizeof counts the terminating zero as well, so 47 stars make 48.
static_assert(sizeof("***********************************************") == 48);

// ---- Client limits -------------------------------------------------------------

constexpr kvd::rows::Getter kStoreGetters[] = {
    {.function = "KVD_GetMainSSIDMaxConnectDevice",
     .item = "MAX_Access_num",
     .enter_at = kvd::rows::Enter::kBeforeCheck,
     .read_size = 7,
     .failure = "{fn} deviceCount={value},err=1001\n",
     .shown = kShownNv,
     .result = "{fn} deviceCount={value},err=0\n"},
    {.function = "KVD_GetGuestSSIDMaxConnectDevice",
     .item = "m_MAX_Access_num",
     .enter_at = kvd::rows::Enter::kBeforeCheck,
     .read_size = 7,
     .failure = "{fn} deviceCount={value},err=1001\n",
     .shown = kShownNv,
     .result = "{fn} deviceCount={value},err=0\n"},
    // An empty item is 0.
    {.function = "KVD_GetWPSState",
     .item = "WscModeOption",
     .enter_at = kvd::rows::Enter::kBeforeCheck,
     .read_size = 7,
     .failure = "{fn} istate={value},err=1001\n",
     .shown = kShownNv,
     .no_number = kvd::rows::NoNumber::kZero,
     .result = "{fn} istate={value},err=0\n"},
};

// The per-SSID limit command names the SSID as the web server holds it.
int SetLimit(bool guest, int limit) {
  // Zeroed because the SSID is logged before err is looked at: when the exchange fails without
  // filling the record, the line shows an empty name instead of stray memory.
  wifi_basic_info info{};
  int err = ja_rr_get_wifi_basic_info(&info);
  if (guest)
    KVD_LOG(kSdk, "ja_rr_get_wifi_basic_info guest_ssid=%s,err=%d\n", info.m_SSID, err);
  else
    KVD_LOG(kSdk, "ja_rr_get_wifi_basic_info main_ssid=%s,err=%d\n", info.SSID1, err);
  if (err != 0) return 1;
  // One area serves both networks although it is sized by SSID1. The name arrives with its JSON
  // escapes and the limit command takes it decoded, so a name held as a\"b is sent as a"b. If
  // decoding fails nothing is sent, since a partial name would not match the network.
  char ssid[sizeof info.SSID1];
  if (!kvd::UnescapeJsonText(guest ? info.m_SSID : info.SSID1, ssid)) {
    KVD_LOG(kSdk, "ssid not complete, limit not sent\n");
    return 1;
  }
  // The two networks have separate commands with the same arguments, so `guest` must pick the same
  // side here as it did for the name above. The limit itself is passed on without a range check.
  return kvd::ApiResult(guest ? ja_wifi_rr_set_ssid2_max_connect_device(ssid, limit)
                              : ja_wifi_rr_set_ssid1_max_connect_device(ssid, limit));
}

// ---- WPS -------------------------------------------------------------------------

constexpr int kEncodedSsidArea = 385;
// The SSID read in StartWps has at most 127 characters, and URL encoding makes at most three of
// each: 127 * 3 = 381. The area of 385 therefore keeps at least four zero bytes behind the longest
// text, which terminate it.
constexpr int kEncodedSsidMax = 381;

int StartWps(bool guest) {
  int state = WIFI_DRIVER_ENABLED;  // an unreadable item leaves it enabled
  int res = _get_wifi_driver_states(&state);
  KVD_LOG(kSdk, "_get_wifi_driver_states wifi_driver_state=%d,err=%d\n", state, res);
  if (state != WIFI_DRIVER_ENABLED) {
    KVD_LOG(kSdk, "KVD_SetWPSEnble wifi driver not ok,set wps failed\n");
    return 1;
  }

  wifi_basic_info info{};
  int err = ja_rr_get_wifi_basic_info(&info);
  const char* auth = guest ? info.m_AuthMode : info.AuthMode;
  const char* encryption = guest ? info.m_EncrypType : info.EncrypType;
  int hidden = guest ? info.m_HideSSID : info.HideSSID;
  if (guest) {
    KVD_LOG(kSdk, "ja_rr_get_wifi_basic_info guest ssid=%s,err=%d\n", info.m_SSID, err);
    KVD_LOG(kSdk, "m_auth_mode=%s,m_encryp_type=%s,m_hide_ssid=%d,err=%d\n", auth, encryption,
            hidden, err);
  } else {
    KVD_LOG(kSdk, "ja_rr_get_wifi_basic_info ssid1=%s,err=%d\n", info.SSID1, err);
    KVD_LOG(kSdk, "auth_mode=%s,encryp_type=%s,hide_ssid=%d,err=%d\n", auth, encryption, hidden,
            err);
  }
  if (err != 0) return 1;
  if (kvd::wifi::IsWep(auth, encryption)) {
    KVD_LOG(kSdk, "WIFI auth SHARED or encryp WEP,can not enable wps\n");
    return 1;
  }
  if (hidden == 1) {
    if (guest)
      KVD_LOG(kSdk, "WIFI hide ssid2,can not enable guest wps\n");
    else
      KVD_LOG(kSdk, "WIFI hide ssid1,can not enable wps\n");
    return 1;
  }
  if (guest && info.m_ssid_enable == 0) {
    KVD_LOG(kSdk, "WIFI multi_ssid_enable is 0,can not enable guest wps\n");
    return 1;
  }

  char ssid[128] = {};
  if (!kvd::ReadItemLessOne(guest ? kvd::kGuestAccessPoint.ssid : kvd::kMainAccessPoint.ssid, ssid))
    return 1;
  if (guest)
    KVD_LOG(kSdk, "NV: m_SSID=%s\n", ssid);
  else
    KVD_LOG(kSdk, "NV: SSID1=%s\n", ssid);

  int length = 0;
  char* encoded = php_url_encode(ssid, static_cast<int>(std::strlen(ssid)), &length);
  if (encoded == nullptr) return 1;
  char url_ssid[kEncodedSsidArea] = {0};
  if (length > kEncodedSsidMax) length = kEncodedSsidMax;
  if (length > 0) std::memcpy(url_ssid, encoded, static_cast<size_t>(length));
  std::free(encoded);
  KVD_LOG(kSdk, "urlSSID=%s\n", url_ssid);
  return kvd::ApiResult(ja_wifi_rr_set_wps_pbc_enable(url_ssid));
}

// Puts the SSID names of the store into the entries of the main and the
// guest network. A missing name leaves the list as it is; false when a
// store read failed for want of memory (the list must not be handed out).
bool CorrectSsids(wifi_station_list* list) {
  if (list == nullptr) return true;
  kvd::LogEnter("correct_wifi_station_list_ssid");
  char main_ssid[128] = {}, guest_ssid[128] = {};
  kvd::ItemRead read = kvd::CheckedReadLessOne(kvd::kMainAccessPoint.ssid, main_ssid);
  if (read != kvd::ItemRead::kFound) return read != kvd::ItemRead::kFault;
  KVD_LOG(kSdk, "NV: SSID1=%s\n", main_ssid);
  read = kvd::CheckedReadLessOne(kvd::kGuestAccessPoint.ssid, guest_ssid);
  if (read != kvd::ItemRead::kFound) return read != kvd::ItemRead::kFault;
  KVD_LOG(kSdk, "NV: m_SSID=%s\n", guest_ssid);
  KVD_LOG(kSdk, "correct_wifi_station_list_ssid nCount=%d\n", list->count);
  for (int32_t i = 0; i < list->count; ++i) {
    wifi_station& s = list->entries[i];
    if (std::strcmp(s.whitch_ssid, "ssid1") == 0)
      kvd::CopyText(s.ssid, sizeof s.ssid, main_ssid);
    else if (std::strcmp(s.whitch_ssid, "ssid2") == 0)
      kvd::CopyText(s.ssid, sizeof s.ssid, guest_ssid);
  }
  return true;
}

}  // namespace

extern "C" {

// ---- Clients ----------------------------------------------------------------------

int KVD_GetConnectedWifiStation(char* buffer, int size) {
  if (buffer == nullptr) return 1;
  kvd::LogEnter("KVD_GetConnectedWifiStation");
  char macs[JA_WIFI_STATION_MAC_SIZE] = {0};
  int err = ja_rr_get_connected_wifi_station(macs);
  kvd::CopyText(buffer, size, macs);
  KVD_LOG(kSdk, "KVD_GetConnectedWifiStation macaddress=%s,err=%d\n", macs, err);
  return kvd::ApiResult(err);
}

void correct_wifi_station_list_ssid(wifi_station_list* list) { CorrectSsids(list); }

void print_wifi_station_list(const wifi_station_list* list) {
  if (list == nullptr) return;
  KVD_LOG(kSdk, "KVD_GetConnectedWifiStationList nCount=%d\n", list->count);
  for (int32_t i = 0; i < list->count; ++i) {
    const wifi_station& s = list->entries[i];
    // Bounded by the field widths, whoever filled the entry.
    KVD_LOG(kSdk, "ssid=%.127s\n", s.ssid);
    KVD_LOG(kSdk, "mac_addr=%.63s\n", s.mac_addr);
    KVD_LOG(kSdk, "host_name=%.127s\n", s.hostname);
    KVD_LOG(kSdk, "ip_addr=%.63s\n", s.ip_addr);
    KVD_LOG(kSdk, "%s\n", kStars);
  }
}

int KVD_GetConnectedWifiStationList(wifi_station_list** list) {
  if (list == nullptr) return 1;
  kvd::LogEnter("KVD_GetConnectedWifiStationList");
  wifi_station_list* got = nullptr;
  int err = ja_wifi_rr_get_station_list(&got);
  if (err == 0 && !CorrectSsids(got)) {
    std::free(got);
    err = JA_POST_FAILED;
  }
  if (err == 0) {
    *list = got;
    print_wifi_station_list(got);
  }
  KVD_LOG(kSdk, "KVD_GetConnectedWifiStationList err=%d\n", err);
  return kvd::ApiResult(err);
}

int KVD_GetCurrentWifiConnectNum(int* count) {
  if (count == nullptr) return 1;
  kvd::LogEnter("KVD_GetCurrentWifiConnectNum");
  wifi_station_list* got = nullptr;
  int err = ja_wifi_rr_get_station_list(&got);
  if (err == 0) {
    *count = got != nullptr ? got->count : 0;
    KVD_LOG(kSdk, "KVD_GetCurrentWifiConnectNum stationNum=%d\n", *count);
  }
  std::free(got);
  KVD_LOG(kSdk, "KVD_GetCurrentWifiConnectNum err=%d\n", err);
  return kvd::ApiResult(err);
}

// ---- Limits --------------------------------------------------------------------------

KVD_NUMBER_GETTER(kStoreGetters, KVD_GetMainSSIDMaxConnectDevice)

KVD_NUMBER_GETTER(kStoreGetters, KVD_GetGuestSSIDMaxConnectDevice)

int KVD_SetMainSSIDMaxConnectDevice(int limit) {
  kvd::LogEnter("KVD_SetMainSSIDMaxConnectDevice");
  return SetLimit(false, limit);
}

int KVD_SetGuestSSIDMaxConnectDevice(int limit) {
  kvd::LogEnter("KVD_SetGuestSSIDMaxConnectDevice");
  return SetLimit(true, limit);
}

// Sets both limits with one command, without naming the SSIDs, so unlike SetLimit it needs no
// settings from the web server first.
int KVD_SetMainGuestSSIDConnectDeviceNum(int main_limit, int guest_limit) {
  KVD_LOG(kSdk, "KVD_SetMainGuestSSIDConnectDeviceNum mainNum=%d,guestNum=%d\n", main_limit,
          guest_limit);
  return kvd::ApiResult(ja_wifi_rr_set_main_guest_ssid_connect_device_num(main_limit, guest_limit));
}

int KVD_SetWifiMaxConnectDeviceNum(int total_limit) {
  KVD_LOG(kSdk, "KVD_SetWifiMaxConnectDeviceNum maxNum=%d\n", total_limit);
  return kvd::ApiResult(ja_wifi_rr_set_max_connect_device_num(total_limit));
}

// ---- Black list ------------------------------------------------------------------------

int KVD_SetWifiBlackList(const char* black_list) {
  kvd::LogEnter("KVD_SetWifiBlackList");
  if (black_list == nullptr) return 1;
  int err = ja_wifi_rr_set_block_black_list(black_list);
  KVD_LOG(kSdk, "ja_wifi_rr_set_block_black_list black_list=%s,err=%d\n", black_list, err);
  return kvd::ApiResult(err);
}

int KVD_GetWifiBlackList(char** black_list) {
  kvd::LogEnter("KVD_GetWifiBlackList");
  if (black_list == nullptr) return 1;
  wifi_mac_filter_info info{};
  int err = ja_wifi_rr_get_block_black_list(&info);
  KVD_LOG(kSdk, "ja_wifi_rr_get_block_black_list blacklist=%s,err=%d\n", info.wifi_mac_black_list,
          err);
  if (err != 0) return 1;
  size_t n = std::strlen(info.wifi_mac_black_list);
  auto* copy = static_cast<char*>(std::calloc(n + 1, 1));
  if (copy == nullptr) return 1;
  std::memcpy(copy, info.wifi_mac_black_list, n);
  *black_list = copy;
  return 0;
}

void print_wifi_black_list(const wifi_black_list* list) {
  if (list == nullptr) return;
  KVD_LOG(kSdk, "KVD_GetWifiBlackListAddHostname nCount=%d\n", list->count);
  for (int32_t i = 0; i < list->count; ++i) {
    KVD_LOG(kSdk, "host_name=%.127s\n", list->entries[i].HostName);
    KVD_LOG(kSdk, "mac_addr=%.63s\n", list->entries[i].HostMAC);
    KVD_LOG(kSdk, "%s\n", kStars);
  }
}

int KVD_GetWifiBlackListAddHostname(wifi_black_list** list) {
  if (list == nullptr) return 1;
  kvd::LogEnter("KVD_GetWifiBlackListAddHostname");
  wifi_black_list* got = nullptr;
  int err = ja_wifi_rr_get_black_list_add_hostname(&got);
  if (err == 0) {
    *list = got;
    print_wifi_black_list(got);
  }
  KVD_LOG(kSdk, "KVD_GetWifiBlackListAddHostname err=%d\n", err);
  return kvd::ApiResult(err);
}

// ---- WPS ---------------------------------------------------------------------------------

int KVD_SetWPSEnble(void) {
  kvd::LogEnter("KVD_SetWPSEnble");
  return StartWps(false);
}

int KVD_SetGuestSSIDWPSEnble(void) {
  kvd::LogEnter("KVD_SetGuestSSIDWPSEnble");
  return StartWps(true);
}

KVD_NUMBER_GETTER(kStoreGetters, KVD_GetWPSState)

// The guest network shares the main network's WPS state and its lines.
int KVD_GetGuestSSIDWPSState(int* state) {
  // The row is looked up under the main function's name, so a change to that row changes both
  // getters.
  return kvd::rows::GetNumber(kvd::rows::Find(kStoreGetters, "KVD_GetWPSState"), state);
}

// Sends nothing and fails on every call.
int KVD_WPSPairSSID(void) { return 1; }

}  // extern "C"
