// SPDX-License-Identifier: Apache-2.0
// SSIDs, keys, the guest switch and the display flags against the real
// store and log.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::GetItem;
using kvdtest::LogHas;
using kvdtest::SetItem;

// The items of one SSID's security, main ("") or guest ("m_").
void SetSecurity(const std::string& p, const char* auth, const char* encryption,
                 const char* key_index) {
  SetItem(p + "AuthMode", auth);
  SetItem(p + "EncrypType", encryption);
  // A null index leaves DefaultKeyID as it is rather than removing it, so a test that needs the
  // item missing must not have set it before.
  if (key_index != nullptr) SetItem(p + "DefaultKeyID", key_index);
}

// Puts the prefix into the values too, so a getter that reads the other SSID's items is caught:
// for "m_" and i = 2, m_Key3Str1 holds "m_wep2".
void SetKeys(const std::string& p) {
  for (int i = 0; i < 4; ++i)
    SetItem(p + "Key" + std::to_string(i + 1) + "Str1", p + "wep" + std::to_string(i));
  SetItem(p + "WPAPSK1", p + "preshared");
  // The guest key getter needs this item to be readable. The value "0" also shows that the key is
  // handed out while the guest switch is off.
  SetItem("m_ssid_enable", "0");
}

TEST(KvdWifiSsid, KeyFollowsTheSecuritySettings) {
  // A null key means the buffer is not compared, while "" means success with an empty key. WEP in
  // either setting's sense wins over the rest: SHARED with NONE and WPA2PSK with "wep" both pick a
  // WEP key. An index outside 0 to 3, or one that is no number, gives 1.
  const struct {
    const char* auth;
    const char* encryption;
    const char* key_index;
    int result;
    const char* key;  // without the guest prefix
  } rows[] = {
      {"WPA2PSK", "AES", nullptr, 0, "preshared"},
      {"wpa2psk", "AES", nullptr, 0, "preshared"},
      {"WPAPSK", "TKIP", nullptr, 0, "preshared"},
      {"WPAPSKWPA2PSK", "TKIPAES", nullptr, 0, "preshared"},
      {"SHARED", "WEP", "0", 0, "wep0"},
      {"shared", "NONE", "1", 0, "wep1"},
      {"OPEN", "WEP", "2", 0, "wep2"},  // the WEP test comes first
      {"WPA2PSK", "wep", "3", 0, "wep3"},
      {"OPEN", "NONE", "0", 0, ""},
      {"Open", "NONE", "0", 0, ""},
      {"OPEN", "WEP", "4", 1, nullptr},
      {"OPEN", "WEP", "-1", 1, nullptr},
      {"OPEN", "WEP", "", 1, nullptr},
      {"OPEN", "WEP", "one", 1, nullptr},
      {"WPA3SAE", "AES", "0", 1, nullptr},
      {"", "", "0", 1, nullptr},
  };
  for (const std::string prefix : {"", "m_"}) {
    SetKeys(prefix);
    auto get = prefix.empty() ? KVD_GetSSIDKey : KVD_GetGuestSSIDKey;
    for (const auto& r : rows) {
      SCOPED_TRACE(prefix + r.auth + "/" + r.encryption + "/" + (r.key_index ? r.key_index : "-"));
      SetSecurity(prefix, r.auth, r.encryption, r.key_index);
      char key[64];
      // The filler shows whether the getter wrote to the buffer, and the terminator keeps the
      // string conversion below in bounds if it did not.
      std::memset(key, 'x', sizeof key);
      key[sizeof key - 1] = '\0';
      EXPECT_EQ(get(key, sizeof key), r.result);
      if (r.key != nullptr) {
        // The open network's empty key carries no prefix, so it is compared as it stands.
        EXPECT_EQ(std::string(key), r.key[0] ? prefix + r.key : "");
      }
      if (r.result != 0 && std::string(r.auth) == "WPA3SAE") {
        EXPECT_TRUE(LogHas("Unknown authmode"));
        EXPECT_EQ(key[0], 'x');  // untouched
      }
    }
  }
  // The mode is logged in the spelling the store holds, although it is matched without regard to
  // case. For index 4 the log says nv_res=1: the item was read, and the call failed on its range.
  EXPECT_TRUE(LogHas("KVD_GetSSIDKey auth_mode=wpa2psk,encryp_type=AES"));
  EXPECT_TRUE(LogHas("DefaultKeyID=4,nv_res=1"));
  EXPECT_TRUE(LogHas("KVD_GetGuestSSIDKey m_auth_mode=OPEN,m_encryp_type=WEP,m_ssid_enable=0"));
  EXPECT_TRUE(LogHas("m_DefaultKeyID=2,nv_res1=1"));
}

