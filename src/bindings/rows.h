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
//
// A row's read is run by Exchange::Read(row, outs...) (the ReadRow contract
// below), and the family's exported parser of the same row is
// ParseText(row, text, outs...): the text parsed with the same bound and
// handed to the same Parse, any throw giving the row's refused code
// (Refused(row)).
#ifndef KVD_BINDINGS_ROWS_H
#define KVD_BINDINGS_ROWS_H

#include <concepts>
#include <cstddef>
#include <span>

#include "common/boundary.h"
#include "common/fields.h"
#include "common/json_answer.h"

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

// The result of a row's refused answer.
constexpr int Refused(const MemberRow&) { return kAnswerRefused; }
constexpr int Refused(const RecordRow& row) { return row.codes.refused; }
constexpr int Refused(const CommandRow&) { return kAnswerRefused; }

// The exported parser of a row: the text parsed once (the bound of any
// answer) and read by the row's Parse; the row's refused code when anything
// throws.
template <class Row, class... Outs>
requires ReadRow<Row, Outs...>
int ParseText(const Row& row, const char* text, Outs... outs) noexcept {
  return Guard(Refused(row), [&] { return Parse(row, outs..., JsonAnswer(text)); });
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
