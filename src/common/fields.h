/* SPDX-License-Identifier: Apache-2.0 */
// Field tables: one table of a record's fields fills the record from a
// parsed answer and writes the "cmd=" member list of the request, so the
// members are named once.
//
// Contract:
// - A Field names the member, the field's offset in the record (offsetof),
//   how the member is read (FieldKind) and, for texts and words, the size of
//   the field or of the area the word is read into (at most kWordAreaMax).
//   Members are read with the rule of ja_get_value_by_key_from_object (a
//   string without its quotes, cut to size - 1 characters).
// - kNumber: the member's leading decimal number into an int32 field (no
//   digits give 0); a member whose text is empty leaves the field as it was.
// - kText: the member's text into a char[size] field.
// - kPosition: the word's position in `words` into an int32 field, 0 when
//   the word is not there (the rule of _get_mode_index);
//   kPositionIfFound leaves the field as it was in that case.
// - kListed: named in the member list, not read.
// - A missing member leaves its field as it was; it makes ReadFields false
//   unless the field has counts = false. A field with listed = false is not
//   named in the member list (a member read twice); secret = true registers
//   the member for log masking when the list is written. A secret that an
//   answer may carry before any list names it is declared as a
//   kvd::SecretName (body.h) instead, registered when the library loads.
// - ReadFields on a null object reads nothing and gives false when any
//   field counts. Array gives the array member `key`, or null when it is
//   missing or not an array; ArrayLength / ArrayElement walk it.
// - GetFields writes "cmd=" and the listed members joined by ",".
#ifndef KVD_COMMON_FIELDS_H
#define KVD_COMMON_FIELDS_H

#include <cstddef>
#include <span>

#include "common/body.h"
#include "common/words.h"

struct json_object;

namespace kvd {

class JsonAnswer;

enum class FieldKind { kNumber, kText, kPosition, kPositionIfFound, kListed };

inline constexpr int kWordAreaMax = 256;

struct Field {
  const char* member;
  size_t offset;
  FieldKind kind;
  int size = 0;                             // text field, or word area
  std::span<const char* const> words = {};  // kPosition, kPositionIfFound
  bool counts = true;                       // a missing member makes the read false
  bool listed = true;                       // named in the member list
  bool secret = false;                      // masked in the HTTP log
};

// Shorthands for table rows named after the record's field:
//   KVD_NUMBER_FIELD(ja_polling_info, signalbar)
//   KVD_TEXT_FIELD(ja_polling_info, network_type)
#define KVD_FIELD(record, name) #name, offsetof(record, name)
#define KVD_NUMBER_FIELD(record, name) \
  ::kvd::Field { KVD_FIELD(record, name), ::kvd::FieldKind::kNumber }
#define KVD_TEXT_FIELD(record, name) \
  ::kvd::Field { KVD_FIELD(record, name), ::kvd::FieldKind::kText, sizeof(record::name) }

bool ReadFields(json_object* object, void* record, std::span<const Field> fields);
bool ReadFields(const JsonAnswer& answer, void* record, std::span<const Field> fields);

json_object* Array(const JsonAnswer& answer, const char* key);
int ArrayLength(json_object* array);
json_object* ArrayElement(json_object* array, int index);

Body& GetFields(Body& body, std::span<const Field> fields);

}  // namespace kvd

#endif  // KVD_COMMON_FIELDS_H
