/* SPDX-License-Identifier: Apache-2.0 */
// One parsed answer of the web server. A binding's parser parses the answer
// once and reads all its members from it; the rules are exactly those of the
// exported ja_get_... helpers, which are built on it.
//
// Every parse is bounded (common/answer_bound.h): the text is scanned
// first, and an answer whose tree would cost more than `budget` bytes is
// not parsed: Ok() is false, as for a text that is not JSON, and one line
// "JSON answer refused: <n> objects, <n> arrays, <n> values, <n> members,
// <n> bytes cost <price> bytes, over the <what> bound of <budget>\n" is
// logged. So is a tree that holds fewer members or elements than its text
// ("JSON answer refused: <n> of its <n> members and elements parsed\n"):
// json-c drops a member when an allocation fails, and keeps only the last
// of a member named twice in one object.
#ifndef KVD_COMMON_JSON_ANSWER_H
#define KVD_COMMON_JSON_ANSWER_H

#include "common/answer_bound.h"

struct json_object;

namespace kvd {

// The web server's answer codes as the exported helpers give them (the
// values of JA_OK and JA_REFUSED, which the web folder checks at build time).
inline constexpr int kAnswerOk = 0;
inline constexpr int kAnswerRefused = 1001;

class JsonAnswer {
 public:
  // The bound of any answer.
  explicit JsonAnswer(const char* text) : JsonAnswer(text, AnswerKind::kRecord, 0) {}
  // The bound of an answer of `kind` to a request of `entries` entries.
  JsonAnswer(const char* text, AnswerKind kind, int entries);
  JsonAnswer(const char* text, AnswerSize size) : JsonAnswer(text, size.kind, size.entries) {}
  ~JsonAnswer();
  JsonAnswer(const JsonAnswer&) = delete;
  JsonAnswer& operator=(const JsonAnswer&) = delete;

  bool Ok() const { return root_ != nullptr; }
  json_object* root() const { return root_; }
  // The text it was parsed from (it must outlive the answer).
  const char* text() const { return text_; }

  // Member `key` as text into out (size bytes): true when found.
  bool Text(const char* key, char* out, int size) const;
  // Member `key` as a decimal number: true when found (an empty text leaves
  // out as it was); out is untouched when not.
  bool Number(const char* key, int* out) const;
  // Elements of array member `key`; 0 when missing or not an array.
  int ArraySize(const char* key) const;
  // Member `key` of element `index` of array member `array_key`.
  bool ElementText(const char* array_key, int index, const char* key, char* out, int size) const;
  // kAnswerOk when member "result" begins with "success", else kAnswerRefused.
  int ReturnCode() const;

 private:
  const char* text_;
  json_object* root_;
};

// The member-text rule on any parsed value. A member whose text cannot be
// made (an allocation failed) throws std::bad_alloc: never read as missing;
// the exported function's boundary gives its documented failure. So do the
// readers built on it (JsonAnswer::Text, Number, ElementText, ReturnCode,
// MemberNumber).
bool MemberText(json_object* object, const char* key, char* out, int size);
// The member-number rule on any parsed value: the member read into a 50-byte
// area; true when found (an empty text leaves out as it was), out untouched
// when not.
bool MemberNumber(json_object* object, const char* key, int* out);

}  // namespace kvd

#endif  // KVD_COMMON_JSON_ANSWER_H
