// SPDX-License-Identifier: Apache-2.0
// SMS text coding: GSM 7-bit fit test and septet packing, hexadecimal UCS-2
// in both directions, and the in-place character replacement used for phone
// numbers in form bodies.
//
// Every character table is constant data; the lookups walk them with one
// search routine. No function allocates or keeps state.

#include "kiv_sms_coding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "coding/kvd_coding_sizes.h"
#include "coding/kvd_sms_tables.h"
#include "common/join.h"
#include "common/text.h"

namespace kvd::coding {

// The GSM 7-bit default-alphabet code of each code point U+0000..U+00FF;
// 0x20 (the space) also marks "no code". Deviations from the standard's
// inverse: U+00A0 holds the escape 0x1B, U+00D2 shares 0x08 with U+00F2,
// and U+00F2 itself has no code.
const std::array<uint8_t, 256> kGsm7DefaultTable = {
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x0A, 0x20, 0x20, 0x0D, 0x20, 0x20,  // U+0000
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+0010
    0x20, 0x21, 0x22, 0x23, 0x02, 0x25, 0x26, 0x27,
    0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,  // U+0020
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,  // U+0030
    0x00, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,
    0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,  // U+0040
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,
    0x58, 0x59, 0x5A, 0x20, 0x20, 0x20, 0x20, 0x11,  // U+0050
    0x20, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67,
    0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,  // U+0060
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,
    0x78, 0x79, 0x7A, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+0070
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+0080
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+0090
    0x1B, 0x40, 0x20, 0x01, 0x24, 0x03, 0x20, 0x5F,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+00A0
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x60,  // U+00B0
    0x20, 0x20, 0x20, 0x20, 0x5B, 0x0E, 0x1C, 0x09,
    0x20, 0x1F, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // U+00C0
    0x20, 0x5D, 0x08, 0x20, 0x20, 0x20, 0x5C, 0x20,
    0x0B, 0x20, 0x20, 0x20, 0x5E, 0x20, 0x20, 0x1E,  // U+00D0
    0x7F, 0x20, 0x20, 0x20, 0x7B, 0x0F, 0x1D, 0x20,
    0x04, 0x05, 0x20, 0x20, 0x07, 0x20, 0x20, 0x20,  // U+00E0
    0x20, 0x7D, 0x20, 0x20, 0x20, 0x20, 0x7C, 0x20,
    0x0C, 0x06, 0x20, 0x20, 0x7E, 0x20, 0x20, 0x20,  // U+00F0
};

// Characters the fit test accepts without consulting any table.
const std::array<uint32_t, 21> kGsm7AlwaysAccepted = {
    0x000C, 0x005B, 0x005C, 0x005D, 0x005E, 0x007B, 0x007C, 0x007D, 0x007E, 0x00A4, 0x0020,
    0x0394, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03C8, 0x03A3, 0x03B8, 0x039E,
};

// Default extension table (after the escape 0x1B); the currency sign stands at 0x65.
const std::array<Gsm7Pair, 10> kGsm7ExtensionTable = {{
    {0x0A, 0x000C},
    {0x3C, 0x005B},
    {0x2F, 0x005C},
    {0x3E, 0x005D},
    {0x14, 0x005E},
    {0x28, 0x007B},
    {0x40, 0x007C},
    {0x29, 0x007D},
    {0x3D, 0x007E},
    {0x65, 0x00A4},
}};

// Greek letters of the default alphabet, for code points above U+00FF.
const std::array<Gsm7Pair, 10> kGsm7GreekTable = {{
    {0x10, 0x0394},
    {0x12, 0x03A6},
    {0x13, 0x0393},
    {0x14, 0x039B},
    {0x15, 0x03A9},
    {0x16, 0x03A0},
    {0x17, 0x03A8},
    {0x18, 0x03A3},
    {0x19, 0x03B8},
    {0x1A, 0x039E},
}};

// National single shift tables (after the escape 0x1B). All three hold the
// default extension's symbols, with the euro sign at 0x65, beside their own
// letters.
constexpr Gsm7Pair kShiftSymbols[] = {
    {0x14, 0x005E}, {0x28, 0x007B}, {0x29, 0x007D}, {0x2F, 0x005C}, {0x3C, 0x005B},
    {0x3D, 0x007E}, {0x3E, 0x005D}, {0x40, 0x007C}, {0x65, 0x20AC},
};
constexpr Gsm7Pair kSpanishLetters[] = {
    {0x09, 0x00E7}, {0x41, 0x00C1}, {0x49, 0x00CD}, {0x4F, 0x00D3}, {0x55, 0x00DA},
    {0x61, 0x00E1}, {0x69, 0x00ED}, {0x6F, 0x00F3}, {0x75, 0x00FA},
};
constexpr Gsm7Pair kPortugueseLetters[] = {
    {0x05, 0x00EA}, {0x09, 0x00E7}, {0x0B, 0x00D4}, {0x0C, 0x00F4}, {0x0E, 0x00C1}, {0x0F, 0x00E1},
    {0x12, 0x03A6}, {0x13, 0x0393}, {0x15, 0x03A9}, {0x16, 0x03A0}, {0x17, 0x03C8}, {0x18, 0x03A3},
    {0x19, 0x03B8}, {0x1F, 0x00CA}, {0x41, 0x00C0}, {0x49, 0x00CD}, {0x4F, 0x00D3}, {0x55, 0x00DA},
    {0x5B, 0x00C3}, {0x5C, 0x00D5}, {0x61, 0x00C2}, {0x69, 0x00ED}, {0x6F, 0x00F3}, {0x75, 0x00FA},
    {0x7B, 0x00E3}, {0x7C, 0x00F5}, {0x7F, 0x00E2},
};
constexpr Gsm7Pair kTurkishLetters[] = {
    {0x47, 0x011E}, {0x49, 0x0130}, {0x53, 0x015E}, {0x63, 0x00E7},
    {0x67, 0x011F}, {0x69, 0x0131}, {0x73, 0x015F},
};

// A national table in the order of its codes, as the standard lists it.
template <size_t N>
constexpr std::array<Gsm7Pair, N> ByCode(std::array<Gsm7Pair, N> rows) {
  std::sort(rows.begin(), rows.end(),
            [](const Gsm7Pair& a, const Gsm7Pair& b) { return a.code < b.code; });
  return rows;
}

const std::array<Gsm7Pair, 18> kGsm7SpanishTable =
    ByCode(kvd::Join(kShiftSymbols, kSpanishLetters));
const std::array<Gsm7Pair, 36> kGsm7PortugueseTable =
    ByCode(kvd::Join(kShiftSymbols, kPortugueseLetters));
const std::array<Gsm7Pair, 16> kGsm7TurkishTable =
    ByCode(kvd::Join(kShiftSymbols, kTurkishLetters));

int Gsm7Find(std::span<const Gsm7Pair> table, uint32_t code_point) {
  for (const Gsm7Pair& p : table)
    if (p.code_point == code_point) return p.code;
  return -1;
}

std::span<const Gsm7Pair> Gsm7NationalTable(int lang) {
  switch (lang) {
    case KIV_SMS_LANG_SPANISH:
      return kGsm7SpanishTable;
    case KIV_SMS_LANG_PORTUGUESE:
      return kGsm7PortugueseTable;
    case KIV_SMS_LANG_TURKISH:
      return kGsm7TurkishTable;
    default:
      return {};
  }
}

}  // namespace kvd::coding

