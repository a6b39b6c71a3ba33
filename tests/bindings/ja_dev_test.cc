// SPDX-License-Identifier: Apache-2.0
// Device and SIM bindings against the fake web server.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "bindings/body_cases.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_dev.h"
#include "ja_json.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

using kvdtest::BodyCase;
using kvdtest::kGetPath;
using kvdtest::kSetPath;

// Keeps the parameter names alone, without order or values. Comparing the set for equality fails
// on a name too many as well as on one missing, so a caller's text that broke out into a parameter
// of its own under a new name would show up.
std::set<std::string> Keys(const kvdtest::WebRequest& r) {
  std::set<std::string> keys;
  for (auto& [k, v] : r.form) keys.insert(k);
  return keys;
}

// Runs the exchanges against one canned answer, so it checks requests and return codes. How the
// values are read is left to the tests that call the parsers directly.
TEST(JaDevBindings, EveryExchangeSendsItsBodyToItsEndpoint) {
  FakeWebServer server;
  // One object answers reads and writes alike: writes need its "result" to give JA_OK and each
  // read needs its own member. A new read case must have its member added here, or its expected
  // JA_OK fails.
  server.OnAny([](const kvdtest::WebRequest&) {
    return Json(R"({"result":"success","modem_main_state":"modem_init_complete",)"
                R"("devui_get_sim_info":"0","pinnumber":"3","pin_status":"1","puknumber":"10",)"
                R"("Language":"en","roam_setting_option":"off"})");
  });
  // Shared by the cases only as places to write to; their values are not checked afterwards.
  int a = 0, b = 0, c = 0;
  char text[16];
  // Enabling and changing a PIN share goformId=ENABLE_PIN, and only the NewPinNumber parameter
  // tells them apart. Of the arguments tried for ja_net_rr_disconnect_network, 1 disconnects,
  // while 0 and 2 both send CANCEL_CONNECT_NETWORK. An empty dial mode drops the ConnectionMode
  // parameter instead of sending it empty.
  kvdtest::ExpectBodies(
      server,
      {
          {"modem state", [&] { return ja_dev_rr_get_modem_main_state(&a); },
           "cmd=modem_main_state&multi_data=1", kGetPath},
          {"sim state", [&] { return ja_dev_rr_get_sim_state(&a); }, "cmd=devui_get_sim_info",
           kGetPath},
          {"pin puk info", [&] { return ja_dev_rr_get_pin_puk_info(&a, &b, &c); },
           "cmd=pinnumber,pin_status,puknumber&multi_data=1", kGetPath},
          {"enter pin", [] { return ja_dev_rr_enter_pin("1234"); },
           "goformId=ENTER_PIN&PinNumber=1234", kSetPath},
          {"enter puk", [] { return ja_dev_rr_enter_puk("12345678", "4321"); },
           "goformId=ENTER_PUK&PUKNumber=12345678&PinNumber=4321", kSetPath},
          {"change pin", [] { return ja_dev_rr_change_pin("1111", "2222"); },
           "goformId=ENABLE_PIN&OldPinNumber=1111&NewPinNumber=2222", kSetPath},
          {"enable pin", [] { return ja_dev_rr_enable_pin("1111"); },
           "goformId=ENABLE_PIN&OldPinNumber=1111", kSetPath},
          {"disable pin", [] { return ja_dev_rr_disable_pin("1111"); },
           "goformId=DISABLE_PIN&OldPinNumber=1111", kSetPath},
          {"set language", [] { return ja_rr_set_language("de"); },
           "goformId=SET_WEB_LANGUAGE&Language=de", kSetPath},
          {"get language", [&] { return ja_rr_get_language(text, sizeof text); },
           "cmd=Language&multi_data=1", kGetPath},
          {"set roam option", [] { return ja_rr_set_roam_setting_option("on", "auto_dial"); },
           "goformId=SET_CONNECTION_MODE&isTest=false&ConnectionMode=auto_dial&roam_setting_option="
           "on",
           kSetPath},
          {"set roam option without mode", [] { return ja_rr_set_roam_setting_option("off", ""); },
           "goformId=SET_CONNECTION_MODE&isTest=false&roam_setting_option=off", kSetPath},
          {"get roam option", [&] { return ja_rr_get_roam_setting_option(text, sizeof text); },
           "cmd=roam_setting_option&multi_data=1", kGetPath},
          {"factory reset", [] { return ja_rr_restore_factory_settings(); },
           "goformId=RESTORE_FACTORY_SETTINGS", kSetPath},
          {"connect", [] { return ja_net_rr_connect_network(); }, "goformId=CONNECT_NETWORK",
           kSetPath},
          {"disconnect", [] { return ja_net_rr_disconnect_network(1); },
           "goformId=DISCONNECT_NETWORK", kSetPath},
          {"cancel with 0", [] { return ja_net_rr_disconnect_network(0); },
           "goformId=CANCEL_CONNECT_NETWORK", kSetPath},
          {"cancel with 2", [] { return ja_net_rr_disconnect_network(2); },
           "goformId=CANCEL_CONNECT_NETWORK", kSetPath},
      });
}

