// SPDX-License-Identifier: Apache-2.0
// SMS text coders: the fit test, hexadecimal UCS-2 both ways, packed GSM
// 7-bit septets against a bit-by-bit reference, and the "+" replacement.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kiv_sms_coding.h"

namespace {

// Checks each SMS coder against tables of inputs and expected results, then at the edges of its
// sizes, with null pointers and with zero or negative lengths. Many output buffers are first
// filled with the guard byte, so a guard that survives shows the coder wrote nothing there. The
// septet packing is compared with a slow, independent packer, and the UCS-2 coders are also run in
// sequence so that one's output feeds the next. Random texts come from fixed seeds, so a failure
// repeats on the next run.
constexpr char kGuard = '\x5A';
constexpr int kSpanish = KIV_SMS_LANG_SPANISH, kDefault = KIV_SMS_LANG_DEFAULT,
              kTurkish = KIV_SMS_LANG_TURKISH, kPortuguese = KIV_SMS_LANG_PORTUGUESE;

// The coders take int lengths. Using the string's own size instead of a search for the terminator
// keeps an embedded NUL in the count.
int Len(const std::wstring& s) { return static_cast<int>(s.size()); }

// ---- ifUcs2IsSMS7 --------------------------------------------------------

struct FitCase {
  std::wstring text;
  int lang;
  // Expected return value, 1 or 0; the -1 for a null text is tested separately.
  int fits;
};

TEST(IfUcs2IsSMS7, Cases) {
  // The answer depends on the language as well as the character: U+00E7 fits in Spanish and
  // Turkish but not in the default. U+1000A must give 0 because the full value counts; cut to 16
  // bits it would be 0x000A, a line feed, which fits. The one-NUL text is built by count, since a
  // plain L"\0" literal would turn into an empty string.
  const FitCase cases[] = {
      {L"Hello [World]", kDefault, 1},
      {L"price 5\u20AC", kDefault, 0},  // euro sign
      {L"\u20AC", kSpanish, 1},
      {L"gar\u00E7on", kDefault, 0},  // small c with cedilla
      {L"gar\u00E7on", kSpanish, 1},
      {L"gar\u00E7on", kTurkish, 1},
      {L"gar\u00E7on", 99, 0},    // unknown codes act as the default
      {L"\u00C7a", kDefault, 1},  // capital C with cedilla
      {L"\u03A8", kDefault, 0},   // capital psi
      {L"\u03C8", kDefault, 1},   // small psi
      {L"\u03B8\u0394\u039E", kDefault, 1},
      {L"\u00A4 {|}~^\\\f", kDefault, 1},
      {L"\u00F2", kDefault, 0},  // small o with grave has no code
      {L"\u00D2", kDefault, 1},
      {L"\u011E\u0131", kTurkish, 1},
      {L"\u011E", kDefault, 0},
      {L"\u00EA\u00E3", kPortuguese, 1},
      {L"\u00EA", kSpanish, 0},
      {L"`", kDefault, 0},
      {std::wstring(1, L'\0'), kDefault, 0},
      {L"\U0001000A", kDefault, 0},  // above U+FFFF, low bits a line feed
      {std::wstring(1, static_cast<wchar_t>(-1)), kDefault, 0},
      {L"", kDefault, 1},
  };
  // Reading c.text[0] is valid even for the empty text, where it yields the terminator.
  for (const auto& c : cases)
    EXPECT_EQ(ifUcs2IsSMS7(c.text.c_str(), Len(c.text), c.lang), c.fits)
        << "lang " << c.lang << " first U+" << std::hex << static_cast<uint32_t>(c.text[0]);
}

TEST(IfUcs2IsSMS7, LooksOnlyAtTheGivenLengthAndRejectsNull) {
  EXPECT_EQ(ifUcs2IsSMS7(L"ab\u20AC", 2, kDefault), 1);
  EXPECT_EQ(ifUcs2IsSMS7(L"ab\u20AC", 3, kDefault), 0);
  // A negative length means no characters are examined, so the euro sign doesn't matter and the
  // answer is that of an empty text.
  EXPECT_EQ(ifUcs2IsSMS7(L"\u20AC", -5, kDefault), 1);
  EXPECT_EQ(ifUcs2IsSMS7(nullptr, 3, kDefault), -1);
  // Null is refused even at length 0, where a non-null text would give 1.
  EXPECT_EQ(ifUcs2IsSMS7(nullptr, 0, kDefault), -1);
}

// ---- encode_ucs2 ---------------------------------------------------------

TEST(EncodeUcs2, Cases) {
  struct {
    std::wstring text;
    const char* hex;
  } const cases[] = {
      {L"Hi", "00480069"},
      {L"\u20AC\u00FC", "20AC00FC"},
      {L"\U0001F600", "F600"},  // only the low 16 bits are kept
      {L"\uFFFF", "FFFF"},
  };
  for (const auto& c : cases) {
    // Eight characters would still need 33 bytes, so rows here are limited to seven.
    char out[32];
    // The result counts digits without the terminator: "Hi" gives 8.
    EXPECT_EQ(encode_ucs2(c.text.c_str(), Len(c.text), out, sizeof out),
              static_cast<int>(strlen(c.hex)));
    EXPECT_STREQ(out, c.hex);
  }
}

TEST(EncodeUcs2, SizesAndBadArguments) {
  char out[16];
  memset(out, kGuard, sizeof out);
  // Two characters need 4 * 2 digits and a terminator, 9 bytes. With 8 the call must fail before
  // it writes anything.
  EXPECT_EQ(encode_ucs2(L"Hi", 2, out, 8), -1);
  EXPECT_EQ(out[0], kGuard);
  EXPECT_EQ(encode_ucs2(L"Hi", 2, out, 9), 8);
  // Digits and terminator fill out[0] to out[8], so index 9 is the first byte that must stay
  // untouched.
  EXPECT_EQ(out[9], kGuard);

  memset(out, kGuard, sizeof out);
  EXPECT_EQ(encode_ucs2(L"Hi", 0, out, sizeof out), 0);
  EXPECT_EQ(out[0], '\0');
  // A negative length acts like zero, and one byte is enough for the terminator.
  EXPECT_EQ(encode_ucs2(L"Hi", -3, out, 1), 0);
  // An empty result still needs room for its terminator.
  out[0] = kGuard;
  EXPECT_EQ(encode_ucs2(L"Hi", 0, out, 0), -1);
  EXPECT_EQ(encode_ucs2(L"Hi", -3, out, -1), -1);
  EXPECT_EQ(out[0], kGuard);
  EXPECT_EQ(encode_ucs2(nullptr, 2, out, sizeof out), -1);
  EXPECT_EQ(encode_ucs2(L"Hi", 2, nullptr, sizeof out), -1);
}

TEST(EncodeUcs2, LengthsNearTheIntLimitAreRefusedBeforeReading) {
  // 4 * length + 1 would wrap an int; the size check must not.
  const wchar_t one[] = L"a";
  char out[4];
  memset(out, kGuard, sizeof out);
  // INT_MAX / 4 + 1 is 536870912, and four times that is 2^31, one more than an int holds. The
  // array has just two elements, so accepting the length would read past it.
  EXPECT_EQ(encode_ucs2(one, INT_MAX / 4 + 1, out, INT_MAX), -1);
  EXPECT_EQ(encode_ucs2(one, INT_MAX, out, INT_MAX), -1);
  // Nothing wraps here: 536870911 characters need 2147483645 bytes, and the stated size is
  // 2147483643.
  EXPECT_EQ(encode_ucs2(one, INT_MAX / 4, out, INT_MAX - 4), -1);
  EXPECT_EQ(out[0], kGuard);
}

// ---- ucs2_to_gsm7 --------------------------------------------------------

// Packs septets bit by bit: bit j of septet k goes to bit 7k + j of the stream.
std::string PackReference(const std::vector<uint8_t>& septets) {
  // Rounds up to whole octets: 10 septets are 70 bits, and (70 + 7) / 8 gives 9. Unused high bits
  // of the last octet stay zero.
  std::vector<uint8_t> octets((septets.size() * 7 + 7) / 8, 0);
  for (size_t k = 0; k < septets.size(); ++k)
    for (int j = 0; j < 7; ++j)
      if (septets[k] >> j & 1) {
        // For "he", 0x68 fills bits 0 to 6 and the lowest bit of 0x65 lands on bit 7, so the first
        // octet is 0xE8.
        const size_t bit = 7 * k + j;
        octets[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
      }
  std::string hex;
  char two[3];
  for (uint8_t o : octets) {
    snprintf(two, sizeof two, "%02X", o);
    hex += two;
  }
  return hex;
}

// Returns the digits, or "error -1" and the like, so a failed call shows up in a string
// comparison. The buffer must exceed 2 * 1025 bytes: the coder wants at least twice the length,
// and a smaller one would fail for its size before the septet limit could be tested.
std::string ToGsm7(const std::wstring& text, int lang, int* result = nullptr) {
  char out[2200];
  const int r = ucs2_to_gsm7(out, sizeof out, text.c_str(), Len(text), lang);
  if (result != nullptr) *result = r;
  return r >= 0 ? std::string(out) : std::string("error ") + std::to_string(r);
}

TEST(Ucs2ToGsm7, PublishedExampleAndCases) {
  // An escaped character takes two septets. For "[" these are 0x1B and 0x3C, packed as 0x1B | 0x3C
  // << 7 = 0x1E1B and sent low octet first, "1B1E". An odd second code such as 0x65 also sets bit
  // 7 of the first octet, which turns 1B into 9B.
  struct {
    std::wstring text;
    int lang;
    const char* hex;
  } const cases[] = {
      {L"hellohello", kDefault, "E8329BFD4697D9EC37"},
      {L"A", kDefault, "41"},
      {L"[", kDefault, "1B1E"},
      {L"\u00A4", kDefault, "9B32"},  // escape 0x1B, 0x65
      {L"\u20AC", kDefault, "20"},    // euro sign: no code, a space
      {L"\u20AC", kSpanish, "9B32"},
      {L"\u00E7", kSpanish, "9B04"},  // escape 0x1B, 0x09
      {L"\u00E7", kDefault, "20"},
      {L"\f", kDefault, "1B05"},   // escape 0x1B, 0x0A
      {L"\f", kPortuguese, "20"},  // national modes skip the default extension
      {L"\u03A6", kDefault, "12"},
      {L"\u03A6", kPortuguese, "1B09"},  // national table before the Greek letters
      {L"\u03C8", kDefault, "20"},
      {L"\u03C8", kPortuguese, "9B0B"},
      {L"\u0398", kDefault, "20"},
      {L"\u03B8", kDefault, "19"},
      {L"\u00A0", kDefault, "1B"},
      {L"\u00D2\u00F2", kDefault, "0810"},
      {L"@", kDefault, "00"},
      {L"\U0001F600", kDefault, "20"},
  };
  for (const auto& c : cases) {
    int r = 0;
    EXPECT_EQ(ToGsm7(c.text, c.lang, &r), c.hex)
        << "lang " << c.lang << " U+" << std::hex << static_cast<uint32_t>(c.text[0]);
    EXPECT_EQ(r, static_cast<int>(strlen(c.hex)));
  }
}

TEST(Ucs2ToGsm7, PackingMatchesABitByBitReference) {
  // The default alphabet in code order, without the escape; the currency sign
  // at 0x24 is left out because the extension table sends it escaped.
  const std::wstring plain =
      L"@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00D2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5"
      L"\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u03B8\u039E\u00C6\u00E6\u00DF\u00C9"
      L" !\"#%&'()*+,-./0123456789:;<=>?\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ"
      L"\u00C4\u00D6\u00D1\u00DC\u00A7\u00BFabcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC"
      L"\u00E0";
  // Codes of the first 31 characters of plain; 0x1B is skipped because it is the escape. The order
  // must match the string.
  const uint8_t plain_codes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F};
  const std::wstring shifted = L"\f^{}\\[~]|\u00A4";
  // Second septet of each escaped character, paired by position with shifted.
  const uint8_t shifted_codes[] = {0x0A, 0x14, 0x28, 0x29, 0x2F, 0x3C, 0x3D, 0x3E, 0x40, 0x65};
  // Past the table the codes run on from 0x20, with a step over 0x24. Index 34 gives 0x23 for "#",
  // and index 35 gives 0x25 for "%".
  auto plain_code = [&](size_t i) -> uint8_t {
    if (i < sizeof plain_codes) return plain_codes[i];
    const size_t code = 0x20 + (i - sizeof plain_codes);  // from the space on
    return static_cast<uint8_t>(code < 0x24 ? code : code + 1);
  };
  // 128 codes less the escape and 0x24 leave 126. A character added or lost in the string would
  // shift every later code, so the test stops here.
  ASSERT_EQ(plain.size(), 126u);

  std::mt19937 rng(77);
  for (int round = 0; round < 400; ++round) {
    // The first 40 rounds take lengths 1 to 40 in turn, then lengths are random up to 300. Even if
    // every character were escaped, 600 septets stay below the limit of 1024.
    const size_t n = round < 40 ? static_cast<size_t>(round + 1) : rng() % 300 + 1;
    std::wstring text;
    std::vector<uint8_t> septets;
    for (size_t i = 0; i < n; ++i) {
      // About one character in five is escaped. Its extra septet moves all that follows to another
      // bit offset.
      if (rng() % 5 == 0) {
        const size_t k = rng() % shifted.size();
        text += shifted[k];
        septets.push_back(0x1B);
        septets.push_back(shifted_codes[k]);
      } else {
        const size_t k = rng() % plain.size();
        text += plain[k];
        septets.push_back(plain_code(k));
      }
    }
    int r = 0;
    const std::string expected = PackReference(septets);
    ASSERT_EQ(ToGsm7(text, kDefault, &r), expected) << "round " << round;
    ASSERT_EQ(r, static_cast<int>(expected.size()));
  }
}

TEST(Ucs2ToGsm7, SeptetLimitAndSizes) {
  int r = 0;
  // 1024 septets are 7168 bits, 896 octets or 1792 digits, the longest result accepted.
  EXPECT_EQ(ToGsm7(std::wstring(1024, L'a'), kDefault, &r).size(), 1792u);
  EXPECT_EQ(r, 1792);
  ToGsm7(std::wstring(1025, L'a'), kDefault, &r);
  EXPECT_EQ(r, -1);
  // The limit counts septets, not characters: 512 escaped characters already reach it.
  EXPECT_EQ(ToGsm7(std::wstring(512, L'['), kDefault, &r).size(), 1792u);
  ToGsm7(std::wstring(511, L'[') + L"a[", kDefault, &r);  // the last escape would be septet 1025
  EXPECT_EQ(r, -1);

  char out[8];
  memset(out, kGuard, sizeof out);
  // 2 * length is enough for the size check, not for the result and its terminator.
  EXPECT_EQ(ucs2_to_gsm7(out, 2, L"A", 1, kDefault), -1);
  // Passes the check of twice the length, but two septets need 4 digits and a terminator, 5 bytes.
  EXPECT_EQ(ucs2_to_gsm7(out, 3, L"[", 1, kDefault), -1);
  EXPECT_EQ(ucs2_to_gsm7(out, 3, L"AB", 2, kDefault), -1);  // below 2 * length
  EXPECT_EQ(out[0], kGuard);
  EXPECT_EQ(ucs2_to_gsm7(out, 3, L"A", 1, kDefault), 2);
  EXPECT_STREQ(out, "41");
  EXPECT_EQ(out[3], kGuard);
}

TEST(Ucs2ToGsm7, BadArguments) {
  char out[8];
  memset(out, kGuard, sizeof out);
  EXPECT_EQ(ucs2_to_gsm7(nullptr, 8, L"A", 1, kDefault), -1);
  EXPECT_EQ(ucs2_to_gsm7(out, 8, nullptr, 1, kDefault), -1);
  // With no room for a terminator the answer is -1, even though the text is empty; -2 needs a
  // usable buffer.
  EXPECT_EQ(ucs2_to_gsm7(out, 0, L"A", 0, kDefault), -1);
  EXPECT_EQ(ucs2_to_gsm7(out, -4, L"A", -1, kDefault), -1);
  EXPECT_EQ(out[0], kGuard);
  // An empty text has its own code, -2, and still leaves a terminated empty string.
  EXPECT_EQ(ucs2_to_gsm7(out, 8, L"A", 0, kDefault), -2);
  EXPECT_EQ(out[0], '\0');
  out[0] = kGuard;
  EXPECT_EQ(ucs2_to_gsm7(out, 1, L"A", -7, kDefault), -2);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(out[1], kGuard);
  // A huge length stops at the septet limit: only 1025 characters are read.
  std::vector<wchar_t> text(1025, L'a');
  // The stated size is far above the real one, so the call must fail before it writes. Twice
  // INT_MAX / 2 still fits in an int; twice INT_MAX in the next call does not, and must give -1 as
  // well.
  EXPECT_EQ(ucs2_to_gsm7(out, INT_MAX, text.data(), INT_MAX / 2, kDefault), -1);
  EXPECT_EQ(ucs2_to_gsm7(out, INT_MAX, text.data(), INT_MAX, kDefault), -1);
}

// ---- decode_ucs2, String2Bytes, DecodeUcs2 -------------------------------

TEST(DecodeUcs2Hex, Cases) {
  struct {
    const char* hex;
    // Number of hexadecimal digits offered, not of units.
    int count;
    std::wstring text;
  } const cases[] = {
      {"00000041", 8, L"A"},  // zero units are dropped
      {"0048006", 7, L"H"},   // count / 4 units
      {"004800690021", 12, L"Hi!"},
      {"20AC00FC", 8, L"\u20AC\u00FC"},
      {"20ac00fc", 8, L"\u20AC\u00FC"},  // lower case accepted too
      {"D83DDE00", 8, std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}},
      {"004100420043", 8, L"AB"},
      {"0041", 8, L"A"},  // the text ends before the count
      {"", 0, L""},
  };
  for (const auto& c : cases) {
    std::vector<char> hex(c.hex, c.hex + strlen(c.hex) + 1);  // exact size for ASan
    // The largest count here, 12, gives three units and a terminator.
    wchar_t out[8];
    EXPECT_EQ(decode_ucs2(hex.data(), out, c.count), Len(c.text)) << c.hex;
    EXPECT_EQ(std::wstring(out), c.text) << c.hex;
  }
}

