// SPDX-License-Identifier: Apache-2.0
// The 7-bit character tables against an independent transcription of the
// GSM 7-bit default alphabet, its extension table and the national single
// shift tables, with the deviations this library makes on purpose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "coding/kvd_sms_tables.h"

namespace {

using kvd::coding::Gsm7Pair;
using PairSet = std::set<std::pair<int, uint32_t>>;

// The default alphabet, GSM code 0x00..0x7F in order; 0x1B is the escape.
constexpr char16_t kStandardAlphabet[] =
    u"@£$¥èéùìòÇ\nØø\rÅå"
    u"Δ_ΦΓΛΩΠΨΣΘΞ"
    u"\x1b"
    u"ÆæßÉ"
    u" !\"#¤%&'()*+,-./0123456789:;<=>?"
    u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§"
    u"¿abcdefghijklmnopqrstuvwxyzäöñüà";
// The 128 codes plus the terminating zero make 129. A character lost from or added to the
// transcription shifts the codes after it, so a wrong count must stop the build.
static_assert(sizeof kStandardAlphabet / sizeof kStandardAlphabet[0] == 129);
constexpr int kEscape = 0x1B;

// The default alphabet extension table (after the escape).
const PairSet kStandardExtension = {
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'€'},
};

// National single shift tables, complete; form feed, CR2 (0x0D) and SS2
// (0x1B) are dropped below as the library does.
const PairSet kStandardSpanish = {
    {0x09, u'ç'}, {0x0A, u'\f'}, {0x0D, 0xFFFF}, {0x14, u'^'}, {0x1B, 0xFFFF}, {0x28, u'{'},
    {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},   {0x3D, u'~'}, {0x3E, u']'},   {0x40, u'|'},
    {0x41, u'Á'}, {0x49, u'Í'},  {0x4F, u'Ó'},   {0x55, u'Ú'}, {0x61, u'á'},   {0x65, u'€'},
    {0x69, u'í'}, {0x6F, u'ó'},  {0x75, u'ú'},
};
// Codes 0x0D and 0x1B carry 0xFFFF as a filler because they stand for no character. Adjusted drops
// them by code, so the filler is never compared with a library table.
const PairSet kStandardPortuguese = {
    {0x05, u'ê'}, {0x09, u'ç'}, {0x0A, u'\f'}, {0x0B, u'Ô'}, {0x0C, u'ô'},   {0x0D, 0xFFFF},
    {0x0E, u'Á'}, {0x0F, u'á'}, {0x12, u'Φ'},  {0x13, u'Γ'}, {0x14, u'^'},   {0x15, u'Ω'},
    {0x16, u'Π'}, {0x17, u'Ψ'}, {0x18, u'Σ'},  {0x19, u'Θ'}, {0x1B, 0xFFFF}, {0x1F, u'Ê'},
    {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['}, {0x3D, u'~'},   {0x3E, u']'},
    {0x40, u'|'}, {0x41, u'À'}, {0x49, u'Í'},  {0x4F, u'Ó'}, {0x55, u'Ú'},   {0x5B, u'Ã'},
    {0x5C, u'Õ'}, {0x61, u'Â'}, {0x65, u'€'},  {0x69, u'í'}, {0x6F, u'ó'},   {0x75, u'ú'},
    {0x7B, u'ã'}, {0x7C, u'õ'}, {0x7F, u'â'},
};
const PairSet kStandardTurkish = {
    {0x0A, u'\f'}, {0x0D, 0xFFFF}, {0x14, u'^'}, {0x1B, 0xFFFF}, {0x28, u'{'},
    {0x29, u'}'},  {0x2F, u'\\'},  {0x3C, u'['}, {0x3D, u'~'},   {0x3E, u']'},
    {0x40, u'|'},  {0x47, u'Ğ'},   {0x49, u'İ'}, {0x53, u'Ş'},   {0x63, u'ç'},
    {0x65, u'€'},  {0x67, u'ğ'},   {0x69, u'ı'}, {0x73, u'ş'},
};

// A set forgets row order and merges equal rows, so a comparison through it needs separate checks
// for both.
PairSet AsSet(std::span<const Gsm7Pair> table) {
  PairSet s;
  for (const auto& p : table) s.insert({p.code, p.code_point});
  return s;
}

// Drops form feed, CR2 and SS2 and applies (code -> new code point) changes.
PairSet Adjusted(const PairSet& standard, std::vector<std::pair<int, uint32_t>> changes = {}) {
  // The codes are dropped before changes are looked up, so a change cannot bring one back. A
  // change matches by code and replaces the character: {0x17, ψ} turns the row 0x17 Ψ into 0x17 ψ
  // and leaves the others alone.
  PairSet out;
  for (auto [code, cp] : standard) {
    if (code == 0x0A || code == 0x0D || code == 0x1B) continue;
    for (auto [c, repl] : changes)
      if (c == code) cp = repl;
    out.insert({code, cp});
  }
  return out;
}

TEST(Gsm7Tables, DefaultTableIsTheStandardInverseWithThreeDeviations) {
  std::set<char16_t> seen;
  // The inverse is defined only while each character has a single code. A repeated character would
  // make the search below take the later code, so the test ends here.
  for (int code = 0; code < 128; ++code) ASSERT_TRUE(seen.insert(kStandardAlphabet[code]).second);

  for (uint32_t cp = 0; cp < 256; ++cp) {
    // 0x20 is also the code of the space, so a table entry of 0x20 can mean either. '[' for
    // example is absent from the default alphabet and expects 0x20 here, though the extension
    // table has a code for it.
    int expected = 0x20;  // no code
    for (int code = 0; code < 128; ++code)
      if (code != kEscape && kStandardAlphabet[code] == cp) expected = code;
    // These overrides come after the search because they replace its result. The no-break space
    // takes the escape code 0x1B. Capital Ò takes 0x08, which the alphabet gives to small ò, and
    // small ò is left with 0x20, the value for no code.
    if (cp == 0x00A0) expected = 0x1B;
    if (cp == 0x00D2) expected = 0x08;
    if (cp == 0x00F2) expected = 0x20;
    char where[16];
    snprintf(where, sizeof where, "U+%04X", cp);
    EXPECT_EQ(kvd::coding::kGsm7DefaultTable[cp], expected) << where;
  }
}

TEST(Gsm7Tables, ExtensionAndGreekTablesFollowTheStandard) {
  PairSet extension;
  // The row for code 0x65 is keyed by ¤ in place of €. Unlike the national tables, this one keeps
  // its form feed row at 0x0A.
  for (auto [code, cp] : kStandardExtension) extension.insert({code, cp == u'€' ? u'¤' : cp});
  EXPECT_EQ(AsSet(kvd::coding::kGsm7ExtensionTable), extension);

  PairSet greek;
  // Characters above 0xFF cannot index the 256-entry default table, so they need a table of their
  // own. Θ at 0x19 is the one letter expected in small form here; Ψ at 0x17 stays a capital.
  for (int code = 0; code < 128; ++code)
    if (kStandardAlphabet[code] > 0xFF)
      greek.insert({code, code == 0x19 ? u'θ' : kStandardAlphabet[code]});
  EXPECT_EQ(greek.size(), 10u);
  EXPECT_EQ(AsSet(kvd::coding::kGsm7GreekTable), greek);
}

TEST(Gsm7Tables, AlwaysAcceptedSetIsExtensionSpaceAndGreek) {
  // Neither loop below supplies the space: it has no extension row and lies under 0x100. With ten
  // extension characters and ten Greek letters the set comes to 21.
  std::set<uint32_t> expected = {u' '};
  for (auto [code, cp] : kStandardExtension) expected.insert(cp == u'€' ? u'¤' : cp);
  for (int code = 0; code < 128; ++code) {
    const char16_t cp = kStandardAlphabet[code];
    // Both Ψ and Θ are expected as small letters in this set, while the Greek table above changes
    // Θ alone.
    if (cp > 0xFF) expected.insert(cp == u'Ψ' ? u'ψ' : cp == u'Θ' ? u'θ' : cp);
  }
  const auto& set = kvd::coding::kGsm7AlwaysAccepted;
  EXPECT_EQ(std::set<uint32_t>(set.begin(), set.end()), expected);
  EXPECT_EQ(set.size(), expected.size());  // no duplicates
}

TEST(Gsm7Tables, NationalTablesFollowTheStandard) {
  EXPECT_EQ(AsSet(kvd::coding::kGsm7SpanishTable), Adjusted(kStandardSpanish));
  EXPECT_EQ(AsSet(kvd::coding::kGsm7TurkishTable), Adjusted(kStandardTurkish));
  EXPECT_EQ(AsSet(kvd::coding::kGsm7PortugueseTable),
            Adjusted(kStandardPortuguese, {{0x17, u'ψ'}, {0x19, u'θ'}}));
  // Sizes catch duplicate rows that a set would hide.
  EXPECT_EQ(kvd::coding::kGsm7SpanishTable.size(), 18u);
  // The transcription has 39 rows, and dropping 0x0A, 0x0D and 0x1B leaves 36. In the same way 21
  // Spanish rows become 18 and 19 Turkish rows become 16.
  EXPECT_EQ(kvd::coding::kGsm7PortugueseTable.size(), 36u);
  EXPECT_EQ(kvd::coding::kGsm7TurkishTable.size(), 16u);
  // The set comparison cannot see row order, so the first row is pinned here. Once the form feed
  // is gone, Spanish begins with ç at 0x09 and Turkish with ^ at 0x14.
  EXPECT_EQ(kvd::coding::kGsm7SpanishTable.front().code_point, u'ç');
  EXPECT_EQ(kvd::coding::kGsm7TurkishTable.front().code_point, u'^');
}

}  // namespace
