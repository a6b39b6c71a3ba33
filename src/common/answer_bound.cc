// SPDX-License-Identifier: Apache-2.0
#include "common/answer_bound.h"

#include <json-c/json.h>

#include <cstring>

namespace kvd {

// The one table of bounds (docs/performance.md gives it too). A real
// 500-message inbox of 171 KB is priced at 2.2 MB of its 3.6 MB bound
// (json-c's tree of it takes 0.98 MB), a real poll record at under 20 KB.
const AnswerBound kAnswerBounds[] = {
    // kRecord: any answer, whatever it is read for.
    {"answer", 1L << 20, 0, 0},
    // kMessages: a page of messages; kMaxPageMessages (SMS_LIST_MAX) is the
    // largest page.
    {"message list", 1L << 20, 5L << 10, kMaxPageMessages},
};

namespace {

// What json-c 0.16 allocates, in bytes, malloc's own headers included
// (64 bits): an empty object 784 (its hash table of 16 slots), an array
// 152, a string or a literal 72 to 104, a member's name and hash entry
// about 100 (200 while the table doubles). Each is rounded up.
constexpr long kObjectBytes = 800;
constexpr long kArrayBytes = 160;
constexpr long kValueBytes = 104;
constexpr long kMemberBytes = 200;
constexpr long kElementBytes = 16;  // an array's slot, twice while it doubles
// The tokener itself; its buffer holds one token at a time (counted below
// as the text's bytes, twice while it doubles, besides the tree's copy).
constexpr long kTokenerBytes = 4096;
constexpr long kBytesFactor = 3;

constexpr int kMaxDepth = 32;  // json-c's default tokener depth

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool Delimiter(char c) { return c == '\0' || Blank(c) || std::strchr(",:[]{}\"'/", c) != nullptr; }

// The first character past blanks and comments (the terminator when a
// comment is cut).
const char* Skip(const char* p) {
  for (;;) {
    while (Blank(*p)) ++p;
    if (p[0] != '/' || (p[1] != '*' && p[1] != '/')) return p;
    const char* end = p[1] == '*' ? std::strstr(p + 2, "*/") : std::strchr(p + 2, '\n');
    if (end == nullptr) return p + std::strlen(p);
    p = end + (p[1] == '*' ? 2 : 1);
  }
}

// Past the string that opens at p (its quote), or null when it is cut.
const char* SkipString(const char* p, long* bytes) {
  const char quote = *p++;
  const char* start = p;
  while (*p != quote) {
    if (*p == '\0') return nullptr;
    if (*p == '\\' && *++p == '\0') return nullptr;
    ++p;
  }
  *bytes += p - start;
  return p + 1;
}

}  // namespace

long Budget(AnswerKind kind, int entries) {
  const AnswerBound& b = kAnswerBounds[static_cast<int>(kind)];
  long n = entries < 0 ? 0 : entries > b.max_entries ? b.max_entries : entries;
  return b.base_bytes + n * b.entry_bytes;
}

int MaxEntries(AnswerKind kind) { return kAnswerBounds[static_cast<int>(kind)].max_entries; }

bool ScanAnswer(const char* text, AnswerShape* shape) {
  *shape = AnswerShape{};
  if (text == nullptr) return false;
  bool in_object[kMaxDepth];
  int depth = 0;
  const char* p = text;
  for (;;) {
    p = Skip(p);
    const char c = *p;
    if (c == '\0') return false;
    if (c == ',' || c == ':') {
      ++p;
      continue;
    }
    if (c == '}' || c == ']') {
      if (depth == 0 || in_object[depth - 1] != (c == '}')) return false;
      ++p;
      if (--depth == 0) return true;
      continue;
    }
    // A value, or a member's name.
    const bool in_array = depth > 0 && !in_object[depth - 1];
    if (c == '{' || c == '[') {
      if (depth == kMaxDepth) return false;
      ++(c == '{' ? shape->objects : shape->arrays);
      if (in_array) ++shape->elements;
      in_object[depth++] = c == '{';
      ++p;
      continue;
    }
    if (c == '"' || c == '\'') {
      p = SkipString(p, &shape->bytes);
      if (p == nullptr) return false;
      if (depth > 0 && in_object[depth - 1] && *Skip(p) == ':') {
        ++shape->members;
        continue;
      }
    } else {
      const char* start = p;
      while (!Delimiter(*p)) ++p;
      if (p == start) return false;  // a lone '/': no value json-c reads
      shape->bytes += p - start;
    }
    ++shape->scalars;
    if (in_array) ++shape->elements;
    if (depth == 0) return true;
  }
}

long TreeCost(const AnswerShape& s) {
  return kTokenerBytes + s.objects * kObjectBytes + s.arrays * kArrayBytes +
         s.scalars * kValueBytes + s.members * kMemberBytes + s.elements * kElementBytes +
         s.bytes * kBytesFactor;
}

long TreeEntries(json_object* root) {
  if (json_object_is_type(root, json_type_array)) {
    const size_t n = json_object_array_length(root);
    long entries = static_cast<long>(n);
    for (size_t i = 0; i < n; ++i) entries += TreeEntries(json_object_array_get_idx(root, i));
    return entries;
  }
  if (!json_object_is_type(root, json_type_object)) return 0;
  long entries = json_object_object_length(root);
  json_object_object_foreach(root, key, value) {
    (void)key;
    entries += TreeEntries(value);
  }
  return entries;
}

}  // namespace kvd
