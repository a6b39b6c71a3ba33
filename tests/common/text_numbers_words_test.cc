// SPDX-License-Identifier: Apache-2.0
// Caller-buffer copies, hexadecimal digits, decimal conversions and word
// tables of the shared module.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "common/text.h"
#include "common/words.h"

namespace {

// The size counts the terminator and the result does not: "abcdef" needs 7 bytes to be whole, and
// size 6 gives "abcde" and 5. A null text is copied as an empty one.
TEST(CopyText, CutsTerminatesAndLeavesTooSmallBuffersAlone) {
  struct Case {
    const char* text;
    int size;
    const char* want;
    size_t copied;
  };
  const Case cases[] = {
      {"abcdef", 10, "abcdef", 6}, {"abcdef", 7, "abcdef", 6}, {"abcdef", 6, "abcde", 5},
      {"abcdef", 1, "", 0},        {nullptr, 5, "", 0},
  };
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(kvd::CopyText(out, c.size, c.text), c.copied) << c.size;
    EXPECT_STREQ(out, c.want) << c.size;
    // The largest size is 10 and out has 16 bytes, so the byte just past the size can be checked
    // in each case.
    EXPECT_EQ(out[c.size], 'x') << "nothing written past the buffer";
  }
  char untouched[4] = "old";
  // With no room for a terminator nothing is written, not even an empty string, so a caller can't
  // count on a terminated buffer after such a call.
  EXPECT_EQ(kvd::CopyText(untouched, 0, "new"), 0u);
  EXPECT_EQ(kvd::CopyText(untouched, -1, "new"), 0u);
  EXPECT_STREQ(untouched, "old");
  EXPECT_EQ(kvd::CopyText(nullptr, 4, "new"), 0u);
}

TEST(Characters, UrlSafeClassAndHexDigits) {
  int safe = 0;
  // Counting over all 256 byte values catches an extra safe character that a list of samples would
  // miss, such as a byte above 127. The sum is 65: two alphabets, ten digits and the three marks
  // tested next.
  for (int c = 0; c < 256; ++c) safe += kvd::IsUrlSafe(static_cast<unsigned char>(c));
  EXPECT_EQ(safe, 26 + 26 + 10 + 3);
  for (char c : {'-', '_', '.', 'a', 'Z', '7'}) EXPECT_TRUE(kvd::IsUrlSafe(c)) << c;
  for (char c : {'&', '=', '%', '+', ' ', '/', '~'}) EXPECT_FALSE(kvd::IsUrlSafe(c)) << c;

  // Each digit written by HexDigit must be read back by HexValue to the same number, whichever
  // letter case HexDigit uses.
  for (unsigned v = 0; v < 16; ++v)
    EXPECT_EQ(kvd::HexValue(static_cast<unsigned char>(kvd::HexDigit(v))), static_cast<int>(v));
  EXPECT_EQ(kvd::HexValue('f'), 15);
  EXPECT_EQ(kvd::HexValue('g'), -1);
  // 0xC1 is 'A' (0x41) with the top bit set; code that dropped this bit would read it as 10.
  EXPECT_EQ(kvd::HexValue(0xC1), -1);

  char code[3];
  EXPECT_EQ(kvd::FormEncodeByte('&', code), 3);
  // The code is compared by its length of 3 because the buffer has no room for a terminator after
  // "%26".
  EXPECT_EQ(std::string(code, 3), "%26");
  EXPECT_EQ(kvd::FormEncodeByte(0xE9, code), 3);
  EXPECT_EQ(std::string(code, 3), "%E9");
  EXPECT_EQ(kvd::FormEncodeByte('k', code), 1);
  EXPECT_EQ(code[0], 'k');
}

