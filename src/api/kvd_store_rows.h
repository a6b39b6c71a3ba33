// The store-backed KVD_ functions as rows of constant tables.
//
// Most device, display and data-usage functions read one configuration item
// and hand it back as a text, a number or a word's number, or write one
// number to an item. Each such function is one row below; one walker per
// shape does the work. Rows are found by their function's name at compile
// time by the one-line forwarders at the end of this header, so a function
// without a row does not build.
//
// Lines are logged with "%s" and the row's texts: a "shown" line is the
// row's prefix, then the text or number, then its end ("\n" unless stated).
#ifndef KVD_API_STORE_ROWS_H
#define KVD_API_STORE_ROWS_H

#include <cstdint>
#include <string_view>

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

// Text getter, (buffer, size): the item is read straight into the caller's
// buffer, with the caller's size or one less.
enum class Size { kWhole, kLessOne };
struct TextGetter {
  std::string_view function;
  const char* item;
  Size size;
  const char* enter;  // null: no enter line
  Enter enter_at;
  const char* shown;              // prefix of the line with the text; null: none
  const char* failure = nullptr;  // logged when the read fails
  bool secret = false;            // the line shows one "*" per character
  const char* shown_end = "\n";
};
int GetText(const TextGetter& row, char* buffer, int size);

// Number getter, (output): the item is read into a zeroed local area with
// `read_size` and scanned as "%d".
struct NumberGetter {
  std::string_view function;
  const char* item;
  int read_size;
  const char* enter;
  Enter enter_at;
  const char* shown;
  Fill on_missing;        // output after a failed read (result 1)
  Fill on_empty = kKeep;  // set: an empty text fails with this output
  const char* empty_line = nullptr;
  bool no_number_is_zero = false;     // else a text without a number keeps the output
  const char* result_line = nullptr;  // prefix of a line with the number stored
};
int GetNumber(const NumberGetter& row, int* out);

// Word getter, (output): the item's text is looked up in `words`; a text
// of no row gives the table's default (result 0).
struct WordGetter {
  std::string_view function;
  const char* item;
  const char* enter;
  const char* shown;
  const char* shown_end;  // "\n", or "." for a line without a line end
  kvd::WordTable words;
  Fill on_missing;
};
int GetWord(const WordGetter& row, int* out);

// Number setter, (value): "%d" of the value (cut to `width` characters when
// non-zero) is written to the item with its length and saved. `apply` is a
// platform call made with the value before the write, whatever the write's
// outcome.
struct NumberSetter {
  std::string_view function;
  const char* first;  // prefix of the first line, "%d\n" of the value
  const char* item;
  int width;               // 0: no cut
  int (*apply)(int);       // null: none
  bool flag_only = false;  // values other than 0 and 1 give 1 at once
  const char* success = nullptr;
  const char* failure = nullptr;
};
int SetNumber(const NumberSetter& row, int value);

// The row of `function` in `table`; a name without a row does not build.
template <class Row, size_t N>
consteval const Row& Find(const Row (&table)[N], std::string_view function) {
  for (const Row& row : table)
    if (row.function == function) return row;
  throw "no row for this function";
}

constexpr const char* kModule = "Device_UI_SDK";

}  // namespace kvd::rows

// One-line exported forwarders, found by name in the family's table.
#define KVD_TEXT_GETTER(table, fn)                                            \
  int fn(char* buffer, int size) {                                            \
    return ::kvd::rows::GetText(::kvd::rows::Find(table, #fn), buffer, size); \
  }
#define KVD_NUMBER_GETTER(table, fn) \
  int fn(int* out) { return ::kvd::rows::GetNumber(::kvd::rows::Find(table, #fn), out); }
#define KVD_WORD_GETTER(table, fn) \
  int fn(int* out) { return ::kvd::rows::GetWord(::kvd::rows::Find(table, #fn), out); }
#define KVD_NUMBER_SETTER(table, fn) \
  int fn(int value) { return ::kvd::rows::SetNumber(::kvd::rows::Find(table, #fn), value); }

#endif  // KVD_API_STORE_ROWS_H
