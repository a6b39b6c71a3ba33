// SPDX-License-Identifier: Apache-2.0
// Display pages filled from the configuration store on request: the Wi-Fi
// name and key of the main and second access points, the web-interface
// address and the firmware version; and the event service's own store
// routines. Keys are shown on the screen only: no key reaches the log.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/access_points.h"
#include "common/store.h"
#include "events/event_util.h"
#include "mmi_main.h"

namespace {

// Runs a small set of display pages as toggles driven by key messages. ssid_state tells which page
// is open (0 none, 1 main access point, 2 second access point, 3 web address) and version_state
// does the same for the version page; each side refuses to open while the other is active. The
// pages share ssid_string and key_string, so the state has to be checked before these are
// refilled. Access point pages are built by one routine that takes a table of store item names, so
// both access points follow the same path.
constexpr const char* kMain = kvd::log::kMain;
constexpr int kItem = 128;  // the store routines' value size
// One byte more than kItem, so a value filling all 128 bytes still ends in the zero the buffer was
// initialised with.
constexpr int kText = 129;  // work texts of the pages

// One access point's page: its store items, its caption and its WEP reader.
struct AccessPoint {
  const char* function;  // for the log lines
  const kvd::AccessPointItems& items;
  const char* caption;  // "SSID1" / "SSID2"
  // Points to the exported reader for the same access point, which comes back to ReadWepKey with
  // this very table.
  int (*read_wep_key)(char* key);
};

const AccessPoint kMainAp = {"kiv_lan_get_ssid1_security_info", kvd::kMainAccessPoint, "SSID1",
                             kiv_lan_read_wep_defaultkey1_from_nv};
const AccessPoint kSecondAp = {"kiv_lan_get_ssid2_security_info", kvd::kGuestAccessPoint, "SSID2",
                               kiv_lan_read_wep_defaultkey2_from_nv};

struct Rewrite {
  const char* from;
  const char* to;
};
// Whole words are compared, so "WPAPSK" does not catch "WPAPSKWPA2PSK" and the order of the rows
// is free.
constexpr Rewrite kAuthModes[] = {
    {"WPAPSKWPA2PSK", "WPA-PSK/WPA2-PSK"}, {"WPAPSK", "WPA-PSK"}, {"WPA2PSK", "WPA2-PSK"}};
constexpr Rewrite kEncryptions[] = {{"TKIPCCMP", "AUTO"}, {"CCMP", "AES"}};

// A word without a row is returned as it came, as the caller's own pointer, so the result lives
// only as long as that buffer. "WPA2PSK" with "CCMP" ends up as "WPA2-PSK-AES", while "TKIP" stays
// "TKIP".
template <size_t N>
const char* Rewritten(const Rewrite (&rows)[N], const char* word) {
  for (const Rewrite& r : rows)
    if (std::strcmp(r.from, word) == 0) return r.to;
  return word;
}

// Clears a text over its current length.
void Clear(char* text) { std::memset(text, 0, std::strlen(text)); }

// The store routines' line for an item they could not read; errno (which
// tells a failure from a missing item) is kept for the caller.
void LogFailedRead(const char* key) {
  const int why = errno;
  KVD_LOG(kMain, "error: read failed!---%s\n", key);
  errno = why;
}

// Reads an item into a zeroed work text with the store routines' value size
// (a missing item leaves it empty). False when the store ran out of memory
// on the way (errno is ENOMEM): a page must not show such an item as an
// empty value.
bool ReadPageItem(const char* key, char (&text)[kText]) {
  static_assert(kText == kItem + 1, "the page read fills all but the text's last byte");
  const kvd::ItemRead read = kvd::CheckedReadLessOne(key, text);
  if (read != kvd::ItemRead::kFound) LogFailedRead(key);
  return read != kvd::ItemRead::kFault;
}

int ReadWepKey(const AccessPoint& ap, const char* function, char* key) {
  char text[kText] = {};
  errno = 0;
  if (kiv_mmi_read_nv_item(ap.items.default_key_id, text) != 0) {
    KVD_LOG(kMain, "[%s] :read DefaultKeyID failed\n", function);
    return 0;
  }
  int index = kvd::LeadingOr(text, 0);
  std::memset(text, 0, sizeof text);
  if (index >= 0 && index < kvd::kWepKeyCount && !ReadPageItem(ap.items.wep_keys[index], text))
    return 0;
  std::memcpy(key, text, std::strlen(text) + 1);
  KVD_LOG(kMain, "[%s] : default key index %d\n", function, index);
  return 1;
}

// Fills the access point's name, key and security texts. False, with the
// three texts empty, when an item could not be read for want of memory.
bool SecurityInfo(const AccessPoint& ap, char* ssid, char* key, char* security) {
  char name[kText] = {}, auth[kText] = {}, encryption[kText] = {}, chosen[kText] = {};
  Clear(ssid);
  Clear(security);
  Clear(key);
  const auto unread = [&] {
    KVD_LOG(kMain, "[%s] : store read failed (out of memory)\n", ap.function);
    return false;
  };
  if (!ReadPageItem(ap.items.ssid, name) || !ReadPageItem(ap.items.auth_mode, auth) ||
      !ReadPageItem(ap.items.encryption, encryption))
    return unread();
  std::memcpy(ssid, name, std::strlen(name) + 1);
  KVD_LOG(kMain, "[%s] : ----get SSID-----%s\n", ap.function, name);

  const char* enc = Rewritten(kEncryptions, encryption);
  // Two long store words are cut to the text's size; a failed print leaves
  // the text empty (checking it also keeps -Os from warning of the cut).
  if (std::snprintf(security, kText, "%s-%s", Rewritten(kAuthModes, auth), enc) < 0)
    Clear(security);

  if (std::strcmp(encryption, "NONE") == 0) {
    std::snprintf(chosen, sizeof chosen, "%s", "No Encryption Key");
  } else if (std::strcmp(encryption, "WEP") == 0) {
    if (ap.read_wep_key(chosen) != 1) {
      if (errno == ENOMEM) {
        Clear(ssid);
        Clear(security);
        return unread();
      }
      KVD_LOG(kMain, "[%s] : ----get wep key failed\n", ap.function);
      return true;
    }
  } else if (!ReadPageItem(ap.items.psk, chosen)) {
    Clear(ssid);
    Clear(security);
    return unread();
  }
  std::memcpy(key, chosen, std::strlen(chosen) + 1);
  return true;
}

// Writes the name and key lines of one access point's page (a refresh
// clears the page's texts first); false, with the page as it was, when its
// items could not be read.
bool ShowAccessPoint(const AccessPoint& ap, bool refresh = false) {
  char name[kText] = {}, key[kText] = {}, security[kText] = {};
  if (!SecurityInfo(ap, name, key, security)) return false;
  if (refresh) {
    Clear(ssid_string);
    Clear(key_string);
    Clear(sec_string);
  }
  std::snprintf(ssid_string, sizeof ssid_string, "%s:%s", ap.caption, name);
  std::snprintf(key_string, sizeof key_string, "%s:%s", "KEY", key);
  return true;
}

void CloseSsidPage() {
  kvd::Put(ssid_state, 0);
  Clear(ssid_string);
  Clear(key_string);
  Clear(sec_string);
}

// Writing and saving are separate steps, and 0 is returned only when both succeed. The log gets
// the item's name but not its value.
int WriteItem(const char* key, const char* value) {
  if (!kvd::WriteItemSized(key, value, kItem)) {
    KVD_LOG(kMain, "error: read nvconfig failed!---%s\n", key);
    return -1;
  }
  if (!kvd::SaveItems()) {
    KVD_LOG(kMain, "error: save nvconfig failed!---%s\n", key);
    return -1;
  }
  return 0;
}

// Rereads the multi-SSID switch (kept as it was unless the item holds 0 or
// 1).
kvd::ItemRead ReadMultiSsidSwitch() {
  char text[kItem];
  const kvd::ItemRead read = kvd::CheckedRead("m_ssid_enable", text, kItem);
  if (read != kvd::ItemRead::kFound) return read;
  int n = kvd::LeadingOr(text, 0);
  if (n == 0 || n == 1) kvd::Put(mssid_enable, n);
  KVD_LOG(kMain, "mssid_enable %d\n", kvd::Get(mssid_enable));
  return read;
}

}  // namespace

