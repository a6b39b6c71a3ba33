// SPDX-License-Identifier: Apache-2.0
// The JSON helpers, the exchange routine and the result codes.
#include <json-c/json.h>

#include <cstring>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "bindings/exchange.h"
#include "common/body.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"

namespace {

// Checks the JSON readers with tables of input and expected result, then runs whole exchanges in
// which a builder writes the request body, the body is posted, and a parser turns the answer into
// a result code. The readers report whether a member was found and write the value separately, so
// the tests fill outputs with a marker first to tell an untouched output from a written one. The
// exchange tests show where a run can stop: at the builder, the post, the JSON check or the
// parser.
struct TextCase {
  const char* json;
  const char* key;
  // The size passed to the reader, which may be smaller than the real buffer so that cutting can
  // be tested.
  int size;
  int found;
  const char* want;
};

// A string is cut in its quoted, escaped JSON form, and the quotes are dropped afterwards. So
// abcdef needs 9 bytes: 6 letters, 2 quotes and the terminator. With 8 the closing quote is lost
// and the opening one stays; with 4 the result is a quote and ab. Escapes remain in the output,
// slashes included. A null member counts as not found, and a size of 0 writes nothing.
TEST(JsonHelpers, MemberTextRules) {
  const TextCase cases[] = {
      {R"({"network_provider":""})", "network_provider", 40, 1, ""},
      {R"({"a":"plain"})", "a", 40, 1, "plain"},
      {R"({"a":"2014/01/01"})", "a", 40, 1, R"(2014\/01\/01)"},
      {R"({"a":"say \"hi\"\\"})", "a", 40, 1, R"(say \"hi\"\\)"},
      {R"({"a":"tab\there"})", "a", 40, 1, R"(tab\there)"},
      {R"({"a":12})", "a", 40, 1, "12"},
      {R"({"a":-3.5})", "a", 40, 1, "-3.5"},
      {R"({"a":true})", "a", 40, 1, "true"},
      {R"({"a":null})", "a", 40, 0, "untouched"},
      {R"({"a":[1,2]})", "a", 40, 1, "[ 1, 2 ]"},
      {R"({"b":1})", "a", 40, 0, "untouched"},
      {R"({"a":"abcdef"})", "a", 4, 1, "\"ab"},    // cut: keeps the opening quote
      {R"({"a":"abcdef"})", "a", 9, 1, "abcdef"},  // exactly fits with quotes
      {R"({"a":"abcdef"})", "a", 8, 1, "\"abcdef"},
      {R"({"a":"abcdef"})", "a", 2, 1, ""},  // a lone quote becomes empty
      {R"({"a":"abcdef"})", "a", 1, 1, ""},
      {R"({"a":"abcdef"})", "a", 0, 0, "untouched"},
      {"OK", "a", 40, 0, "untouched"},
      {"", "a", 40, 0, "untouched"},
  };
  for (const auto& c : cases) {
    char out[64];
    // Refilled for each case, so a reader that finds nothing must leave this text as it is.
    std::strcpy(out, "untouched");
    int found = ja_get_value_by_key_from_simple_string(out, c.size, c.json, c.key);
    EXPECT_EQ(found, c.found) << c.json << " size " << c.size;
    EXPECT_STREQ(out, c.want) << c.json << " size " << c.size;
  }
}

TEST(JsonHelpers, SixtyCharacterStringIntoFortyBytes) {
  std::string v(60, 'z');
  // A distinct first letter shows that the text is cut at its end and not shifted.
  v[0] = 'A';
  std::string json = "{\"m\":\"" + v + "\"}";
  char out[40];
  ASSERT_EQ(ja_get_value_by_key_from_simple_string(out, sizeof out, json.c_str(), "m"), 1);
  // Forty bytes hold 39 characters and the terminator: the opening quote and the first 38 of the
  // value.
  EXPECT_EQ(std::string(out), "\"" + v.substr(0, 38));
}