// Starts from an empty store and adds items step by step, so each failure comes from the one item
// still missing. The order of the steps matters.
TEST(KvdWifiSsid, KeyNeedsItsItemsReadable) {
  char key[32] = "keep";
  EXPECT_EQ(KVD_GetSSIDKey(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetSSIDKey(key, sizeof key), 1);  // nothing in the store
  EXPECT_TRUE(LogHas("NV EncrypType nv_res1=0,AuthMode nv_res2=0"));
  EXPECT_TRUE(LogHas("read nv failed"));

  SetSecurity("", "WPA2PSK", "AES", nullptr);
  EXPECT_EQ(KVD_GetSSIDKey(key, sizeof key), 1);  // no "WPAPSK1"
  SetSecurity("", "OPEN", "WEP", nullptr);
  EXPECT_EQ(KVD_GetSSIDKey(key, sizeof key), 1);  // no "DefaultKeyID"

  // The guest key needs the switch item, whatever it holds.
  SetSecurity("m_", "WPA2PSK", "AES", nullptr);
  SetItem("m_WPAPSK1", "guestkey");
  EXPECT_EQ(KVD_GetGuestSSIDKey(key, sizeof key), 1);
  // Here 1 marks an item that was read and 0 one that was not: both security items are present and
  // only the switch is missing.
  EXPECT_TRUE(LogHas("nv_res1=1, nv_res2=1,nv_res3=0"));
  SetItem("m_ssid_enable", "");
  ASSERT_EQ(KVD_GetGuestSSIDKey(key, sizeof key), 0);
  EXPECT_STREQ(key, "guestkey");
}

// With 8 bytes the read gets 7, which hold six characters and the terminator at index 6; index 7
// keeps its filler.
TEST(KvdWifiSsid, KeysAreCutToTheBuffer) {
  SetSecurity("", "WPA2PSK", "AES", nullptr);
  SetItem("WPAPSK1", "0123456789abcdef");
  char key[8];
  std::memset(key, 'x', sizeof key);
  ASSERT_EQ(KVD_GetSSIDKey(key, sizeof key), 0);
  EXPECT_STREQ(key, "012345");  // read with size - 1: the last byte stays
  EXPECT_EQ(key[7], 'x');
  char one[1] = {'x'};
  // A one-byte buffer is refused but still receives a terminator, unlike in the display flag
  // getters, which leave it untouched.
  EXPECT_EQ(KVD_GetSSIDKey(one, 1), 1);
  EXPECT_EQ(one[0], '\0');
}

TEST(KvdWifiSsid, NetworkNames) {
  char name[64] = "keep";
  EXPECT_EQ(KVD_GetSSID(nullptr, 8), 1);
  EXPECT_EQ(KVD_GetSSID(name, 1), 1);
  // Must come before the first call that logs: it shows that bad arguments are turned away without
  // a log line.
  EXPECT_TRUE(kvdtest::LogMessages().empty());
  EXPECT_EQ(KVD_GetSSID(name, sizeof name), 1);  // missing item
  SetItem("SSID1", "Home Net");
  ASSERT_EQ(KVD_GetSSID(name, sizeof name), 0);
  EXPECT_STREQ(name, "Home Net");
  EXPECT_TRUE(LogHas("NV: SSID1=Home Net"));
  // Two bytes are accepted, but only the terminator fits, so the call succeeds with an empty name.
  char two[2] = {'x', 'y'};
  ASSERT_EQ(KVD_GetSSID(two, 2), 0);
  EXPECT_EQ(two[0], '\0');
  EXPECT_EQ(two[1], 'y');

  // The guest SSID is handed out also while the switch is unreadable.
  EXPECT_EQ(KVD_GetGuestSSID(name, sizeof name), 1);
  EXPECT_TRUE(LogHas("kiv_nvconfig_read failed "));
  SetItem("m_SSID", "Guest Net");
  // Here the full size is used: 6 bytes hold "Guest" and its terminator. The log line checked
  // below still has the uncut name.
  ASSERT_EQ(KVD_GetGuestSSID(name, 6), 0);
  EXPECT_STREQ(name, "Guest");
  EXPECT_TRUE(LogHas("KVD_GetGuestSSID nv_res1=1,nv_res2=0"));
  EXPECT_TRUE(LogHas("KVD_GetGuestSSID NV guest ssid=Guest Net,multi_ssid_enable="));
  EXPECT_EQ(KVD_GetGuestSSID(nullptr, 6), 1);
}

TEST(KvdWifiSsid, GuestSwitch) {
  int state = 5;
  EXPECT_EQ(KVD_GetGuestSSIDEnableState(&state), 1);
  // A failed read leaves the caller's value alone, and the log shows that old value.
  EXPECT_EQ(state, 5);
  EXPECT_TRUE(LogHas("KVD_GetGuestSSIDEnableState enableState=5,err=1001"));
  // Of these values only "0" means off; an empty item counts as on.
  const struct {
    const char* value;
    int state;
  } rows[] = {{"", 1}, {"0", 0}, {"1", 1}, {"on", 1}};  // "on": no number, as it was
  for (const auto& r : rows) {
    SetItem("m_ssid_enable", r.value);
    EXPECT_EQ(KVD_GetGuestSSIDEnableState(&state), 0) << r.value;
    EXPECT_EQ(state, r.state) << r.value;
  }
  EXPECT_EQ(KVD_GetGuestSSIDEnableState(nullptr), 1);

  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  ASSERT_EQ(KVD_SetGuestSSIDEnableState(1), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=SET_WIFI_INFO&isTest=false&m_ssid_enable=1");
  // Emptied so that the count of 0 below proves that values other than 0 and 1 are refused before
  // a request is sent.
  server.ClearRequests();
  EXPECT_EQ(KVD_SetGuestSSIDEnableState(2), 1);
  EXPECT_EQ(KVD_SetGuestSSIDEnableState(-1), 1);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(LogHas("KVD_SetGuestSSIDEnableState enableState=-1, error"));
  // The value is valid this time, so the 1 comes from the server's refusal.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
  EXPECT_EQ(KVD_SetGuestSSIDEnableState(0), 1);
}

// Lets the three getter and setter pairs share the same checks; getter_name is the prefix expected
// in the getter's log lines.
struct FlagCase {
  const char* getter_name;
  int (*get)(char*, int);
  int (*set)(const char*);
  const char* item;
};

const FlagCase kFlags[] = {
    {"KVD_IfDisplaySSID", KVD_IfDisplaySSID, KVD_SetDisplaySSID, "display_ssid_on_touchUI"},
    {"KVD_IfDisplayGuestSSID", KVD_IfDisplayGuestSSID, KVD_SetDisplayGuestSSID,
     "display_ssid2_on_touchUI"},
    {"KVD_IfDisplaySSIDKey", KVD_IfDisplaySSIDKey, KVD_SetDisplaySSIDKey,
     "display_wifi_pwd_on_touchUI"},
};

TEST(KvdWifiSsid, DisplayFlagGetters) {
  for (const FlagCase& f : kFlags) {
    SCOPED_TRACE(f.item);
    char text[8] = "keep";
    EXPECT_EQ(f.get(text, sizeof text), 1);  // missing item
    // An empty item differs from a missing one: it reads as "1", while a missing one fails.
    SetItem(f.item, "");
    ASSERT_EQ(f.get(text, sizeof text), 0);
    EXPECT_STREQ(text, "1");  // shown by default
    SetItem(f.item, "0");
    ASSERT_EQ(f.get(text, sizeof text), 0);
    EXPECT_STREQ(text, "0");
    EXPECT_TRUE(LogHas(std::string(f.getter_name) + ": nv " + f.item + "=0"));
    EXPECT_TRUE(LogHas(std::string(f.getter_name) + ": pBuf=0"));
    char one[1] = {'x'};
    EXPECT_EQ(f.get(one, 1), 1);
    EXPECT_EQ(one[0], 'x');
    EXPECT_EQ(f.get(nullptr, 8), 1);
  }
}

TEST(KvdWifiSsid, DisplayFlagSettersTakeExactlyZeroOrOne) {
  for (const FlagCase& f : kFlags) {
    SCOPED_TRACE(f.item);
    ASSERT_EQ(f.set("1"), 0);
    EXPECT_EQ(GetItem(f.item), "1");
    // Ends on "0" so that a wrongly accepted "10" or "1 " would show as a changed item below.
    ASSERT_EQ(f.set("0"), 0);
    EXPECT_EQ(GetItem(f.item), "0");
    // These rule out matching just the first character as well as parsing a number with blanks
    // around it.
    for (const char* bad : {"", "2", "10", " 1", "1 "}) {
      EXPECT_EQ(f.set(bad), 1) << "[" << bad << "]";
      EXPECT_EQ(GetItem(f.item), "0");
    }
    EXPECT_EQ(f.set(nullptr), 1);
  }
  EXPECT_TRUE(LogHas("KVD_SetDisplaySSID inparam error,pBuf=10"));
  EXPECT_TRUE(LogHas("KVD_SetDisplaySSIDKey enter"));
}

TEST(KvdWifiSsid, WebKeyShownState) {
  int state = 5;
  EXPECT_EQ(KVD_GetSSIDWebKeyShownState(&state), 1);
  // Unlike the guest switch getter, this one overwrites the caller's value with -1 when the item
  // is missing.
  EXPECT_EQ(state, -1);
  SetItem("wifikey_display_enable", "1");
  ASSERT_EQ(KVD_GetSSIDWebKeyShownState(&state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(LogHas("KVD_GetSSIDWebKeyShownState: pBuf=1"));
  SetItem("wifikey_display_enable", "yes");
  ASSERT_EQ(KVD_GetSSIDWebKeyShownState(&state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(KVD_GetSSIDWebKeyShownState(nullptr), 1);
}

}  // namespace