TEST(DecodeUcs2Hex, LimitsAndBadArguments) {
  wchar_t out[1100];
  // 4092 digits are 1023 units, the most that one call accepts.
  const std::string full(4092, '1');
  EXPECT_EQ(decode_ucs2(full.c_str(), out, 4092), 1023);
  EXPECT_EQ(out[0], static_cast<wchar_t>(0x1111));
  EXPECT_EQ(out[1023], L'\0');
  const std::string over = full + "1111";
  // 4093 / 4 is still 1023, so the limit is on the digit count, not on the units.
  EXPECT_EQ(decode_ucs2(over.c_str(), out, 4093), -1);
  EXPECT_EQ(decode_ucs2("0041", out, -1), -1);
  EXPECT_EQ(decode_ucs2(nullptr, out, 4), -1);
  EXPECT_EQ(decode_ucs2("0041", nullptr, 4), -1);
}

TEST(String2Bytes, DigitsOfEitherCase) {
  unsigned char out[4];
  for (const char* hex : {"4a", "4A"}) {
    // Cleared on each pass, so the second spelling can't pass on the byte left by the first.
    memset(out, 0, sizeof out);
    EXPECT_EQ(String2Bytes(hex, out, 2), 1);
    EXPECT_EQ(out[0], 0x4A);
  }
  EXPECT_EQ(String2Bytes("00fFa0", out, 6), 3);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xA0);
}

