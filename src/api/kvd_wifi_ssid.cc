// SPDX-License-Identifier: Apache-2.0
// SSIDs and keys for the screen: the two network names, the key each one's
// security settings call for, the guest network switch and the display
// flags. Keys are handed to the caller and never written to the log.
#include "Device_UI_SDK.h"
#include "api/kvd_wifi_util.h"
#include "common/access_points.h"
#include "common/api.h"
#include "common/store_rows.h"
#include "ja_wifi.h"

using kvd::log::kSdk;

extern "C" {

const char* const key_str[WIFI_WEP_KEY_COUNT] = {
    kvd::kMainAccessPoint.wep_keys[0], kvd::kMainAccessPoint.wep_keys[1],
    kvd::kMainAccessPoint.wep_keys[2], kvd::kMainAccessPoint.wep_keys[3]};
const char* const m_key_str[WIFI_WEP_KEY_COUNT] = {
    kvd::kGuestAccessPoint.wep_keys[0], kvd::kGuestAccessPoint.wep_keys[1],
    kvd::kGuestAccessPoint.wep_keys[2], kvd::kGuestAccessPoint.wep_keys[3]};

}  // extern "C"

namespace {

// One SSID's key getter over its access point's store items. Not a store
// row: it reads the mode, the encryption (the guest also its switch, which
// must be readable) and, for WEP, the key index, and only then knows which
// item holds the key; the two SSIDs write different lines on the way.
struct SsidItems {
  const char* function;
  bool guest;
  const kvd::AccessPointItems& items;
};

constexpr SsidItems kMain{"KVD_GetSSIDKey", false, kvd::kMainAccessPoint};
constexpr SsidItems kGuest{"KVD_GetGuestSSIDKey", true, kvd::kGuestAccessPoint};

// Which key an authentication mode calls for (letter case ignored), after
// the WEP test.
enum KeyKind { kUnknownMode = -1, kNoKey, kPreShared };
constexpr kvd::WordRow kAuthRows[] = {{"OPEN", kNoKey},
                                      {"WPAPSK", kPreShared},
                                      {"WPA2PSK", kPreShared},
                                      {"WPAPSKWPA2PSK", kPreShared}};
constexpr kvd::WordTable kAuth{kAuthRows, kUnknownMode, kvd::Letters::kAnyCase};

// Reads key item `item` straight into the caller's buffer (size - 1); logs
// only the read's result. The buffer is emptied first, so that a failed
// read (or a buffer of one byte) never leaves an earlier key in it.
int ReadKey(const SsidItems& s, const char* item, char* buffer, int size) {
  buffer[0] = '\0';
  int res = kvd::ReadInto(item, buffer, size, kvd::Cut::kLessOne) ? 1 : 0;
  KVD_LOG(kSdk, "%s key read nv_res=%d\n", s.function, res);
  return res == 1 ? 0 : 1;
}

int GetKey(const SsidItems& s, char* buffer, int size) {
  kvd::LogEnter(s.function);
  if (buffer == nullptr || size <= 0) return 1;
  char encryption[32] = {}, auth[32] = {}, enable[8] = {};
  int res1 = kvd::ReadItemLessOne(s.items.encryption, encryption) ? 1 : 0;
  int res2 = kvd::ReadItemLessOne(s.items.auth_mode, auth) ? 1 : 0;
  if (s.guest) {
    // The switch must be readable, though its value does not matter.
    int res3 = kvd::ReadItemLessOne("m_ssid_enable", enable) ? 1 : 0;
    KVD_LOG(kSdk, "nv_res1=%d, nv_res2=%d,nv_res3=%d\n", res1, res2, res3);
    if (res1 != 1 || res2 != 1 || res3 != 1) {
      KVD_LOG(kSdk, "read nv failed\n");
      return 1;
    }
    KVD_LOG(kSdk, "KVD_GetGuestSSIDKey m_auth_mode=%s,m_encryp_type=%s,m_ssid_enable=%s\n", auth,
            encryption, enable);
  } else {
    KVD_LOG(kSdk, "NV EncrypType nv_res1=%d,AuthMode nv_res2=%d\n", res1, res2);
    if (res1 != 1 || res2 != 1) {
      KVD_LOG(kSdk, "read nv failed\n");
      return 1;
    }
    KVD_LOG(kSdk, "KVD_GetSSIDKey auth_mode=%s,encryp_type=%s\n", auth, encryption);
  }

  if (kvd::wifi::IsWep(auth, encryption)) {
    char index_text[8] = {};
    int res = kvd::ReadItemLessOne(s.items.default_key_id, index_text) ? 1 : 0;
    if (s.guest)
      KVD_LOG(kSdk, "m_DefaultKeyID=%s,nv_res1=%d\n", index_text, res);
    else
      KVD_LOG(kSdk, "DefaultKeyID=%s,nv_res=%d\n", index_text, res);
    const char* item =
        res == 1 ? kvd::WordAt(std::span(s.items.wep_keys), kvd::LeadingOr(index_text, -1))
                 : nullptr;
    if (item == nullptr) return 1;  // unreadable, empty, not 0..3
    return ReadKey(s, item, buffer, size);
  }
  switch (kAuth.Number(auth)) {
    case kNoKey:
      buffer[0] = '\0';
      return 0;
    case kPreShared:
      return ReadKey(s, s.items.psk, buffer, size);
    default:
      KVD_LOG(kSdk, "Unknown authmode\n");
      return 1;
  }
}

using kvd::rows::kShownBuf;
using kvd::rows::kShownNv;
using kvd::rows::Set;

// A display flag: an empty item shows the flag "1" (shown by default).
#define KVD_FLAG_GETTER(fn, it)                                     \
  {                                                                 \
    .function = #fn, .item = (it), .read_size = 7, .if_empty = "1", \
    .shown = "{fn}: nv {item}={text}\n", .result = kShownBuf        \
  }

constexpr kvd::rows::Getter kTexts[] = {
    // The last byte of the buffer is never written by the read.
    {.function = "KVD_GetSSID",
     .item = kvd::kMainAccessPoint.ssid,
     .cut = kvd::Cut::kLessOne,
     .shown = kShownNv},
    KVD_FLAG_GETTER(KVD_IfDisplaySSID, "display_ssid_on_touchUI"),
    KVD_FLAG_GETTER(KVD_IfDisplayGuestSSID, "display_ssid2_on_touchUI"),
    KVD_FLAG_GETTER(KVD_IfDisplaySSIDKey, "display_wifi_pwd_on_touchUI"),
};

// The display flags' setters take the text "0" or "1".
#define KVD_FLAG_SETTER(fn, it)                       \
  {                                                   \
    .function = #fn, .item = (it), .flag_only = true, \
    .refused = "{fn} inparam error,pBuf={text}\n"     \
  }

constexpr kvd::rows::TextSetter kFlagSetters[] = {
    KVD_FLAG_SETTER(KVD_SetDisplaySSID, "display_ssid_on_touchUI"),
    KVD_FLAG_SETTER(KVD_SetDisplayGuestSSID, "display_ssid2_on_touchUI"),
    KVD_FLAG_SETTER(KVD_SetDisplaySSIDKey, "display_wifi_pwd_on_touchUI"),
};

constexpr kvd::rows::Getter kNumbers[] = {
    // An empty switch counts as on.
    {.function = "KVD_GetGuestSSIDEnableState",
     .item = "m_ssid_enable",
     .enter_at = kvd::rows::Enter::kBeforeCheck,
     .read_size = 7,
     .failure = "{fn} enableState={value},err=1001\n",
     .shown = kShownNv,
     .on_empty = Set(1),
     .result = "{fn} enableState={value},err=0\n"},
    {.function = "KVD_GetSSIDWebKeyShownState",
     .item = "wifikey_display_enable",
     .enter_at = kvd::rows::Enter::kBeforeCheck,
     .on_missing = Set(-1),
     .shown = kShownBuf},
};

}  // namespace

