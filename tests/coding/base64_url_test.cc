// SPDX-License-Identifier: Apache-2.0
// Base64 and URL coders: published vectors, the decoder's trimming and
// character classes, buffer bounds, round trips and the int-limit refusals.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "coding/kvd_coding_sizes.h"
#include "common/text.h"
#include "kiv_base64_url.h"
#include "long_text.h"

namespace {

// Pins the Base64 and URL coders by their return values and by the bytes they leave behind. Tables
// fix exact results, random tests send encoder output back through the decoder, and the limit
// tests use huge mapped texts to reach sizes around INT_MAX. Output buffers are often filled with
// kGuard first, so that a stray write shows. No test depends on another, and the random tests use
// constant seeds, so a failing run can be repeated.
constexpr char kGuard = '\x5A';

// Draws bytes from 1 to 255. Zero is left out because base64_encode takes a C string, which a zero
// byte would end early.
std::string RandomText(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> byte(1, 255);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(byte(rng));
  return s;
}

// ---- base64_encode -------------------------------------------------------

struct EncodeCase {
  const char* in;
  const char* out;
};

TEST(Base64Encode, Rfc4648Vectors) {
  // For example "f" is 0x66, bits 01100110: the first six give 25, "Z", the last two padded with
  // zeros give 32, "g", and two "=" fill the group. The rows with high bytes reach codes 62 and
  // 63, "+" and "/".
  const EncodeCase cases[] = {
      {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},   {"a", "YQ=="},        {"ab", "YWI="},
      {"abc", "YWJj"},       {"\xff\xfe\xfd", "//79"}, {"\xfb\xef", "++8="},
  };
  for (const auto& c : cases) {
    char out[32];
    EXPECT_EQ(base64_encode(out, sizeof out, c.in), static_cast<int>(strlen(c.out))) << c.in;
    EXPECT_STREQ(out, c.out);
  }
}

TEST(Base64Encode, TooSmallBufferReportsSizeAndWritesNothing) {
  char out[8];
  memset(out, kGuard, sizeof out);
  // Four characters and a terminator need five bytes. A refusal returns that full size, success
  // the length without the terminator, so a non-negative result below the given size means
  // success.
  EXPECT_EQ(base64_encode(out, 4, "abc"), 5);
  for (char c : out) EXPECT_EQ(c, kGuard);
  EXPECT_EQ(base64_encode(out, 5, "abc"), 4);
  EXPECT_STREQ(out, "YWJj");
  EXPECT_EQ(out[5], kGuard);
  EXPECT_EQ(base64_encode(nullptr, 0, "abcd"), 9);  // size query
  EXPECT_EQ(base64_encode(out, -1, "abc"), 5);
}

TEST(Base64Encode, BadArgumentsGiveMinusOne) {
  char out[16];
  EXPECT_EQ(base64_encode(out, sizeof out, nullptr), -1);
  EXPECT_EQ(base64_encode(out, sizeof out, ""), -1);
  EXPECT_EQ(base64_encode(out, 0, ""), -1);
  EXPECT_EQ(base64_encode(nullptr, 16, "abc"), -1);
}

TEST(Base64Encode, NeverWritesPastTheGivenSize) {
  std::mt19937 rng(7);
  for (size_t n = 1; n <= 10; ++n) {
    const std::string in = RandomText(rng, n);
    const int need = static_cast<int>(kvd::coding::Base64EncodedChars(n)) + 1;
    for (int size = 0; size <= need + 1; ++size) {
      // The buffer is larger than any size passed in, so a small overrun lands on a guard byte and
      // not outside the vector.
      std::vector<char> out(need + 4, kGuard);
      const int r = base64_encode(out.data(), size, in.c_str());
      EXPECT_EQ(r, size < need ? need : need - 1);
      for (size_t i = static_cast<size_t>(size < need ? 0 : need); i < out.size(); ++i)
        ASSERT_EQ(out[i], kGuard) << "n=" << n << " size=" << size << " at " << i;
    }
  }
}

// ---- base64_decode -------------------------------------------------------

struct DecodeCase {
  const char* in;
  int result;
  std::string bytes;  // expected output when result >= 0
};

TEST(Base64Decode, CasesOfTrimmingClassesAndPadding) {
  using namespace std::string_literals;
  // In the high-bit row 0xD9 & 0x7F is 0x59, "Y", and the other three bytes reduce to "WJj" the
  // same way. Four spaces give an empty result but four newlines are refused, since newlines are
  // not skipped at the start.
  const DecodeCase cases[] = {
      // RFC 4648 vectors; padding bytes are written and counted.
      {"Zg==", 3, "f\0\0"s},
      {"Zm8=", 3, "fo\0"s},
      {"Zm9v", 3, "foo"},
      {"Zm9vYg==", 6, "foob\0\0"s},
      {"Zm9vYmE=", 6, "fooba\0"s},
      {"Zm9vYmFy", 6, "foobar"},
      {"", 0, ""},
      {"YWJj", 3, "abc"},
      {"YQ==", 3, "a\0\0"s},
      // blanks skipped at the start, blanks and trailers removed at the end
      {"YWJj\r\n", 3, "abc"},
      {"  YWJj", 3, "abc"},
      {"\t YWJj \t-\r\n", 3, "abc"},
      {"    ", 0, ""},
      // a byte with the high bit set counts as its low seven bits
      {"\xD9\xD7\xCA\xEA", 3, "abc"},
      {"YWJj\x8D\x8A", 3, "abc"},
      // malformed
      {"YW J", -1, ""},
      {"YWJ", -1, ""},
      {"YWJ\n", -1, ""},  // trimming reaches three characters
      {"\n\n\n\n", -1, ""},
      {"YW\nJYWJj", -1, ""},  // trailers count only at the end
      {"-YWJj", -1, ""},      // and are not skipped at the start
      {"YWJjY", -1, ""},
      {"YW*j", -1, ""},
  };
  for (const auto& c : cases) {
    char out[16];
    memset(out, kGuard, sizeof out);
    const int r = base64_decode(out, sizeof out, c.in);
    EXPECT_EQ(r, c.result) << '"' << c.in << '"';
    // A negative r must not reach the std::string constructor, where it would turn into a huge
    // length.
    if (r >= 0 && r == c.result) {
      EXPECT_EQ(std::string(out, r), c.bytes) << '"' << c.in << '"';
    }
  }
}

TEST(Base64Decode, BadGroupKeepsEarlierGroupsAndStops) {
  char out[16];
  memset(out, kGuard, sizeof out);
  // The first group is stored before the "!" in the second is met, so -1 does not mean that the
  // output is untouched. The valid third group is not decoded.
  EXPECT_EQ(base64_decode(out, sizeof out, "YWJjYW!jYWJj"), -1);
  EXPECT_EQ(std::string(out, 3), "abc");
  EXPECT_EQ(out[3], kGuard);
}

TEST(Base64Decode, TooSmallBufferReportsSizeAndWritesNothing) {
  char out[8];
  memset(out, kGuard, sizeof out);
  // Eight characters hold two groups, six bytes. The answer is one more than that, although size 6
  // is accepted below, and no terminator is written: out[6] keeps its guard.
  EXPECT_EQ(base64_decode(out, 5, "YWJjYWJj"), 7);
  for (char c : out) EXPECT_EQ(c, kGuard);
  EXPECT_EQ(base64_decode(out, 6, "YWJjYWJj"), 6);
  EXPECT_EQ(out[6], kGuard);
  // The room asked for follows the raw length, blanks included.
  EXPECT_EQ(base64_decode(out, 3, "  YWJj"), 3);
  // Six raw characters count as one whole group, three bytes, so size 3 passes and size 2 is
  // answered with 3 + 1.
  EXPECT_EQ(base64_decode(out, 2, "  YWJj"), 4);
  EXPECT_EQ(base64_decode(nullptr, 0, "YWJj"), 4);
}

TEST(Base64Decode, NullArgumentsGiveMinusOne) {
  char out[8];
  EXPECT_EQ(base64_decode(out, sizeof out, nullptr), -1);
  EXPECT_EQ(base64_decode(nullptr, 8, "YWJj"), -1);
}

TEST(Base64, RoundTripOfRandomTexts) {
  std::mt19937 rng(20240601);
  // Lengths start at 1 because an empty text makes the encoder return -1, which could not size the
  // vector below.
  std::uniform_int_distribution<size_t> length(1, 300);
  for (int i = 0; i < 500; ++i) {
    const std::string in = RandomText(rng, length(rng));
    const int need = base64_encode(nullptr, 0, in.c_str());
    std::vector<char> text(need);
    ASSERT_EQ(base64_encode(text.data(), need, in.c_str()), need - 1);
    const int room = base64_decode(nullptr, 0, text.data());
    // The size answer is one above the bytes written, so room - 1 is an exact fit.
    std::vector<char> back(room > 0 ? room - 1 : 0);
    const int n = base64_decode(back.data(), static_cast<int>(back.size()), text.data());
    // The decoded length is the input rounded up to whole groups of three: four bytes give (4 + 2)
    // / 3 * 3 = 6, the last two being zero padding.
    const int padded = static_cast<int>((in.size() + 2) / 3 * 3);
    ASSERT_EQ(n, padded);
    EXPECT_EQ(std::string(back.data(), in.size()), in);
    for (int k = static_cast<int>(in.size()); k < n; ++k) EXPECT_EQ(back[k], '\0');
  }
}

// ---- Size arithmetic at the int limit ------------------------------------

TEST(Base64Limits, SizeArithmeticDoesNotWrap) {
  using namespace kvd::coding;
  // 1610612733 is 3 * 536870911, so the text takes 4 * 536870911 characters, and with the
  // terminator 2147483645 bytes. One more input byte opens a new group and the count reaches
  // 2147483648.
  EXPECT_EQ(Base64EncodedChars(1610612733), 2147483644);  // largest whose size fits
  EXPECT_GT(Base64EncodedChars(1610612734) + 1, INT_MAX);
  EXPECT_EQ(Base64EncodedChars(uint64_t{1} << 40), (int64_t{1} << 40) / 3 * 4 + 4);
  // 2863311528 / 4 * 3 is 2147483646, so the answer with its extra byte is exactly INT_MAX. Four
  // more characters add three bytes and pass it.
  EXPECT_EQ(Base64DecodeRoom(2863311528u) + 1, INT_MAX);
  EXPECT_GT(Base64DecodeRoom(2863311532u) + 1, INT_MAX);
}

TEST(Base64Limits, EncoderRefusesTextsWhoseSizeAnIntCannotHold) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "too large a scan for a ThreadSanitizer build";
#endif
  // One text mapped at a time: a 32-bit process has room for one only.
  char out[8];
  memset(out, kGuard, sizeof out);
  {
    LongText fits(1610612733);
    if (!fits.ok()) GTEST_SKIP() << "cannot reserve the address space";
    EXPECT_EQ(base64_encode(out, sizeof out, fits.c_str()), 2147483645);
  }
  LongText too_long(1610612734);
  if (!too_long.ok()) GTEST_SKIP() << "cannot reserve the address space";
  EXPECT_EQ(base64_encode(out, sizeof out, too_long.c_str()), -1);
  // Claiming INT_MAX bytes for an eight-byte buffer works only because the refusal comes before
  // the first write.
  EXPECT_EQ(base64_encode(out, INT_MAX, too_long.c_str()), -1);
  for (char c : out) EXPECT_EQ(c, kGuard);
}

