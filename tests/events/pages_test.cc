// SPDX-License-Identifier: Apache-2.0
// Credential, address and version pages filled from the store, and the event
// service's own store routines.
#include <sys/stat.h>

#include <string>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

// Fills the settings store, calls the security, page and store routines directly, and checks the
// buffers, page strings and log lines they produce. The SSID and address pages share ssid_state (0
// closed, 1 and 2 the access points, 3 the address) while the version page has version_state, and
// each side refuses to open while the other is shown. The Wi-Fi keys planted all contain "Secret",
// so one search of the log shows whether any was printed. The four WEP keys differ, which reveals
// the index used: DefaultKeyID 2 selects the third.
void SeedMain(const std::string& auth, const std::string& enc) {
  SetItem("SSID1", "HomeNet");
  SetItem("AuthMode", auth);
  SetItem("EncrypType", enc);
  SetItem("WPAPSK1", "psk-main-Secret1");
  SetItem("DefaultKeyID", "2");
  SetItem("Key1Str1", "wep-one-Secret");
  SetItem("Key2Str1", "wep-two-Secret");
  SetItem("Key3Str1", "wep-three-Secret");
  SetItem("Key4Str1", "wep-four-Secret");
}

struct Info {
  std::string ssid, key, security;
};
Info MainInfo() {
  // The old texts show up in the result if the routine leaves a buffer unwritten, which matters
  // where an empty key is expected. Each buffer has room for 128 characters and the terminator.
  char ssid[129] = "old name", key[129] = "old key", sec[129] = "old security";
  kiv_lan_get_ssid1_security_info(ssid, key, sec);
  return {ssid, key, sec};
}

// The security text is the authentication name and the encryption name joined by a dash, each
// translated on its own. Matching is case-sensitive: "wpa2psk" and "ccmp" pass through as they
// are. The encryption alone picks the key: NONE gives a fixed text, WEP the indexed key, and the
// others here WPAPSK1.
TEST(SecurityTexts, AuthenticationEncryptionAndKeyChoice) {
  const struct {
    const char *auth, *enc, *security, *key;
  } rows[] = {
      {"WPA2PSK", "CCMP", "WPA2-PSK-AES", "psk-main-Secret1"},
      {"WPAPSKWPA2PSK", "TKIPCCMP", "WPA-PSK/WPA2-PSK-AUTO", "psk-main-Secret1"},
      {"WPAPSK", "TKIP", "WPA-PSK-TKIP", "psk-main-Secret1"},
      {"OPEN", "NONE", "OPEN-NONE", "No Encryption Key"},
      {"SHARED", "WEP", "SHARED-WEP", "wep-three-Secret"},
      {"wpa2psk", "ccmp", "wpa2psk-ccmp", "psk-main-Secret1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.auth) + "/" + r.enc);
    SeedMain(r.auth, r.enc);
    Info info = MainInfo();
    EXPECT_EQ(info.ssid, "HomeNet");
    EXPECT_EQ(info.security, r.security);
    EXPECT_EQ(info.key, r.key);
  }
  EXPECT_TRUE(LogHas("[kiv_lan_get_ssid1_security_info] : ----get SSID-----HomeNet"));
  EXPECT_EQ(LogText().find("Secret"), std::string::npos) << "a key reached the log";
}

TEST(SecurityTexts, WepKeyIndex) {
  SeedMain("OPEN", "WEP");
  // The index counts from 0 while the item names count from 1, so 0 reads Key1Str1 and 3 reads
  // Key4Str1.
  SetItem("DefaultKeyID", "0");
  EXPECT_EQ(MainInfo().key, "wep-one-Secret");
  SetItem("DefaultKeyID", "3");
  EXPECT_EQ(MainInfo().key, "wep-four-Secret");
  // No key belongs to index 7, so the result is an empty key and not the last valid one.
  SetItem("DefaultKeyID", "7");
  EXPECT_EQ(MainInfo().key, "");
  char key[129] = "x";
  // The return value tells whether the index could be read, not whether a key was found: 1 here
  // for index 7, but 0 below where DefaultKeyID is missing.
  EXPECT_EQ(kiv_lan_read_wep_defaultkey1_from_nv(key), 1);

  // No index at all: the key stays empty and the failure is logged.
  std::remove((Root() + "/nvconfig.db").c_str());
  // SQLite's side files have to go with the database, as they hold state of the one just deleted.
  std::remove((Root() + "/nvconfig.db-wal").c_str());
  std::remove((Root() + "/nvconfig.db-shm").c_str());
  // The new store holds only this item, so the WEP path is taken with no DefaultKeyID to read.
  SetItem("EncrypType", "WEP");
  EXPECT_EQ(MainInfo().key, "");
  EXPECT_EQ(kiv_lan_read_wep_defaultkey1_from_nv(key), 0);
  EXPECT_TRUE(LogHas("[kiv_lan_read_wep_defaultkey1_from_nv] :read DefaultKeyID failed"));
  EXPECT_TRUE(LogHas("[kiv_lan_get_ssid1_security_info] : ----get wep key failed"));
  EXPECT_EQ(LogText().find("Secret"), std::string::npos);
}

TEST(SecurityTexts, SecondAccessPoint) {
  SetItem("m_SSID", "GuestNet");
  SetItem("m_AuthMode", "WPA2PSK");
  // A mix of WPA2PSK and WEP shows that the two names are translated independently, here to
  // "WPA2-PSK-WEP".
  SetItem("m_EncrypType", "WEP");
  // Index 1 reads m_Key2Str1, counted from 0 as for the main access point.
  SetItem("m_DefaultKeyID", "1");
  SetItem("m_Key2Str1", "guest-wep-Secret");
  char ssid[129] = {}, key[129] = {}, sec[129] = {};
  kiv_lan_get_ssid2_security_info(ssid, key, sec);
  EXPECT_STREQ(ssid, "GuestNet");
  EXPECT_STREQ(key, "guest-wep-Secret");
  EXPECT_STREQ(sec, "WPA2-PSK-WEP");
  EXPECT_TRUE(LogHas("[kiv_lan_get_ssid2_security_info] : ----get SSID-----GuestNet"));
  EXPECT_EQ(LogText().find("Secret"), std::string::npos);
}

TEST(Pages, SsidPagesCycle) {
  SeedMain("WPA2PSK", "CCMP");
  SetItem("m_SSID", "GuestNet");
  SetItem("m_EncrypType", "NONE");
  SetItem("m_ssid_enable", "1");
  // Planted so that the check after the last key press shows the security text being emptied too.
  strcpy(sec_string, "stale");
  // The same message steps through the pages: closed, main, second and closed again when
  // m_ssid_enable is 1, but from main straight to closed when it is 0.
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 1);
  EXPECT_STREQ(ssid_string, "SSID1:HomeNet");
  EXPECT_STREQ(key_string, "KEY:psk-main-Secret1");
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 2);
  EXPECT_STREQ(ssid_string, "SSID2:GuestNet");
  EXPECT_STREQ(key_string, "KEY:No Encryption Key");
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 0);
  EXPECT_STREQ(ssid_string, "");
  EXPECT_STREQ(key_string, "");
  EXPECT_STREQ(sec_string, "");
  EXPECT_TRUE(LogHas("kiv_mmi_msg_key: 1 2"));
  EXPECT_TRUE(LogHas("mssid_enable 1"));

  // Multi-SSID off: main page, then closed.
  SetItem("m_ssid_enable", "0");
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 1);
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 0);
  EXPECT_EQ(LogText().find("Secret"), std::string::npos);
}

