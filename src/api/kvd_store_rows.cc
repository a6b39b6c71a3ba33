// The walkers of the store-backed KVD_ rows (kvd_store_rows.h).
#include "api/kvd_store_rows.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "kiv_platform.h"
#include "kvd_log.h"

namespace kvd::rows {
namespace {

// Store reads of the walkers go into a zeroed area of this size, so a read
// size of up to 128 always leaves the text terminated inside it.
constexpr int kAreaSize = 129;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void LogShown(const char* prefix, const char* text, const char* end = "\n") {
  if (prefix != nullptr) KVD_LOG(kModule, "%s%s%s", prefix, text, end);
}

void LogLine(const char* line) {
  if (line != nullptr) KVD_LOG(kModule, "%s", line);
}

// Reads item into a zeroed area with read_size; false when unreadable.
bool ReadArea(const char* item, char (&area)[kAreaSize], int read_size) {
  std::memset(area, 0, sizeof area);
  if (kiv_nvconfig_read(item, area, read_size) != 1) return false;
  area[read_size < kAreaSize ? read_size : kAreaSize - 1] = '\0';
  return true;
}

void Apply(const Fill& fill, int* out) {
  if (fill.set) *out = fill.value;
}

}  // namespace

bool WriteItem(const char* item, const char* text) {
  size_t n = std::strlen(text);
  int length = n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
  return kiv_nvconfig_write(item, text, length) == 1;
}

bool ScanInt(const char* text, int* out) {
  while (IsSpace(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (!IsDigit(*text)) return false;
  // Accumulate the magnitude, stopping growth once it is past the range.
  long long magnitude = 0;
  for (; IsDigit(*text); ++text) {
    if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (*text - '0');
  }
  long long value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *out = static_cast<int>(value);
  return true;
}

uint64_t LeadingU64(const char* text) {
  uint64_t value = 0;
  for (; IsDigit(*text); ++text) {
    unsigned digit = static_cast<unsigned>(*text - '0');
    if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    value = value * 10 + digit;
  }
  return value;
}

uint32_t LeadingU32(const char* text) {
  uint64_t value = LeadingU64(text);
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

int GetText(const TextGetter& row, char* buffer, int size) {
  if (row.enter_at == Enter::kBeforeCheck) LogLine(row.enter);
  int passed = row.size == Size::kLessOne ? size - 1 : size;
  // The store cannot terminate a text in less than one byte.
  if (buffer == nullptr || size < 1 || passed < 1) return 1;
  if (row.enter_at == Enter::kAfterCheck) LogLine(row.enter);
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
  char area[kAreaSize];
  if (!ReadArea(row.item, area, row.read_size)) {
    Apply(row.on_missing, out);
    return 1;
  }
  LogShown(row.shown, area);
  if (row.on_empty.set && area[0] == '\0') {
    Apply(row.on_empty, out);
    LogLine(row.empty_line);
    return 1;
  }
  if (!ScanInt(area, out) && row.no_number_is_zero) *out = 0;
  if (row.result_line != nullptr) KVD_LOG(kModule, "%s%d\n", row.result_line, *out);
  return 0;
}

int GetWord(const WordGetter& row, int* out) {
  if (out == nullptr) return 1;
  LogLine(row.enter);
  char area[kAreaSize];
  if (!ReadArea(row.item, area, kAreaSize - 1)) {
    Apply(row.on_missing, out);
    return 1;
  }
  LogShown(row.shown, area, row.shown_end);
  int value = row.other;
  for (const Word& word : row.words) {
    if (std::strcmp(word.text, area) == 0) {
      value = word.value;
      break;
    }
  }
  *out = value;
  return 0;
}

int SetNumber(const NumberSetter& row, int value) {
  KVD_LOG(kModule, "%s%d\n", row.first, value);
  if (row.flag_only && static_cast<unsigned>(value) > 1) return 1;
  if (row.apply != nullptr) row.apply(value);
  char text[32];
  size_t room = row.width > 0 && row.width < static_cast<int>(sizeof text) ? row.width + 1 : sizeof text;
  std::snprintf(text, room, "%d", value);
  if (!WriteItem(row.item, text)) {
    LogLine(row.failure);
    return 1;
  }
  kiv_nvconfig_save();
  LogLine(row.success);
  return 0;
}

}  // namespace kvd::rows
