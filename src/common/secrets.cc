// SPDX-License-Identifier: Apache-2.0
#include "common/secrets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace kvd {
namespace {

// Every form parameter, JSON member and store item whose value is a secret:
// the PIN and PUK parameters, the Wi-Fi pre-shared keys (plain and in the
// web server's encoded form) and WEP keys of both access points, the web
// interface's login key, the lock-screen PIN and the portal password. An
// answer or a body is masked for these whichever binding sent it.
constexpr const char* kSecretNames[] = {
    "PinNumber",
    "PUKNumber",
    "OldPinNumber",
    "NewPinNumber",
    "WPAPSK1",
    "m_WPAPSK1",
    "WPAPSK1_encode",
    "m_WPAPSK1_encode",
    "Key1Str1",
    "Key2Str1",
    "Key3Str1",
    "Key4Str1",
    "m_Key1Str1",
    "m_Key2Str1",
    "m_Key3Str1",
    "m_Key4Str1",
    "admin_Password",
    "wispr_pwd",
    "Lock_Screen_PIN_Value",
    "wps_pin",
};

struct Registry {
  std::mutex mu;
  std::vector<std::string> names;
  size_t longest = 0;
  // A quick refusal of most names that are not registered: the lengths
  // (the last bit standing for 63 and more) and the first characters of
  // the registered ones.
  uint64_t lengths = 0;
  uint64_t firsts[4] = {};

  Registry() {
    for (const char* n : kSecretNames) Add(n);
  }
  void Add(std::string_view name) {
    names.emplace_back(name);
    longest = std::max(longest, name.size());
    lengths |= uint64_t{1} << std::min<size_t>(name.size(), 63);
    const auto c = static_cast<unsigned char>(name[0]);
    firsts[c / 64] |= uint64_t{1} << (c % 64);
  }
  bool Has(std::string_view name) const {
    if (name.empty() || !(lengths >> std::min<size_t>(name.size(), 63) & 1)) return false;
    const auto c = static_cast<unsigned char>(name[0]);
    if (!(firsts[c / 64] >> (c % 64) & 1)) return false;
    for (const std::string& known : names)
      if (known == name) return true;
    return false;
  }
};

Registry& TheRegistry() {
  static Registry r;  // built on first use: registrations run at load time
  return r;
}

void Star(std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) s[i] = '*';
}

// The position of the first `c` at or after `from` (the text's size when
// there is none).
size_t NextOf(std::string_view s, char c, size_t from) {
  // Quotes stand close together in an answer: a short look first, which
  // costs less than the call.
  const size_t near = std::min(s.size(), from + 16);
  for (; from < near; ++from)
    if (s[from] == c) return from;
  if (from >= s.size()) return s.size();
  const void* p = std::memchr(s.data() + from, c, s.size() - from);
  return p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : s.size();
}
// name=value form parameters: the name starts the text or follows "&",
// the value runs to the next "&".
void MaskForm(std::string_view s, std::string& out, const Registry& r) {
  for (size_t at = 0; at < s.size();) {
    size_t end = std::min(s.find('&', at), s.size());
    const size_t eq = NextOf(s.substr(0, end), '=', at);
    if (eq < end && r.Has(s.substr(at, eq - at))) Star(out, eq + 1, end);
    at = end + 1;
  }
}

// ---- JSON members, read as json-c's default (non-strict) tokener reads them ----
//
// A member name is a string in double or single quotes whose escapes are
// decoded ("\u0041", "\/", ...) and which ends at a decoded NUL (the tokener
// keeps the name as a C string); blanks and comments ("/* */", "//" to the
// end of the line) may stand on both sides of the colon. Every quote of the
// text is tried as the start of a name, so a name is found wherever it
// stands, whatever came before it (a log prefix, text that is no JSON).
// The value is masked whole: a string to its closing quote, an array or an
// object to its closing bracket (strings and comments inside skipped), any
// other value to the next "," "}" "]" or blank. A name is given up as soon
// as it is longer than the longest registered one and a comment's end is
// searched once, so the text is read in time linear in its length, without
// allocating.

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The ends of comments, remembered across one text so that many unclosed
// comments cost one search each, not one per comment.
class CommentEnds {
 public:
  explicit CommentEnds(std::string_view s) : s_(s) {}
  // The position after the comment that starts at `at` ("/*" or "//").
  size_t After(size_t at) {
    if (s_[at + 1] == '*') return Next(block_, at + 2, "*/") + 2;
    return Next(line_, at + 2, "\n") + 1;
  }