TEST(Pages, MultiSsidSwitchReading) {
  SetItem("m_ssid_enable", "1");
  kiv_lan_read_mssid_enable();
  EXPECT_EQ(Load(mssid_enable), 1);
  SetItem("m_ssid_enable", "2");
  // A value other than 0 or 1 returns 1 and keeps the previous setting, which is why 1 is read
  // first.
  EXPECT_EQ(kiv_lan_read_mssid_enable(), 1);
  EXPECT_EQ(Load(mssid_enable), 1);
  SetItem("m_ssid_enable", "0");
  kiv_lan_read_mssid_enable();
  EXPECT_EQ(Load(mssid_enable), 0);

  // The second page is open and multi-SSID goes off: logged, nothing closes.
  SetItem("m_ssid_enable", "1");
  // mssid_enable is still 0 from the read above, so reaching page 2 shows that the key message
  // reads the switch from the store again.
  kiv_mmi_msg_key(1, 2);
  kiv_mmi_msg_key(1, 2);
  ASSERT_EQ(Load(ssid_state), 2);
  SetItem("m_ssid_enable", "0");
  kiv_mmi_msg_switch_multi_ssid();
  EXPECT_TRUE(LogHas("disabel multi ssid close ssid win"));
  EXPECT_EQ(Load(ssid_state), 2);
}

