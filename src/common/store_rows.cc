// SPDX-License-Identifier: Apache-2.0
// The walkers of the store-backed KVD_ rows (store_rows.h).
#include "common/store_rows.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/numbers.h"
#include "common/api.h"
#include "common/boundary.h"
#include "common/text.h"
#include "kvd_log.h"

namespace kvd::rows {
namespace {

// Number reads go into a zeroed area of this size, so a read size of up to
// 128 always leaves the text terminated inside it.
constexpr int kAreaSize = 129;

// What a line's parts are filled from.
struct LineParts {
  std::string_view fn;
  const char* item;
  bool secret;
};

LineParts PartsOf(const Getter& row) {
  return {row.name != nullptr ? std::string_view(row.name) : row.function, row.item, row.secret};
}
LineParts PartsOf(const TextSetter& row) { return {row.function, row.item, false}; }

void WriteLine(const LineParts& row, const char* line, const char* text, int value) {
  std::string out;
  for (std::string_view rest = line; !rest.empty();) {
    auto Part = [&rest](std::string_view part) {
      if (!rest.starts_with(part)) return false;
      rest.remove_prefix(part.size());
      return true;
    };
    if (Part("{fn}")) {
      out += row.fn;
    } else if (Part("{item}")) {
      out += row.item;
    } else if (Part("{text}")) {
      if (row.secret)
        out.append(std::strlen(text), '*');
      else
        out += text;
    } else if (Part("{value}")) {
      out += std::to_string(value);
    } else {
      out += rest.front();
      rest.remove_prefix(1);
    }
  }
  KVD_LOG(log::kSdk, "%s", out.c_str());
}

// Writes `line` with its parts filled in (store_rows.h); a null line
// writes nothing, and neither does one that cannot be built for want of
// memory (the call's result stands).
template <class Row>
void Line(const Row& row, const char* line, const char* text = "", int value = 0) {
  if (line == nullptr) return;
  const LineParts parts = PartsOf(row);
  if (line == kEnterLine) {
    LogEnter(parts.fn);
    return;
  }
  Guard([&] { WriteLine(parts, line, text, value); });
}

void Apply(const Fill& fill, int* out) {
  if (fill.set) *out = fill.value;
}

// A counter of a sum: its leading unsigned 64-bit number; unreadable or
// without a number, 0.
uint64_t ReadCounter(const char* item, int read_size) {
  char area[kAreaSize] = {};
  kvd::ReadItem(item, area, read_size);
  return kvd::LeadingOr<uint64_t>(area, 0);
}

int GetSumRow(const Getter& row, char* buffer, int size) {
  const uint64_t sum = ReadCounter(row.item, row.read_size) + ReadCounter(row.plus, row.read_size);
  std::snprintf(buffer, static_cast<size_t>(size), "%llu", static_cast<unsigned long long>(sum));
  Line(row, row.shown, buffer);
  return 0;
}

int GetCopyRow(const Getter& row, char* buffer, int size) {
  char area[kAreaSize] = {};
  if (!kvd::ReadItem(row.item, area, row.read_size)) {
    Line(row, row.failure);
    return 1;
  }
  Line(row, row.shown, area);
  if (size < 2) return 1;
  kvd::CopyText(buffer, size, area[0] != '\0' ? area : row.if_empty);
  Line(row, row.result, buffer);
  return 0;
}

int GetTextRow(const Getter& row, char* buffer, int size) {
  const bool copy = row.if_empty != nullptr;
  if (row.enter_at == Enter::kBeforeCheck) Line(row, row.enter);
  if (buffer == nullptr) return 1;
  if (!copy && size < 1) return 1;
  if (!copy && row.cut == Cut::kLessOne && size < 2) return 1;
  if (row.enter_at == Enter::kAfterCheck) Line(row, row.enter);
  if (row.plus != nullptr) return GetSumRow(row, buffer, size);
  if (copy) return GetCopyRow(row, buffer, size);
  if (!kvd::ReadInto(row.item, buffer, size, row.cut)) {
    Line(row, row.failure);
    return 1;
  }
  Line(row, row.shown, buffer);
  return 0;
}

int GetNumberRow(const Getter& row, int* out) {
  if (row.enter_at == Enter::kBeforeCheck) Line(row, row.enter);
  if (out == nullptr) return 1;
  if (row.enter_at == Enter::kAfterCheck) Line(row, row.enter);
  char area[kAreaSize] = {};
  if (!kvd::ReadItem(row.item, area, row.read_size)) {
    Line(row, row.failure, "", *out);
    Apply(row.on_missing, out);
    return 1;
  }
  Line(row, row.shown, area);
  if (area[0] == '\0' && (row.on_empty.set || row.empty_fails)) {
    Apply(row.on_empty, out);
    Line(row, row.empty_line);
    if (row.empty_fails) return 1;
  } else if (row.convert == Convert::kWord) {
    *out = row.words.Number(area);
  } else if (row.convert == Convert::kPosition) {
    if (std::optional<int> position = kvd::FindPosition(row.positions, area)) {
      *out = *position;
    } else {
      Line(row, row.unknown_line, area);
      Apply(row.on_unknown, out);
      if (row.unknown_fails) return 1;
    }
  } else if (std::optional<int32_t> value = kvd::LeadingInt32(area)) {
    *out = *value;
  } else if (row.no_number == NoNumber::kZero) {
    *out = 0;
  } else if (row.no_number == NoNumber::kFails) {
    return 1;
  }
  Line(row, row.result, area, *out);
  return 0;
}

int SetNumberRow(const NumberSetter& row, int value) {
  KVD_LOG(log::kSdk, "%s%d\n", row.first, value);
  if (row.flag_only && static_cast<unsigned>(value) > 1) return 1;
  if (row.apply != nullptr) row.apply(value);
  char text[32];
  size_t room =
      row.width > 0 && row.width < static_cast<int>(sizeof text) ? row.width + 1 : sizeof text;
  std::snprintf(text, room, "%d", value);
  if (!kvd::WriteItem(row.item, text)) {
    if (row.failure != nullptr) KVD_LOG(log::kSdk, "%s", row.failure);
    return 1;
  }
  kvd::SaveItems();
  if (row.success != nullptr) KVD_LOG(log::kSdk, "%s", row.success);
  return 0;
}

int SetTextRow(const TextSetter& row, const char* text) {
  Line(row, kEnterLine);
  if (text == nullptr) return 1;
  if (row.flag_only && std::strcmp(text, "0") != 0 && std::strcmp(text, "1") != 0) {
    Line(row, row.refused, text);
    return 1;
  }
  if (!kvd::WriteItem(row.item, text)) {
    Line(row, row.failure);
    return 1;
  }
  kvd::SaveItems();
  return 0;
}

}  // namespace

// The walkers' boundary: nothing below throws today (a line that cannot be
// built is dropped), and anything that ever did would give the failure 1.
int GetText(const Getter& row, char* buffer, int size) {
  return Guard(1, [&] { return GetTextRow(row, buffer, size); });
}

int GetNumber(const Getter& row, int* out) {
  return Guard(1, [&] { return GetNumberRow(row, out); });
}

int SetNumber(const NumberSetter& row, int value) {
  return Guard(1, [&] { return SetNumberRow(row, value); });
}

int SetText(const TextSetter& row, const char* text) {
  return Guard(1, [&] { return SetTextRow(row, text); });
}

}  // namespace kvd::rows
