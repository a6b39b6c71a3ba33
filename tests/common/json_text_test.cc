// SPDX-License-Identifier: Apache-2.0
// JSON escapes of a member's text form resolved.
#include <gtest/gtest.h>

#include <string>

#include "common/json_text.h"

namespace {

TEST(JsonText, EscapesResolve) {
  const struct {
    const char* in;
    bool ok;
    // This text is compared only when the case succeeds, so refused cases leave it empty.
    const char* out;
  } cases[] = {
      {"plain name", true, "plain name"},
      {"", true, ""},
      {"\\/mmc2\\/Photos", true, "/mmc2/Photos"},
      {"say \\\"hi\\\" \\\\ \\b\\f\\n\\r\\t", true, "say \"hi\" \\ \b\f\n\r\t"},
      {"Caf\\u00e9 \\u20ac", true, "Caf\xc3\xa9 \xe2\x82\xac"},
      {"\\ud83d\\ude00", true, "\xf0\x9f\x98\x80"},  // a surrogate pair
      {"\"cut by its field", false, ""},
      {"\\ud83d alone", false, ""},
      {"\\ude00", false, ""},
      {"nul \\u0000 inside", false, ""},
      {"\\x", false, ""},
      {"ends in \\", false, ""},
      {"\\u12", false, ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.in);
    char out[64];
    // Besides broken escapes, half of a surrogate pair is refused, as is an escaped zero, which
    // would end the C string early. A bare quote is refused because it marks a text cut by its
    // field.
    EXPECT_EQ(kvd::UnescapeJsonText(t.in, out), t.ok);
    if (t.ok) {
      EXPECT_STREQ(out, t.out);
    }
  }
}

TEST(JsonText, NeverWritesPastTheBuffer) {
  char four[4];
  // Three characters and the terminator fill the buffer exactly; a fourth character would leave no
  // room for the terminator.
  EXPECT_TRUE(kvd::UnescapeJsonText("abc", four));
  EXPECT_STREQ(four, "abc");
  EXPECT_FALSE(kvd::UnescapeJsonText("abcd", four));
  EXPECT_FALSE(kvd::UnescapeJsonText("a\\u00e9b", four));  // 4 bytes do not fit
  // An out of the escaped text's own size always suffices.
  char nine[sizeof "\\/\\u00e9"];
  // The escaped text has eight characters and a terminator, while the result needs four bytes. No
  // escape resolves to more bytes than it was written with.
  EXPECT_TRUE(kvd::UnescapeJsonText("\\/\\u00e9", nine));
  EXPECT_STREQ(nine, "/\xc3\xa9");
}

}  // namespace