TEST(String2Bytes, WritesOnlyTheBytesItCounts) {
  unsigned char out[4];
  memset(out, kGuard, sizeof out);
  EXPECT_EQ(String2Bytes("4A5", out, 3), 1);  // odd count: the last digit is left over
  EXPECT_EQ(out[0], 0x4A);
  EXPECT_EQ(out[1], static_cast<unsigned char>(kGuard));
  EXPECT_EQ(String2Bytes("4A", out, 8), 1);  // stops at the end of the text
  EXPECT_EQ(out[1], static_cast<unsigned char>(kGuard));
  // Zero digits are a valid empty input, while a negative count is an error.
  EXPECT_EQ(String2Bytes("4A", out, 0), 0);
  EXPECT_EQ(String2Bytes("4A", out, -1), -1);
  EXPECT_EQ(String2Bytes(nullptr, out, 2), -1);
  EXPECT_EQ(String2Bytes("4A", nullptr, 2), -1);
}

TEST(DecodeUcs2Bytes, UnitsInHostOrder) {
  // Each pair holds the high byte first; the results are compared as ordinary host integers.
  const unsigned char bytes[] = {0x00, 0x41, 0x20, 0xAC, 0xD8};
  uint16_t out[4];
  memset(out, kGuard, sizeof out);
  EXPECT_EQ(DecodeUcs2(bytes, out, 4), 2);
  EXPECT_EQ(out[0], 0x0041);
  EXPECT_EQ(out[1], 0x20AC);
  // Two untouched guard bytes read as 0x5A5A in either byte order.
  EXPECT_EQ(out[2], 0x5A5A);

  memset(out, kGuard, sizeof out);
  EXPECT_EQ(DecodeUcs2(bytes, out, 5), 2);  // odd: five bytes written, the last one 0
  // The odd fifth byte is half a unit, so the output is inspected byte by byte.
  const auto* raw = reinterpret_cast<const unsigned char*>(out);
  EXPECT_EQ(raw[4], 0);
  EXPECT_EQ(raw[5], static_cast<unsigned char>(kGuard));

  std::vector<unsigned char> big(8193, 0x41);
  // Room for 8194 bytes, so the refusal of 8193 comes from the coder's limit and not from the
  // buffer.
  std::vector<uint16_t> units(4097);
  EXPECT_EQ(DecodeUcs2(big.data(), units.data(), 8192), 4096);
  EXPECT_EQ(units[4095], 0x4141);
  EXPECT_EQ(DecodeUcs2(big.data(), units.data(), 8193), -1);
  // Unlike String2Bytes, a zero count is an error here.
  EXPECT_EQ(DecodeUcs2(bytes, out, 0), -1);
  EXPECT_EQ(DecodeUcs2(nullptr, out, 2), -1);
  EXPECT_EQ(DecodeUcs2(bytes, nullptr, 2), -1);
}

