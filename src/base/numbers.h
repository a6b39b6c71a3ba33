/* SPDX-License-Identifier: Apache-2.0 */
// Decimal conversions of texts from the web server, the store and files.
//
// Contract:
// - ParseInt32: the whole text must be one decimal number: an optional
//   sign ("+" or "-") and at least one digit, nothing else; with
//   Blanks::kAround white space (space, tab, CR, LF, VT, FF) is also
//   allowed before and after, with Blanks::kLeading only before.
//   Empty, non-numeric, trailing characters or a value outside the type's
//   range give no value. A null text gives no value.
// - LeadingInt32 / LeadingInt64: the rule of the C library's decimal
//   conversion: leading white space, an optional sign, then the digits that
//   follow; anything after them is ignored. No digit gives no value; a
//   value outside the type's range is held at its nearest limit.
// - LeadingUint64: the same for an unsigned number: leading white space, an
//   optional "+", then the digits that follow, held at the type's maximum;
//   a "-" or no digit gives no value.
// - LeadingOr<T>(text, none): the leading number by the rule above for T
//   (int32_t, int64_t, uint32_t or uint64_t; held at T's limits), or
//   `none` when the text has none.
// - ScanInt32(text, width): one "%d" field of the C library's formatted
//   scan ("%<width>d" when width > 0): the leading number of LeadingInt32,
//   of at most `width` characters after the white space (the sign counts),
//   held at the type's limits; `text` is moved past what was read. No digit
//   gives no value (the scan stops there).
// - ScanFields(text, fields): the numbers of a text as the formatted scan
//   reads a format of "%d" fields and separators ("%d,%d" or "%02d.%4d"):
//   field by field, its separator first (0: none; ' ': any white space or
//   none, as a blank of the format), which must be the next character,
//   then its number by ScanInt32 with the field's width, stored. The scan
//   ends at the first separator or number that is missing, and what was
//   stored stays. Gives the number of values stored; a null text stores
//   none.
// Header-only, in the folder below both libraries: the host platform and
// the library use it alike.
#ifndef KVD_BASE_NUMBERS_H
#define KVD_BASE_NUMBERS_H

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace kvd {

enum class Blanks { kNone, kAround, kLeading };

namespace numbers_detail {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Magnitude of the digits at *p (advanced past them, at most `room` of
// them), held at `limit`; `digits` counts them and `over` tells whether
// the limit was passed.
constexpr uint64_t Digits(const char*& p, uint64_t limit, int& digits, bool& over,
                          int room = std::numeric_limits<int>::max()) {
  uint64_t v = 0;
  for (; room > 0 && IsDigit(*p); ++p, ++digits, --room) {
    unsigned d = static_cast<unsigned>(*p - '0');
    if (over || v > (limit - d) / 10) {
      over = true;
      v = limit;
    } else {
      v = v * 10 + d;
    }
  }
  return v;
}

// Sign and magnitude of a decimal text at p (moved past what was read);
// `whole` requires the text to end after the digits (blanks allowed when
// `blanks`); `width` > 0 limits the characters after the blanks.
struct Scan {
  bool ok = false;
  bool negative = false;
  bool over = false;
  uint64_t magnitude = 0;
};

constexpr Scan ScanDecimal(const char*& p, uint64_t limit, bool allow_minus, bool whole,
                           Blanks blanks, int width = 0) {
  Scan s;
  if (p == nullptr) return s;
  if (blanks != Blanks::kNone)
    while (IsBlank(*p)) ++p;
  int room = width > 0 ? width : std::numeric_limits<int>::max();
  if (*p == '-' || *p == '+') {
    s.negative = *p == '-';
    if (s.negative && !allow_minus) return s;
    ++p;
    --room;
  }
  int digits = 0;
  s.magnitude = Digits(p, limit, digits, s.over, room);
  if (digits == 0) return s;
  if (whole) {
    if (blanks == Blanks::kAround)
      while (IsBlank(*p)) ++p;
    if (*p != '\0') return s;
  }
  s.ok = true;
  return s;
}

template <class T>
constexpr std::optional<T> SignedAt(const char*& p, bool whole, Blanks blanks, bool saturate,
                                    int width = 0) {
  using U = uint64_t;
  constexpr U kMax = static_cast<U>(std::numeric_limits<T>::max());
  // One more for the negative side.
  Scan s = ScanDecimal(p, kMax + 1, true, whole, blanks, width);
  if (!s.ok) return std::nullopt;
  if (!s.negative && s.magnitude > kMax) {
    if (!saturate) return std::nullopt;
    return std::numeric_limits<T>::max();
  }
  if (s.over && !saturate) return std::nullopt;
  if (s.negative) {
    if (s.magnitude == kMax + 1) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(s.magnitude));
  }
  return static_cast<T>(s.magnitude);
}

template <class T>
constexpr std::optional<T> Signed(const char* text, bool whole, Blanks blanks, bool saturate) {
  return SignedAt<T>(text, whole, blanks, saturate);
}

}  // namespace numbers_detail

constexpr std::optional<int32_t> ParseInt32(const char* text, Blanks blanks = Blanks::kNone) {
  return numbers_detail::Signed<int32_t>(text, true, blanks, false);
}

constexpr std::optional<int32_t> LeadingInt32(const char* text) {
  return numbers_detail::Signed<int32_t>(text, false, Blanks::kLeading, true);
}

constexpr std::optional<int64_t> LeadingInt64(const char* text) {
  return numbers_detail::Signed<int64_t>(text, false, Blanks::kLeading, true);
}

constexpr std::optional<uint64_t> LeadingUint64(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* p = text;
  while (numbers_detail::IsBlank(*p)) ++p;
  if (*p == '+') ++p;
  int digits = 0;
  bool over = false;
  uint64_t v = numbers_detail::Digits(p, std::numeric_limits<uint64_t>::max(), digits, over);
  if (digits == 0) return std::nullopt;
  return v;
}

constexpr std::optional<int32_t> ScanInt32(const char*& text, int width = 0) {
  return numbers_detail::SignedAt<int32_t>(text, false, Blanks::kLeading, true, width);
}

struct ScanField {
  char before;  // the separator before the number: 0 none, ' ' white space
  int width;    // 0: no limit
  int32_t* value;
};

constexpr int ScanFields(const char* text, std::span<const ScanField> fields) {
  if (text == nullptr) return 0;
  int stored = 0;
  for (const ScanField& f : fields) {
    if (f.before != '\0' && f.before != ' ') {
      if (*text != f.before) break;
      ++text;
    }
    std::optional<int32_t> v = ScanInt32(text, f.width);
    if (!v) break;
    *f.value = *v;
    ++stored;
  }
  return stored;
}

template <class T>
constexpr T LeadingOr(const char* text, T none) {
  static_assert(std::numeric_limits<T>::is_integer);
  if constexpr (std::numeric_limits<T>::is_signed) {
    if (auto v = numbers_detail::Signed<T>(text, false, Blanks::kLeading, true)) return *v;
  } else if (auto v = LeadingUint64(text)) {
    constexpr uint64_t kMax = std::numeric_limits<T>::max();
    return *v > kMax ? static_cast<T>(kMax) : static_cast<T>(*v);
  }
  return none;
}

}  // namespace kvd

#endif  // KVD_BASE_NUMBERS_H