TEST(JsonHelpers, NullArgumentsFail) {
  char out[8] = "x";
  int n = 5;
  EXPECT_EQ(ja_get_value_by_key_from_simple_string(nullptr, 8, "{}", "a"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_simple_string(out, 8, nullptr, "a"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_simple_string(out, 8, "{\"a\":1}", nullptr), 0);
  EXPECT_EQ(ja_get_value_by_key_from_object(out, 8, nullptr, "a"), 0);
  EXPECT_EQ(ja_get_number_by_key_from_simple_string(nullptr, "{}", "a"), 0);
  EXPECT_EQ(ja_get_number_by_key_from_simple_string(&n, nullptr, "a"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, 8, "{}", nullptr, 0, "a"), 0);
  EXPECT_EQ(ja_get_array_size_from_complex_string(nullptr, "a"), 0);
  EXPECT_EQ(checkJsonStr(nullptr), 0);
  // None of the failed calls above may have written to its output.
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(n, 5);
}

TEST(JsonHelpers, ValueFromAParsedObject) {
  json_object* o = json_tokener_parse(R"({"k":"v/w"})");
  char out[16];
  EXPECT_EQ(ja_get_value_by_key_from_object(out, sizeof out, o, "k"), 1);
  EXPECT_STREQ(out, R"(v\/w)");
  // The reader only looks at the object; the test parsed it and releases it.
  json_object_put(o);
}

struct NumberCase {
  const char* json;
  // Found tells whether the member exists, not whether it held a usable number.
  int found;
  int want;
};

// Text is read up to the first character that is no part of a number: -12dB gives -12 and abc
// gives 0. Fractions are dropped, and a value too large for an int stops at 2147483647. An empty
// string is reported as found yet leaves the output alone, so a caller needs a default in place
// beforehand.
TEST(JsonHelpers, NumbersFromNumbersAndStrings) {
  const NumberCase cases[] = {
      {R"({"signalbar":"4"})", 1, 4},
      {R"({"signalbar":4})", 1, 4},
      {R"({"signalbar":""})", 1, -77},  // found, output untouched
      {R"({"signalbar":"-12dB"})", 1, -12},
      {R"({"signalbar":"+7"})", 1, 7},
      {R"({"signalbar":"abc"})", 1, 0},
      {R"({"signalbar":4.9})", 1, 4},
      {R"({"signalbar":"99999999999"})", 1, 2147483647},
      {R"({"other":4})", 0, -77},
      {"not json", 0, -77},
  };
  for (const auto& c : cases) {
    // A marker that no case would produce, set anew for each one.
    int out = -77;
    EXPECT_EQ(ja_get_number_by_key_from_simple_string(&out, c.json, "signalbar"), c.found)
        << c.json;
    EXPECT_EQ(out, c.want) << c.json;
  }
}

TEST(JsonHelpers, ArraysByIndex) {
  const char* json = R"({"list":[{"id":"1","n":"a"},{"id":2},"x"],"obj":{"id":1}})";
  EXPECT_EQ(ja_get_array_size_from_complex_string(json, "list"), 3);
  // A member that is an object, a missing member and broken JSON give size 0, the same as an empty
  // array would.
  EXPECT_EQ(ja_get_array_size_from_complex_string(json, "obj"), 0);
  EXPECT_EQ(ja_get_array_size_from_complex_string(json, "none"), 0);
  EXPECT_EQ(ja_get_array_size_from_complex_string("[", "list"), 0);
  char out[16] = "untouched";
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", 0, "n"), 1);
  EXPECT_STREQ(out, "a");
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", 1, "id"), 1);
  EXPECT_STREQ(out, "2");
  // The marker is put back because the calls above wrote to the buffer. The next five must leave
  // it: a missing key, an element that is a string, an index past the end, a negative index, and a
  // member that is no array.
  std::strcpy(out, "untouched");
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", 1, "n"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", 2, "id"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", 3, "id"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "list", -1, "id"), 0);
  EXPECT_EQ(ja_get_value_by_key_from_complex_string(out, sizeof out, json, "obj", 0, "id"), 0);
  EXPECT_STREQ(out, "untouched");
}

struct CodeCase {
  const char* json;
  int want;
};

// Only the exact words success and successful give 0. Case matters, a shortened word does not
// match, and a missing result or non-JSON text counts as a failure.
TEST(JsonHelpers, ReturnCodeOfWriteAnswers) {
  const CodeCase cases[] = {
      {R"({"result":"success"})", 0},    {R"({"result":"successful"})", 0},
      {R"({"result":"failure"})", 1001}, {R"({"result":""})", 1001},
      {R"({"result":"Success"})", 1001}, {R"({})", 1001},
      {R"({"result":"succes"})", 1001},  {"OK", 1001},
  };
  for (const auto& c : cases) EXPECT_EQ(ja_get_return_code(c.json), c.want) << c.json;
  EXPECT_EQ(ja_get_return_code(nullptr), 1001);
}

TEST(JsonHelpers, CheckJsonStr) {
  EXPECT_EQ(checkJsonStr("{}"), 1);
  EXPECT_EQ(checkJsonStr(R"({"a":[1,{"b":2}]})"), 1);
  EXPECT_EQ(checkJsonStr("OK"), 0);
  EXPECT_EQ(checkJsonStr(""), 0);
  // JSON that breaks off in the middle is refused, not taken as far as it goes.
  EXPECT_EQ(checkJsonStr("{\"a\":"), 0);
}

// 4G stands at 1 and 4, and the first wins. A miss gives 0, which is also the index of the first
// entry, so the caller cannot tell the two apart. The empty string is an ordinary entry and
// matches at 5.
TEST(GetModeIndex, FirstExactMatchOrZero) {
  const char* const table[] = {"auto", "4G", "3G", "2G", "4G", "", "x"};
  EXPECT_EQ(_get_mode_index(table, 7, "auto"), 0);
  EXPECT_EQ(_get_mode_index(table, 7, "4G"), 1);
  EXPECT_EQ(_get_mode_index(table, 7, ""), 5);
  EXPECT_EQ(_get_mode_index(table, 7, "4g"), 0);
  EXPECT_EQ(_get_mode_index(table, 7, "none"), 0);
  EXPECT_EQ(_get_mode_index(table, 3, "x"), 0);  // past the count
  EXPECT_EQ(_get_mode_index(table, 0, "auto"), 0);
  EXPECT_EQ(_get_mode_index(table, -1, "auto"), 0);
}

struct ExchangeCase {
  kvdtest::WebAnswer answer;
  int want;
};

TEST(Exchange, ResultCodesOfAWholeExchange) {
  const ExchangeCase cases[] = {
      {kvdtest::Json(R"({"result":"success"})"), 0},
      {kvdtest::Json(R"({"result":"failure"})"), 1001},
      {kvdtest::Json(R"({})"), 1001},
      {kvdtest::Json("OK"), 9999},
      {kvdtest::WebAnswer{404, "", 0, false}, 9999},
  };
  kvdtest::FakeWebServer server;
  kvd::Exchange set;
  set.kind = HTTP_REQUEST_SET;
  for (const auto& c : cases) {
    server.SetDefault(c.answer);
    int got = set.Run(
        [](char* buf, int size) {
          return kvd::Body(buf, size).Set("SET_X").Param("Value", "a&b").Length();
        },
        kvd::CommandCode);
    EXPECT_EQ(got, c.want) << c.answer.body;
  }
  auto req = server.LastRequest();
  EXPECT_EQ(req.path, "/goform/goform_set_cmd_process");
  EXPECT_EQ(req.body, "goformId=SET_X&Value=a%26b");
  EXPECT_EQ(req.Param("Value"), "a&b");
}

TEST(Exchange, FailedPostAndTheBodyGate) {
  kvd::Exchange get;
  EXPECT_EQ(get.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=x"); },
                    [](const kvd::JsonAnswer&) { return 0; }),
            9999);
  kvdtest::FakeWebServer server;
  server.SetDefault(kvdtest::Json("{}"));
  // A body the buffer would cut, or one its builder refused, is never sent;
  // one that fits to the last byte is.
  get.body_size = 10;
  const auto parse = [](const kvd::JsonAnswer&) { return 0; };
  EXPECT_EQ(get.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=abcdefghijk"); }, parse),
            JA_REFUSED);
  EXPECT_EQ(get.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=abcdef"); }, parse),
            JA_REFUSED);
  EXPECT_EQ(
      get.Run([](char* b, int n) { return kvd::Body(b, n).Get("x").Refuse().Length(); }, parse),
      JA_REFUSED);
  kvd::Exchange own_refusal = get;
  own_refusal.refused = 0;
  EXPECT_EQ(own_refusal.Run([](char*, int) { return -1; }, parse), 0);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(get.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=abcde"); }, parse), 0);
  EXPECT_EQ(server.LastRequest().body, "cmd=abcde");
  // No exception leaves the exchange: one from the builder or the parser
  // gives the failed post's result.
  server.ClearRequests();
  EXPECT_EQ(get.Run([](char*, int) -> int { throw std::bad_alloc(); }, parse), 9999);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(get.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=x"); },
                    [](const kvd::JsonAnswer&) -> int { throw 1; }),
            9999);
  // Without the JSON check a non-JSON answer reaches the parser.
  server.SetDefault(kvdtest::Json("OK"));
  kvd::Exchange raw;
  raw.check_json = false;
  raw.timeout = 20;
  std::string seen;
  EXPECT_EQ(raw.Run([](char* b, int n) { return std::snprintf(b, n, "cmd=x"); },
                    [&](const kvd::JsonAnswer& a) {
                      seen = a.text();
                      return a.Ok() ? 0 : 1001;
                    }),
            1001);
  EXPECT_EQ(seen, "OK");
}

}  // namespace
