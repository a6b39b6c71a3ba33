/* SPDX-License-Identifier: Apache-2.0 */
// Word tables: the web server's and the store's words and the API's numbers.
//
// Contract:
// - A WordTable is a constant array of rows {word, number} with the rule
//   for comparing letters (the whole table, or one row marked any_case),
//   how a text matches a row (the whole text, a text beginning with the
//   word, or a text containing it) and the table's default.
// - Find gives the number of the first row, in table order, that matches;
//   no value when none does or the text is null. Number gives the same, or
//   the table's default. Word gives the word of the first row holding a
//   number, or null.
// - The positional form is the exported tables' shape: an array of texts
//   indexed by the API's numbers. FindPosition gives the first position
//   whose text equals the word exactly (or, as asked, that the word begins
//   with or contains); PositionOf gives that position or 0
//   (the rule of _get_mode_index); WordAt gives the text at a position, or
//   null outside the array.
#ifndef KVD_COMMON_WORDS_H
#define KVD_COMMON_WORDS_H

#include <cstddef>
#include <optional>
#include <span>

namespace kvd {

struct WordRow {
  const char* word;
  int number;
  bool any_case = false;  // this row ignores the case of letters
};

enum class Letters { kExact, kAnyCase };
enum class Match {
  kWhole,     // the text equals the word
  kPrefix,    // the text begins with the word
  kContains,  // the word occurs anywhere in the text
};

struct WordTable {
  std::span<const WordRow> rows;
  int fallback = 0;
  Letters letters = Letters::kExact;
  Match match = Match::kWhole;

  std::optional<int> Find(const char* text) const;
  int Number(const char* text) const { return Find(text).value_or(fallback); }
  const char* Word(int number) const;
};

// With Match::kPrefix a text beginning with a position's word matches it.
std::optional<int> FindPosition(std::span<const char* const> words, const char* text,
                                Match match = Match::kWhole);
inline int PositionOf(std::span<const char* const> words, const char* text) {
  return FindPosition(words, text).value_or(0);
}
inline const char* WordAt(std::span<const char* const> words, int position) {
  return position >= 0 && static_cast<size_t>(position) < words.size() ? words[position] : nullptr;
}

}  // namespace kvd

#endif  // KVD_COMMON_WORDS_H