namespace {

using namespace kvd::coding;

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kNoCode = 0x20;

// Wide characters are taken as unsigned code points, so a negative wchar_t
// is simply a code point above U+00FF.
constexpr uint32_t CodePoint(wchar_t c) { return static_cast<uint32_t>(c); }

// The value of each byte as a hexadecimal digit of either case; 0 for a
// byte that is not one.
constexpr std::array<uint8_t, 256> MakeNibbles() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const int v = kvd::HexValue(static_cast<unsigned char>(c));
    t[c] = static_cast<uint8_t>(v < 0 ? 0 : v);
  }
  return t;
}
constexpr auto kNibbles = MakeNibbles();

constexpr int HexNibble(unsigned char c) { return kNibbles[c]; }

// The two upper-case hexadecimal digits of each byte.
constexpr std::array<std::array<char, 2>, 256> MakeHexPairs() {
  std::array<std::array<char, 2>, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = {kvd::HexDigit(b >> 4), kvd::HexDigit(b)};
  return t;
}
constexpr auto kHexPairs = MakeHexPairs();

// The four digits of each UCS-2 unit below U+0100.
constexpr std::array<std::array<char, 4>, 256> MakeHexQuads() {
  std::array<std::array<char, 4>, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = {'0', '0', kHexPairs[b][0], kHexPairs[b][1]};
  return t;
}
constexpr auto kHexQuads = MakeHexQuads();

