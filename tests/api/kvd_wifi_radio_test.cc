// SPDX-License-Identifier: Apache-2.0
// Wi-Fi radio functions against the real store, log and fake web server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::LogHas;
using kvdtest::SetItem;

// Each row runs one setter and compares the complete request body, so parameter order and fixed
// parts such as isTest=false are pinned as well. The numbers are turned into words for coverage (0
// is short_mode, 2 is long_mode) and band (0 is b, 1 is a); sleep time and state are sent as
// digits.
TEST(KvdWifiRadio, SettersSendTheirCommand) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const struct {
    const char* name;
    std::function<int()> run;
    const char* body;
    const char* line;
  } cases[] = {
      {"coverage", [] { return KVD_SetWifiCoverage(0); },
       "goformId=SET_WIFI_COVERAGE&wifi_coverage=short_mode",
       "KVD_SetWifiCoverage wifiCoverage=0,err=0"},
      {"coverage long", [] { return KVD_SetWifiCoverage(2); },
       "goformId=SET_WIFI_COVERAGE&wifi_coverage=long_mode",
       "KVD_SetWifiCoverage wifiCoverage=2,err=0"},
      {"sleep", [] { return KVD_SetWifiSleepDuration(15); },
       "goformId=SET_WIFI_SLEEP_INFO&sysIdleTimeToSleep=15",
       "KVD_SetWifiSleepDuration duration=15,err=0"},
      {"on", [] { return KVD_SetWifiState(1); },
       "goformId=SET_WIFI_INFO&isTest=false&wifiEnabled=1", "KVD_SetWifiState istate=1,err=0"},
      {"off", [] { return KVD_SetWifiState(0); },
       "goformId=SET_WIFI_INFO&isTest=false&wifiEnabled=0", "KVD_SetWifiState istate=0,err=0"},
      {"band b", [] { return KVD_SetWifiBand(0); }, "goformId=SET_WIFI_INFO&wifi_band=b",
       "KVD_SetWifiBand band=0"},
      {"band a", [] { return KVD_SetWifiBand(1); }, "goformId=SET_WIFI_INFO&wifi_band=a",
       "KVD_SetWifiBand band=1"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Starts the count again for each row, so that the check for one request proves the setter
    // sent its command once and nothing besides.
    server.ClearRequests();
    EXPECT_EQ(t.run(), 0);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest().body, t.body);
    EXPECT_TRUE(LogHas(t.line));
  }
  EXPECT_TRUE(LogHas("KVD_SetWifiCoverage enter"));
  EXPECT_TRUE(LogHas("KVD_SetWifiState enter"));
}

TEST(KvdWifiRadio, OutOfRangeSettersSendNothing) {
  FakeWebServer server;
  // The server would accept anything, so a result of 1 can only come from the setter's own range
  // check. The values are the nearest ones outside each range: coverage takes 0 to 2, state and
  // band take 0 or 1.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const std::pair<const char*, std::function<int()>> cases[] = {
      {"coverage 3", [] { return KVD_SetWifiCoverage(3); }},
      {"coverage -1", [] { return KVD_SetWifiCoverage(-1); }},
      {"state 2", [] { return KVD_SetWifiState(2); }},
      {"state -1", [] { return KVD_SetWifiState(-1); }},
      {"band 2", [] { return KVD_SetWifiBand(2); }},
      {"band -1", [] { return KVD_SetWifiBand(-1); }},
  };
  for (auto& [name, run] : cases) EXPECT_EQ(run(), 1) << name;
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(LogHas("unknown band"));
}

TEST(KvdWifiRadio, RefusedOrUnansweredSettersFail) {
  {
    FakeWebServer server;
    server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
    EXPECT_EQ(KVD_SetWifiCoverage(1), 1);
    EXPECT_EQ(KVD_SetWifiSleepDuration(5), 1);
    EXPECT_EQ(KVD_SetWifiState(1), 1);
    EXPECT_EQ(KVD_SetWifiBand(0), 1);
    EXPECT_TRUE(LogHas("KVD_SetWifiCoverage wifiCoverage=1,err=1001"));
  }
  // The server went out of scope with the block above, so this post gets no answer and logs 9999.
  // A refusal by a running server logs 1001 instead.
  EXPECT_EQ(KVD_SetWifiState(0), 1);
  EXPECT_TRUE(LogHas("KVD_SetWifiState istate=0,err=9999"));
}

// A store getter: item value (nullptr: missing) -> result, output.
struct GetterRow {
  const char* value;
  int result;
  int out;
};

void CheckGetter(const char* item, int (*get)(int*), const std::vector<GetterRow>& rows) {
  for (const GetterRow& r : rows) {
    SCOPED_TRACE(std::string(item) + "=" + (r.value ? r.value : "<missing>"));
    // A null value does not remove an item, it merely skips the write. Such a row tests a missing
    // item only if no earlier row or test step has set it.
    if (r.value) SetItem(item, r.value);
    // No row expects a getter to produce -7 itself, so -7 in the out column means that the output
    // was not touched.
    int out = -7;
    EXPECT_EQ(get(&out), r.result);
    EXPECT_EQ(out, r.out);
  }
}