TEST(DecodeUcs2Bytes, ReceivedHexThroughBothSteps) {
  const char hex[] = "00480069";
  unsigned char bytes[4];
  uint16_t units[2];
  ASSERT_EQ(String2Bytes(hex, bytes, 8), 4);
  // The count is the 4 bytes from the first step, not the 8 digits. The first step is asserted
  // because a short result would leave bytes unset.
  ASSERT_EQ(DecodeUcs2(bytes, units, 4), 2);
  EXPECT_EQ(units[0], u'H');
  EXPECT_EQ(units[1], u'i');
}

TEST(Ucs2, RoundTripOfRandomTexts) {
  std::mt19937 rng(1234);
  // Starts at 1 because decode_ucs2 drops zero units, which would shorten the text on the way
  // back.
  std::uniform_int_distribution<int> unit(1, 0xFFFF);
  for (int i = 0; i < 300; ++i) {
    // At most 1023 units, so that the 4 * n digits stay within the decoder's 4092.
    const size_t n = rng() % 1023 + 1;
    std::wstring text(n, L'\0');
    for (auto& c : text) c = static_cast<wchar_t>(unit(rng));
    std::vector<char> hex(4 * n + 1);
    ASSERT_EQ(encode_ucs2(text.c_str(), Len(text), hex.data(), static_cast<int>(hex.size())),
              static_cast<int>(4 * n));
    std::vector<wchar_t> back(n + 1);
    ASSERT_EQ(decode_ucs2(hex.data(), back.data(), static_cast<int>(4 * n)), Len(text));
    EXPECT_EQ(std::wstring(back.data()), text);
  }
}

