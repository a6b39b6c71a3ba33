// The walkers of the store-backed KVD_ rows (kvd_store_rows.h).
#include "api/kvd_store_rows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/numbers.h"
#include "common/store.h"
#include "kiv_platform.h"
#include "kvd_log.h"

namespace kvd::rows {
namespace {

// Store reads of the walkers go into a zeroed area of this size, so a read
// size of up to 128 always leaves the text terminated inside it.
constexpr int kAreaSize = 129;

void LogShown(const char* prefix, const char* text, const char* end = "\n") {
  if (prefix != nullptr) KVD_LOG(kModule, "%s%s%s", prefix, text, end);
}

void LogLine(const char* line) {
  if (line != nullptr) KVD_LOG(kModule, "%s", line);
}

void Apply(const Fill& fill, int* out) {
  if (fill.set) *out = fill.value;
}

}  // namespace

int GetText(const TextGetter& row, char* buffer, int size) {
  if (row.enter_at == Enter::kBeforeCheck) LogLine(row.enter);
  // The store cannot terminate a text in less than one byte.
  if (buffer == nullptr || size < 1) return 1;
  int passed = row.size == Size::kLessOne ? size - 1 : size;
  if (passed < 1) return 1;
  if (row.enter_at == Enter::kAfterCheck) LogLine(row.enter);
  // Straight into the caller's buffer: a failed read leaves it untouched.
  if (kiv_nvconfig_read(row.item, buffer, passed) != 1) {
    LogLine(row.failure);
    return 1;
  }
  if (std::memchr(buffer, '\0', static_cast<size_t>(passed)) == nullptr) buffer[passed - 1] = '\0';
  if (row.secret) {
    LogShown(row.shown, std::string(std::strlen(buffer), '*').c_str(), row.shown_end);
  } else {
    LogShown(row.shown, buffer, row.shown_end);
  }
  return 0;
}

int GetNumber(const NumberGetter& row, int* out) {
  if (row.enter_at == Enter::kBeforeCheck) LogLine(row.enter);
  if (out == nullptr) return 1;
  if (row.enter_at == Enter::kAfterCheck) LogLine(row.enter);
  char area[kAreaSize] = {};
  if (!kvd::ReadItem(row.item, area, row.read_size)) {
    Apply(row.on_missing, out);
    return 1;
  }
  LogShown(row.shown, area);
  if (row.on_empty.set && area[0] == '\0') {
    Apply(row.on_empty, out);
    LogLine(row.empty_line);
    return 1;
  }
  if (auto value = kvd::LeadingInt32(area)) {
    *out = *value;
  } else if (row.no_number_is_zero) {
    *out = 0;
  }
  if (row.result_line != nullptr) KVD_LOG(kModule, "%s%d\n", row.result_line, *out);
  return 0;
}

int GetWord(const WordGetter& row, int* out) {
  if (out == nullptr) return 1;
  LogLine(row.enter);
  char area[kAreaSize] = {};
  if (!kvd::ReadItem(row.item, area, kAreaSize - 1)) {
    Apply(row.on_missing, out);
    return 1;
  }
  LogShown(row.shown, area, row.shown_end);
  *out = row.words.Number(area);
  return 0;
}

int SetNumber(const NumberSetter& row, int value) {
  KVD_LOG(kModule, "%s%d\n", row.first, value);
  if (row.flag_only && static_cast<unsigned>(value) > 1) return 1;
  if (row.apply != nullptr) row.apply(value);
  char text[32];
  size_t room =
      row.width > 0 && row.width < static_cast<int>(sizeof text) ? row.width + 1 : sizeof text;
  std::snprintf(text, room, "%d", value);
  if (!kvd::WriteItem(row.item, text)) {
    LogLine(row.failure);
    return 1;
  }
  kvd::SaveItems();
  LogLine(row.success);
  return 0;
}

}  // namespace kvd::rows
