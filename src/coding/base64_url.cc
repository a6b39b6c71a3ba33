// SPDX-License-Identifier: Apache-2.0
// Base64 (standard alphabet, "=" padding) and URL form coding.

#include "kiv_base64_url.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "coding/kvd_coding_sizes.h"
#include "common/text.h"

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Decoder classes. Values 0..63 are alphabet characters; padding decodes as 0.
enum : signed char {
  kInvalid = -1,
  kPadding = -2,
  kBlank = -3,    // tab, space: skipped at the start, removed at the end
  kTrailer = -4,  // line feed, carriage return, "-": removed at the end
};

constexpr std::array<signed char, 128> MakeDecodeClasses() {
  std::array<signed char, 128> t{};
  for (auto& c : t) c = kInvalid;
  for (int v = 0; v < 64; ++v)
    t[static_cast<unsigned char>(kBase64Alphabet[v])] = static_cast<signed char>(v);
  t['='] = kPadding;
  t['\t'] = kBlank;
  t[' '] = kBlank;
  t['\n'] = kTrailer;
  t['\r'] = kTrailer;
  t['-'] = kTrailer;
  return t;
}
constexpr auto kDecodeClasses = MakeDecodeClasses();

// A byte with the high bit set is taken as the character of its low seven bits.
constexpr signed char DecodeClass(char c) {
  return kDecodeClasses[static_cast<unsigned char>(c) & 0x7F];
}

constexpr std::array<signed char, 256> MakeHexValues() {
  std::array<signed char, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = static_cast<signed char>(kvd::HexValue(static_cast<unsigned char>(c)));
  return t;
}
constexpr auto kHexValues = MakeHexValues();

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexValue(unsigned char c) { return kHexValues[c]; }

// The form coding of each byte: its length (1 or 3) and its characters, so
// that coding a byte is one lookup and one store of four bytes.
struct UrlCode {
  char chars[3];
  char length;
};
constexpr std::array<UrlCode, 256> MakeUrlCodes() {
  std::array<UrlCode, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    if (c == ' ') {
      t[b] = {{'+', 0, 0}, 1};
    } else if (kvd::IsUrlSafe(c)) {
      t[b] = {{static_cast<char>(c), 0, 0}, 1};
    } else {
      t[b] = {{'%', kvd::HexDigit(c >> 4), kvd::HexDigit(c)}, 3};
    }
  }
  return t;
}
constexpr auto kUrlCodes = MakeUrlCodes();

// The same codes as words, as they lie in memory, for four-byte stores.
constexpr std::array<uint32_t, 256> MakeUrlWords() {
  std::array<uint32_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = std::bit_cast<uint32_t>(kUrlCodes[b]);
  return t;
}
constexpr auto kUrlWords = MakeUrlWords();
// The length of a code from its word.
constexpr size_t UrlWordLength(uint32_t word) {
  return std::endian::native == std::endian::little ? word >> 24 : word & 0xFF;
}

// Byte j (0..3) of a word read from memory.
constexpr unsigned ByteOf(uint32_t word, int j) {
  return (std::endian::native == std::endian::little ? word >> (8 * j) : word >> (24 - 8 * j)) &
         0xFF;
}

// Codes the sixteen bytes at p into o, one lookup and one four-byte store a
// byte, and returns the end of their codes. Each store writes four bytes, of
// which the code's length count; the next store overwrites the rest. The
// bytes are read as four words and all sixteen looked up before any is
// stored, so that no store's place waits on the lookups before it.
inline char* UrlCodeBlock(const unsigned char* p, char* o) {
  constexpr int kBlock = 16;
  uint32_t in[kBlock / 4];
  std::memcpy(in, p, sizeof in);
  uint32_t words[kBlock];
#pragma GCC unroll 16
  for (int j = 0; j < kBlock; ++j) words[j] = kUrlWords[ByteOf(in[j / 4], j % 4)];
  size_t at = 0;
#pragma GCC unroll 16
  for (int j = 0; j < kBlock; ++j) {
    std::memcpy(o + at, &words[j], sizeof words[j]);
    at += UrlWordLength(words[j]);
  }
  return o + at;
}

// Codes the blocks of sixteen bytes from p[*at] to at most p[end] by table.
// Out of line, so that the loops that call it keep their registers.
__attribute__((noinline)) char* UrlCodeBlocks(const unsigned char* p, int* at, int end, char* o) {
  int i = *at;
  for (; i + 16 <= end; i += 16) o = UrlCodeBlock(p + i, o);
  *at = i;
  return o;
}

#if defined(__SSE2__)
using Bytes = uint8_t __attribute__((vector_size(16)));

