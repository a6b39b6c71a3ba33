// SPDX-License-Identifier: Apache-2.0
#include "bindings/rows.h"

#include <json-c/json.h>

#include <cstring>

#include "common/body.h"
#include "common/words.h"
#include "kvd_log.h"

namespace kvd {

int Build(const MemberRow& row, char* buffer, int size) {
  return Body(buffer, size).Get(row.member).Raw("multi_data", "1").Length();
}

int Parse(const TextRow& row, char* out, int size, const JsonAnswer& answer) {
  return answer.Text(row.member, out, size) ? kAnswerOk : kAnswerRefused;
}

int Parse(const NumberRow& row, int* out, const JsonAnswer& answer) {
  return answer.Number(row.member, out) ? kAnswerOk : kAnswerRefused;
}

int Parse(const PositionRow& row, int* out, const JsonAnswer& answer) {
  char word[24] = {0};
  const bool found = answer.Text(row.member, word, sizeof word);
  if (out != nullptr) *out = found ? PositionOf(row.table, word) : 0;
  return found ? kAnswerOk : kAnswerRefused;
}

int Build(const RecordRow& row, char* buffer, int size) {
  Body body(buffer, size);
  if (row.members != nullptr)
    body.Get(row.members);
  else
    GetFields(body, row.fields);
  if (row.multi_data) body.Raw("multi_data", "1");
  return body.Length();
}

int Parse(const RecordRow& row, void* record, const JsonAnswer& answer) {
  if (record == nullptr) return row.codes.refused;
  for (size_t offset : row.zeroed) {
    const int zero = 0;
    std::memcpy(static_cast<char*>(record) + offset, &zero, sizeof zero);
  }
  return answer.Ok() && ReadFields(answer, record, row.fields) ? row.codes.ok : row.codes.refused;
}

int BuildList(const char* request, char* buffer, int size) {
  if (request == nullptr) return Body(buffer, size).Refuse().Length();
  return Body(buffer, size).Get(request).Length();
}

ListMember FindList(json_object* holder, const char* member, json_object** array) {
  json_object* value = nullptr;
  if (holder == nullptr || member == nullptr ||
      !json_object_object_get_ex(holder, member, &value) || value == nullptr)
    return ListMember::kAbsent;
  if (!json_object_is_type(value, json_type_array)) return ListMember::kOther;
  *array = value;
  return ListMember::kArray;
}

void LogListLength(const ListBound& bound, const char* lines, int length) {
  KVD_LOG(bound.module, "%s  number_of_elements=%d\n", lines, length);
}

void LogListNoMemory(const ListBound& bound, const char* lines) {
  KVD_LOG(bound.module, "%s malloc mem error...\n", lines);
}

int Build(const CommandRow& row, char* buffer, int size) {
  return Body(buffer, size).Set(row.command).Length();
}

int Parse(const CommandRow&, const JsonAnswer& answer) { return CommandCode(answer); }

int CommandCode(const JsonAnswer& answer) noexcept {
  return Guard(kAnswerRefused, [&] { return answer.ReturnCode(); });
}

}  // namespace kvd
