// SPDX-License-Identifier: Apache-2.0
// The suite-wide secrets audit itself: it must see each form of a secret
// wherever it lands, learn secrets from what the web server received and
// answered and from the store, and stay quiet about masked lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Device_UI_SDK.h"
#include "HttpManager.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "harness/secrets_audit.h"
#include "kiv_platform.h"

namespace {

using kvdtest::AuditFindings;
using kvdtest::FakeWebServer;
using kvdtest::Json;

// Where the audit found something: the file names of its findings.
std::vector<std::string> Places() {
  std::vector<std::string> out;
  for (const std::string& f : AuditFindings()) out.push_back(f.substr(0, f.find(':')));
  return out;
}
const std::vector<std::string> kLogAndCopy = {"kiv_mmi.log", "stderr"};

// Ends a case that planted a leak on purpose: the log and the captured
// standard error go, and with them the finding.
void Clean() {
  kvdtest::ForgetSecrets();
  std::error_code ec;
  std::filesystem::remove_all(kvdtest::Root() + "/log", ec);
}

TEST(SecretsAudit, SeesEveryFormOfASecretInTheLogAndItsCopy) {
  const struct {
    const char* secret;
    const char* logged;
  } cases[] = {
      {"4711", "pin=4711"},                                  // as given
      {"12&3 4", "body PinNumber=12%263%204"},               // percent-encoded
      {"12&3 4", "body PinNumber=12%263+4"},                 // form-encoded space
      {"pa/ss\"word", "{\"WPAPSK1\":\"pa\\/ss\\\"word\"}"},  // JSON text form
  };
  for (const auto& c : cases) {
    kvdtest::NoteSecret(c.secret);
    kiv_syslog_append(6, "Device_UI_SDK", 1, "kiv_mmi.log", "%s", c.logged);
    EXPECT_EQ(Places(), kLogAndCopy) << c.logged;
    Clean();
  }
  // Masked lines and short values are no findings.
  kvdtest::NoteSecret("4711");
  kvdtest::NoteSecret("12");
  kiv_syslog_append(6, "HttpManager", 1, "kiv_mmi.log", "PinNumber=**** 12");
  EXPECT_TRUE(AuditFindings().empty());
  Clean();
}

TEST(SecretsAudit, SeesASecretWrittenToStandardError) {
  kvdtest::NoteSecret("86429");
  std::fprintf(stderr, "debug: 86429\n");
  EXPECT_EQ(Places(), std::vector<std::string>{"stderr"});
  Clean();
}

TEST(SecretsAudit, LearnsSecretsFromTheWebServerAndTheStore) {
  FakeWebServer server;
  server.On("pin_list", Json(R"({"list":[{"PinNumber":"answered-pin"}]})"));
  HttpResponse* r = new HttpResponse{};
  PostJson("goformId=ENTER_PIN&PinNumber=13%2657", r, HTTP_REQUEST_SET);
  PostJson("cmd=pin_list", r, HTTP_REQUEST_GET);
  delete r;
  kvdtest::SetItem("Lock_Screen_PIN_Value", "24680");
  // The library's own lines of these exchanges are masked.
  for (const std::string& f : AuditFindings()) ADD_FAILURE() << f;
  for (const char* leak : {"13&57", "answered-pin", "24680"}) {
    kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "%s", leak);
    EXPECT_EQ(Places(), kLogAndCopy) << leak;
    std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
    if (ftruncate(2, 0) != 0) ADD_FAILURE();
  }
  kvdtest::SetItem("Lock_Screen_PIN_Value", "");
  Clean();
}

// The PIN family end to end with hostile PINs: nothing but stars reaches
// the log or standard error (the audit runs after this test as after every
// other; here it is asked directly as well).
TEST(SecretsAudit, PinFamilyLeavesNoTrace) {
  FakeWebServer server;
  server.SetDefault(kvdtest::Failure());
  const char* pins[] = {"12&34", "56 78", "9%0=1", "a/b\"c\\d", "0000"};
  for (const char* pin : pins) {
    KVD_VerifyPin(pin);
    KVD_UnblockPin(pin, "97531");
    KVD_ChangePin(pin, "86420");
    KVD_ChangePinMode(0, pin);
    KVD_ChangePinMode(1, pin);
  }
  EXPECT_GE(server.RequestCount(), 5u * std::size(pins));
  for (const std::string& f : AuditFindings()) ADD_FAILURE() << f;
}