TEST(Pages, AddressAndVersionExcludeEachOther) {
  SetItem("lan_ipaddr", "192.168.0.1");
  SetItem("wa_inner_version", "V1.2.3");
  // Message (0, 0) opens the address page and, sent again, closes it; (0, 1) does the same for the
  // version page.
  kiv_mmi_msg_key(0, 0);
  EXPECT_EQ(Load(ssid_state), 3);
  EXPECT_STREQ(ssid_string, "WEB UI URL");
  EXPECT_STREQ(key_string, "http://192.168.0.1");

  // The version page while the address is shown.
  kiv_mmi_msg_key(0, 1);
  // The title is written even when the page is refused, so version_state and not the title tells
  // whether the page is open.
  EXPECT_STREQ(version_0_string, "VERSION");
  EXPECT_STREQ(version_1_string, "");
  EXPECT_EQ(Load(version_state), 0);
  EXPECT_TRUE(LogHas("ssid mode! cannot display version!"));

  kiv_mmi_msg_key(0, 0);
  EXPECT_EQ(Load(ssid_state), 0);
  EXPECT_STREQ(key_string, "");

  kiv_mmi_msg_key(0, 1);
  EXPECT_EQ(Load(version_state), 1);
  EXPECT_STREQ(version_1_string, "V1.2.3");
  // Counting from here isolates the next two messages: the address and the SSID request must each
  // be refused once.
  size_t lines = LogMessages().size();
  kiv_mmi_msg_key(0, 0);
  kiv_mmi_msg_key(1, 2);
  EXPECT_EQ(Load(ssid_state), 0);
  auto all = LogMessages();
  EXPECT_EQ(std::count(all.begin() + static_cast<long>(lines), all.end(),
                       "version mode! cannot display ssid!"),
            2);
  kiv_mmi_msg_key(0, 1);
  EXPECT_EQ(Load(version_state), 0);
  EXPECT_STREQ(version_0_string, "");
  EXPECT_STREQ(version_1_string, "");

  // The address request from an SSID page is refused.
  kiv_mmi_msg_key(1, 2);
  // The address page opens only from the closed state; from page 1 the request is logged and the
  // page stays.
  kiv_mmi_msg_key(0, 0);
  EXPECT_TRUE(LogHas("unkown state:1"));
  EXPECT_EQ(Load(ssid_state), 1);

  lines = LogMessages().size();
  kiv_mmi_msg_key(2, 2);
  // An unknown message logs its arrival and nothing else, hence exactly one more line.
  EXPECT_EQ(LogMessages().size(), lines + 1);
  EXPECT_TRUE(LogHas("kiv_mmi_msg_key: 2 2"));
}

TEST(Pages, KeyChangeRefreshesTheOpenPage) {
  SeedMain("WPA2PSK", "CCMP");
  kiv_mmi_msg_ssid_key_changed();  // no page: nothing
  EXPECT_STREQ(ssid_string, "");
  kiv_mmi_msg_key(1, 2);
  // The store changes while page 1 is open, and no key is pressed, so the new strings can only
  // come from the change message.
  SetItem("SSID1", "Renamed");
  SetItem("WPAPSK1", "new-psk-Secret");
  kiv_mmi_msg_ssid_key_changed();
  EXPECT_STREQ(ssid_string, "SSID1:Renamed");
  EXPECT_STREQ(key_string, "KEY:new-psk-Secret");
  EXPECT_EQ(LogText().find("Secret"), std::string::npos);
}

TEST(StoreRoutines, ReadWriteAndFailures) {
  char value[128] = "wisp-pass";
  EXPECT_EQ(kiv_mmi_write_wispr_item(value), 0);
  EXPECT_EQ(GetItem("wispr_pwd"), "wisp-pass");
  char other[128] = "7";
  EXPECT_EQ(kiv_mmi_write_nvconfig_item("lcd_level", other), 0);
  char buf[128] = {};
  EXPECT_EQ(kiv_mmi_read_nv_item("lcd_level", buf), 0);
  EXPECT_STREQ(buf, "7");
  // A missing item gives -1 and its name in the log, unlike a stored item, which gives 0.
  EXPECT_EQ(kiv_mmi_read_nv_item("missing_item", buf), -1);
  EXPECT_TRUE(LogHas("error: read failed!---missing_item"));
  SetItem("lan_ipaddr", "10.0.0.1");
  EXPECT_EQ(kiv_mmi_get_url(buf), 0);
  EXPECT_STREQ(buf, "10.0.0.1");

  // A store that cannot be opened: the write fails and is logged by name.
  std::remove((Root() + "/nvconfig.db").c_str());
  std::remove((Root() + "/nvconfig.db-wal").c_str());
  std::remove((Root() + "/nvconfig.db-shm").c_str());
  // A directory in the database's place makes opening fail even for root, whom file permissions
  // would not stop.
  mkdir((Root() + "/nvconfig.db").c_str(), 0755);
  EXPECT_EQ(kiv_mmi_write_wispr_item(value), -1);
  EXPECT_TRUE(LogHas("error: read nvconfig failed!---wispr_pwd"));
  EXPECT_EQ(kiv_mmi_write_nvconfig_item("lcd_level", other), -1);
  EXPECT_TRUE(LogHas("error: read nvconfig failed!---lcd_level"));
  // The password must stay out of the log after the successful write and after the failed one,
  // where only the item name is printed.
  EXPECT_EQ(LogText().find("wisp-pass"), std::string::npos);
}

}  // namespace
}  // namespace kvdtest
