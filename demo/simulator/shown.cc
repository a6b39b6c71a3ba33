// SPDX-License-Identifier: Apache-2.0
// Texts of the user as messages quote them (sim_internal.h: Shown).
#include <cstdio>

#include "sim_internal.h"

namespace sim {
namespace {

// Characters a terminal draws as nothing: the byte-order mark, zero-width
// spaces and joiners, direction marks and isolates, word joiners.
bool Invisible(unsigned c) {
  return c == 0xFEFF || c == 0x00AD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0x180E ||
         (c >= 0x80 && c < 0xA0);
}

// "\x1b" for a byte, "<U+FEFF>" for a code point.
std::string Hex(bool byte, unsigned value) {
  char text[16];
  if (byte)
    std::snprintf(text, sizeof text, "\\x%02x", value);
  else
    std::snprintf(text, sizeof text, "<U+%04X>", value);
  return text;
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string out;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\t')
        out += "\\t";
      else if (c == '\n')
        out += "\\n";
      else if (c == '\r')
        out += "\\r";
      else if (c == 0x1B)
        out += "\\e";
      else if (c < 0x20 || c == 0x7F)
        out += Hex(true, c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // One UTF-8 sequence: its length from the lead byte, then its code point.
    size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    unsigned cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0Fu : c & 0x1Fu;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3Fu);
    }
    ok = ok && !(len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) &&
         !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
    if (!ok) {
      out += Hex(true, c);
      ++i;
      continue;
    }
    if (Invisible(cp))
      out += Hex(false, cp);
    else
      out.append(text, i, len);
    i += len;
  }
  return out;
}

}  // namespace sim