// A word matches when it begins with a table entry, so "modem_waitpin_extra" still gives 2. The
// reverse does not hold: "modem_sim" is shorter than "modem_sim_undetected" and gets 6, the value
// for words that match nothing. Case counts, as "MODEM_WAITPIN" shows, and an empty word is
// unmatched but not refused.
TEST(JaDevBindings, ModemMainStateComparesPrefixesInTableOrder) {
  const struct {
    const char* word;
    int value;
  } cases[] = {
      {"modem_init_complete", 1},
      {"modem_waitpin", 2},
      {"modem_waitpuk", 3},
      {"modem_imsi_waitnck", 4},
      {"modem_sim_undetected", 5},
      {"modem_waitpin_extra", 2},
      {"modem_sim", 6},
      {"", 6},
      {"MODEM_WAITPIN", 6},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.word);
    int state = -1;
    // The word goes into the JSON text unescaped, so table words must not contain quotes or
    // backslashes.
    std::string answer = std::string(R"({"modem_main_state":")") + t.word + "\"}";
    EXPECT_EQ(ja_dev_response_modem_state(&state, answer.c_str()), JA_OK);
    EXPECT_EQ(state, t.value);
  }
  // A missing member is told apart from an unknown word: it is refused and the output keeps its
  // -1, where an unknown word gives JA_OK and 6.
  int state = -1;
  EXPECT_EQ(ja_dev_response_modem_state(&state, "{}"), JA_REFUSED);
  EXPECT_EQ(state, -1);
}

// The number is accepted quoted or bare. One variable runs through all the calls on purpose: each
// later check relies on the value the call before it left there, so the order of the steps
// matters.
TEST(JaDevBindings, SimStateIsTheRawNumber) {
  int state = -1;
  EXPECT_EQ(ja_dev_response_sim_state(&state, R"({"devui_get_sim_info":"4"})"), JA_OK);
  EXPECT_EQ(state, 4);
  EXPECT_EQ(ja_dev_response_sim_state(&state, R"({"devui_get_sim_info":7})"), JA_OK);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(ja_dev_response_sim_state(&state, R"({"devui_get_sim_info":""})"), JA_OK);
  EXPECT_EQ(state, 7);  // empty: found, left as it was
  // With the member absent the 7 from two calls earlier is still there; only the return code
  // differs from the empty case above.
  EXPECT_EQ(ja_dev_response_sim_state(&state, R"({"other":"1"})"), JA_REFUSED);
  EXPECT_EQ(state, 7);
}

// The three outputs do not behave alike. The PIN state is written on each parse, as 0 when its
// member is missing or empty, while the two counters keep their old value when theirs is empty.
TEST(JaDevBindings, PinPukInformationAlwaysStoresThePinState) {
  int pin_left = -1, pin_state = -1, puk_left = -1;
  EXPECT_EQ(ja_dev_response_pin_puk_status(&pin_left, &pin_state, &puk_left,
                                           R"({"pinnumber":"3","pin_status":"1","puknumber":10})"),
            JA_OK);
  EXPECT_EQ(pin_left, 3);
  EXPECT_EQ(pin_state, 1);
  EXPECT_EQ(puk_left, 10);

  // Back to -1, so that a stored 0 can be told from an output left alone. The missing pin_status
  // refuses the whole answer, yet both counters around it are filled, so a caller can hold new
  // values after JA_REFUSED.
  pin_left = pin_state = puk_left = -1;
  EXPECT_EQ(ja_dev_response_pin_puk_status(&pin_left, &pin_state, &puk_left,
                                           R"({"pinnumber":"2","puknumber":"9"})"),
            JA_REFUSED);
  EXPECT_EQ(pin_left, 2);
  EXPECT_EQ(pin_state, 0);
  EXPECT_EQ(puk_left, 9);

  // Empty members count as found, hence JA_OK, although pin_left stays at -1. A caller that needs
  // the counter has to give it a starting value it can recognise.
  pin_left = pin_state = puk_left = -1;
  EXPECT_EQ(ja_dev_response_pin_puk_status(&pin_left, &pin_state, &puk_left,
                                           R"({"pinnumber":"","pin_status":"","puknumber":"1"})"),
            JA_OK);
  EXPECT_EQ(pin_left, -1);
  EXPECT_EQ(pin_state, 0);
  EXPECT_EQ(puk_left, 1);
}

