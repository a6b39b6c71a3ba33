// SPDX-License-Identifier: Apache-2.0
// Request bodies: their shape, value encoding, cuts at the buffer size and
// the masking of secrets in the HTTP log.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/body.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"

namespace {

int BuildExample(char* buffer, int size) {
  kvd::Body body(buffer, size);
  body.Set("SET_CONNECTION_MODE")
      .Raw("isTest", "false")
      .Param("ConnectionMode", "a&b=c%d e")
      .Int("count", -12)
      .Param("empty", nullptr);
  return body.Length();
}

TEST(Body, ShapesEncodesAndJoins) {
  char buffer[200];
  int n = BuildExample(buffer, sizeof buffer);
  // The space becomes %20 and not a plus sign, and the percent sign of the value is itself encoded
  // as %25. A null value still sends its name with nothing after the equals sign.
  const std::string want =
      "goformId=SET_CONNECTION_MODE&isTest=false&ConnectionMode=a%26b%3Dc%25d%20e&count=-12&empty=";
  EXPECT_EQ(buffer, want);
  EXPECT_EQ(n, static_cast<int>(want.size()));

  // A new Body on the same buffer starts again at its first byte, so nothing of the previous text
  // remains in front. The comma in the member list goes out unencoded.
  kvd::Body read(buffer, sizeof buffer);
  read.Get("a,b").Raw("multi_data", "1");
  EXPECT_STREQ(buffer, "cmd=a,b&multi_data=1");

  kvd::Body first(buffer, sizeof buffer);
  // Param encodes byte by byte, so the two UTF-8 bytes of é give two escapes. Literal places its
  // text as it is, which keeps the plus sign, while Value encodes the slash to %2F.
  first.Param("x", "\xC3\xA9").Literal("+").Value("/");
  EXPECT_STREQ(buffer, "x=%C3%A9+%2F") << "no separator before the first parameter";

  // The value encoding: letters, digits and "-", "_", "." stay.
  const struct {
    const char* value;
    const char* sent;
  } values[] = {{"Ab9-_.", "v=Ab9-_."},
                {"a&b=c", "v=a%26b%3Dc"},
                {"100% + ~x", "v=100%25%20%2B%20%7Ex"},
                {"\xC3\xA9/", "v=%C3%A9%2F"},
                {"", "v="},
                {nullptr, "v="}};
  for (const auto& v : values) {
    // The Body is a temporary, but its text lives in the caller's buffer and can be read after the
    // Body is gone.
    kvd::Body(buffer, sizeof buffer).Param("v", v.value);
    EXPECT_STREQ(buffer, v.sent) << (v.value ? v.value : "(null)");
  }
}

// A value handed over encoded is placed unchanged when it is validly
// encoded; any other refuses the whole body.
TEST(Body, EncodedValuesAreCheckedNotTrusted) {
  const struct {
    const char* value;
    const char* separators;
    bool valid;
  } cases[] = {
      {"My+Net%2Fa-b_c.d", "", true},
      {"%c3%A9", "", true},
      {"", "", true},
      {nullptr, "", true},
      {"1%2B;2;", ";", true},
      {"1;2", "", false},
      {"a&b", "", false},
      {"a=b", "", false},
      {"a b", "", false},
      {"100%", "", false},
      {"%4", "", false},
      {"%G1", "", false},
      {"~", "", false},
      {"\xC3\xA9", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(null)");
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    int n = kvd::Body(buffer, sizeof buffer)
                .Set("X")
                .Encoded("v", c.value, c.separators)
                .Raw("after", "1")
                .Length();
    EXPECT_EQ(kvd::ValidlyEncoded(c.value, c.separators), c.valid);
    if (c.valid) {
      const std::string want = std::string("goformId=X&v=") + (c.value ? c.value : "") + "&after=1";
      EXPECT_EQ(buffer, want);
      EXPECT_EQ(n, static_cast<int>(want.size()));
    } else {
      EXPECT_STREQ(buffer, "");
      EXPECT_EQ(n, -1);
    }
  }
}

TEST(Body, RefusedBodyIsEmptyAndMinusOne) {
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(kvd::Body(buffer, sizeof buffer).Set("X").Refuse().Param("a", "b").Length(), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(kvd::Body(nullptr, 0).Refuse().Length(), -1);
}

// Every size cuts exactly where the formatted-print function would.
TEST(Body, CutsLikeFormattedPrint) {
  char full[200];
  const int n = BuildExample(full, sizeof full);
  // The example is 91 characters long. Size 5 leaves "gofo" and the terminator, size 91 still
  // loses the last character, and 92 is the first that holds everything. Sizes -1 and 0 must write
  // nothing. A cut may fall inside an escape such as %26.
  for (int size = -1; size <= n + 2; ++size) {
    char got[200], want[200];
    std::memset(got, 'x', sizeof got);
    std::memset(want, 'x', sizeof want);
    int got_n = BuildExample(got, size);
    // A negative size would become a huge number as size_t, so it is passed as 0. The print
    // function then writes nothing but still returns the full length.
    int want_n = std::snprintf(want, size > 0 ? static_cast<size_t>(size) : 0, "%s", full);
    EXPECT_EQ(got_n, want_n) << size;
    // All 200 bytes are compared, so bytes behind the terminator must also be left as they were.
    EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << size;
  }
  EXPECT_EQ(BuildExample(nullptr, 10), n) << "no buffer: only the length";
}

// At namespace scope these names are registered when the program loads, before a test body runs.
// The next test depends on that for BodyTestLoadKey.
const kvd::SecretName kLoadTimeSecret("BodyTestLoadKey");
const kvd::SecretName kBodyTestKey("BodyTestKey");

TEST(Body, SecretNamesAreMaskedFromLoadTimeOn) {
  kvdtest::FakeWebServer server;
  server.On("ENTER_PIN", kvdtest::Success());
  server.On("secret_list",
            kvdtest::Json(R"({"list":[{"PinNumber":"answered"}],"BodyTestLoadKey":"k1"})"));
  HttpResponse response{};
  // Bodies written by hand and answers, before any builder ran in this test:
  // the device bindings' names and this file's name are known already.
  ASSERT_EQ(PostJson("goformId=ENTER_PIN&PinNumber=13%2657&BodyTestLoadKey=ab", &response,
                     HTTP_REQUEST_SET),
            1);
  ASSERT_EQ(PostJson("cmd=secret_list", &response, HTTP_REQUEST_GET), 1);
  // The mask has one star for each character as sent: 13%2657 gives seven stars, although it
  // decodes to five characters. ab gives two.
  EXPECT_TRUE(
      kvdtest::LogHas("### HTTP Send::goformId=ENTER_PIN&PinNumber=*******&BodyTestLoadKey=**"))
      << kvdtest::LogText();
  const std::string log = kvdtest::LogText();
  // The PIN in the answer sits inside an object in an array, so masking has to reach nested
  // members as well as the outer ones.
  EXPECT_EQ(log.find("answered"), std::string::npos) << log;
  EXPECT_EQ(log.find("k1"), std::string::npos) << log;

  char buffer[64];
  // Masking concerns the log alone. The buffer holds the real value, encoded as Param would encode
  // it.
  kvd::Body(buffer, sizeof buffer).Set("X").Secret(kLoadTimeSecret, "a&b");
  EXPECT_STREQ(buffer, "goformId=X&BodyTestLoadKey=a%26b");
}

TEST(Body, SecretValuesAreMaskedInTheHttpLog) {
  kvdtest::FakeWebServer server;
  server.On("TEST_SECRET", kvdtest::Success());
  char buffer[100];
  kvd::Body body(buffer, sizeof buffer);
  // 12&4 is sent as 12%264, six characters, hence six stars in the log. The plain parameter behind
  // it must stay readable, so the mask has to end at the separator.
  body.Set("TEST_SECRET").Secret(kBodyTestKey, "12&4").Param("BodyTestPlain", "ab");
  HttpResponse response{};
  ASSERT_EQ(PostJson(buffer, &response, HTTP_REQUEST_SET), 1);
  // The server must still receive the unmasked value.
  EXPECT_EQ(server.Requests().back().Param("BodyTestKey"), "12&4");
  EXPECT_TRUE(
      kvdtest::LogHas("### HTTP Send::goformId=TEST_SECRET&BodyTestKey=******&BodyTestPlain=ab"))
      << kvdtest::LogText();
}

}  // namespace