TEST(Base64Limits, DecoderRefusesTextsWhoseSizeAnIntCannotHold) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer shadows every byte the decoder scans: gigabytes of it.
  GTEST_SKIP() << "too large a scan for a ThreadSanitizer build";
#endif
  // Such texts exceed PTRDIFF_MAX on a 32-bit target: no object is that
  // large there, and the compiler takes every strlen to be below it.
  if (uint64_t{2863311532u} > uint64_t{PTRDIFF_MAX})
    GTEST_SKIP() << "a text past PTRDIFF_MAX is no object on a 32-bit target";
  char out[8];
  memset(out, kGuard, sizeof out);
  {
    LongText fits(2863311528u);
    if (!fits.ok()) GTEST_SKIP() << "cannot reserve the address space";
    EXPECT_EQ(base64_decode(out, sizeof out, fits.c_str()), INT_MAX);
  }
  LongText too_long(2863311532u);
  if (!too_long.ok()) GTEST_SKIP() << "cannot reserve the address space";
  EXPECT_EQ(base64_decode(out, sizeof out, too_long.c_str()), -1);
  EXPECT_EQ(base64_decode(out, INT_MAX, too_long.c_str()), -1);
  for (char c : out) EXPECT_EQ(c, kGuard);
}

// ---- php_url_encode / php_url_decode -------------------------------------