TEST(KvdWifiRadio, GettersConvertTheStoreWords) {
  // Missing rows first: items are only ever added.
  CheckGetter("wifi_coverage", KVD_GetWifiCoverage,
              {{nullptr, 1, -7},
               {"short_mode", 0, 0},
               {"medium_mode", 0, 1},
               {"long_mode", 0, 2},
               {"auto", 0, 2},
               {"", 0, 2},
               {"Short_Mode", 0, 2}});
  // An unknown band word succeeds with -1, whereas an unknown coverage word above falls back to 2.
  // In both cases the match is on the whole word: "ab" is neither a nor b.
  CheckGetter(
      "wifi_band", KVD_GetWifiBand,
      {{nullptr, 1, -7}, {"b", 0, 0}, {"a", 0, 1}, {"bg", 0, -1}, {"ab", 0, -1}, {"", 0, -1}});
  // The item's number is passed on as it is, so RadioOff "1" gives state 1. An empty item fails
  // but still writes 0, while "x" has no digits and succeeds with 0.
  CheckGetter("RadioOff", KVD_GetWifiState,
              {{nullptr, 1, -7}, {"1", 0, 1}, {"0", 0, 0}, {"", 1, 0}, {"x", 0, 0}});
  // A number too large for int is held at 2147483647 rather than wrapping round.
  CheckGetter("WiFi_MAX_Access_Num", KVD_GetMaxConnectNum,
              {{nullptr, 1, -7}, {"32", 0, 32}, {"", 1, 0}, {"99999999999", 0, 2147483647}});
  // Leading digits are enough, so "-5min" gives -5. Text without a number succeeds and leaves the
  // output alone, which means a caller has to set a sensible value beforehand.
  CheckGetter("sysIdleTimeToSleep", KVD_GetWifiSleepDuration,
              {{nullptr, 1, -7}, {"30", 0, 30}, {"-5min", 0, -5}, {"never", 0, -7}});
  // Words must match exactly, case included. An unknown one is a failure here, in contrast to
  // coverage and band.
  CheckGetter("wifi_driver_reload_flag", KVD_GetWifiDriverState,
              {{nullptr, 1, -7},
               {"loading", 0, 0},
               {"enabled", 0, 1},
               {"unloading", 0, 2},
               {"disabled", 0, 3},
               {"restarting", 1, -7},
               {"Enabled", 1, -7}});
  EXPECT_TRUE(LogHas("error wifi_driver_reload_flag=restarting"));
  EXPECT_TRUE(LogHas("KVD_GetWifiCoverage wifiCoverage=2,err=0"));
  EXPECT_TRUE(LogHas("NV: wifi_band=bg"));
  EXPECT_TRUE(LogHas("KVD_GetWifiState return FAILURE "));
  EXPECT_TRUE(LogHas("KVD_GetMaxConnectNum return FAILURE "));
  EXPECT_TRUE(LogHas("KVD_GetWifiSleepDuration duration=-7,err=0"));
}

TEST(KvdWifiRadio, ReadFailuresAreLogged) {
  int v = 4;
  EXPECT_EQ(KVD_GetWifiCoverage(&v), 1);
  EXPECT_EQ(KVD_GetWifiBand(&v), 1);
  EXPECT_EQ(KVD_GetWifiSleepDuration(&v), 1);
  EXPECT_EQ(KVD_GetWifiState(&v), 1);
  EXPECT_EQ(KVD_GetWifiDriverState(&v), 1);
  EXPECT_EQ(KVD_GetMaxConnectNum(&v), 1);
  // One variable is passed to all six getters, so this single check shows that none of them writes
  // to it when its item is missing.
  EXPECT_EQ(v, 4);
  for (const char* line :
       {"KVD_GetWifiCoverage wifiCoverage=4,err=1001", "KVD_GetWifiBand band=4,err=1001",
        "KVD_GetWifiSleepDuration duration=4,err=1001", "KVD_GetWifiState: nv read fail",
        "KVD_GetWifiDriverState: nv read fail", "KVD_GetMaxConnectNum nv read fail "})
    EXPECT_TRUE(LogHas(line)) << line;
}

