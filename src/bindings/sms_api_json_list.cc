// SPDX-License-Identifier: Apache-2.0
// SMS and cell-broadcast lists: list rows (bindings/rows.h) whose nodes are
// filled here, one zeroed heap node per element of the answer's array,
// linked in array order. Every element is reached by position and every
// member by name, so a list is built in time linear in the answer.
#include <json-c/json.h>

#include <cstdint>
#include <cstring>

#include "base/numbers.h"
#include "bindings/rows.h"
#include "bindings/sms_api_json_internal.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "kiv_sms_coding.h"
#include "sms_api_json.h"

namespace {

using kvd::MemberText;
using kvd::sms::kModule;

// Member `key` read into an area of `Area` bytes and converted as a decimal
// number into out; out is left as it was when the member is absent.
template <int Area>
void ReadNumber(json_object* element, const char* key, int32_t* out) {
  char area[Area] = {0};
  if (MemberText(element, key, area, Area)) *out = kvd::LeadingInt32(area).value_or(0);
}

bool FillMessage(json_object* element, sms_list_node* node) {
  ReadNumber<8>(element, "id", &node->index);
  ReadNumber<8>(element, "tag", &node->tag);

  char date[28] = {0};
  if (MemberText(element, "date", date, sizeof date)) {
    const kvd::ScanField fields[] = {
        {0, 0, &node->year},       {',', 0, &node->month},   {',', 0, &node->day},
        {',', 0, &node->hour},     {',', 0, &node->minutes}, {',', 0, &node->seconds},
        {',', 0, &node->timezone},
    };
    int got = kvd::ScanFields(date, fields);
    // Held at the 32-bit limit: a year this large is bad input, not a date.
    if (got >= 1) node->year = node->year > INT32_MAX - 2000 ? INT32_MAX : node->year + 2000;
  }

  // Hexadecimal UCS-2: at most 8,191 digits, so at most 4,095 bytes and
  // 2,047 code units; the rest of content stays 0.
  static_assert(sizeof node->content >= SMS_BODY_SIZE / 2, "room for every decoded byte");
  char hex[SMS_BODY_SIZE];  // terminated by the member read
  if (MemberText(element, "content", hex, sizeof hex) && hex[0] != '\0') {
    unsigned char bytes[SMS_BODY_SIZE / 2];
    int n = String2Bytes(hex, bytes, static_cast<int>(std::strlen(hex)));
    if (n > 0) DecodeUcs2(bytes, node->content, n);
  }

  MemberText(element, "number", node->phonenumber, sizeof node->phonenumber);
  ReadNumber<5>(element, "received_all_concat_sms", &node->isfull);
  ReadNumber<5>(element, "concat_sms_total", &node->total);
  ReadNumber<5>(element, "concat_sms_received", &node->received);
  node->class_type = 4;
  ReadNumber<5>(element, "sms_class", &node->class_type);
  return true;
}

bool FillBroadcast(json_object* element, cb_list_node* node) {
  ReadNumber<8>(element, "id", &node->id);
  ReadNumber<10>(element, "channel", &node->channel);
  MemberText(element, "content", node->content, sizeof node->content);
  return true;
}

}  // namespace

namespace kvd::sms {

namespace {

// A list of "messages": at most `limit` kept (the rest dropped as `parser`),
// the two list lines logged under `lines` (null: none).
constexpr ListRow<sms_list_node> Messages(int limit, const char* parser, const char* lines) {
  return {.member = "messages",
          .fill = FillMessage,
          .bound = {limit, kModule, parser},
          .answer = AnswerKind::kMessages,
          .codes = kCodes,
          .lines = lines};
}

constexpr const char* kReadSms = "ja_sms_response_read_sms";

// A count-less unread call drops as the message parser does.
const ListRow<sms_list_node> kUnreadUncounted = Messages(kBoxPage, kReadSms, nullptr);

}  // namespace

// Message pages and status reports log the two list lines; the unread
// lists count their nodes and log nothing; the broadcasts are "cb_msg".
// Every list is a page of messages for the parse's bound.
const ListRow<sms_list_node> kMessagePage = Messages(kBoxPage, kReadSms, kReadSms);
const ListRow<sms_list_node> kUnreadPage =
    Messages(kBoxPage, "ja_sms_response_read_sms_count", nullptr);
const ListRow<sms_list_node> kReports = Messages(kReportPage, kReadSms, kReadSms);
const ListRow<cb_list_node> kBroadcasts{
    .member = "cb_msg",
    .fill = FillBroadcast,
    .bound = {kBroadcastPage, kModule, "ja_sms_response_get_cell_broadcast_info"},
    .answer = AnswerKind::kMessages,
    .codes = kCodes};

const ListRow<sms_list_node>& UnreadPage(const int* count) {
  return count != nullptr ? kUnreadPage : kUnreadUncounted;
}

ListRow<sms_list_node> MessagePage(int count) { return Messages(count, kReadSms, kReadSms); }

}  // namespace kvd::sms

extern "C" {

void sms_list_free(sms_list_node* head) { kvd::FreeChain(head); }

void broadcast_list_free(cb_list_node* head) { kvd::FreeChain(head); }

}  // extern "C"
