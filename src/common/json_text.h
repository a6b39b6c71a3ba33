/* SPDX-License-Identifier: Apache-2.0 */
// JSON escapes of a member's text form resolved: the text the web server
// holds behind the form that ja_get_value_by_key_from_object and
// kvd::MemberText give for a string member ("a\/b" is a/b).
//
// Contract:
// - UnescapeJsonText(in, out) writes the characters of the string whose
//   JSON text form (without its enclosing quotes) is `in`, terminated, into
//   out: the simple escapes (\" \\ \/ \b \f \n \r \t) and \uXXXX (surrogate
//   pairs joined) become their characters, UTF-8 encoded; other characters
//   stay.
// - False, with out unspecified, when `in` is not a whole string's form: a
//   text cut by its field (it then keeps its opening quote), a broken
//   escape, a NUL character (\u0000), or a result that does not fit out.
//   The unescaped text is never longer than its escaped form, so an out of
//   the text's own size always suffices.
// Header-only, like the other text helpers.
#ifndef KVD_COMMON_JSON_TEXT_H
#define KVD_COMMON_JSON_TEXT_H

#include <cstddef>
#include <cstring>

#include "common/text.h"

namespace kvd {
namespace json_text_detail {

inline constexpr char kEscapes[] = "\"\\/bfnrt";
inline constexpr char kValues[] = "\"\\/\b\f\n\r\t";

constexpr bool Hex4(const char* p, unsigned* out) {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    int d = kvd::HexValue(static_cast<unsigned char>(p[i]));
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *out = v;
  return true;
}

constexpr size_t Utf8(unsigned cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace json_text_detail

template <size_t N>
bool UnescapeJsonText(const char* in, char (&out)[N]) {
  if (in[0] == '"') return false;
  size_t o = 0;
  for (const char* p = in; *p != '\0';) {
    if (*p != '\\') {
      if (o + 1 >= N) return false;
      out[o++] = *p++;
      continue;
    }
    char c = p[1];
    const char* simple = c != '\0' ? std::strchr(json_text_detail::kEscapes, c) : nullptr;
    if (simple != nullptr) {
      if (o + 1 >= N) return false;
      out[o++] = json_text_detail::kValues[simple - json_text_detail::kEscapes];
      p += 2;
      continue;
    }
    if (o + 4 >= N) return false;
    unsigned cp;
    if (c != 'u' || !json_text_detail::Hex4(p + 2, &cp)) return false;
    p += 6;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      unsigned low;
      if (p[0] != '\\' || p[1] != 'u' || !json_text_detail::Hex4(p + 2, &low) || low < 0xDC00 ||
          low > 0xDFFF)
        return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      p += 6;
    } else if ((cp >= 0xDC00 && cp <= 0xDFFF) || cp == 0) {
      return false;
    }
    o += json_text_detail::Utf8(cp, out + o);
  }
  out[o] = '\0';
  return true;
}

}  // namespace kvd

#endif  // KVD_COMMON_JSON_TEXT_H
