/* SPDX-License-Identifier: Apache-2.0 */
// The store-backed KVD_ functions as rows of constant tables.
//
// Most getters read one configuration item and hand it back as a text, a
// number, a word's number or a position in a word list; most store setters
// write one number. Each such function is one row with designated
// initialisers; one walker per output shape does the work. Rows are found
// by their function's name at compile time by the one-line forwarders at
// the end of this header, so a function without a row does not build.
//
// Log lines are templates written as they appear in the log, with these
// parts filled in: {fn} the row's log name (the function's name unless
// `name` says otherwise), {item} the item, {text} the text read (one "*"
// per character for a secret row), {value} the output's value at that
// point. A null template writes no line. The enter line is the function's
// usual one (kEnterLine: "{fn} enter\n", written by kvd::LogEnter), a
// template of the row's own or none.
//
// Number getter (output): enter line before or after the null check of
// the output; the item is read with `read_size` into a zeroed local area.
// A failed read writes `failure`, applies `on_missing` and gives 1.
// Otherwise `shown` is written; an empty text with `on_empty` set or
// `empty_fails` applies `on_empty`, writes `empty_line` and gives 1 when
// `empty_fails`. The text is then converted: kNumber its leading decimal
// number (no number: `no_number`), kWord by `words`, kPosition its exact
// position in `positions` (none: `unknown_line`, `on_unknown`, and 1 when
// `unknown_fails`). Last `result` is written and the result is 0.
//
// Text getter (buffer, size): the item is read straight into the caller's
// buffer with its size or one less (`cut`); a null buffer or a read size
// below 1 gives 1 (after the enter line only when it comes first). A
// failed read leaves the buffer as it was, writes `failure` and gives 1;
// otherwise `shown` is written and the result is 0. Two other sources:
// - `plus`: a sum. The item and `plus` are read with `read_size` into
//   zeroed areas (a failed read counts as empty) and taken as unsigned
//   64-bit numbers (their leading digits, none is 0); their sum modulo 2^64
//   is printed into the buffer, cut to size - 1 characters, `shown` is
//   written with it and the result is 0.
// - `if_empty`: a copy. The item is read with `read_size` into a zeroed
//   area; a failed read writes `failure` and gives 1. Then `shown` is
//   written with the text; a buffer below 2 bytes gives 1 (so only a null
//   buffer is refused before the read); the text, or `if_empty` for an
//   empty one, is copied in (cut to size - 1 characters), `result` is
//   written with the buffer and the result is 0.
//
// Text setter (text): the enter line; a null text gives 1. With
// `flag_only`, a text other than "0" or "1" writes `refused` ({text} the
// caller's text) and gives 1. The text is written to the item with its
// length; a refused write writes `failure` and gives 1, otherwise the store
// is saved and the result is 0.
#ifndef KVD_COMMON_STORE_ROWS_H
#define KVD_COMMON_STORE_ROWS_H

#include <span>
#include <string_view>

#include "common/store.h"
#include "common/words.h"

namespace kvd::rows {

// What an output receives in a case: left as it was, or set to a value.
struct Fill {
  bool set = false;
  int value = 0;
};
constexpr Fill kKeep{};
constexpr Fill Set(int value) { return Fill{true, value}; }

// Whether the enter line comes before the null check of the output (so a
// null output still logs it) or after it.
enum class Enter { kAfterCheck, kBeforeCheck };

enum class Convert { kNumber, kWord, kPosition };

// A text without a leading number: the output kept, set to 0, or a failure.
enum class NoNumber { kKeep, kZero, kFails };

// Not a template: the mark of the usual enter line.
inline constexpr char kEnterLine[] = "";
// The usual lines with the text read.
inline constexpr const char* kShownBuf = "{fn}: pBuf={text}\n";
inline constexpr const char* kShownNv = "NV: {item}={text}\n";
inline constexpr const char* kShownItem = "{fn}: {item}={text}\n";

struct Getter {
  std::string_view function;
  const char* item = nullptr;
  const char* name = nullptr;  // {fn} of the lines; null: the function's name
  Enter enter_at = Enter::kAfterCheck;
  const char* enter = kEnterLine;
  // Number getters, and text getters that read into an area.
  int read_size = 128;  // 1..128
  Convert convert = Convert::kNumber;
  // Text getters.
  Cut cut = Cut::kWhole;
  bool secret = false;
  const char* plus = nullptr;      // a sum: the second counter
  const char* if_empty = nullptr;  // a copy: the text given for an empty item
  // Both.
  const char* failure = nullptr;
  Fill on_missing = kKeep;
  const char* shown = nullptr;
  // Number getters: the empty text, the conversion, the last line.
  Fill on_empty = kKeep;
  bool empty_fails = false;
  const char* empty_line = nullptr;
  NoNumber no_number = NoNumber::kKeep;
  WordTable words{};
  std::span<const char* const> positions{};
  Fill on_unknown = kKeep;
  bool unknown_fails = false;
  const char* unknown_line = nullptr;
  // Number getters and copies: the last line.
  const char* result = nullptr;
};
int GetText(const Getter& row, char* buffer, int size);
int GetNumber(const Getter& row, int* out);

// Number setter, (value): "%d" of the value (cut to `width` characters when
// non-zero) is written to the item with its length and saved. `apply` is a
// platform call made with the value before the write, whatever the write's
// outcome. `first` is the prefix of the first line, "%d\n" of the value.
struct NumberSetter {
  std::string_view function;
  const char* first = nullptr;
  const char* item = nullptr;
  int width = 0;  // 0: no cut
  int (*apply)(int) = nullptr;
  bool flag_only = false;  // values other than 0 and 1 give 1 at once
  const char* success = nullptr;
  const char* failure = nullptr;
};
int SetNumber(const NumberSetter& row, int value);

struct TextSetter {
  std::string_view function;
  const char* item = nullptr;
  bool flag_only = false;  // only "0" and "1"
  const char* refused = nullptr;
  const char* failure = "{fn}: write the nv [{item}] failure.";
};
int SetText(const TextSetter& row, const char* text);

// The row of `function` in `table`; a name without a row, or a getter row
// whose read would not fit the walker's area, does not build.
template <class Row, size_t N>
consteval const Row& Find(const Row (&table)[N], std::string_view function) {
  for (const Row& row : table) {
    if (row.function != function) continue;
    if constexpr (requires { row.read_size; })
      if (row.read_size < 1 || row.read_size > 128) throw "read size outside 1..128";
    return row;
  }
  throw "no row for this function";
}

}  // namespace kvd::rows

// One-line exported forwarders, found by name in the family's table.
#define KVD_TEXT_GETTER(table, fn)                                            \
  int fn(char* buffer, int size) {                                            \
    return ::kvd::rows::GetText(::kvd::rows::Find(table, #fn), buffer, size); \
  }
#define KVD_NUMBER_GETTER(table, fn) \
  int fn(int* out) { return ::kvd::rows::GetNumber(::kvd::rows::Find(table, #fn), out); }
#define KVD_NUMBER_SETTER(table, fn) \
  int fn(int value) { return ::kvd::rows::SetNumber(::kvd::rows::Find(table, #fn), value); }
#define KVD_TEXT_SETTER(table, fn) \
  int fn(const char* text) { return ::kvd::rows::SetText(::kvd::rows::Find(table, #fn), text); }

#endif  // KVD_COMMON_STORE_ROWS_H
