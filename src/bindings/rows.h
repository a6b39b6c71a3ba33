/* SPDX-License-Identifier: Apache-2.0 */
// The row kinds of the web exchanges. A family's reads and commands that
// differ only in data are rows of these kinds; each kind's body and answer
// rule is written here once:
//   Build(row, buffer, size)        the request body (its whole length, -1
//                                   when refused), as Exchange::Run's builder
//   Parse(row, outs..., answer)     the result, read from the exchange's
//                                   parsed answer into the caller's outs
//
// Kinds:
// - MemberRow: one member, asked for as "cmd=<member>&multi_data=1".
//   TextRow reads it as text into (out, size); NumberRow as a number into
//   an int (untouched when missing); PositionRow finds its word (read
//   through a 24-byte area) in a table and always stores the position, 0
//   when the member is missing. 0 found, else 1001.
// - RecordRow: a record filled by a field table. The request names the
//   table's listed members ("cmd=a,b,c"), or `members` when given, then
//   "&multi_data=1" unless told otherwise. The int fields at `zeroed` are
//   set to 0 before the read (written in every case); found members are
//   stored even when another is missing. codes.ok when the answer parses
//   and every counted member is found, else codes.refused (also for a null
//   record).
// - CommandRow: a write of one command and nothing else ("goformId=<c>"),
//   judged by the answer's "result" (0 success, 1001).
// - ListRow<List>: a list handed to the caller through a List** (a
//   one-block list { count; entries[] } or a chain of nodes linked by
//   `next`; lists.h), one entry per element of the answer's array
//   `member`, filled by the field table (or by `fill`, for an entry no
//   table describes), in array order, at most bound.limit entries (the rest
//   dropped with the bound's one line). The request is "cmd=<request>"
//   with no multi_data (a null request: the family's builder writes the
//   body from the caller's arguments, Exchange::Read(build, row, outs...)).
//   The answer is parsed within Budget(answer, bound.limit), so a page's
//   bound follows the entries asked for: a wrapper of a page of `count`
//   entries runs a copy of its row with bound.limit = count. Results:
//   codes.refused for a null list pointer, an answer that is not JSON, or
//   no memory. A one-block list is handed over only when built: a missing
//   (or null) member gives codes.ok with the pointer untouched, a member
//   that is not an array codes.refused. A chain's pointer is set null
//   before the answer is read, and a missing member, or one that is not an
//   array, gives codes.ok and an empty chain (null); a node that cannot be
//   had releases the whole chain (null). A chain read with a null pointer
//   is refused without its answer being parsed (Reads). When an array is
//   found, the count output (when asked for) is set to the entries to be
//   built, before they are, and a row with `lines` logs
//   "<lines>  number_of_elements=<n>\n" (n the array's length) and, when
//   no node can be had, "<lines> malloc mem error...\n", under the bound's
//   module.
//
// A row's read is run by Exchange::Read(row, outs...) (the ReadRow contract
// below), and the family's exported parser of the same row is
// ParseText(row, text, outs...): the text parsed with the same bound
// (AnswerSizeOf(row)) and handed to the same Parse, any throw giving the
// row's refused code (Refused(row)).
#ifndef KVD_BINDINGS_ROWS_H
#define KVD_BINDINGS_ROWS_H

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>
#include <type_traits>

#include "common/answer_bound.h"
#include "common/boundary.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/lists.h"

