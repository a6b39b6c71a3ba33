// SPDX-License-Identifier: Apache-2.0
// Sending and saving a message: recipients converted to narrow text and
// percent-encoded, the encoding word from the GSM 7-bit fit test, the body
// as hexadecimal UCS-2, the date scanned into the record. A message that
// does not fit its record or its request buffer is refused whole, never cut.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/numbers.h"
#include "bindings/sms_api_json_internal.h"
#include "common/body.h"
#include "common/text.h"
#include "common/words.h"
#include "ja_json.h"
#include "kiv_sms_coding.h"
#include "sms_api_json.h"

namespace {

using kvd::sms::kSendBodySize;

const kvd::Exchange kSend{.kind = HTTP_REQUEST_SET, .body_size = kSendBodySize};

// Area each further recipient (every one, when saving) is converted in.
constexpr size_t kRecipientArea = 64;
// Longest text encode_ucs2 can write into the body area.
constexpr size_t kMaxTextLength = (SMS_BODY_SIZE - 1) / 4;

// The recipient as narrow text, percent-encoded, in (out, size); false when
// it is null, cannot be converted, or does not fit once encoded.
bool EncodeRecipient(const wchar_t* recipient, char* out, size_t size) {
  if (recipient == nullptr || size > SMS_SEND_NUMBER_SIZE) return false;
  std::memset(out, 0, size);
  std::mbstate_t state{};
  const wchar_t* from = recipient;
  char narrow[SMS_SEND_NUMBER_SIZE];
  size_t n = std::wcsrtombs(narrow, &from, size, &state);
  if (n == static_cast<size_t>(-1) || from != nullptr) return false;  // unconvertible, too long
  // Percent-encoded in place of the narrow text, within the same size.
  kvd::Body encoded(out, static_cast<int>(size));
  return encoded.Value(narrow).Length() < static_cast<int>(size);
}

// Appends (";" and) piece to the text in field; false when it does not fit.
bool AppendRecipient(char* field, size_t size, const char* piece, bool separator) {
  size_t have = std::strlen(field);
  size_t add = std::strlen(piece) + (separator ? 1 : 0);
  if (have + add >= size) return false;
  if (separator) field[have++] = ';';
  std::memcpy(field + have, piece, std::strlen(piece) + 1);
  return true;
}

// The recipient list into field (size bytes). When `first_in_field` the
// first recipient is converted in the field itself, else in the 64-byte
// area like the others.
bool RecipientList(char* field, size_t size, const wchar_t* const* recipients, int count,
                   bool first_in_field) {
  if (count < 1) return true;
  if (recipients == nullptr) return false;
  int i = 0;
  if (first_in_field) {
    if (!EncodeRecipient(recipients[0], field, size)) return false;
    i = 1;
  }
  for (; i < count; ++i) {
    char area[kRecipientArea];
    if (!EncodeRecipient(recipients[i], area, sizeof area)) return false;
    if (!AppendRecipient(field, size, area, i > 0)) return false;
  }
  return true;
}

// Body and encoding of the text: false when it is null or too long.
bool MessageBody(const wchar_t* text, char (&body)[SMS_BODY_SIZE], int32_t* encode_type) {
  if (text == nullptr) return false;
  size_t length = std::wcslen(text);
  if (length > kMaxTextLength) return false;
  int len = static_cast<int>(length);
  *encode_type = ifUcs2IsSMS7(text, len, KIV_SMS_LANG_DEFAULT) == 1 ? SMS_ENCODE_GSM7_DEFAULT
                                                                    : SMS_ENCODE_UNICODE;
  char hex[SMS_BODY_SIZE] = {0};
  if (encode_ucs2(text, len, hex, sizeof hex) < 0) return false;
  std::memcpy(body, hex, sizeof hex);
  return true;
}

// The date "MM.DD.YYYY hh:mm:ss zone" into the seven time values; values
// the scan does not reach stay 0 (the year value then is -2000).
template <class Record>
void ScanDate(const char* date, Record* r) {
  int32_t year = 0;
  // "%02d.%02d.%4d %02d:%02d:%02d %d"
  const kvd::ScanField fields[] = {
      {0, 2, &r->month},    {'.', 2, &r->day},    {'.', 4, &year},        {' ', 2, &r->hour},
      {':', 2, &r->minute}, {':', 2, &r->second}, {' ', 0, &r->timezone},
  };
  kvd::ScanFields(date, fields);
  r->year = year - 2000;
}

// True when a record's text field is terminated inside it.
template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

// The "sms_time" value: the first six time values and the zone given.
struct TimeText {
  char text[7 * 12];
};
template <class Record>
TimeText TimeValues(const Record& r, int zone) {
  TimeText t;
  std::snprintf(t.text, sizeof t.text, "%d;%d;%d;%d;%d;%d;%d", r.year, r.month, r.day, r.hour,
                r.minute, r.second, zone);
  return t;
}

// Posts the record's body (the exchange refuses it when it is cut).
template <class Record>
int PostRecord(const Record& record, int (*build)(char*, int, const Record*)) {
  return kSend.Write([&](char* b, int n) { return build(b, n, &record); });
}

}  // namespace