struct UrlCase {
  std::string in;
  const char* out;
};

TEST(UrlEncode, Cases) {
  using namespace std::string_literals;
  const UrlCase cases[] = {
      {"a b&c", "a+b%26c"},
      {"\xC3\xBC", "%C3%BC"},
      {"a-b_c.d", "a-b_c.d"},
      {"~", "%7E"},
      {"AZaz09", "AZaz09"},
      {"+%/=?", "%2B%25%2F%3D%3F"},
      {"a\0b"s, "a%00b"},
      {"\x7F\x80\xFF\x0A", "%7F%80%FF%0A"},
      {"", ""},
  };
  for (const auto& c : cases) {
    int len = -1;
    char* out = php_url_encode(c.in.data(), static_cast<int>(c.in.size()), &len);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, c.out);
    EXPECT_EQ(len, static_cast<int>(strlen(c.out)));
    // The encoder returns heap memory that the caller owns and releases with free.
    free(out);
  }
  char* out = php_url_encode("a b", 3, nullptr);  // the length is optional
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "a+b");
  free(out);
}

TEST(UrlEncode, EveryByteValueAtOnce) {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  int len = 0;
  char* out = php_url_encode(all.data(), 256, &len);
  ASSERT_NE(out, nullptr);
  // 65 bytes are kept (62 letters and digits, "-", ".", "_"), the space is "+",
  // the other 190 take three characters each.
  EXPECT_EQ(len, 66 + 190 * 3);
  EXPECT_EQ(static_cast<int>(strlen(out)), len);
  EXPECT_EQ(std::string(out, 10), "%00%01%02%");
  // The zero byte survives the way back.
  ASSERT_EQ(php_url_decode(out, len), 256);
  EXPECT_EQ(std::string(out, 256), all);
  free(out);
}