bool AlwaysAccepted(uint32_t cp) {
  for (uint32_t a : kGsm7AlwaysAccepted)
    if (a == cp) return true;
  return false;
}

// What the 7-bit encoder writes for one character: one septet, or the
// escape and a second septet.
struct Septets {
  uint8_t code[2];  // the second 0 for a single septet
  uint8_t count;    // 1 or 2
  uint8_t unused;
};

constexpr Septets OneSeptet(int code) { return {{static_cast<uint8_t>(code), 0}, 1, 0}; }
constexpr Septets EscapedSeptet(int code) {
  return {{kEscape, static_cast<uint8_t>(code & 0x7F)}, 2, 0};
}

// What the fit test and the 7-bit encoder find for each code point up to
// U+00FF of one language, worked out once from the tables above so that a
// character costs one lookup instead of walks through several tables.
// A pair of characters that take one septet each is two lookups and one OR:
// the first character's septet in bits 0..6, the second's in bits 7..13;
// kTakesTwo marks a character that takes the escape and a second septet.
constexpr uint16_t kTakesTwo = 0x8000;
struct Latin1Codes {
  std::array<bool, 256> fits;  // the fit test accepts it
  std::array<Septets, 256> septets;
  std::array<uint16_t, 256> first;   // its septet, or kTakesTwo
  std::array<uint16_t, 256> second;  // its septet shifted by 7, or kTakesTwo
};

Latin1Codes MakeLatin1Codes(int lang) {
  Latin1Codes t{};
  const auto national = Gsm7NationalTable(lang);
  const auto shift = national.empty() ? std::span<const Gsm7Pair>(kGsm7ExtensionTable) : national;
  for (uint32_t cp = 0; cp < 256; ++cp) {
    t.fits[cp] =
        AlwaysAccepted(cp) || Gsm7Find(national, cp) >= 0 || kGsm7DefaultTable[cp] != kNoCode;
    const int code = Gsm7Find(shift, cp);
    t.septets[cp] = code >= 0 ? EscapedSeptet(code) : OneSeptet(kGsm7DefaultTable[cp]);
    t.first[cp] = code >= 0 ? kTakesTwo : kGsm7DefaultTable[cp];
    t.second[cp] = code >= 0 ? kTakesTwo : static_cast<uint16_t>(kGsm7DefaultTable[cp] << 7);
  }
  return t;
}

// The table of a language code (any unknown code is the default alphabet).
const Latin1Codes& Latin1CodesFor(int lang) {
  static const std::array<Latin1Codes, 4> tables = {
      MakeLatin1Codes(KIV_SMS_LANG_DEFAULT), MakeLatin1Codes(KIV_SMS_LANG_SPANISH),
      MakeLatin1Codes(KIV_SMS_LANG_PORTUGUESE), MakeLatin1Codes(KIV_SMS_LANG_TURKISH)};
  switch (lang) {
    case KIV_SMS_LANG_SPANISH:
      return tables[1];
    case KIV_SMS_LANG_PORTUGUESE:
      return tables[2];
    case KIV_SMS_LANG_TURKISH:
      return tables[3];
    default:
      return tables[0];
  }
}

// The septets of a code point above U+00FF.
Septets WideSeptets(uint32_t cp, std::span<const Gsm7Pair> shift) {
  if (const int code = Gsm7Find(shift, cp); code >= 0) return EscapedSeptet(code);
  const int greek = Gsm7Find(kGsm7GreekTable, cp);
  return OneSeptet(greek >= 0 ? greek : kNoCode);
}

