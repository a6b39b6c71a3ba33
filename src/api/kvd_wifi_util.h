// Small pieces the Wi-Fi KVD_ functions share: store reads into zeroed
// areas, the leading decimal number of a text, word tables.
#ifndef KVD_API_KVD_WIFI_UTIL_H
#define KVD_API_KVD_WIFI_UTIL_H

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>

#include "ja_json.h"
#include "kiv_platform.h"
#include "kvd_log.h"

namespace kvd::wifi {

constexpr const char* kModule = "Device_UI_SDK";

#define WIFI_LOG(...) KVD_LOG(::kvd::wifi::kModule, __VA_ARGS__)

// Reads item `name` with `read_size` into the zeroed `area`; true when the
// store returned 1. The area always ends up terminated.
template <size_t N>
bool ReadItem(const char* name, char (&area)[N], int read_size) {
  static_assert(N >= 2);
  std::memset(area, 0, N);
  if (read_size > static_cast<int>(N)) read_size = static_cast<int>(N);
  bool ok = kiv_nvconfig_read(name, area, read_size) == 1;
  area[N - 1] = '\0';
  return ok;
}

// The text's leading decimal number (optional sign, then digits), held in
// the 32-bit range; false when it has no digits (out untouched).
inline bool LeadingDecimal(const char* text, int* out) {
  if (text == nullptr || out == nullptr) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
  if (*digits < '0' || *digits > '9') return false;
  errno = 0;
  long long v = std::strtoll(p, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *out = static_cast<int>(v);
  return true;
}

// The leading decimal number, or 0 when there is none.
inline int Decimal(const char* text) {
  int v = 0;
  LeadingDecimal(text, &v);
  return v;
}

// At most size - 1 characters of text into out, always terminated.
inline void CopyText(char* out, int size, const char* text) {
  if (out == nullptr || size <= 0) return;
  size_t n = std::strlen(text);
  size_t max = static_cast<size_t>(size) - 1;
  if (n > max) n = max;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

struct WordRow {
  const char* word;
  int number;
};

// The number of the first row whose word equals text exactly, or fallback.
inline int WordToNumber(std::span<const WordRow> rows, const char* text, int fallback) {
  for (const WordRow& r : rows)
    if (text != nullptr && std::strcmp(r.word, text) == 0) return r.number;
  return fallback;
}

// The word of the first row with that number, or nullptr.
inline const char* NumberToWord(std::span<const WordRow> rows, int number) {
  for (const WordRow& r : rows)
    if (r.number == number) return r.word;
  return nullptr;
}

inline bool SameWord(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// 1 for any non-zero binding code.
inline int Result(int code) { return code != 0 ? 1 : 0; }

}  // namespace kvd::wifi

#endif  // KVD_API_KVD_WIFI_UTIL_H
