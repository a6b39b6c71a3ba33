// SPDX-License-Identifier: Apache-2.0
// SIM and PIN functions against the fake web server and the real log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;
using kvdtest::LogHas;

// The server's numbers are not simply passed on: 0 and 1 swap places, 2 to 6 move up by one, 6 and
// 7 both end at 7, and 8 stays 8. Everything else tried, negative numbers included, gives 9.
TEST(KvdSim, SimStateConversion) {
  const struct {
    int raw, state;
  } cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 4},  {4, 5},  {5, 6},        {6, 7},
               {7, 7}, {8, 8}, {9, 9}, {12, 9}, {-1, 9}, {INT32_MIN, 9}};
  for (const auto& t : cases) EXPECT_EQ(_convert_ja_to_kiv_sdk_sim_state(t.raw), t.state) << t.raw;
}

// Runs the conversion on a real answer: the quoted "6" is read as a number, logged raw, then
// converted to 7 and logged again.
TEST(KvdSim, GetSimStateConvertsTheServersNumber) {
  FakeWebServer server;
  int state = -1;
  server.On("devui_get_sim_info", Json(R"({"devui_get_sim_info":"6"})"));
  ASSERT_EQ(KVD_GetSimSate(&state), 0);
  EXPECT_EQ(state, 7);
  EXPECT_TRUE(LogHas("KVD_GetSimSate enter"));
  EXPECT_TRUE(LogHas("KVD_GetSimSate devui_get_sim_info = 6"));
  EXPECT_TRUE(LogHas("KVD_GetSimSate istate = 7"));

  // An empty member counts as raw 1: state 0.
  server.On("devui_get_sim_info", Json(R"({"devui_get_sim_info":""})"));
  ASSERT_EQ(KVD_GetSimSate(&state), 0);
  EXPECT_EQ(state, 0);

  // The previous call left 0 here. Resetting to -1 shows that an answer without the member fails
  // and doesn't touch the output, whereas an empty member succeeds.
  state = -1;
  server.On("devui_get_sim_info", Json(R"({"other":"1"})"));
  EXPECT_EQ(KVD_GetSimSate(&state), 1);
  EXPECT_EQ(state, -1);
}

// The server would accept anything, so the zero request count proves that the pointer checks come
// before the network.
TEST(KvdSim, NullOutputsFailBeforeAnyRequest) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  EXPECT_EQ(KVD_GetSimSate(nullptr), 1);
  EXPECT_EQ(KVD_GetPinEnableSate(nullptr), 1);
  EXPECT_EQ(KVD_GetPinLeftTimes(nullptr), 1);
  EXPECT_EQ(KVD_GetPukLeftTimes(nullptr), 1);
  EXPECT_EQ(server.RequestCount(), 0u);
  // The enter line comes first.
  EXPECT_TRUE(LogHas("KVD_GetSimSate enter"));
  EXPECT_TRUE(LogHas("KVD_GetPinEnableSate enter"));
  EXPECT_TRUE(LogHas("KVD_GetPinLeftTimes enter"));
  EXPECT_TRUE(LogHas("KVD_GetPukLeftTimes enter"));
}