// ---- replaceCharacterWithStr ---------------------------------------------

struct ReplaceCase {
  std::string text;
  // Size of the whole buffer, terminator included, as passed to the coder.
  int size;
  char c;
  const char* replacement;
  std::string result;
};

TEST(ReplaceCharacterWithStr, Cases) {
  // In the second row the full result has 9 characters, but a size of 8 leaves room for 7 and the
  // terminator.
  const ReplaceCase cases[] = {
      {"+49+1", 64, '+', "%2B", "%2B49%2B1"},
      {"+49+1", 8, '+', "%2B", "%2B49%2"},  // cut to size - 1
      {"0049", 64, '+', "%2B", "0049"},
      {"+1+", 16, '+', "", "1"},
      {"+1", 16, '+', "a+b", "a+b1"},  // the replacement is not searched again
      {std::string(100, '+'), 300, '+', "%2B", std::string(126, 'x')},  // filled below
      {"+", 2, '+', "%2B", "%"},
  };
  for (const auto& c : cases) {
    // The buffer has exactly the stated size and starts full of guards, so the zeroed tail checked
    // below must come from the coder.
    std::vector<char> buf(c.size, kGuard);
    memcpy(buf.data(), c.text.c_str(), std::min(c.text.size() + 1, buf.size()));
    EXPECT_EQ(replaceCharacterWithStr(buf.data(), c.size, c.c, c.replacement), nullptr);
    std::string expected = c.result;
    // The row is recognised by its length of 100, and its "x" text is never compared. The 300
    // characters are cut to 127 although the buffer is larger: 42 whole replacements and one "%".
    if (c.text.size() == 100) {  // 100 replacements cut to the 127-character area
      expected.clear();
      for (int i = 0; i < 100; ++i) expected += "%2B";
      expected.resize(127);
    }
    EXPECT_EQ(std::string(buf.data()), expected) << c.text;
    // A text without the character is left alone, guards included, so the zero check applies to
    // changed texts only.
    const bool changed = c.text.find(c.c) != std::string::npos;
    for (size_t i = expected.size(); changed && i < buf.size(); ++i)
      ASSERT_EQ(buf[i], '\0') << c.text << " at " << i;  // the rest of the text is zeroed
  }
}