extern "C" {

int ja_sms_request_send_sms(char* buffer, int size, const sms_send_record* r) {
  const char* word = r != nullptr ? kvd::WordAt(sms_encode_type, r->encode_type) : nullptr;
  if (word == nullptr || !Terminated(r->number) || !Terminated(r->body))
    return kvd::Body(buffer, size).Refuse().Length();
  // The recipients are encoded already (";"-separated); body and time
  // values are digits: each is checked, never trusted.
  return kvd::Body(buffer, size)
      .Set("SEND_SMS")
      .Encoded("Number", r->number, ";")
      .Encoded("sms_time", TimeValues(*r, r->timezone).text, ";")
      .Encoded("MessageBody", r->body)
      .Raw("ID", "-1")
      .Raw("encode_type", word)
      .Raw("save_flag", "0")
      .Length();
}

int ja_sms_request_save_sms(char* buffer, int size, const sms_save_record* r) {
  const char* word = r != nullptr ? kvd::WordAt(sms_encode_type, r->encode_type) : nullptr;
  if (word == nullptr || !Terminated(r->number) || !Terminated(r->body))
    return kvd::Body(buffer, size).Refuse().Length();
  return kvd::Body(buffer, size)
      .Set("SAVE_SMS")
      .Int("location", r->location)
      .Int("tags", r->tags)
      .Encoded("SMSNumber", r->number, ";")
      .Encoded("sms_time", TimeValues(*r, r->timezone / 4).text, ";")  // toward zero
      .Encoded("SMSMessage", r->body)
      .Int("Index", r->index)
      .Raw("encode_type", word)
      .Length();
}

int ja_sms_rr_send_sms(const wchar_t* text, const wchar_t* const* recipients, const char* date,
                       int recipient_count) {
  sms_send_record record = {};
  if (!RecipientList(record.number, sizeof record.number, recipients, recipient_count, true) ||
      !MessageBody(text, record.body, &record.encode_type))
    return JA_REFUSED;
  record.id = -1;
  ScanDate(date, &record);
  return PostRecord(record, ja_sms_request_send_sms);
}

int ja_sms_rr_save_sms(const wchar_t* text, const wchar_t* const* recipients, const char* date,
                       int index, int recipient_count, int location, int tags) {
  sms_save_record record = {};
  if (!RecipientList(record.number, sizeof record.number, recipients, recipient_count, false) ||
      !MessageBody(text, record.body, &record.encode_type))
    return JA_REFUSED;
  record.index = index;
  record.location = location;
  record.tags = tags;
  ScanDate(date, &record);
  return PostRecord(record, ja_sms_request_save_sms);
}

}  // extern "C"