 private:
  struct Found {
    size_t from = std::string_view::npos, at = 0;
  };
  // The first `what` at or after `from` (the text's size when none).
  size_t Next(Found& f, size_t from, std::string_view what) {
    if (f.from == std::string_view::npos || from < f.from || from > f.at) {
      f.from = from;
      f.at = std::min(s_.find(what, from), s_.size());
    }
    return f.at;
  }
  std::string_view s_;
  Found block_, line_;
};

bool CommentAt(std::string_view s, size_t i) {
  return s[i] == '/' && i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '/');
}

// The first position at or after `i` that is neither a blank nor in a comment.
size_t SkipBlanks(std::string_view s, size_t i, CommentEnds& comments) {
  while (i < s.size()) {
    if (IsBlank(s[i]))
      ++i;
    else if (CommentAt(s, i))
      i = std::min(comments.After(i), s.size());
    else
      break;
  }
  return i;
}

// The position of the quote that closes the string opened at `open` (the
// text's size when it is not closed).
size_t StringEnd(std::string_view s, size_t open) {
  size_t j = open + 1;
  while (j < s.size() && s[j] != s[open]) j += s[j] == '\\' ? 2 : 1;
  return std::min(j, s.size());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The end of the last string whose name was cut at a NUL, read to its
// closing quote: a string opened at a quote inside it (an escaped one) ends
// there too, and is not read again.
struct SlowEnd {
  size_t open = std::string_view::npos, close = 0;
  char quote = 0;
};

// Reads the string opened at `open` as a member name: its decoded text
// (cut at a decoded NUL) goes to `name`, at most `cap` bytes. Returns the
// position of its closing quote, or npos when the string is not closed,
// decodes to more than `cap` bytes or to a character no name holds (names
// are ASCII words).
size_t ReadName(std::string_view s, size_t open, char* name, size_t cap, size_t* length,
                SlowEnd& slow) {
  const char quote = s[open];
  size_t n = 0;
  bool cut = false;
  for (size_t j = open + 1; j < s.size();) {
    char c = s[j];
    if (c == quote) {
      *length = n;
      if (cut) slow = SlowEnd{open, j, quote};
      return j;
    }
    ++j;
    if (c == '\\') {
      if (j >= s.size()) break;
      char e = s[j++];
      switch (e) {
        case 'b':
          c = '\b';
          break;
        case 'f':
          c = '\f';
          break;
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        case 't':
          c = '\t';
          break;
        case 'u': {
          int code = 0;
          for (int k = 0; k < 4; ++k, ++j) {
            int d = j < s.size() ? HexDigit(s[j]) : -1;
            if (d < 0) return std::string_view::npos;
            code = code * 16 + d;
          }
          if (code >= 0x80) return std::string_view::npos;
          c = static_cast<char>(code);
          break;
        }
        default:
          c = e;  // "\"", "\\", "\/" and any other escaped character as it stands
      }
    }
    if (cut) continue;
    if (c == '\0') {
      cut = true;
      if (quote == slow.quote && open > slow.open && open < slow.close) {
        *length = n;
        return slow.close;
      }
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80 || n == cap) return std::string_view::npos;
    name[n++] = c;
  }
  return std::string_view::npos;
}

// Masks in `out` the value of `v` that starts at `at`; returns the position
// after it.
size_t MaskValue(std::string_view v, std::string& out, size_t at, CommentEnds& comments) {
  if (at >= v.size()) return at;
  const char c = v[at];
  if (c == '"' || c == '\'') {
    size_t end = StringEnd(v, at);
    Star(out, at + 1, end);
    return end + 1;
  }
  size_t j = at;
  if (c == '[' || c == '{') {
    int depth = 0;
    while (j < v.size()) {
      const char d = v[j];
      if (d == '"' || d == '\'') {
        j = StringEnd(v, j) + 1;
      } else if (CommentAt(v, j)) {
        j = comments.After(j);
      } else {
        ++j;
        if (d == '[' || d == '{') ++depth;
        if ((d == ']' || d == '}') && --depth == 0) break;
      }
    }
    j = std::min(j, v.size());
    Star(out, at + 1, v[j - 1] == ']' || v[j - 1] == '}' ? j - 1 : j);
    return j;
  }
  while (j < v.size() && !IsBlank(v[j]) && v[j] != ',' && v[j] != '}' && v[j] != ']') ++j;
  Star(out, at, j);
  return j;
}

bool HasEscapeOrNul(std::string_view s) {
  for (char c : s)
    if (c == '\\' || c == '\0') return true;
  return false;
}

// Masks the value of every member of `s` named in the registry. Each quote
// is tried as the start of a name; the next quote of its kind ends it,
// unless a backslash stands before that one, and only a string followed by
// a colon is decoded and looked up.
// The text is read as it came (`v`) and masked in `out`, so that stars
// never change what is read.
void MaskJson(std::string_view v, std::string& out, const Registry& r) {
  char stack_name[64];
  std::string long_name;  // only for a registered name longer than that
  if (r.longest > sizeof stack_name) long_name.resize(r.longest);
  char* name = long_name.empty() ? stack_name : long_name.data();
  const size_t cap = long_name.empty() ? sizeof stack_name : long_name.size();
  CommentEnds comments(v);
  SlowEnd slow;
  // The last value masked: a value that starts inside it (a member of a
  // masked object, or the same value reached again from a name in a
  // comment) is masked already and not read a second time.
  size_t masked_from = std::string::npos, masked_to = 0;
  size_t next_double = NextOf(v, '"', 0), next_single = NextOf(v, '\'', 0);
  for (;;) {
    const size_t i = std::min(next_double, next_single);
    if (i >= v.size()) break;
    size_t& next = v[i] == '"' ? next_double : next_single;
    next = NextOf(v, v[i], i + 1);
    size_t close = next;
    if (close >= v.size()) continue;
    // The name as it stands between the quotes; a backslash or a NUL in
    // it (or before the closing quote) calls for the slow reading, which
    // decodes it and finds its true end.
    std::string_view found = v.substr(i + 1, close - i - 1);
    size_t colon = v.size();
    if (v[close - 1] != '\\') {
      // Most strings are followed by "," "}" or "]" straight away.
      const char after = close + 1 < v.size() ? v[close + 1] : '\0';
      if (after != ':' && after != '/' && !IsBlank(after)) continue;
      colon = after == ':' ? close + 1 : SkipBlanks(v, close + 1, comments);
      if (colon >= v.size() || v[colon] != ':') continue;
    }
    if (colon == v.size() || HasEscapeOrNul(found)) {
      size_t length = 0;
      close = ReadName(v, i, name, std::min(cap, r.longest), &length, slow);
      if (close == std::string_view::npos) continue;
      colon = SkipBlanks(v, close + 1, comments);
      if (colon >= v.size() || v[colon] != ':') continue;
      found = std::string_view(name, length);
    }
    if (!r.Has(found)) continue;
    const size_t at = SkipBlanks(v, colon + 1, comments);
    if (at >= masked_from && at < masked_to) continue;
    masked_from = at;
    masked_to = MaskValue(v, out, at, comments);
  }
}

}  // namespace

void RegisterSecretName(const char* name) {
  if (name == nullptr || *name == '\0') return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  if (r.Has(name)) return;
  r.Add(name);
}

void RegisterSecretNames(std::initializer_list<const char*> names) {
  for (const char* n : names) RegisterSecretName(n);
}

std::string MaskSecrets(std::string_view text) {
  std::string out(text);
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  MaskForm(text, out, r);
  MaskJson(text, out, r);
  return out;
}

std::vector<std::string> RegisteredSecretNames() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  return r.names;
}

}  // namespace kvd
