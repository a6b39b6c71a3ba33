// Display pages filled from the configuration store on request: the Wi-Fi
// name and key of the main and second access points, the web-interface
// address and the firmware version; and the event service's own store
// routines. Keys are shown on the screen only: no key reaches the log.
#include <cstdio>
#include <cstring>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "common/access_points.h"
#include "common/store.h"
#include "events/event_util.h"
#include "mmi_main.h"

namespace {

constexpr const char* kMain = kvd::log::kMain;
constexpr int kItem = 128;  // the store routines' value size
constexpr int kText = 129;  // work texts of the pages

// One access point's page: its store items, its caption and its WEP reader.
struct AccessPoint {
  const char* function;  // for the log lines
  const kvd::AccessPointItems& items;
  const char* caption;  // "SSID1" / "SSID2"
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
constexpr Rewrite kAuthModes[] = {
    {"WPAPSKWPA2PSK", "WPA-PSK/WPA2-PSK"}, {"WPAPSK", "WPA-PSK"}, {"WPA2PSK", "WPA2-PSK"}};
constexpr Rewrite kEncryptions[] = {{"TKIPCCMP", "AUTO"}, {"CCMP", "AES"}};

template <size_t N>
const char* Rewritten(const Rewrite (&rows)[N], const char* word) {
  for (const Rewrite& r : rows)
    if (std::strcmp(r.from, word) == 0) return r.to;
  return word;
}

// Clears a text over its current length.
void Clear(char* text) { std::memset(text, 0, std::strlen(text)); }

void ReadItem(const char* key, char (&text)[kText]) {
  std::memset(text, 0, sizeof text);
  kiv_mmi_read_nv_item(key, text);
}

int ReadWepKey(const AccessPoint& ap, const char* function, char* key) {
  char text[kText] = {};
  if (kiv_mmi_read_nv_item(ap.items.default_key_id, text) != 0) {
    KVD_LOG(kMain, "[%s] :read DefaultKeyID failed\n", function);
    return 0;
  }
  int index = kvd::LeadingOr(text, 0);
  std::memset(text, 0, sizeof text);
  if (index >= 0 && index < kvd::kWepKeyCount) kiv_mmi_read_nv_item(ap.items.wep_keys[index], text);
  std::memcpy(key, text, std::strlen(text) + 1);
  KVD_LOG(kMain, "[%s] : default key index %d\n", function, index);
  return 1;
}

void SecurityInfo(const AccessPoint& ap, char* ssid, char* key, char* security) {
  char name[kText] = {}, auth[kText] = {}, encryption[kText] = {}, chosen[kText] = {};
  Clear(ssid);
  ReadItem(ap.items.ssid, name);
  std::memcpy(ssid, name, std::strlen(name) + 1);
  KVD_LOG(kMain, "[%s] : ----get SSID-----%s\n", ap.function, name);
  Clear(security);
  Clear(key);

  ReadItem(ap.items.auth_mode, auth);
  ReadItem(ap.items.encryption, encryption);
  const char* enc = Rewritten(kEncryptions, encryption);
  // Two long store words are cut to the text's size; a failed print leaves
  // the text empty (checking it also keeps -Os from warning of the cut).
  if (std::snprintf(security, kText, "%s-%s", Rewritten(kAuthModes, auth), enc) < 0)
    Clear(security);

  if (std::strcmp(encryption, "NONE") == 0) {
    std::snprintf(chosen, sizeof chosen, "%s", "No Encryption Key");
  } else if (std::strcmp(encryption, "WEP") == 0) {
    if (ap.read_wep_key(chosen) != 1) {
      KVD_LOG(kMain, "[%s] : ----get wep key failed\n", ap.function);
      return;
    }
  } else {
    ReadItem(ap.items.psk, chosen);
  }
  std::memcpy(key, chosen, std::strlen(chosen) + 1);
}

// Writes the name and key lines of one access point's page.
void ShowAccessPoint(const AccessPoint& ap) {
  char name[kText] = {}, key[kText] = {}, security[kText] = {};
  SecurityInfo(ap, name, key, security);
  std::snprintf(ssid_string, sizeof ssid_string, "%s:%s", ap.caption, name);
  std::snprintf(key_string, sizeof key_string, "%s:%s", "KEY", key);
}

void CloseSsidPage() {
  kvd::Put(ssid_state, 0);
  Clear(ssid_string);
  Clear(key_string);
  Clear(sec_string);
}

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
  KVD_LOG(kMain, "error: read failed!---%s\n", key);
  return -1;
}

int kiv_mmi_write_nvconfig_item(const char* key, const char* value) {
  return WriteItem(key, value);
}

int kiv_mmi_write_wispr_item(const char* value) { return WriteItem("wispr_pwd", value); }

int kiv_mmi_get_url(char* buffer) { return kiv_mmi_read_nv_item("lan_ipaddr", buffer); }

int kiv_lan_read_mssid_enable(void) {
  char text[kItem];
  if (!kvd::ReadItem("m_ssid_enable", text)) return 1;
  int n = kvd::LeadingOr(text, 0);
  if (n == 0 || n == 1) kvd::Put(mssid_enable, n);
  KVD_LOG(kMain, "mssid_enable %d\n", kvd::Get(mssid_enable));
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
  kiv_lan_read_mssid_enable();
  switch (kvd::Get(ssid_state)) {
    case 0:
      if (kvd::Get(version_state) != 0) {
        KVD_LOG(kMain, "version mode! cannot display ssid!\n");
        return;
      }
      kvd::Put(ssid_state, 1);
      ShowAccessPoint(kMainAp);
      return;
    case 1:
      if (kvd::Get(mssid_enable) == 1) {
        kvd::Put(ssid_state, 2);
        ShowAccessPoint(kSecondAp);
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
    kvd::Put(ssid_state, 3);
    char address[kText] = {};
    kiv_mmi_read_nv_item("lan_ipaddr", address);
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
      kvd::Put(version_state, 1);
      kiv_mmi_read_nv_item("wa_inner_version", version_1_string);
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
  Clear(ssid_string);
  Clear(key_string);
  Clear(sec_string);
  ShowAccessPoint(state == 1 ? kMainAp : kSecondAp);
}

void kiv_mmi_msg_switch_multi_ssid(void) {
  kiv_lan_read_mssid_enable();
  if (kvd::Get(ssid_state) == 2 && kvd::Get(mssid_enable) == 0)
    KVD_LOG(kMain, "disabel multi ssid close ssid win");
}

}  // extern "C"
