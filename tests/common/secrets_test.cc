// SPDX-License-Identifier: Apache-2.0
// The masking of secret values in log lines: every value json-c's default
// tokener would read under a secret name is masked whole, in every form of
// the name the tokener accepts; nothing else changes.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <string>
#include <vector>

#include "common/secrets.h"

namespace {

// Every scalar json-c reads under a secret name, at any depth.
void SecretsRead(json_object* o, bool under_secret, std::vector<std::string>* out) {
  if (json_object_is_type(o, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(o); ++i)
      SecretsRead(json_object_array_get_idx(o, i), under_secret, out);
  } else if (json_object_is_type(o, json_type_object)) {
    json_object_object_foreach(o, key, value) {
      const std::vector<std::string> names = kvd::RegisteredSecretNames();
      bool secret = under_secret;
      for (const std::string& n : names) secret = secret || n == key;
      SecretsRead(value, secret, out);
    }
  } else if (o != nullptr && under_secret) {
    out->push_back(json_object_get_string(o));
  }
}

std::vector<std::string> SecretsJsonCReads(const std::string& text) {
  json_tokener* tok = json_tokener_new();
  json_object* root = json_tokener_parse_ex(tok, text.c_str(), static_cast<int>(text.size()));
  json_tokener_free(tok);
  std::vector<std::string> out;
  SecretsRead(root, false, &out);
  json_object_put(root);
  return out;
}

TEST(MaskSecrets, MasksWhateverTheTokenerReadsUnderASecretName) {
  const struct {
    const char* text;
    const char* masked;
  } cases[] = {
      // values: a string (escapes included), numbers, literals
      {R"({"PinNumber":"12\"3\u00344"})", R"({"PinNumber":"************"})"},
      {R"({"PinNumber":1234,"wps_pin":-5.5e3,"PUKNumber":true})",
       R"({"PinNumber":****,"wps_pin":******,"PUKNumber":****})"},
      {R"({"wps_pin":NaN})", R"({"wps_pin":***})"},
      // arrays and objects of any depth, with brackets and commas in strings
      {R"({"wispr_pwd":["Arr-One-1","Arr-Two-2"],"x":"1"})",
       R"({"wispr_pwd":[***********************],"x":"1"})"},
      {R"({"admin_Password":{"v":"Obj-Se,cret-2"}})",
       R"({"admin_Password":{*******************}})"},
      {R"({"wispr_pwd":[[{"a":["x]}y",'q]']}],{"b":[/*]*/7]}],"x":"1"})",
       R"({"wispr_pwd":[************************************],"x":"1"})"},
      // the forms of a name: escaped characters, single quotes, comments
      // and blanks on either side of the colon, a name cut at a NUL
      {R"({"Lock_Screen_PIN_\u0056alue":"Esc-Name-3"})",
       R"({"Lock_Screen_PIN_\u0056alue":"**********"})"},
      {R"({"\u0050inNumber":"Esc-Name-4","Pin\/Number":"5"})",
       R"({"\u0050inNumber":"**********","Pin\/Number":"5"})"},
      {R"({'m_WPAPSK1':'Single-Q-5',"x":"1"})", R"({'m_WPAPSK1':'**********',"x":"1"})"},
      {R"({"Key3Str1"/*c:*/:"Comment-6"})", R"({"Key3Str1"/*c:*/:"*********"})"},
      {"{\"Key3Str1\" // c:\n : /*x*/ \"Comment-7\"}",
       "{\"Key3Str1\" // c:\n : /*x*/ \"*********\"}"},
      {"{\"Key2Str1\"\t\r\n:\n\"Blanks-8\"}", "{\"Key2Str1\"\t\r\n:\n\"********\"}"},
      {R"({"PinNumber\u0000tail":"Nul-Cut-9"})", R"({"PinNumber\u0000tail":"*********"})"},
      // the member stands anywhere in the line: after a prefix, among others
      {R"(reply {"a":{"b":[{"WPAPSK1":"Deep-10"}]}})",
       R"(reply {"a":{"b":[{"WPAPSK1":"*******"}]}})"},
      // not secret: other names, a secret name as a value or in a string
      {R"({"NotPinNumber":"1","PinNumber2":"2","x":"PinNumber","y":"\"PinNumber\":3"})",
       R"({"NotPinNumber":"1","PinNumber2":"2","x":"PinNumber","y":"\"PinNumber\":3"})"},
      // unfinished values are masked to the end of the line
      {R"({"wispr_pwd":["Open-11)", R"({"wispr_pwd":[********)"},
      {R"({"wispr_pwd":"Open-12)", R"({"wispr_pwd":"*******)"},
      // form parameters
      {"goformId=X&PinNumber=12%26&NotPinNumber=3&wps_pin=",
       "goformId=X&PinNumber=*****&NotPinNumber=3&wps_pin="},
  };
  for (const auto& c : cases) {
    const std::string masked = kvd::MaskSecrets(c.text);
    EXPECT_EQ(masked, c.masked) << c.text;
    // The fixture holds what the tokener really reads: each value it finds
    // under a secret name is gone from the line.
    for (const std::string& v : SecretsJsonCReads(c.text)) {
      if (v.size() < 3) continue;
      EXPECT_EQ(masked.find(v), std::string::npos) << v << " in " << masked;
    }
  }
}

// Quotes, escapes and comments that end nowhere cost one pass: a line of
// the largest answer made of them is masked (a quadratic reading would not
// finish within the test's time limit).
TEST(MaskSecrets, HostileLinesAreReadOnce) {
  const size_t n = 327679;
  std::vector<std::string> lines;
  std::string s;
  while (s.size() < n) s += "\"PinNumber\\u0000\\\"";
  lines.push_back(s);
  s.clear();
  while (s.size() < n) s += "\"PinNumber\"/*";
  lines.push_back(s);
  s.clear();
  while (s.size() < n) s += "'wispr_pwd':[";
  lines.push_back(s);
  s.clear();
  while (s.size() < n) s += "&PinNumber&";
  lines.push_back(s);
  for (const std::string& line : lines) EXPECT_EQ(kvd::MaskSecrets(line).size(), line.size());
  // The nested arrays are masked from the first one on.
  const std::string masked = kvd::MaskSecrets(lines[2]);
  EXPECT_EQ(masked.substr(0, 14), "'wispr_pwd':[*");
  EXPECT_EQ(masked.find('\''), 0u);
  EXPECT_EQ(masked.find('\'', 1), 10u);
  EXPECT_EQ(masked.find('\'', 11), std::string::npos);
}

}  // namespace