// Every secret name is masked in the send and receive lines of the log and
// of its standard-error copy, whichever exchange carries it: here a SIM
// state read whose answer carries them all, and a body posted by hand.
TEST(SecretsAudit, EverySecretNameIsMaskedSentAndReceived) {
  const char* const names[] = {"PinNumber",
                               "PUKNumber",
                               "OldPinNumber",
                               "NewPinNumber",
                               "WPAPSK1",
                               "m_WPAPSK1",
                               "WPAPSK1_encode",
                               "m_WPAPSK1_encode",
                               "Key1Str1",
                               "Key2Str1",
                               "Key3Str1",
                               "Key4Str1",
                               "m_Key1Str1",
                               "m_Key2Str1",
                               "m_Key3Str1",
                               "m_Key4Str1",
                               "admin_Password",
                               "wispr_pwd",
                               "Lock_Screen_PIN_Value",
                               "wps_pin"};
  std::string answer = R"({"devui_get_sim_info":"1")";
  std::string body = "goformId=SAVE_ALL";
  std::vector<std::string> values;
  for (size_t i = 0; i < std::size(names); ++i) {
    values.push_back("answered-" + std::to_string(i) + "-secret");
    answer += std::string(",\"") + names[i] + "\":\"" + values.back() + "\"";
    values.push_back("posted-" + std::to_string(i) + "-secret");
    body += std::string("&") + names[i] + "=" + values.back();
  }
  answer += "}";
  FakeWebServer server;
  server.On("devui_get_sim_info", Json(answer));
  server.SetDefault(kvdtest::Success());
  int state = -1;
  ASSERT_EQ(KVD_GetSimSate(&state), 0);
  HttpResponse* r = new HttpResponse{};
  EXPECT_EQ(PostJson(body.c_str(), r, HTTP_REQUEST_SET), 1);
  delete r;
  const std::string log = kvdtest::LogText();
  for (const std::string& v : values) {
    kvdtest::NoteSecret(v);
    EXPECT_EQ(log.find(v), std::string::npos) << v;
  }
  EXPECT_NE(log.find("\"admin_Password\":\"" + std::string(values[32].size(), '*') + "\""),
            std::string::npos);
  EXPECT_NE(log.find("&wispr_pwd=" + std::string(values[35].size(), '*')), std::string::npos);
  for (const std::string& f : AuditFindings()) ADD_FAILURE() << f;  // the copy on stderr too
}

// Every shape of a secret member that json-c's tokener reads: values that
// are arrays, objects or numbers, names escaped, single-quoted, with
// comments or blanks at the colon. None reaches the log or its copy on
// standard error, and the audit would see each one if it did.
TEST(SecretsAudit, EveryShapeTheTokenerReadsIsMasked) {
  const char answer[] =
      "{\"devui_get_sim_info\":\"1\","
      R"("wispr_pwd":["Arr-One-1","Arr-Two-2"],)"
      R"("admin_Password":{"v":"Obj-Se,cret-2"},)"
      R"("Lock_Screen_PIN_\u0056alue":"Esc-Name-3",)"
      R"('m_WPAPSK1':'Single-Q-4',)"
      R"("Key3Str1"/*c*/:"Comment-5",)"
      "\"Key2Str1\" // c\n : \"Line-Cmt-6\","
      "\"Key1Str1\" \t:\r\n \"Blanks-7\","
      R"("PinNumber":97531864,)"
      R"("wps_pin":{"a":[{"b":"Deep-8"}]}})";
  const char* const values[] = {"Arr-One-1",  "Arr-Two-2", "Obj-Se,cret-2", "Esc-Name-3",
                                "Single-Q-4", "Comment-5", "Line-Cmt-6",    "Blanks-7",
                                "97531864",   "Deep-8"};
  FakeWebServer server;
  server.On("devui_get_sim_info", Json(answer));
  int state = -1;
  KVD_GetSimSate(&state);
  EXPECT_NE(kvdtest::LogText().find("### HTTP Recieve::"), std::string::npos);
  for (const std::string& f : AuditFindings()) ADD_FAILURE() << f;
  // The audit learned every value from the answer.
  for (const char* v : values) {
    EXPECT_EQ(kvdtest::LogText().find(v), std::string::npos) << v;
    kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "%s", v);
    EXPECT_EQ(Places(), kLogAndCopy) << v;
    std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
    if (ftruncate(2, 0) != 0) ADD_FAILURE();
  }
  Clean();
}

}  // namespace