// One query brings all three numbers, and each getter returns its own member. The log line holds
// all of them, whichever getter was called.
TEST(KvdSim, PinCountersDeliverTheirValue) {
  FakeWebServer server;
  server.On("pinnumber,pin_status,puknumber",
            Json(R"({"pinnumber":"2","pin_status":"1","puknumber":"9"})"));
  int v = -1;
  ASSERT_EQ(KVD_GetPinEnableSate(&v), 0);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(KVD_GetPinLeftTimes(&v), 0);
  EXPECT_EQ(v, 2);
  ASSERT_EQ(KVD_GetPukLeftTimes(&v), 0);
  EXPECT_EQ(v, 9);
  EXPECT_TRUE(LogHas("pin_left=2,puk_left=9,ps=1,err=0"));

  // A partial answer fails but still delivers what was read.
  server.On("pinnumber,pin_status,puknumber", Json(R"({"pinnumber":"1","puknumber":"8"})"));
  // The status is missing here, so the call returns 1 with error 1001, yet the counter that was
  // read, 1, still reaches the caller. The missing member is logged as 0. Callers must look at the
  // return value, not at whether the output changed.
  v = -1;
  EXPECT_EQ(KVD_GetPinLeftTimes(&v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(LogHas("pin_left=1,puk_left=8,ps=0,err=1001"));
}

// With no answer at all the outputs become 0 instead of keeping -1, so a failed call can look like
// no attempts left unless the return value is checked.
TEST(KvdSim, PinCountersWithoutServerGiveZero) {
  int v = -1;
  EXPECT_EQ(KVD_GetPinLeftTimes(&v), 1);
  EXPECT_EQ(v, 0);
  v = -1;
  EXPECT_EQ(KVD_GetPukLeftTimes(&v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(LogHas("pin_left=0,puk_left=0,ps=0,err=9999"));
}

// Null and empty texts are refused for every argument. The two mode rows use 1 and 0, so both the
// enabling and the disabling path are covered.
TEST(KvdSim, PinTextsAreCheckedBeforeAnythingIsSent) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  const std::vector<std::pair<const char*, std::function<int()>>> cases = {
      {"verify null", [] { return KVD_VerifyPin(nullptr); }},
      {"verify empty", [] { return KVD_VerifyPin(""); }},
      {"unblock null puk", [] { return KVD_UnblockPin(nullptr, "1234"); }},
      {"unblock empty puk", [] { return KVD_UnblockPin("", "1234"); }},
      {"unblock null pin", [] { return KVD_UnblockPin("12345678", nullptr); }},
      {"unblock empty pin", [] { return KVD_UnblockPin("12345678", ""); }},
      {"change null old", [] { return KVD_ChangePin(nullptr, "1234"); }},
      {"change empty old", [] { return KVD_ChangePin("", "1234"); }},
      {"change null new", [] { return KVD_ChangePin("1234", nullptr); }},
      {"change empty new", [] { return KVD_ChangePin("1234", ""); }},
      {"mode null", [] { return KVD_ChangePinMode(1, nullptr); }},
      {"mode empty", [] { return KVD_ChangePinMode(0, ""); }},
  };
  for (auto& [name, run] : cases) EXPECT_EQ(run(), 1) << name;
  EXPECT_EQ(server.RequestCount(), 0u);
  // The enter line is written before the texts are checked, so refused calls can be found in the
  // log too.
  for (const char* enter : {"KVD_VerifyPin enter", "KVD_UnblockPin enter", "KVD_ChangePin enter",
                            "KVD_ChangePinMode enter"})
    EXPECT_TRUE(LogHas(enter)) << enter;
}

// Pins the exact body of each command, including the order of its fields. Changing the PIN and
// switching it on share the command ENABLE_PIN; only the presence of NewPinNumber tells them
// apart.
TEST(KvdSim, PinDialoguesSendTheirCommands) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });

  ASSERT_EQ(KVD_VerifyPin("1234"), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=ENTER_PIN&PinNumber=1234");
  ASSERT_EQ(KVD_UnblockPin("12345678", "4321"), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=ENTER_PUK&PUKNumber=12345678&PinNumber=4321");
  EXPECT_TRUE(LogHas("KVD_UnblockPin ,err=0"));
  ASSERT_EQ(KVD_ChangePin("1111", "2222"), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=ENABLE_PIN&OldPinNumber=1111&NewPinNumber=2222");
  EXPECT_TRUE(LogHas("KVD_ChangePin ,err=0"));

  ASSERT_EQ(KVD_ChangePinMode(1, "1111"), 0);
  EXPECT_EQ(server.LastRequest().body, "goformId=ENABLE_PIN&OldPinNumber=1111");
  EXPECT_TRUE(LogHas("KVD_ChangePinMode mode=1,err=0"));
  // Only mode 1 enables. Every other value tried here, 2 and -1 included, is treated as disable
  // and not refused.
  for (int mode : {0, 2, -1}) {
    ASSERT_EQ(KVD_ChangePinMode(mode, "1111"), 0);
    EXPECT_EQ(server.LastRequest().body, "goformId=DISABLE_PIN&OldPinNumber=1111") << mode;
  }
}

// Both kinds of failure return 1, but the log separates them: 1001 when the server answered with a
// refusal, 9999 when nobody answered.
TEST(KvdSim, RefusedOrUnansweredDialoguesFail) {
  {
    // The inner block ends the server's life, so the calls after it find no server.
    FakeWebServer server;
    server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
    EXPECT_EQ(KVD_VerifyPin("1234"), 1);
    EXPECT_EQ(KVD_UnblockPin("12345678", "4321"), 1);
    EXPECT_EQ(KVD_ChangePin("1111", "2222"), 1);
    EXPECT_EQ(KVD_ChangePinMode(1, "1111"), 1);
    EXPECT_TRUE(LogHas("KVD_ChangePin ,err=1001"));
  }
  EXPECT_EQ(KVD_VerifyPin("1234"), 1);
  EXPECT_EQ(KVD_ChangePinMode(0, "1111"), 1);
  EXPECT_TRUE(LogHas("KVD_ChangePinMode mode=0,err=9999"));
}

TEST(KvdSim, GetPinProcDoesNothing) {
  FakeWebServer server;
  EXPECT_EQ(KVD_GetPinProc(), 0);
  EXPECT_TRUE(LogHas("KVD_GetPinProc enter"));
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The functions keep no state: callers on several threads do not meet.
TEST(KvdSim, CallersOnSeveralThreads) {
  FakeWebServer server;
  server.On("devui_get_sim_info", Json(R"({"devui_get_sim_info":"0"})"));
  server.On("pinnumber,pin_status,puknumber",
            Json(R"({"pinnumber":"3","pin_status":"1","puknumber":"10"})"));
  server.On("ENTER_PIN", kvdtest::Success());
  // Each thread adds to its own element, so no lock is needed. The totals are read only after
  // every join.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 5; ++i) {
        int state = -1, left = -1;
        // The comparisons bind tighter than ||, and || tighter than +=, so each line adds 0 or 1.
        // Raw SIM state 0 converts to 1, hence the expected value.
        failures[t] += KVD_GetSimSate(&state) != 0 || state != 1;
        failures[t] += KVD_GetPinLeftTimes(&left) != 0 || left != 3;
        failures[t] += KVD_VerifyPin("1234") != 0;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  // Four threads with five rounds of three calls make 60 requests, so none was lost or sent twice.
  EXPECT_EQ(server.RequestCount(), 60u);
}

// No PIN, PUK or new PIN may reach any log file, neither as typed nor in
// the encoded form that goes into a body.
TEST(KvdSim, SecretsNeverReachTheLog) {
  FakeWebServer server;
  bool refuse = false;
  server.OnAny(
      [&](const kvdtest::WebRequest&) { return refuse ? kvdtest::Failure() : kvdtest::Success(); });
  // Each pair holds the typed text and its percent-encoded form. The first four need no encoding;
  // the last has characters that do, such as & to %26 and a space to %20, so a mask that cut the
  // body at the wrong place would leave a piece behind.
  const std::vector<std::pair<std::string, std::string>> secrets = {
      {"73915284", "73915284"},
      {"PUK61803398", "PUK61803398"},
      {"new42424242", "new42424242"},
      {"old27182818", "old27182818"},
      {"p&1=2%3+4 5", "p%261%3D2%253%2B4%205"},
  };
  const std::string& pin = secrets[0].first;
  const std::string& puk = secrets[1].first;
  const std::string& fresh = secrets[2].first;
  const std::string& old = secrets[3].first;
  const std::string& odd = secrets[4].first;
  // Runs every dialogue once accepted and once refused, since the failure path writes log lines of
  // its own.
  for (bool r : {false, true}) {
    refuse = r;
    KVD_VerifyPin(pin.c_str());
    KVD_VerifyPin(odd.c_str());
    KVD_UnblockPin(puk.c_str(), fresh.c_str());
    KVD_UnblockPin(odd.c_str(), odd.c_str());
    KVD_ChangePin(old.c_str(), fresh.c_str());
    KVD_ChangePin(odd.c_str(), odd.c_str());
    KVD_ChangePinMode(1, pin.c_str());
    KVD_ChangePinMode(0, pin.c_str());
    KVD_ChangePinMode(1, odd.c_str());
    KVD_ChangePinMode(0, odd.c_str());
  }
  // Ten calls in each of two rounds make 20 requests. If some were refused early, their texts
  // would never have come near the log and the search below would prove less.
  ASSERT_EQ(server.RequestCount(), 20u);
  // The bodies did reach the log, masked.
  EXPECT_TRUE(LogHas("### HTTP Send::goformId=ENTER_PIN&PinNumber=********"));
  // The mask is as long as the text it hides here: 11 stars for each of the two 11-character
  // values.
  EXPECT_TRUE(
      LogHas("### HTTP Send::goformId=ENTER_PUK&PUKNumber=***********&PinNumber=***********"));

  // Joins every file under the log directory, subdirectories included, because a leak into any of
  // them counts, not just into the one that LogHas reads.
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kvdtest::Root() + "/log"))
    if (entry.is_regular_file()) all += kvdtest::ReadFile(entry.path().string());
  // An empty text would let every search below pass without having looked at anything.
  ASSERT_FALSE(all.empty());
  for (const auto& [typed, encoded] : secrets) {
    EXPECT_EQ(all.find(typed), std::string::npos) << typed;
    EXPECT_EQ(all.find(encoded), std::string::npos) << encoded;
  }
}

}  // namespace