namespace kvd {

// The contract of a row and the outputs its read fills: a body builder and
// an answer parser found for the row's kind.
template <class Row, class... Outs>
concept ReadRow = requires(const Row& row, char* buffer, int size, const JsonAnswer& answer,
                           Outs... outs) {
  { Build(row, buffer, size) } -> std::same_as<int>;
  { Parse(row, outs..., answer) } -> std::same_as<int>;
};

// The two results a family gives an answer.
struct AnswerCodes {
  int ok = kAnswerOk;
  int refused = kAnswerRefused;
};

struct MemberRow {
  const char* member;
};
struct TextRow : MemberRow {};
struct NumberRow : MemberRow {};
struct PositionRow : MemberRow {
  std::span<const char* const> table;
};

struct RecordRow {
  std::span<const Field> fields;
  const char* members = nullptr;     // the request's member list, when not the table's
  bool multi_data = true;            // "&multi_data=1" follows the members
  std::span<const size_t> zeroed{};  // int fields written 0 before the read
  AnswerCodes codes{};
};

struct CommandRow {
  const char* command;
};

// A one-block list is { int32_t count; Entry entries[]; }; any other list
// is a chain of its nodes.
template <class List>
concept BlockList = requires(List list) {
  list.entries[0];
};
template <class List>
struct ListEntryOf {
  using type = List;
};
template <BlockList List>
struct ListEntryOf<List> {
  using type = std::remove_extent_t<decltype(List::entries)>;
};
template <class List>
using ListEntry = typename ListEntryOf<List>::type;

template <class List>
struct ListRow {
  const char* request = nullptr;  // "cmd=<request>"; null: the family's builder
  const char* member = nullptr;   // the answer's array
  std::span<const Field> fields{};
  bool (*fill)(json_object*, ListEntry<List>*) = nullptr;  // in place of the fields
  ListBound bound{};
  AnswerKind answer = AnswerKind::kRecord;  // parsed within Budget(answer, bound.limit)
  AnswerCodes codes{};
  const char* lines = nullptr;  // the name the two list lines carry; null: none
};

int Build(const MemberRow& row, char* buffer, int size);
int Parse(const TextRow& row, char* out, int size, const JsonAnswer& answer);
int Parse(const NumberRow& row, int* out, const JsonAnswer& answer);
int Parse(const PositionRow& row, int* out, const JsonAnswer& answer);

int Build(const RecordRow& row, char* buffer, int size);
int Parse(const RecordRow& row, void* record, const JsonAnswer& answer);

int Build(const CommandRow& row, char* buffer, int size);
int Parse(const CommandRow& row, const JsonAnswer& answer);
// The answer code of a write's answer: "result" judged, 1001 when it cannot
// be read (no memory included).
int CommandCode(const JsonAnswer& answer) noexcept;

// The exported parser of a write's answer: CommandCode of the text parsed
// once (1001 when anything throws).
inline int CommandText(const char* text) noexcept {
  return Guard(kAnswerRefused, [&] { return CommandCode(JsonAnswer(text)); });
}

int BuildList(const char* request, char* buffer, int size);
// Where a list's array stands in the object that holds it.
enum class ListMember { kAbsent, kArray, kOther };  // missing or null; an array; anything else
ListMember FindList(json_object* holder, const char* member, json_object** array);
// The two lines of a row with `lines`.
void LogListLength(const ListBound& bound, const char* lines, int length);
void LogListNoMemory(const ListBound& bound, const char* lines);

template <class List>
int Build(const ListRow<List>& row, char* buffer, int size) {
  return BuildList(row.request, buffer, size);
}

// The list of row.member of `holder` (the answer's root, or the object a
// family's answer holds its list in) into *out, by the row's rules.
template <class List>
int ReadList(const ListRow<List>& row, List** out, int* count, json_object* holder) {
  if (out == nullptr) return row.codes.refused;
  if constexpr (!BlockList<List>) *out = nullptr;
  json_object* array = nullptr;
  const ListMember found = FindList(holder, row.member, &array);
  if (found != ListMember::kArray)
    return BlockList<List> && found == ListMember::kOther ? row.codes.refused : row.codes.ok;
  const int length = ArrayLength(array);
  if (row.lines != nullptr) LogListLength(row.bound, row.lines, length);
  if (count != nullptr) *count = std::min(length, std::max(row.bound.limit, 0));
  using Entry = ListEntry<List>;
  if constexpr (BlockList<List>) {
    List* list = ReadBlockList<List>(array, row.fields, row.bound);
    if (list == nullptr) return row.codes.refused;
    *out = list;
  } else {
    NodeChain<List> chain;  // released whole unless taken
    const bool built = AppendElements(chain, array, row.bound, [&row](json_object* e, Entry* n) {
      if (row.fill != nullptr) return row.fill(e, n);
      ReadFields(e, n, row.fields);
      return true;
    });
    if (!built) {
      if (row.lines != nullptr) LogListNoMemory(row.bound, row.lines);
      return row.codes.refused;
    }
    *out = chain.Take();
  }
  return row.codes.ok;
}

template <class List>
int Parse(const ListRow<List>& row, List** out, int* count, const JsonAnswer& answer) {
  if (out == nullptr) return row.codes.refused;
  if constexpr (!BlockList<List>) *out = nullptr;
  if (!answer.Ok()) return row.codes.refused;
  return ReadList(row, out, count, answer.root());
}
template <class List>
int Parse(const ListRow<List>& row, List** out, const JsonAnswer& answer) {
  return Parse(row, out, nullptr, answer);
}

// The result of a row's refused answer.
constexpr int Refused(const MemberRow&) { return kAnswerRefused; }
constexpr int Refused(const RecordRow& row) { return row.codes.refused; }
constexpr int Refused(const CommandRow&) { return kAnswerRefused; }
template <class List>
constexpr int Refused(const ListRow<List>& row) {
  return row.codes.refused;
}

// The bound a row's answer is parsed within: a list's follows its entries,
// every other row's is that of any answer.
template <class Row>
constexpr AnswerSize AnswerSizeOf(const Row& row) {
  if constexpr (requires {
                  row.bound.limit;
                  row.answer;
                })
    return {row.answer, row.bound.limit};
  else
    return {};
}

// Whether a read's outputs can take its answer: a chain's pointer must not
// be null (its answer is then not parsed at all); every other row reads its
// answer whatever its outputs.
template <class Row, class... Outs>
constexpr bool Reads(const Row&, Outs...) {
  return true;
}
template <class List, class... Outs>
requires(!BlockList<List>) constexpr bool Reads(const ListRow<List>&, List** out, Outs...) {
  return out != nullptr;
}

// The exported parser of a row: the text parsed once (the row's bound) and
// read by the row's Parse; the row's refused code when anything throws.
template <class Row, class... Outs>
requires ReadRow<Row, Outs...>
int ParseText(const Row& row, const char* text, Outs... outs) noexcept {
  if (!Reads(row, outs...)) return Refused(row);
  return Guard(Refused(row),
               [&] { return Parse(row, outs..., JsonAnswer(text, AnswerSizeOf(row))); });
}

// The exported parser of a read that is not a row: `parse(answer)` on the
// text parsed once (the bound of any answer); `failure` when anything
// throws.
template <class F>
int ParseAnswer(int failure, const char* text, F&& parse) noexcept {
  return Guard(failure, [&] { return parse(JsonAnswer(text)); });
}

}  // namespace kvd

#endif  // KVD_BINDINGS_ROWS_H
