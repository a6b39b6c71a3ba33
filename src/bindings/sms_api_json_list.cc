// SPDX-License-Identifier: Apache-2.0
// SMS and cell-broadcast lists: one parse of the answer, one zeroed heap node
// per element of its array, linked in array order. Every element is reached
// by position and every member by name, so a list is built in time linear in
// the answer.
#include <json-c/json.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/numbers.h"
#include "bindings/sms_api_json_internal.h"
#include "common/boundary.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/lists.h"
#include "kiv_sms_coding.h"
#include "kvd_log.h"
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

// Builds the chain of array member `key` of the answer into *list, at most
// `limit` nodes. Returns 1 (a null list when the member is absent or not an
// array), or 0 when the answer does not parse or a node cannot be
// allocated; in that case nothing built stays allocated and *list is null.
// *count, when asked for, receives the number of nodes it builds (set
// before they are built, as the counting parser always did).
template <class Node, bool (*Fill)(json_object*, Node*)>
int ReadList(Node** list, int* count, const char* text, const char* key, kvd::sms::ListLog log,
             int limit, const char* parser) {
  if (list == nullptr) return 0;
  *list = nullptr;
  kvd::JsonAnswer answer(text, kvd::AnswerKind::kMessages, limit);
  if (!answer.Ok()) return 0;
  json_object* array = kvd::Array(answer, key);
  if (array == nullptr) return 1;
  const bool lines = log == kvd::sms::ListLog::kLines;
  if (lines)
    KVD_LOG(kModule, "ja_sms_response_read_sms  number_of_elements=%d\n", kvd::ArrayLength(array));
  if (count != nullptr) *count = std::min(kvd::ArrayLength(array), std::max(limit, 0));
  kvd::NodeChain<Node> chain;  // released whole unless taken
  if (!kvd::AppendElements(chain, array, {limit, kModule, parser}, Fill)) {
    if (lines) KVD_LOG(kModule, "ja_sms_response_read_sms malloc mem error...\n");
    return 0;
  }
  *list = chain.Take();
  return 1;
}

}  // namespace

namespace kvd::sms {

int ReadMessages(sms_list_node** list, int* count, const char* text, ListLog log, int limit) {
  return ReadList<sms_list_node, FillMessage>(
      list, count, text, "messages", log, limit,
      count != nullptr ? "ja_sms_response_read_sms_count" : "ja_sms_response_read_sms");
}

}  // namespace kvd::sms

extern "C" {

int ja_sms_response_read_sms(sms_list_node** list, const char* text) {
  return kvd::Guard(0, [&] {
    return kvd::sms::ReadMessages(list, nullptr, text, kvd::sms::ListLog::kLines,
                                  kvd::sms::kBoxPage);
  });
}

int ja_sms_response_read_sms_count(sms_list_node** list, int* count, const char* text) {
  return kvd::Guard(0, [&] {
    return kvd::sms::ReadMessages(list, count, text, kvd::sms::ListLog::kQuiet, kvd::sms::kBoxPage);
  });
}

int ja_sms_response_get_cell_broadcast_info(cb_list_node** list, const char* text) {
  return kvd::Guard(0, [&] {
    return ReadList<cb_list_node, FillBroadcast>(
        list, nullptr, text, "cb_msg", kvd::sms::ListLog::kQuiet, kvd::sms::kBroadcastPage,
        "ja_sms_response_get_cell_broadcast_info");
  });
}

void sms_list_free(sms_list_node* head) { kvd::FreeChain(head); }

void broadcast_list_free(cb_list_node* head) { kvd::FreeChain(head); }

}  // extern "C"