TEST(ReplaceCharacterWithStr, UnchangedTextsAndBadArguments) {
  char text[16] = "0049";
  text[10] = kGuard;
  replaceCharacterWithStr(text, sizeof text, '+', "%2B");
  EXPECT_EQ(text[10], kGuard);  // nothing to replace: the buffer is left alone
  // Searching for NUL must not match the terminator, or the text would grow.
  replaceCharacterWithStr(text, sizeof text, '\0', "%2B");
  EXPECT_STREQ(text, "0049");
  EXPECT_EQ(replaceCharacterWithStr(nullptr, 16, '+', "%2B"), nullptr);
  EXPECT_EQ(replaceCharacterWithStr(text, 16, '+', nullptr), nullptr);
  // The text does contain "0", so its survival shows that size 0 stops the call.
  EXPECT_EQ(replaceCharacterWithStr(text, 0, '0', "x"), nullptr);
  EXPECT_STREQ(text, "0049");

  // A buffer without a terminator is read no further than its size.
  std::vector<char> raw = {'+', 'a', 'b', 'c'};
  replaceCharacterWithStr(raw.data(), 4, '+', "%2B");
  // "%2Babc" is cut to three characters, and the fourth byte becomes the terminator the input
  // lacked.
  EXPECT_EQ(std::string(raw.data(), 4), std::string("%2B\0", 4));
}

}  // namespace
