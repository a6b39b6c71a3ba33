// SPDX-License-Identifier: Apache-2.0
#include "bindings/rows.h"

#include <cstring>

#include "common/body.h"
#include "common/words.h"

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

int Build(const CommandRow& row, char* buffer, int size) {
  return Body(buffer, size).Set(row.command).Length();
}

int Parse(const CommandRow&, const JsonAnswer& answer) { return CommandCode(answer); }

int CommandCode(const JsonAnswer& answer) noexcept {
  return Guard(kAnswerRefused, [&] { return answer.ReturnCode(); });
}

}  // namespace kvd