// Septets packed into octets (septet k at bits 7k .. 7k+6 of the stream,
// least significant first). The octet area has room for one 8-byte store
// past its last whole octet.
class SeptetPacker {
 public:
  explicit SeptetPacker(uint8_t* out) : o_(out) {}
  void Put(uint8_t septet) {
    bits_ |= static_cast<uint64_t>(septet) << pending_;
    pending_ += 7;
    if (pending_ >= 8) {
      *o_++ = static_cast<uint8_t>(bits_);
      bits_ >>= 8;
      pending_ -= 8;
    }
    ++count_;
  }
  // Eight septets already side by side in 56 bits: seven whole octets
  // whatever is pending, in one store.
  void PutEight(uint64_t packed) {
    bits_ |= packed << pending_;
    std::memcpy(o_, &bits_, sizeof bits_);
    o_ += 7;
    bits_ >>= 56;
    count_ += 8;
  }
  // Writes the last part octet; returns the end of the octets.
  uint8_t* Finish() {
    if (pending_ > 0) *o_++ = static_cast<uint8_t>(bits_);
    return o_;
  }
  size_t count() const { return count_; }

 private:
  uint8_t* o_;
  uint64_t bits_ = 0;  // pending bits, least significant first
  unsigned pending_ = 0;
  size_t count_ = 0;
};

// The septets of text[0..len) packed into octets (room for two septets a
// character and one 8-byte store more); the number of septets, and the end
// of the octets. Eight characters up to U+00FF of one septet each are
// looked up and packed together with no branch of their own.
// Characters one at a time, each through its table; kept out of line so
// that the common path keeps its registers.
__attribute__((noinline)) void PackEach(SeptetPacker& packer, const wchar_t* text, int n,
                                        const Latin1Codes& latin1,
                                        std::span<const Gsm7Pair> shift) {
  for (int i = 0; i < n; ++i) {
    const uint32_t cp = CodePoint(text[i]);
    const Septets code = cp <= 0xFF ? latin1.septets[cp] : WideSeptets(cp, shift);
    packer.Put(code.code[0]);
    if (code.count == 2) packer.Put(code.code[1]);
  }
}

size_t PackText(const wchar_t* text, int len, int lang, uint8_t* octets, uint8_t** end) {
  const auto national = Gsm7NationalTable(lang);
  const auto shift = national.empty() ? std::span<const Gsm7Pair>(kGsm7ExtensionTable) : national;
  const Latin1Codes& latin1 = Latin1CodesFor(lang);
  SeptetPacker packer(octets);
  int i = 0;
  for (; i + 8 <= len; i += 8) {
    const wchar_t* t = text + i;
    uint32_t all = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) all |= CodePoint(t[j]);
    auto pair = [&](int j) {
      return static_cast<uint32_t>(latin1.first[CodePoint(t[j]) & 0xFF] |
                                   latin1.second[CodePoint(t[j + 1]) & 0xFF]);
    };
    const uint32_t p0 = pair(0), p1 = pair(2), p2 = pair(4), p3 = pair(6);
    if (all <= 0xFF && ((p0 | p1 | p2 | p3) & kTakesTwo) == 0) {
      packer.PutEight((p0 | p1 << 14) | static_cast<uint64_t>(p2 | p3 << 14) << 28);
      continue;
    }
    PackEach(packer, text + i, 8, latin1, shift);
  }
  PackEach(packer, text + i, len - i, latin1, shift);
  *end = packer.Finish();
  return packer.count();
}

#if defined(__SSE2__) || defined(__ARM_NEON)
using Bytes = uint8_t __attribute__((vector_size(16)));