TEST(UrlEncode, RefusesBadLengthsBeforeReadingAnything) {
  int len = 123;
  const char one = 'a';
  // Only one byte is readable at &one, so the refusals for large lengths must come before the
  // input is touched.
  EXPECT_EQ(php_url_encode(&one, -1, &len), nullptr);
  EXPECT_EQ(php_url_encode(nullptr, 3, &len), nullptr);
  // 3 * length + 1 must stay within an int; larger inputs are refused at once.
  EXPECT_EQ(php_url_encode(&one, INT_MAX / 3 + 1, &len), nullptr);
  EXPECT_EQ(php_url_encode(&one, INT_MAX, &len), nullptr);
  EXPECT_EQ(len, 123);
  EXPECT_TRUE(kvd::coding::UrlEncodeLengthOk(715827882));
  // 3 * 715827882 + 1 is exactly 2147483647; one more input byte would need 2147483650.
  EXPECT_EQ(kvd::coding::UrlEncodeRoom(715827882), INT_MAX);
  EXPECT_FALSE(kvd::coding::UrlEncodeLengthOk(715827883));
}

struct UrlDecodeCase {
  const char* in;
  int len;
  std::string out;
};

TEST(UrlDecode, Cases) {
  using namespace std::string_literals;
  // In "%%41" the first percent sign is followed by "%4", which is no pair of digits, so it is
  // kept and the scan goes on at the next character, where "%41" becomes "A".
  const UrlDecodeCase cases[] = {
      {"a+b%26c", 7, "a b&c"}, {"100%", 4, "100%"}, {"%4a", 3, "J"},
      {"%4A%4b", 6, "JK"},     {"%4", 2, "%4"},     {"%G1%1G", 6, "%G1%1G"},
      {"%%41", 4, "%A"},       {"%41", 2, "%4"},  // both digits must lie within the length
      {"ab%41cd", 4, "ab%4"},  {"%00x", 4, "\0x"s}, {"%C3%BC", 6, "\xC3\xBC"},
      {"++", 2, "  "},         {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    // The decoder works in place, so each row needs a writable copy. The terminator is copied too,
    // which gives the decoder room for its own.
    std::vector<char> buf(c.in, c.in + strlen(c.in) + 1);
    const int r = php_url_decode(buf.data(), c.len);
    ASSERT_EQ(r, static_cast<int>(c.out.size())) << c.in;
    EXPECT_EQ(std::string(buf.data(), r), c.out) << c.in;
    // Even with length 0 a terminator is written, here over the "a" of "abc"; a text of len bytes
    // therefore needs len + 1 writable ones.
    EXPECT_EQ(buf[r], '\0') << c.in;
  }
  EXPECT_EQ(php_url_decode(nullptr, 3), -1);
  char text[] = "abc";
  EXPECT_EQ(php_url_decode(text, -1), -1);
  EXPECT_STREQ(text, "abc");
}

TEST(Url, RoundTripOfRandomTexts) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<size_t> length(1, 300);
  for (int i = 0; i < 500; ++i) {
    const std::string in = RandomText(rng, length(rng));
    int len = 0;
    char* out = php_url_encode(in.data(), static_cast<int>(in.size()), &len);
    ASSERT_NE(out, nullptr);
    // Decoding in the encoder's own buffer works because the result is never longer than the
    // encoded text.
    ASSERT_EQ(php_url_decode(out, len), static_cast<int>(in.size()));
    EXPECT_EQ(std::string(out, in.size()), in);
    EXPECT_EQ(out[in.size()], '\0');
    free(out);
  }
}