// The internal driver reader is more lenient than KVD_GetWifiDriverState: an unknown word such as
// "restarting" succeeds and counts as enabled, where the public getter returns 1. Only a missing
// item fails, and then the caller's value stays.
TEST(KvdWifiRadio, InternalReadersKeepTheirDefaults) {
  int state = -7;
  EXPECT_EQ(_get_wifi_driver_states(&state), 1);  // unreadable: untouched
  EXPECT_EQ(state, -7);
  EXPECT_TRUE(LogHas("_get_wifi_driver_states read nv fail"));
  SetItem("wifi_driver_reload_flag", "restarting");
  EXPECT_EQ(_get_wifi_driver_states(&state), 0);
  EXPECT_EQ(state, WIFI_DRIVER_ENABLED);
  SetItem("wifi_driver_reload_flag", "unloading");
  EXPECT_EQ(_get_wifi_driver_states(&state), 0);
  EXPECT_EQ(state, WIFI_DRIVER_UNLOADING);
  EXPECT_EQ(_get_wifi_driver_states(nullptr), 1);

  EXPECT_EQ(_get_wifi_state(&state), 1);
  EXPECT_TRUE(LogHas("_get_wifi_state nv read fail"));
  SetItem("RadioOff", "");
  // An empty item fails but still sets the output to 0, replacing the driver state left there by
  // the calls above.
  EXPECT_EQ(_get_wifi_state(&state), 1);
  EXPECT_EQ(state, 0);
  SetItem("RadioOff", "1");
  EXPECT_EQ(_get_wifi_state(&state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(LogHas("_get_wifi_state: RadioOff=1"));
  EXPECT_EQ(_get_wifi_state(nullptr), 1);
}

TEST(KvdWifiRadio, NullOutputsAndTheirEnterLines) {
  EXPECT_EQ(KVD_GetWifiCoverage(nullptr), 1);
  EXPECT_EQ(KVD_GetWifiSleepDuration(nullptr), 1);
  EXPECT_EQ(KVD_GetWifiBand(nullptr), 1);
  EXPECT_TRUE(kvdtest::LogMessages().empty());  // null check before the enter line
  EXPECT_EQ(KVD_GetWifiState(nullptr), 1);
  EXPECT_EQ(KVD_GetWifiDriverState(nullptr), 1);
  EXPECT_EQ(KVD_GetMaxConnectNum(nullptr), 1);
  EXPECT_EQ(KVD_GetDeviceId(nullptr, 8), 1);
  // These four write their enter line before they check the pointer, unlike the three above. The
  // whole log is compared, so any extra message or a change in order fails the test.
  EXPECT_EQ(kvdtest::LogMessages(),
            (std::vector<std::string>{"KVD_GetWifiState enter", "KVD_GetWifiDriverState enter",
                                      "KVD_GetMaxConnectNum enter", "KVD_GetDeviceId enter"}));
}

TEST(KvdWifiRadio, DeviceIdFillsTheCallersBuffer) {
  char id[8] = "keep";
  EXPECT_EQ(KVD_GetDeviceId(id, sizeof id), 1);  // missing item
  EXPECT_EQ(KVD_GetDeviceId(id, 0), 1);
  SetItem("DeviceId", "DEV-0123456789");
  // Eight bytes take seven characters and the terminator, so "DEV-0123456789" becomes "DEV-012".
  // The cut counts as success, and the log line shows the shortened text.
  ASSERT_EQ(KVD_GetDeviceId(id, sizeof id), 0);
  EXPECT_STREQ(id, "DEV-012");
  EXPECT_TRUE(LogHas("KVD_GetDeviceId: pBuf=DEV-012"));
}

TEST(KvdWifiRadio, StubsAlwaysFailAndLogNothing) {
  // Arguments do not matter: these functions return 1 for null pointers and for usable values such
  // as "x" alike. One that gains a real implementation has to leave this list and get its own
  // test.
  const std::function<int()> stubs[] = {
      [] { return KVD_GetWifiMAC(nullptr, 0); },
      [] { return KVD_GetWifiCountryCode(nullptr, 0); },
      [] { return KVD_GetWifiBandAndWireMode(nullptr, nullptr); },
      [] { return KVD_SetWifiCountryCode(nullptr); },
      [] { return KVD_SetWifiWirelessMode(0); },
      [] { return KVD_GetWifiStaConnectionState(nullptr); },
      [] { return KVD_SetWifiStaConnectionState(1); },
      [] { return KVD_GetWifiMvxspotState(nullptr); },
      [] { return KVD_SetWifiMvxspotState(1); },
      [] { return KVD_SetWifiStaCon(nullptr, nullptr); },
      [] { return KVD_GetWifiRssi(nullptr); },
      [] { return KVD_GetWifiProfileNumber(nullptr); },
      [] { return KVD_GetWifiSpotList(nullptr); },
      [] { return KVD_AddWlanSpotProfile(nullptr); },
      [] { return KVD_GetWifiScanNetStatus(nullptr); },
      [] { return KVD_GetWifiAvailableNetList(nullptr); },
      [] { return KVD_GetMacList(nullptr, 0); },
      [] { return KVD_GetLastClearTimeRecord(nullptr, 0); },
      [] { return KVD_SetSSID("x"); },
      [] { return KVD_SetSSIDKey("x"); },
      [] { return KVD_GetSSIDType(nullptr); },
      [] { return KVD_GetSSIDDisplayState(nullptr); },
      [] { return KVD_WPSPairSSID(); },
  };
  int i = 0;
  for (const auto& stub : stubs) EXPECT_EQ(stub(), 1) << "stub " << i++;
  // Checked after all of them have run, so a message from any single one fails the test.
  EXPECT_TRUE(kvdtest::LogMessages().empty());
}

}  // namespace
