/* SPDX-License-Identifier: Apache-2.0 */
// Texts in caller buffers, character classes and hexadecimal digits.
//
// Contract:
// - CopyText writes at most size - 1 bytes of text into out and always
//   terminates it inside the buffer; size <= 0 (or a null out) writes
//   nothing; a null text copies as the empty text. It returns the number of
//   bytes copied (terminator not counted).
// - IsUrlSafe is the class of bytes that pass a form value unchanged: ASCII
//   letters, digits, "-", "_" and ".".
// - kHexUpper / HexDigit give upper-case hexadecimal digits; HexValue gives
//   the value of one hexadecimal digit of either case, or -1.
// - FormEncodeByte writes the form-value encoding of one byte (itself when
//   URL-safe, else "%XX" in upper case) into out and returns its length, 1
//   or 3.
// Header-only, so that the host platform can use it as well.
#ifndef KVD_COMMON_TEXT_H
#define KVD_COMMON_TEXT_H

#include <cstddef>
#include <cstring>

namespace kvd {

inline constexpr char kHexUpper[] = "0123456789ABCDEF";

constexpr char HexDigit(unsigned value) { return kHexUpper[value & 15u]; }

constexpr int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool IsUrlSafe(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

constexpr int FormEncodeByte(unsigned char c, char (&out)[3]) {
  if (IsUrlSafe(c)) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  out[0] = '%';
  out[1] = HexDigit(c >> 4);
  out[2] = HexDigit(c);
  return 3;
}

inline size_t CopyText(char* out, int size, const char* text) {
  if (out == nullptr || size <= 0) return 0;
  size_t n = text != nullptr ? std::strlen(text) : 0;
  size_t max = static_cast<size_t>(size) - 1;
  if (n > max) n = max;
  if (n > 0) std::memmove(out, text, n);
  out[n] = '\0';
  return n;
}

template <size_t N>
inline size_t CopyText(char (&out)[N], const char* text) {
  return CopyText(out, static_cast<int>(N), text);
}

}  // namespace kvd

#endif  // KVD_COMMON_TEXT_H