// Two commands stand for the shared handling of a write's answer. A longer word that starts with
// "success" passes too; a JSON answer without "result" is refused, and text that is not JSON
// counts as a failed exchange.
TEST(JaDevBindings, WriteCommandsReportTheResultMember) {
  FakeWebServer server;
  const struct {
    const char* answer;
    int code;
  } cases[] = {
      {R"({"result":"success"})", JA_OK},
      {R"({"result":"successful"})", JA_OK},
      {R"({"result":"failure"})", JA_REFUSED},
      {R"({})", JA_REFUSED},
      {"OK", JA_POST_FAILED},  // not JSON
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    // The server looks answers up by goformId, and setting one again replaces the answer of the
    // previous round.
    server.On("ENABLE_PIN", Json(t.answer));
    server.On("CONNECT_NETWORK", Json(t.answer));
    EXPECT_EQ(ja_dev_rr_enable_pin("1234"), t.code);
    EXPECT_EQ(ja_net_rr_connect_network(), t.code);
  }
}

// PIN entry differs from the other writes here: the answer "OK" gives JA_REFUSED, where enabling a
// PIN with the same answer gives JA_POST_FAILED.
TEST(JaDevBindings, PinEntryReadsAnAnswerThatIsNotJson) {
  FakeWebServer server;
  server.On("ENTER_PIN", Json("OK"));
  EXPECT_EQ(ja_dev_rr_enter_pin("1234"), JA_REFUSED);
  server.On("ENTER_PIN", Json(R"({"result":"success"})"));
  EXPECT_EQ(ja_dev_rr_enter_pin("1234"), JA_OK);
}

// No FakeWebServer is made in this test, and that is its whole setup; creating one would change
// what it checks. The -1 values and "keep" are markers that any write to an output would destroy.
TEST(JaDevBindings, NoServerGives9999AndLeavesOutputsAlone) {
  int a = -1, b = -1, c = -1;
  char text[8] = "keep";
  EXPECT_EQ(ja_dev_rr_enter_pin("1234"), JA_POST_FAILED);
  EXPECT_EQ(ja_dev_rr_get_modem_main_state(&a), JA_POST_FAILED);
  EXPECT_EQ(ja_dev_rr_get_pin_puk_info(&a, &b, &c), JA_POST_FAILED);
  EXPECT_EQ(ja_rr_get_language(text, sizeof text), JA_POST_FAILED);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, -1);
  EXPECT_STREQ(text, "keep");
}

// Texts with form syntax in them arrive as exactly one value each.
TEST(JaDevBindings, CallerTextsArriveAsOneValue) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  // Holds the characters that have a meaning in a form body: the separators & and =, the escape
  // sign %, and + and the space, which a form decoder may treat as the same thing.
  const std::string odd = "1&2=3%4+5 6";

  ASSERT_EQ(ja_dev_rr_enter_pin(odd.c_str()), JA_OK);
  auto r = server.LastRequest();
  // Traced through: & becomes %26, = becomes %3D, % becomes %25, + becomes %2B and the space %20.
  // The run "%262" is therefore an escaped & followed by the digit 2.
  EXPECT_EQ(r.body, "goformId=ENTER_PIN&PinNumber=1%262%3D3%254%2B5%206");
  EXPECT_EQ(r.Param("PinNumber"), odd);
  EXPECT_EQ(Keys(r), (std::set<std::string>{"goformId", "PinNumber"}));

  // Different texts in the two parameters also prove that they are not swapped on the way.
  ASSERT_EQ(ja_dev_rr_enter_puk(odd.c_str(), "a&b"), JA_OK);
  r = server.LastRequest();
  EXPECT_EQ(r.Param("PUKNumber"), odd);
  EXPECT_EQ(r.Param("PinNumber"), "a&b");
  EXPECT_EQ(Keys(r), (std::set<std::string>{"goformId", "PUKNumber", "PinNumber"}));

  ASSERT_EQ(ja_dev_rr_change_pin("x=y", odd.c_str()), JA_OK);
  r = server.LastRequest();
  EXPECT_EQ(r.Param("OldPinNumber"), "x=y");
  EXPECT_EQ(r.Param("NewPinNumber"), odd);
  EXPECT_EQ(Keys(r), (std::set<std::string>{"goformId", "OldPinNumber", "NewPinNumber"}));

  // The text carries a complete second command. It must stay inside Language, so that the server
  // still sees SET_WEB_LANGUAGE as the goformId and not a factory reset.
  ASSERT_EQ(ja_rr_set_language("en&goformId=RESTORE_FACTORY_SETTINGS"), JA_OK);
  r = server.LastRequest();
  EXPECT_EQ(r.Param("goformId"), "SET_WEB_LANGUAGE");
  EXPECT_EQ(r.Param("Language"), "en&goformId=RESTORE_FACTORY_SETTINGS");

  ASSERT_EQ(ja_rr_set_roam_setting_option("on", "auto dial&x=1"), JA_OK);
  r = server.LastRequest();
  EXPECT_EQ(r.Param("ConnectionMode"), "auto dial&x=1");
  EXPECT_EQ(Keys(r),
            (std::set<std::string>{"goformId", "isTest", "ConnectionMode", "roam_setting_option"}));

  // A text the request buffer would cut is refused whole, before any
  // request; one that fits to the last byte is sent.
  server.ClearRequests();
  // The head is 35 characters long, so fits has 964 and the body comes to exactly 999. One more
  // letter makes 1000, which is refused.
  const std::string head = "goformId=SET_WEB_LANGUAGE&Language=";
  const std::string fits(999 - head.size(), 'a');
  EXPECT_EQ(ja_rr_set_language((fits + "a").c_str()), JA_REFUSED);
  // The limit applies to the encoded text: 400 ampersands would fit as they are, but each takes
  // three characters as %26, which makes 1200.
  EXPECT_EQ(ja_dev_rr_enter_pin(std::string(400, '&').c_str()), JA_REFUSED);
  EXPECT_EQ(server.RequestCount(), 0u);
  ASSERT_EQ(ja_rr_set_language(fits.c_str()), JA_OK);
  EXPECT_EQ(server.LastRequest().body, head + fits);
}