// The sixteen bytes of v in upper-case hexadecimal at out (32 digits).
inline void HexSixteen(Bytes v, char* out) {
  Bytes hi = v >> 4, lo = v & 15;
  // A nibble above 9 is a letter: 'A' is '0' + 17, 7 past '9' + 1.
  hi += '0' + (reinterpret_cast<Bytes>(hi > 9) & 7);
  lo += '0' + (reinterpret_cast<Bytes>(lo > 9) & 7);
  const Bytes a =
      __builtin_shufflevector(hi, lo, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const Bytes b =
      __builtin_shufflevector(hi, lo, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  std::memcpy(out, &a, sizeof a);
  std::memcpy(out + 16, &b, sizeof b);
}
#endif

// The octets [in, end) in upper-case hexadecimal at out (no terminator):
// sixteen at a time where the processor has 16-byte vectors, then one
// lookup of its two digits an octet.
void HexOctets(const uint8_t* in, const uint8_t* end, char* out) {
#if defined(__SSE2__) || defined(__ARM_NEON)
  for (; end - in >= 16; in += 16, out += 32) {
    Bytes v;
    std::memcpy(&v, in, sizeof v);
    HexSixteen(v, out);
  }
#endif
#pragma GCC unroll 4
  for (; in != end; ++in, out += 2) std::memcpy(out, kHexPairs[*in].data(), 2);
}

}  // namespace

extern "C" int ifUcs2IsSMS7(const wchar_t* text, int len, int lang) {
  if (text == nullptr) return -1;
  const auto national = Gsm7NationalTable(lang);
  const Latin1Codes& latin1 = Latin1CodesFor(lang);
  auto fits = [&](uint32_t cp) {
    if (cp <= 0xFF) return latin1.fits[cp];
    return AlwaysAccepted(cp) || Gsm7Find(national, cp) >= 0;
  };
  // Blocks of characters up to U+00FF are judged with one branch a block;
  // a block holding a wider character goes one character at a time. Four
  // running answers a block keep the lookups from waiting on each other.
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= len; i += kBlock) {
    uint32_t all = 0;
    uint8_t fit[4] = {1, 1, 1, 1};
#pragma GCC unroll 16
    for (int j = 0; j < kBlock; ++j) {
      const uint32_t cp = CodePoint(text[i + j]);
      all |= cp;
      fit[j % 4] &= latin1.fits[cp & 0xFF];
    }
    if (all <= 0xFF) {
      if ((fit[0] & fit[1] & fit[2] & fit[3]) == 0) return 0;
      continue;
    }
    for (int j = 0; j < kBlock; ++j)
      if (!fits(CodePoint(text[i + j]))) return 0;
  }
  for (; i < len; ++i)
    if (!fits(CodePoint(text[i]))) return 0;
  return 1;
}

extern "C" int encode_ucs2(const wchar_t* text, int len, char* out, int size) {
  if (out == nullptr || size < 1) return -1;
  if (len < 1) {
    out[0] = '\0';
    return 0;
  }
  if (Ucs2HexRoom(len) > size || text == nullptr) return -1;
  char* o = out;
  int i = 0;
#if defined(__SSE2__)
  // Eight units at a time: the low 16 bits of each (sign-extended, so the
  // saturating pack keeps them), high byte first, are the digits' bytes.
  static_assert(sizeof(wchar_t) == 4);
  for (; len - i >= 8; i += 8, o += 32) {
    __m128i a, b;
    std::memcpy(&a, text + i, sizeof a);
    std::memcpy(&b, text + i + 4, sizeof b);
    a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
    b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    const __m128i units = _mm_packs_epi32(a, b);
    const __m128i swapped = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
    HexSixteen(reinterpret_cast<Bytes>(swapped), o);
  }
#endif
  // A unit below U+0100 (most text) takes one lookup of its four digits.
#pragma GCC unroll 4
  for (; i < len; ++i) {
    const uint32_t unit = CodePoint(text[i]) & 0xFFFF;
    if (unit <= 0xFF) {
      std::memcpy(o, kHexQuads[unit].data(), 4);
    } else {
      std::memcpy(o, kHexPairs[unit >> 8].data(), 2);
      std::memcpy(o + 2, kHexPairs[unit & 0xFF].data(), 2);
    }
    o += 4;
  }
  *o = '\0';
  return 4 * len;
}

