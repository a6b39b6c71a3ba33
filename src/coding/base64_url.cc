// SPDX-License-Identifier: Apache-2.0
// Base64 (standard alphabet, "=" padding) and URL form coding.

#include "kiv_base64_url.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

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
  // Each store writes four bytes, of which the code's length count; the
  // room of 3 * len + 1 bytes holds the last store, and the bytes a store
  // wrote past the end of the text are cleared again. Sixteen characters
  // are looked up before any is stored, so that no store's place waits on
  // the lookups of the characters before it.
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= len; i += kBlock) {
    uint32_t words[kBlock];
#pragma GCC unroll 16
    for (int j = 0; j < kBlock; ++j) words[j] = kUrlWords[p[i + j]];
    size_t at = 0;
#pragma GCC unroll 16
    for (int j = 0; j < kBlock; ++j) {
      std::memcpy(o + at, &words[j], sizeof words[j]);
      at += UrlWordLength(words[j]);
    }
    o += at;
  }
  for (; i < len; ++i) {
    const UrlCode& code = kUrlCodes[p[i]];
    std::memcpy(o, &code, sizeof code);
    o += code.length;
  }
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
  while (i < len) {
    const unsigned char c = src[i];
    if (c == '+') {
      *dst++ = ' ';
      ++i;
    } else if (c == '%' && len - i > 2 && HexValue(src[i + 1]) >= 0 && HexValue(src[i + 2]) >= 0) {
      *dst++ = static_cast<char>((HexValue(src[i + 1]) << 4) | HexValue(src[i + 2]));
      i += 3;
    } else {
      *dst++ = static_cast<char>(c);
      ++i;
    }
  }
  *dst = '\0';
  return static_cast<int>(dst - str);
}