// Each secret is replaced by as many stars as it has characters, eight for the PUK and four for
// the PIN, while the parameter names stay readable. The log line is written by the exchange
// itself, so that has to run first.
TEST(JaDevBindings, SecretParametersAreMaskedInTheLog) {
  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  ASSERT_EQ(ja_dev_rr_enter_puk("87654321", "1357"), JA_OK);
  EXPECT_TRUE(
      kvdtest::LogHas("### HTTP Send::goformId=ENTER_PUK&PUKNumber=********&PinNumber=****"));
}

// The buffer holds three characters and the terminating zero. The JSON text of "en-GB" has seven
// characters with its quotes, so the cut leaves the opening quote and "en", with no closing quote
// to strip.
TEST(JaDevBindings, TextMembersAreCutToTheCallersBuffer) {
  char out[4] = "xyz";
  EXPECT_EQ(ja_response_get_language(out, sizeof out, R"({"Language":"en-GB"})"), JA_OK);
  EXPECT_STREQ(out, "\"en");  // a cut string keeps its opening quote
  // The cut applies to the member's JSON text, quotes included.
  EXPECT_EQ(ja_response_get_roam_setting_option(out, sizeof out, R"({"roam_setting_option":"on"})"),
            JA_OK);
  EXPECT_STREQ(out, "\"on");
  // With its quotes this value is exactly three characters, so nothing is cut and the quotes are
  // removed. It is the longest value that this buffer can take whole.
  EXPECT_EQ(ja_response_get_roam_setting_option(out, sizeof out, R"({"roam_setting_option":"o"})"),
            JA_OK);
  EXPECT_STREQ(out, "o");
  // A missing member leaves the buffer as the previous call filled it.
  EXPECT_EQ(ja_response_get_roam_setting_option(out, sizeof out, R"({"x":"off"})"), JA_REFUSED);
  EXPECT_STREQ(out, "o");
}

// The modem may take long to check a PIN: its entry waits 20 seconds, every
// other exchange 10.
TEST(JaDevBindings, PinEntryWaitsLongerThanOtherExchanges) {
  FakeWebServer server;
  kvdtest::WebAnswer slow = kvdtest::Success();
  // Twelve seconds lies between the two limits: past the 10 of the other exchanges and inside the
  // 20 of PIN entry. A delay outside that range would no longer tell them apart.
  slow.delay_ms = 12000;
  server.On("ENTER_PIN", slow);
  EXPECT_EQ(ja_dev_rr_enter_pin("1234"), JA_OK);
}

// The counterpart of the test above, with the same delay: here the success arrives too late and
// the exchange counts as failed.
TEST(JaDevBindings, OtherExchangesGiveUpAfterTenSeconds) {
  FakeWebServer server;
  kvdtest::WebAnswer slow = kvdtest::Success();
  slow.delay_ms = 12000;
  server.On("DISABLE_PIN", slow);
  EXPECT_EQ(ja_dev_rr_disable_pin("1234"), JA_POST_FAILED);
}

}  // namespace
