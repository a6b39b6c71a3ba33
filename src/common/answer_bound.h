/* SPDX-License-Identifier: Apache-2.0 */
// The heap one parse of an answer may cost, decided before json-c builds
// its tree, and the caller-given counts that size a request or a list.
//
// json-c builds the whole tree of an answer before anything reads it, and
// that tree costs far more than the text: about 784 bytes for each `{}`.
// So every answer is first walked once by ScanAnswer, which allocates
// nothing and counts what json-c would build; TreeCost prices that from
// json-c's own block sizes (measured on 64 bits, where they are largest),
// and an answer whose price is over its bound is never parsed.
//
// Contract:
// - kAnswerBounds is the one table of bounds: for each kind of answer, the
//   price any answer may reach (base_bytes), plus entry_bytes for each
//   entry its request asked for, at most max_entries of them. max_entries
//   is also the largest count a caller may ask of such a list.
// - Budget(kind, entries) is that bound for a request of `entries` entries
//   (clamped to 0 .. max_entries).
// - ScanAnswer(text, &shape) counts the first JSON value of `text` the way
//   json-c's default tokener reads it (blanks, /* */ and // comments,
//   single-quoted strings, anything json-c takes as one literal): objects,
//   arrays, other values, members, array elements, and the bytes of every
//   string and literal. False when the text holds no whole value json-c
//   could give (empty, cut, or nested deeper than json-c's 32 levels); the
//   counts are then partial.
// - TreeCost(shape) is the price, in bytes, of json-c's tree of that shape:
//   never below what json-c 0.16 allocates for it, tokener included.
// - TreeEntries(root) counts the members and array elements a parsed tree
//   holds: equal to the scan's members + elements unless json-c dropped
//   one (an allocation failed while it added a member) or the text names
//   one member of an object twice (json-c keeps the last).
#ifndef KVD_COMMON_ANSWER_BOUND_H
#define KVD_COMMON_ANSWER_BOUND_H

struct json_object;

namespace kvd {

// The largest page of messages a caller may ask for: the value of the
// public SMS_LIST_MAX, which the SMS bindings check at build time.
inline constexpr int kMaxPageMessages = 500;

enum class AnswerKind {
  kRecord,    // every answer: a record, or a list of a fixed page
  kMessages,  // a page of messages, status reports or broadcasts
};

struct AnswerBound {
  const char* what;  // named in the refusal's log line
  long base_bytes;
  long entry_bytes;
  int max_entries;
};

extern const AnswerBound kAnswerBounds[];

// The bound one parse is held to: that of an answer of `kind` to a request
// of `entries` entries (any answer's by default).
struct AnswerSize {
  AnswerKind kind = AnswerKind::kRecord;
  int entries = 0;
};

long Budget(AnswerKind kind, int entries);
// The largest count a caller may ask of a list of `kind`.
int MaxEntries(AnswerKind kind);

struct AnswerShape {
  long objects = 0;
  long arrays = 0;
  long scalars = 0;   // strings and literals that are not member names
  long members = 0;   // member names
  long elements = 0;  // values directly inside an array
  long bytes = 0;     // characters of every string (names too) and literal
};

bool ScanAnswer(const char* text, AnswerShape* shape);
long TreeCost(const AnswerShape& shape);
long TreeEntries(json_object* root);

}  // namespace kvd

#endif  // KVD_COMMON_ANSWER_BOUND_H