// The coders work on blocks of 16 bytes, words of 8 and runs between escapes;
// one character at a time must give the same result for any text and length,
// and the decoder leaves the bytes past its terminator as they were.
std::string EncodeEach(const std::string& in) {
  std::string out;
  for (const char c : in) {
    char code[3];
    const int n = kvd::FormEncodeByte(static_cast<unsigned char>(c), code);
    out.append(c == ' ' ? "+" : std::string(code, n));
  }
  return out;
}

std::string DecodeEach(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const int hi = i + 2 < in.size() ? kvd::HexValue(in[i + 1]) : -1;
    const int lo = i + 2 < in.size() ? kvd::HexValue(in[i + 2]) : -1;
    if (in[i] == '%' && hi >= 0 && lo >= 0) {
      out += static_cast<char>(hi << 4 | lo);
      i += 2;
    } else {
      out += in[i] == '+' ? ' ' : in[i];
    }
  }
  return out;
}

TEST(Url, BlocksWordsAndRunsMatchOneCharacterAtATime) {
  // Kept bytes only, spaces, an escape now and then, escapes only, and
  // escapes and "+" among hexadecimal digits (some escapes cut short).
  const std::string alphabets[] = {"aZ09-_.",    "ab ",     "abcdefghijklmn,",
                                   "\xC3\xBC,;", "%4a1F+g", "%%+ 0"};
  std::mt19937 rng(31);
  for (const std::string& alphabet : alphabets) {
    for (size_t n = 0; n <= 100; ++n) {
      std::string in(n, '\0');
      for (auto& c : in) c = alphabet[rng() % alphabet.size()];
      int len = -1;
      char* out = php_url_encode(in.data(), static_cast<int>(n), &len);
      ASSERT_NE(out, nullptr);
      const std::string want = EncodeEach(in);
      ASSERT_EQ(std::string(out, len), want) << alphabet << " " << n;
      EXPECT_EQ(out[len], '\0');
      free(out);

      std::vector<char> buf(in.begin(), in.end());
      buf.push_back(kGuard);
      const int r = php_url_decode(buf.data(), static_cast<int>(n));
      const std::string back = DecodeEach(in);
      ASSERT_EQ(r, static_cast<int>(back.size())) << alphabet << " " << n;
      EXPECT_EQ(std::string(buf.data(), r), back) << alphabet << " " << n;
      EXPECT_EQ(buf[r], '\0');
      const size_t past = std::min<size_t>(n, r + 1);
      EXPECT_EQ(std::string(buf.begin() + past, buf.begin() + n), in.substr(past))
          << alphabet << " " << n;
    }
  }
}

}  // namespace
