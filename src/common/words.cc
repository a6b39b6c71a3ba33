// SPDX-License-Identifier: Apache-2.0
#include "common/words.h"

#include <strings.h>

#include <cstring>

namespace kvd {
namespace {

bool Matches(const char* word, const char* text, bool any_case, Match match) {
  switch (match) {
    case Match::kWhole:
      return any_case ? strcasecmp(word, text) == 0 : std::strcmp(word, text) == 0;
    case Match::kPrefix: {
      // An empty word has length 0 and so matches every text.
      size_t n = std::strlen(word);
      return any_case ? strncasecmp(text, word, n) == 0 : std::strncmp(text, word, n) == 0;
    }
    case Match::kContains:
      return any_case ? strcasestr(text, word) != nullptr : std::strstr(text, word) != nullptr;
  }
  return false;
}

}  // namespace

std::optional<int> WordTable::Find(const char* text) const {
  if (text == nullptr) return std::nullopt;
  for (const WordRow& row : rows)
    if (row.word != nullptr &&
        Matches(row.word, text, letters == Letters::kAnyCase || row.any_case, match))
      return row.number;
  return std::nullopt;
}

const char* WordTable::Word(int number) const {
  // Where rows share a number, the first one's word is given: 1 in kDialStateWords gives
  // "ppp_connected".
  for (const WordRow& row : rows)
    if (row.number == number) return row.word;
  return nullptr;
}

std::optional<int> FindPosition(std::span<const char* const> words, const char* text, Match match) {
  if (text == nullptr) return std::nullopt;
  // A null entry is skipped but still counts, so later positions do not shift.
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i] != nullptr && Matches(words[i], text, false, match)) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace kvd
