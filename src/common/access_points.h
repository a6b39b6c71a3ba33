// SPDX-License-Identifier: Apache-2.0
// The store items of the device's two access points (the main network and
// the second, guest network): the one place their names are written. The
// API's key getters and the event service's Wi-Fi pages both read them.
#ifndef KVD_COMMON_ACCESS_POINTS_H
#define KVD_COMMON_ACCESS_POINTS_H

namespace kvd {

inline constexpr int kWepKeyCount = 4;

struct AccessPointItems {
  const char* ssid;
  const char* auth_mode;
  const char* encryption;
  const char* psk;             // the pre-shared key
  const char* default_key_id;  // which WEP key is in use, 0..3
  const char* wep_keys[kWepKeyCount];
};

inline constexpr AccessPointItems kMainAccessPoint{
    "SSID1",   "AuthMode",     "EncrypType",
    "WPAPSK1", "DefaultKeyID", {"Key1Str1", "Key2Str1", "Key3Str1", "Key4Str1"}};
inline constexpr AccessPointItems kGuestAccessPoint{
    "m_SSID",    "m_AuthMode",     "m_EncrypType",
    "m_WPAPSK1", "m_DefaultKeyID", {"m_Key1Str1", "m_Key2Str1", "m_Key3Str1", "m_Key4Str1"}};

}  // namespace kvd

#endif  // KVD_COMMON_ACCESS_POINTS_H