extern "C" int ucs2_to_gsm7(char* out, int size, const wchar_t* text, int len, int lang) {
  if (out == nullptr || text == nullptr || size < 1 || size < 2 * static_cast<int64_t>(len))
    return -1;
  if (len < 1) {
    out[0] = '\0';
    return -2;
  }
  if (len > KIV_SMS_GSM7_MAX_SEPTETS) return -1;  // every character takes a septet at least
  // Room for two septets a character and one 8-byte store more; the
  // caller's buffer is written only when the whole result fits.
  constexpr size_t kRoom = (7 * 2 * KIV_SMS_GSM7_MAX_SEPTETS + 7) / 8 + 8;
  std::array<uint8_t, kRoom> octets;
  uint8_t* end = nullptr;
  const size_t n = PackText(text, len, lang, octets.data(), &end);
  if (n > KIV_SMS_GSM7_MAX_SEPTETS) return -1;
  const size_t digits = 2 * static_cast<size_t>(end - octets.data());
  if (static_cast<int64_t>(digits) + 1 > size) return -1;
  HexOctets(octets.data(), end, out);
  out[digits] = '\0';
  return static_cast<int>(digits);
}

extern "C" int String2Bytes(const char* hex, unsigned char* out, int count) {
  if (hex == nullptr || out == nullptr || count < 0) return -1;
  int bytes = 0;
  for (int i = 0; i + 1 < count; i += 2) {
    const auto hi = static_cast<unsigned char>(hex[i]);
    if (hi == '\0') break;
    const auto lo = static_cast<unsigned char>(hex[i + 1]);
    if (lo == '\0') break;
    out[bytes++] = static_cast<unsigned char>((HexNibble(hi) << 4) | HexNibble(lo));
  }
  return bytes;
}

extern "C" int DecodeUcs2(const unsigned char* bytes, uint16_t* out, int count) {
  if (bytes == nullptr || out == nullptr || count < 1 || count > KIV_SMS_UCS2_MAX_BYTES) return -1;
  const int units = count / 2;
  for (int i = 0; i < units; ++i) {
    const auto unit = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    std::memcpy(&out[i], &unit, sizeof unit);
  }
  if (count % 2 != 0) reinterpret_cast<unsigned char*>(out)[count - 1] = 0;
  return units;
}

extern "C" int decode_ucs2(const char* hex, wchar_t* out, int count) {
  if (hex == nullptr || out == nullptr || count < 0 || count > KIV_SMS_UCS2_MAX_DIGITS) return -1;
  // Each code unit is four digits; a text that ends early ends the output there.
  int chars = 0;
  const auto* h = reinterpret_cast<const unsigned char*>(hex);
  for (int i = 0; i + 4 <= count; i += 4, h += 4) {
    if (h[0] == '\0' || h[1] == '\0' || h[2] == '\0' || h[3] == '\0') break;
    const unsigned unit =
        (HexNibble(h[0]) << 12) | (HexNibble(h[1]) << 8) | (HexNibble(h[2]) << 4) | HexNibble(h[3]);
    if (unit != 0) out[chars++] = static_cast<wchar_t>(unit);
  }
  out[chars] = L'\0';
  return chars;
}

extern "C" char* replaceCharacterWithStr(char* text, int size, char c, const char* replacement) {
  if (text == nullptr || replacement == nullptr || size < 1 || c == '\0') return nullptr;
  const size_t cap = static_cast<size_t>(size) - 1;
  const size_t len = strnlen(text, cap);
  if (std::memchr(text, c, len) == nullptr) return nullptr;

  // Build the whole result in a 128-byte area, then write it back.
  constexpr size_t kArea = 128;
  char area[kArea];
  const size_t limit = cap < kArea - 1 ? cap : kArea - 1;
  const size_t rlen = std::strlen(replacement);
  size_t n = 0;
  for (size_t i = 0; i < len && n < limit; ++i) {
    if (text[i] == c) {
      const size_t take = rlen < limit - n ? rlen : limit - n;
      std::memcpy(area + n, replacement, take);
      n += take;
    } else {
      area[n++] = text[i];
    }
  }
  std::memcpy(text, area, n);
  std::memset(text + n, 0, static_cast<size_t>(size) - n);
  return nullptr;
}
