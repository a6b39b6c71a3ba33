// SPDX-License-Identifier: Apache-2.0
#include "common/fields.h"

#include <json-c/json.h>

#include <cstdint>
#include <cstring>

#include "base/numbers.h"
#include "common/json_answer.h"
#include "common/secrets.h"

namespace kvd {
namespace {

// The word of a member, read into an area of the field's size.
bool ReadWord(json_object* object, const Field& f, char (&word)[kWordAreaMax]) {
  // A size of 300 is cut to 256; a size left at 0 makes MemberText fail, so a word row must state
  // one.
  int size = f.size < kWordAreaMax ? f.size : kWordAreaMax;
  return MemberText(object, f.member, word, size);
}

bool ReadField(json_object* object, char* at, const Field& f) {
  switch (f.kind) {
    case FieldKind::kNumber: {
      int32_t value;
      std::memcpy(&value, at, sizeof value);
      bool found = MemberNumber(object, f.member, &value);
      std::memcpy(at, &value, sizeof value);
      return found;
    }
    case FieldKind::kText:
      return MemberText(object, f.member, at, f.size);
    case FieldKind::kPosition:
    case FieldKind::kPositionIfFound: {
      char word[kWordAreaMax] = {0};
      if (!ReadWord(object, f, word)) return false;
      std::optional<int32_t> value =
          f.kind == FieldKind::kPosition ? PositionOf(f.words, word) : FindPosition(f.words, word);
      if (value) std::memcpy(at, &*value, sizeof *value);
      return true;
    }
    case FieldKind::kListed:
      return true;
  }
  return false;
}

}  // namespace

bool ReadFields(json_object* object, void* record, std::span<const Field> fields) {
  bool all = true;
  char* base = static_cast<char*>(record);
  // ReadField stands first in the test so that rows with counts = false are read too. A miss
  // doesn't end the loop: later fields are still filled when the result is false.
  for (const Field& f : fields)
    if (!ReadField(object, base + f.offset, f) && f.counts) all = false;
  return all;
}

bool ReadFields(const JsonAnswer& answer, void* record, std::span<const Field> fields) {
  return ReadFields(answer.root(), record, fields);
}

json_object* Array(const JsonAnswer& answer, const char* key) {
  json_object* array = nullptr;
  if (answer.root() == nullptr || key == nullptr ||
      !json_object_object_get_ex(answer.root(), key, &array) ||
      !json_object_is_type(array, json_type_array))
    return nullptr;
  return array;
}

int ArrayLength(json_object* array) {
  if (array == nullptr || !json_object_is_type(array, json_type_array)) return 0;
  return static_cast<int>(json_object_array_length(array));
}

json_object* ArrayElement(json_object* array, int index) {
  if (index < 0 || index >= ArrayLength(array)) return nullptr;
  return json_object_array_get_idx(array, static_cast<size_t>(index));
}

Body& GetFields(Body& body, std::span<const Field> fields) {
  body.Literal("cmd=");
  // A flag rather than the row index, since leading rows may be unlisted: a (unlisted), b, c gives
  // "cmd=b,c".
  bool first = true;
  for (const Field& f : fields) {
    if (!f.listed) continue;
    if (f.secret) RegisterSecretName(f.member);
    if (!first) body.Literal(",");
    body.Literal(f.member);
    first = false;
  }
  return body;
}

}  // namespace kvd