inline Bytes LoadBytes(const unsigned char* p) {
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The sixteen bytes with every space made "+": the code of a block without
// escapes.
inline Bytes SpacesToPlus(Bytes v) {
  return v + (reinterpret_cast<Bytes>(v == ' ') & static_cast<uint8_t>('+' - ' '));
}

// One bit for each of the sixteen bytes that takes three characters.
inline unsigned UrlEscapes(Bytes v) {
  const Bytes lower = v | 0x20;
  const Bytes kept = reinterpret_cast<Bytes>(static_cast<Bytes>(lower - 'a') < 26) |
                     reinterpret_cast<Bytes>(static_cast<Bytes>(v - '0') < 10) |
                     reinterpret_cast<Bytes>(v == '-') | reinterpret_cast<Bytes>(v == '.') |
                     reinterpret_cast<Bytes>(v == '_') | reinterpret_cast<Bytes>(v == ' ');
  return ~static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(kept))) & 0xFFFF;
}

// Codes the blocks of sixteen bytes from p[*at] on while 32 bytes remain,
// and moves *at past them. A block stores its kept bytes as one vector, and
// each escape's code and the vector of the bytes after it at the escape's
// place; a block with more than four escapes takes the table path. A
// block's stores reach at most 16 bytes past its codes, where the codes of
// the next sixteen bytes (at least 16 bytes) overwrite them, and all lie
// within the room of 3 * len + 1 bytes.
char* UrlCodeVectors(const unsigned char* p, int* at, int len, char* o) {
  int i = *at;
  while (i + 32 <= len) {
    const Bytes v = LoadBytes(p + i);
    unsigned escapes = UrlEscapes(v);
    unsigned fifth = escapes;
    for (int k = 0; k < 4; ++k) fifth &= fifth - 1;
    if (fifth != 0) {
      // Text dense with escapes: this block and the next three by table.
      o = UrlCodeBlocks(p, &i, std::min(len, i + 64), o);
      continue;
    }
    const Bytes kept = SpacesToPlus(v);
    std::memcpy(o, &kept, sizeof kept);
    int done = 0;
    while (escapes != 0) {
      const int e = std::countr_zero(escapes);
      escapes &= escapes - 1;
      o += e - done;
      std::memcpy(o, &kUrlWords[p[i + e]], sizeof(uint32_t));
      o += 3;
      done = e + 1;
      const Bytes after = SpacesToPlus(LoadBytes(p + i + done));
      std::memcpy(o, &after, sizeof after);
    }
    o += 16 - done;
    i += 16;
  }
  *at = i;
  return o;
}
#endif

// Decoding of form text: "+" is a space, every other byte but "%" itself.
constexpr std::array<char, 256> MakePlusAsSpace() {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<char>(c == '+' ? ' ' : c);
  return t;
}
constexpr auto kPlusAsSpace = MakePlusAsSpace();

// The byte of the escape "%XY" at s[at] (both digits within len), or -1.
inline int UrlEscapeValue(const unsigned char* s, int at, int len) {
  if (len - at <= 2) return -1;
  const int hi = HexValue(s[at + 1]), lo = HexValue(s[at + 2]);
  return (hi | lo) >= 0 ? (hi << 4) | lo : -1;
}

// Decodes the character or escape at s[i] into *out; returns where the next
// one starts.
inline int UrlDecodeOne(const unsigned char* s, int i, int len, char* out) {
  if (s[i] == '%') {
    const int value = UrlEscapeValue(s, i, len);
    if (value >= 0) {
      *out = static_cast<char>(value);
      return i + 3;
    }
  }
  *out = kPlusAsSpace[s[i]];
  return i + 1;
}

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of word that equals c, and no other bit.
constexpr uint64_t EqualBytes(uint64_t word, unsigned char c) {
  const uint64_t x = word ^ (kEveryByte * c);
  return ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

// The four alphabet characters of each 12-bit half of a group, in pairs.
constexpr std::array<std::array<char, 2>, 4096> MakeBase64Pairs() {
  std::array<std::array<char, 2>, 4096> t{};
  for (int v = 0; v < 4096; ++v) t[v] = {kBase64Alphabet[v >> 6], kBase64Alphabet[v & 63]};
  return t;
}
constexpr auto kBase64Pairs = MakeBase64Pairs();

}  // namespace

extern "C" int base64_encode(char* out, int size, const char* in) {
  if (in == nullptr || in[0] == '\0') return -1;
  const size_t n = std::strlen(in);
  const int64_t need = kvd::coding::Base64EncodedChars(n);
  if (need + 1 > INT_MAX) return -1;  // no int-sized buffer can hold it
  if (need + 1 > size) return static_cast<int>(need + 1);
  if (out == nullptr) return -1;

  const auto* p = reinterpret_cast<const unsigned char*>(in);
  char* o = out;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    std::memcpy(o, kBase64Pairs[v >> 12].data(), 2);
    std::memcpy(o + 2, kBase64Pairs[v & 0xFFF].data(), 2);
    o += 4;
  }
  if (n - i == 1) {
    const unsigned v = p[i] << 16;
    *o++ = kBase64Alphabet[(v >> 18) & 63];
    *o++ = kBase64Alphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (n - i == 2) {
    const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    *o++ = kBase64Alphabet[(v >> 18) & 63];
    *o++ = kBase64Alphabet[(v >> 12) & 63];
    *o++ = kBase64Alphabet[(v >> 6) & 63];
    *o++ = '=';
  }
  *o = '\0';
  return static_cast<int>(need);
}