TEST(Numbers, WholeTextConversions) {
  struct Case {
    const char* text;
    std::optional<int32_t> i32;
  };
  // The limits are tried on both sides, for 32 bits and again for 64. A parser that let its sum
  // wrap would turn 18446744073709551616, which is 2 to the 64th, into 0 and accept it. Trailing
  // letters, a lone sign, a leading blank and a base prefix are refused, since the whole text has
  // to be the number.
  const Case cases[] = {
      {"0", 0},
      {"-17", -17},
      {"+17", 17},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"9223372036854775807", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {" 12", std::nullopt},
      {"0x10", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    const char* name = c.text ? c.text : "(null)";
    EXPECT_EQ(kvd::ParseInt32(c.text), c.i32) << name;
  }
  // Blanks are accepted just where the mode allows them: around the number here, in front of it
  // alone for kLeading. A blank between digits, or blanks without a digit, give no number in
  // either case.
  EXPECT_EQ(kvd::ParseInt32(" \t42\r\n", kvd::Blanks::kAround), 42);
  EXPECT_EQ(kvd::ParseInt32(" 4 2", kvd::Blanks::kAround), std::nullopt);
  EXPECT_EQ(kvd::ParseInt32("  ", kvd::Blanks::kAround), std::nullopt);
  EXPECT_EQ(kvd::ParseInt32("\t-5", kvd::Blanks::kLeading), -5);
  EXPECT_EQ(kvd::ParseInt32("-5 ", kvd::Blanks::kLeading), std::nullopt);
}

TEST(Numbers, LeadingNumberSaturatesAndIgnoresTheRest) {
  struct Case {
    const char* text;
    std::optional<int32_t> want;
  };
  // Reading stops at the first character that is no digit, so "+3.9" gives 3. Numbers too large
  // are held at the limit instead of refused, the opposite of ParseInt32. A sign must touch its
  // digits: "- 5" has no leading number.
  const Case cases[] = {
      {"42", 42},
      {"  -7dBm", -7},
      {"+3.9", 3},
      {"99999999999", INT32_MAX},
      {"-99999999999999999999999", INT32_MIN},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"- 5", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvd::LeadingInt32(c.text), c.want) << (c.text ? c.text : "");
  // This value does not fit in 32 bits, so it shows that the 64-bit form does not pass through the
  // narrower one.
  EXPECT_EQ(kvd::LeadingInt64("99999999999x"), 99999999999LL);
  EXPECT_EQ(kvd::LeadingInt64("-99999999999999999999"), INT64_MIN);
  static_assert(kvd::ParseInt32("-12") == -12, "usable in constant expressions");
}

TEST(Numbers, LeadingOrHoldsAtTheTypesLimitsAndGivesTheDefaultWithoutDigits) {
  EXPECT_EQ(kvd::LeadingOr(" 15x", -1), 15);
  EXPECT_EQ(kvd::LeadingOr("x15", -1), -1);
  EXPECT_EQ(kvd::LeadingOr(nullptr, 7), 7);
  EXPECT_EQ(kvd::LeadingOr<int64_t>("-99999999999", 0), -99999999999LL);
  // One above the largest 32-bit value: held at UINT32_MAX, where a plain conversion would give 0.
  EXPECT_EQ(kvd::LeadingOr<uint32_t>("4294967296", 0), UINT32_MAX);
  // The default 9 comes back, neither a wrapped 4294967295 nor 1.
  EXPECT_EQ(kvd::LeadingOr<uint32_t>("-1", 9), 9u) << "no sign for an unsigned number";
  EXPECT_EQ(kvd::LeadingOr<uint64_t>("+18446744073709551616", 0), UINT64_MAX);
}

// The date texts of the message records, scanned field by field, against
// the C library's own scan of the same format for every text whose values
// are in range (its result is undefined out of range).
TEST(Numbers, ScanFieldsReadsAsTheFormattedScan) {
  // The texts stop the scan at different places: an empty field, a blank before the comma, a lone
  // sign, a wrong separator, more digits than a width allows, or more values than there are
  // fields.
  const char* const texts[] = {"",
                               "21,3,9,14,5,0,32",
                               "22,12",
                               " 7, 8",
                               "+7,-8,x",
                               "1 ,2",
                               "1,,2",
                               "-,3",
                               "12abc,4",
                               "1,2,3,4,5,6,7,8,9",
                               "\t\n\v\f\r5",
                               "+",
                               "2147483647,-2147483648",
                               "00012,0",
                               "12.25.2026 14:05:09 -8",
                               "1.2.3",
                               "123.4.5",
                               "1. 2.3",
                               "-1.-2.-3 4:5:6",
                               "12.25.20261 1:2:3 4",
                               "12.25.2026\t 14:05:09\n32",
                               "12.25.2026 14:5",
                               "1.2.+345 +1:-2:3   x"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Both arrays start at zero, so comparing them whole also shows that fields after the stopping
    // point were not written.
    std::array<int32_t, 7> got{}, want{};
    // A field is the separator before it (0 for none), the greatest width (0 for no limit) and the
    // place for its value.
    const kvd::ScanField commas[] = {{0, 0, &got[0]},   {',', 0, &got[1]}, {',', 0, &got[2]},
                                     {',', 0, &got[3]}, {',', 0, &got[4]}, {',', 0, &got[5]},
                                     {',', 0, &got[6]}};
    int n = std::sscanf(text, "%d,%d,%d,%d,%d,%d,%d", &want[0], &want[1], &want[2], &want[3],
                        &want[4], &want[5], &want[6]);
    // sscanf gives EOF, a negative number, when the text ends before the first value, where
    // ScanFields gives 0.
    EXPECT_EQ(kvd::ScanFields(text, commas), n < 0 ? 0 : n);
    EXPECT_EQ(got, want);

    got = {};
    want = {};
    // A blank as separator matches any run of white space, even none, as in the scan format. In
    // "12.25.20261 1:2:3 4" the year takes 2026, the hour takes the left-over 1 without a blank
    // before it, and the scan ends at 4 fields because a blank stands where ':' is due.
    const kvd::ScanField dated[] = {{0, 2, &got[0]},   {'.', 2, &got[1]}, {'.', 4, &got[2]},
                                    {' ', 2, &got[3]}, {':', 2, &got[4]}, {':', 2, &got[5]},
                                    {' ', 0, &got[6]}};
    n = std::sscanf(text, "%02d.%02d.%4d %02d:%02d:%02d %d", &want[0], &want[1], &want[2], &want[3],
                    &want[4], &want[5], &want[6]);
    EXPECT_EQ(kvd::ScanFields(text, dated), n < 0 ? 0 : n);
    EXPECT_EQ(got, want);
  }

  // Out of range: held at the limits (the same on every processor).
  int32_t a = 0, b = 0;
  const kvd::ScanField two[] = {{0, 0, &a}, {',', 0, &b}};
  EXPECT_EQ(kvd::ScanFields("99999999999,-99999999999", two), 2);
  EXPECT_EQ(a, INT32_MAX);
  EXPECT_EQ(b, INT32_MIN);
  EXPECT_EQ(kvd::ScanFields(nullptr, two), 0);
  const char* p = "-12345";
  // The pointer is moved past what was read: width 3 takes "-12" and leaves "345" for the next
  // call.
  EXPECT_EQ(kvd::ScanInt32(p, 3), -12) << "the sign counts in the width";
  EXPECT_STREQ(p, "345");
}

// "LTE" stands twice with different numbers so that the tests can tell which row was taken. The
// third value of a row makes that row alone ignore letter case.
constexpr kvd::WordRow kRows[] = {
    {"LTE", 4}, {"LIMITED_SERVICE", 8, true}, {"UMTS", 3}, {"LTE", 5}, {"GSM", 2},
};

TEST(Words, TableLookupBothDirections) {
  // The number after the rows is what Number gives when no row matches, for empty and null texts
  // too. Find gives nullopt instead, which keeps a miss apart from a row that holds the same
  // number.
  const kvd::WordTable exact{kRows, 9};
  EXPECT_EQ(exact.Number("LTE"), 4) << "first row wins";
  EXPECT_EQ(exact.Number("lte"), 9) << "exact table";
  EXPECT_EQ(exact.Number("limited_service"), 8) << "row marked any-case";
  EXPECT_EQ(exact.Number(""), 9);
  EXPECT_EQ(exact.Number(nullptr), 9);
  EXPECT_EQ(exact.Find("GSM2"), std::nullopt);
  EXPECT_STREQ(exact.Word(3), "UMTS");
  EXPECT_EQ(exact.Word(7), nullptr);

  const kvd::WordTable any{kRows, 0, kvd::Letters::kAnyCase};
  EXPECT_EQ(any.Number("umts"), 3);

  // The text has to begin with the row's word, not the other way round: "GSM_only" finds "GSM",
  // but "GS" finds nothing.
  const kvd::WordTable prefix{kRows, -1, kvd::Letters::kExact, kvd::Match::kPrefix};
  EXPECT_EQ(prefix.Number("GSM_only"), 2);
  EXPECT_EQ(prefix.Number("GS"), -1) << "a shorter text is no match";

  constexpr kvd::WordRow kCharge[] = {{"over temperature", 3}, {"charging", 1}};
  const kvd::WordTable contains{kCharge, 0, kvd::Letters::kExact, kvd::Match::kContains};
  // Both words are in this text, and the earlier row decides, so the order of the rows is part of
  // the table's meaning.
  EXPECT_EQ(contains.Number("state: over temperature, charging"), 3);
  // "discharging" contains "charging", so a table of this kind reads both as 1.
  EXPECT_EQ(contains.Number("discharging\n"), 1);
  EXPECT_EQ(contains.Number("idle"), 0);
}

TEST(Words, PositionalTables) {
  const char* const words[] = {"UnknownState", "CS_ONLY", nullptr, "CS_PS"};
  // The search has to step over the null entry at position 2 to reach this word.
  EXPECT_EQ(kvd::FindPosition(words, "CS_PS"), 3);
  EXPECT_EQ(kvd::FindPosition(words, "cs_ps"), std::nullopt);
  EXPECT_EQ(kvd::FindPosition(words, nullptr), std::nullopt);
  EXPECT_EQ(kvd::FindPosition(words, "CS_ONLY_X", kvd::Match::kPrefix), 1);
  EXPECT_EQ(kvd::FindPosition(words, "CS_", kvd::Match::kPrefix), std::nullopt);
  EXPECT_EQ(kvd::PositionOf(words, "CS_ONLY"), 1);
  // PositionOf gives 0 for an unknown word, the same as for the first word; FindPosition tells the
  // two apart.
  EXPECT_EQ(kvd::PositionOf(words, "nothing"), 0);
  EXPECT_STREQ(kvd::WordAt(words, 0), "UnknownState");
  EXPECT_EQ(kvd::WordAt(words, 4), nullptr);
  EXPECT_EQ(kvd::WordAt(words, -1), nullptr);
}

}  // namespace