extern "C" {

int32_t ssid_state = 0;
int32_t version_state = 0;
int32_t mssid_enable = 0;
char ssid_string[256] = "";
char key_string[256] = "";
char sec_string[256] = "";
char version_0_string[128] = "";
char version_1_string[128] = "";
char Hardware_Wifi_Ssid[128] = " ";
char Hardware_Wifi_Key[128] = " ";

int kiv_mmi_read_nv_item(const char* key, char* buffer) {
  if (kvd::ReadInto(key, buffer, kItem)) return 0;
  LogFailedRead(key);
  return -1;
}

int kiv_mmi_write_nvconfig_item(const char* key, const char* value) {
  return WriteItem(key, value);
}

int kiv_mmi_write_wispr_item(const char* value) { return WriteItem("wispr_pwd", value); }

int kiv_mmi_get_url(char* buffer) { return kiv_mmi_read_nv_item("lan_ipaddr", buffer); }

int kiv_lan_read_mssid_enable(void) {
  ReadMultiSsidSwitch();
  return 1;
}

void kiv_lan_get_ssid1_security_info(char* ssid, char* key, char* security) {
  SecurityInfo(kMainAp, ssid, key, security);
}

void kiv_lan_get_ssid2_security_info(char* ssid, char* key, char* security) {
  SecurityInfo(kSecondAp, ssid, key, security);
}

int kiv_lan_read_wep_defaultkey1_from_nv(char* key) {
  return ReadWepKey(kMainAp, "kiv_lan_read_wep_defaultkey1_from_nv", key);
}

int kiv_lan_read_wep_defaultkey2_from_nv(char* key) {
  return ReadWepKey(kSecondAp, "kiv_lan_read_wep_defaultkey2_from_nv", key);
}

// Pairs other than (0,0), (0,1) and (1,2) are logged and otherwise ignored.
void kiv_mmi_msg_key(int group, int item) {
  KVD_LOG(kMain, "kiv_mmi_msg_key: %d %d\n", group, item);
  if (group == 0 && item == 0)
    kiv_get_web_ui_url();
  else if (group == 0 && item == 1)
    kiv_get_version();
  else if (group == 1 && item == 2)
    kiv_get_ssid_key_sec();
}

void kiv_get_ssid_key_sec(void) {
  // The switch could not be read for want of memory: no step.
  if (ReadMultiSsidSwitch() == kvd::ItemRead::kFault) return;
  switch (kvd::Get(ssid_state)) {
    case 0:
      if (kvd::Get(version_state) != 0) {
        KVD_LOG(kMain, "version mode! cannot display ssid!\n");
        return;
      }
      if (ShowAccessPoint(kMainAp)) kvd::Put(ssid_state, 1);
      return;
    case 1:
      if (kvd::Get(mssid_enable) == 1) {
        if (ShowAccessPoint(kSecondAp)) kvd::Put(ssid_state, 2);
      } else if (kvd::Get(mssid_enable) == 0) {
        CloseSsidPage();
      }
      return;
    case 2:
    case 3:
      CloseSsidPage();
      return;
    default:
      return;
  }
}

void kiv_get_web_ui_url(void) {
  int state = kvd::Get(ssid_state);
  if (state == 0) {
    if (kvd::Get(version_state) != 0) {
      KVD_LOG(kMain, "version mode! cannot display ssid!\n");
      return;
    }
    char address[kText] = {};
    if (!ReadPageItem("lan_ipaddr", address)) return;  // out of memory: no page
    kvd::Put(ssid_state, 3);
    kvd::SetText(ssid_string, "WEB UI URL");
    std::snprintf(key_string, sizeof key_string, "%s%s", "http://", address);
  } else if (state == 3) {
    kvd::Put(ssid_state, 0);
    Clear(ssid_string);
    Clear(key_string);
  } else {
    KVD_LOG(kMain, "unkown state:%d\n", state);
  }
}

void kiv_get_version(void) {
  kvd::SetText(version_0_string, "VERSION");
  version_1_string[0] = '\0';
  if (kvd::Get(version_state) == 0) {
    if (kvd::Get(ssid_state) == 0) {
      char version[kText] = {};
      if (!ReadPageItem("wa_inner_version", version)) return;  // out of memory: no page
      kvd::Put(version_state, 1);
      std::memcpy(version_1_string, version, std::strlen(version) + 1);
    } else {
      KVD_LOG(kMain, "ssid mode! cannot display version!\n");
    }
  } else if (kvd::Get(version_state) == 1) {
    kvd::Put(version_state, 0);
    Clear(version_0_string);
    Clear(version_1_string);
  }
}

void kiv_mmi_msg_ssid_key_changed(void) {
  int state = kvd::Get(ssid_state);
  if (state != 1 && state != 2) return;
  ShowAccessPoint(state == 1 ? kMainAp : kSecondAp, true);
}

void kiv_mmi_msg_switch_multi_ssid(void) {
  kiv_lan_read_mssid_enable();
  if (kvd::Get(ssid_state) == 2 && kvd::Get(mssid_enable) == 0)
    KVD_LOG(kMain, "disabel multi ssid close ssid win");
}

}  // extern "C"