extern "C" {

KVD_TEXT_GETTER(kTexts, KVD_GetSSID)

int KVD_GetGuestSSID(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 1;
  kvd::LogEnter("KVD_GetGuestSSID");
  char ssid[128] = {}, enable[8] = {};
  int res1 = kvd::ReadItemLessOne(kvd::kGuestAccessPoint.ssid, ssid) ? 1 : 0;
  int res2 = kvd::ReadItemLessOne("m_ssid_enable", enable) ? 1 : 0;
  KVD_LOG(kSdk, "KVD_GetGuestSSID nv_res1=%d,nv_res2=%d\n", res1, res2);
  KVD_LOG(kSdk, "KVD_GetGuestSSID NV guest ssid=%s,multi_ssid_enable=%s\n", ssid, enable);
  if (res1 != 1) {
    KVD_LOG(kSdk, "kiv_nvconfig_read failed \n");
    return 1;
  }
  kvd::CopyText(buffer, size, ssid);
  return 0;
}

int KVD_GetSSIDKey(char* buffer, int size) { return GetKey(kMain, buffer, size); }

int KVD_GetGuestSSIDKey(char* buffer, int size) { return GetKey(kGuest, buffer, size); }

KVD_NUMBER_GETTER(kNumbers, KVD_GetGuestSSIDEnableState)

int KVD_SetGuestSSIDEnableState(int state) {
  kvd::LogEnter("KVD_SetGuestSSIDEnableState");
  if (state != 0 && state != 1) {
    KVD_LOG(kSdk, "KVD_SetGuestSSIDEnableState enableState=%d, error\n", state);
    return 1;
  }
  return kvd::ApiResult(ja_wifi_rr_set_multi_ssid_enable_state(state));
}

KVD_TEXT_GETTER(kTexts, KVD_IfDisplaySSID)
KVD_TEXT_GETTER(kTexts, KVD_IfDisplayGuestSSID)
KVD_TEXT_GETTER(kTexts, KVD_IfDisplaySSIDKey)

KVD_TEXT_SETTER(kFlagSetters, KVD_SetDisplaySSID)
KVD_TEXT_SETTER(kFlagSetters, KVD_SetDisplayGuestSSID)
KVD_TEXT_SETTER(kFlagSetters, KVD_SetDisplaySSIDKey)

KVD_NUMBER_GETTER(kNumbers, KVD_GetSSIDWebKeyShownState)

// ---- Not supported: SSIDs and keys change only through the web interface ----

int KVD_SetSSID(const char*) { return 1; }
int KVD_SetSSIDKey(const char*) { return 1; }
int KVD_GetSSIDType(int*) { return 1; }
int KVD_GetSSIDDisplayState(int*) { return 1; }

}  // extern "C"