extern "C" int base64_decode(char* out, int size, const char* in) {
  if (in == nullptr) return -1;
  size_t n = std::strlen(in);
  const int64_t room = kvd::coding::Base64DecodeRoom(n);
  if (room + 1 > INT_MAX) return -1;  // the required size is not reportable
  if (room > size) return static_cast<int>(room + 1);
  if (out == nullptr) return -1;

  const char* p = in;
  while (n > 0 && DecodeClass(*p) == kBlank) {
    ++p;
    --n;
  }
  if (n > 3) {
    while (true) {
      const signed char c = DecodeClass(p[n - 1]);
      if (c != kBlank && c != kTrailer) break;
      if (--n == 3) return -1;
    }
  }
  if (n % 4 != 0) return -1;

  auto* o = reinterpret_cast<unsigned char*>(out);
  const size_t groups = n / 4;
  for (size_t g = 0; g < groups; ++g, p += 4) {
    const signed char c0 = DecodeClass(p[0]), c1 = DecodeClass(p[1]), c2 = DecodeClass(p[2]),
                      c3 = DecodeClass(p[3]);
    unsigned v;
    if ((c0 | c1 | c2 | c3) >= 0) {
      v = (static_cast<unsigned>(c0) << 18) | (static_cast<unsigned>(c1) << 12) |
          (static_cast<unsigned>(c2) << 6) | static_cast<unsigned>(c3);
    } else {
      // Padding decodes as zero bits; any other class is malformed here.
      v = 0;
      for (const signed char c : {c0, c1, c2, c3}) {
        if (c < 0 && c != kPadding) return -1;
        v = (v << 6) | (c == kPadding ? 0u : static_cast<unsigned>(c));
      }
    }
    *o++ = static_cast<unsigned char>(v >> 16);
    *o++ = static_cast<unsigned char>(v >> 8);
    *o++ = static_cast<unsigned char>(v);
  }
  return static_cast<int>(groups * 3);
}

extern "C" char* php_url_encode(const char* s, int len, int* new_length) {
  if (!kvd::coding::UrlEncodeLengthOk(len)) return nullptr;
  if (s == nullptr && len > 0) return nullptr;
  const size_t room = static_cast<size_t>(kvd::coding::UrlEncodeRoom(len));
  auto* out = static_cast<char*>(std::malloc(room));
  if (out == nullptr) return nullptr;

  const auto* p = reinterpret_cast<const unsigned char*>(s);
  char* o = out;
  int i = 0;
#if defined(__SSE2__)
  o = UrlCodeVectors(p, &i, len, o);
#endif
  o = UrlCodeBlocks(p, &i, len, o);
  for (; i < len; ++i) {
    const UrlCode& code = kUrlCodes[p[i]];
    std::memcpy(o, &code, sizeof code);
    o += code.length;
  }
  // The bytes the last stores wrote past the end of the text are cleared.
  const size_t used = static_cast<size_t>(o - out);
  std::memset(o, 0, std::min<size_t>(sizeof(UrlCode), room - used));
  if (new_length != nullptr) *new_length = static_cast<int>(used);
  return out;
}

extern "C" int php_url_decode(char* str, int len) {
  if (str == nullptr || len < 0) return -1;
  const auto* src = reinterpret_cast<const unsigned char*>(str);
  char* dst = str;
  int i = 0;
  // Eight bytes at a time while eight remain: a word without "%" has its
  // "+" made spaces and is stored whole (dst never passes src, so the store
  // covers only bytes already read); from a word with one, the next sixteen
  // bytes go one character or escape at a time.
  while (len - i >= 8) {
    uint64_t word;
    std::memcpy(&word, src + i, sizeof word);
    if (EqualBytes(word, '%') == 0) {
      word ^= (EqualBytes(word, '+') >> 7) * ('+' ^ ' ');
      std::memcpy(dst, &word, sizeof word);
      dst += 8;
      i += 8;
      continue;
    }
    for (const int end = std::min(len, i + 16); i < end;) i = UrlDecodeOne(src, i, len, dst++);
  }
  while (i < len) i = UrlDecodeOne(src, i, len, dst++);
  *dst = '\0';
  return static_cast<int>(dst - str);
}
