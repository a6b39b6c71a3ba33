// SPDX-License-Identifier: Apache-2.0
// SMS bindings: the bodies of every request, the counter and parameter
// answers, the database identifiers, and the read and write wrappers.
// Lists are parsed in sms_api_json_list.cc, sending and saving are built in
// sms_api_json_send.cc.
#include "sms_api_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/numbers.h"
#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "bindings/sms_api_json_internal.h"
#include "common/body.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"

extern "C" {

// A word's position is the number that stands for it in sms_para_mem_store, so
// ja_sms_request_set_sms_config sends "native" for 1. Reordering the words changes what a stored
// number means.
const char* sms_save_location[SMS_SAVE_LOCATION_COUNT] = {"sim_card", "native"};
// Indexed by sms_para_validity_period: 0 is "twelve_hours" and 3 is "largest". A new word belongs
// at the end, with SMS_SAVE_TIME_COUNT raised, so that the existing numbers keep their words.
const char* sms_save_time[SMS_SAVE_TIME_COUNT] = {"twelve_hours", "one_day", "one_week", "largest"};
const char* sms_encode_type[SMS_ENCODE_TYPE_COUNT] = {"ASCII", "UNICODE", "GSM7_span",
                                                      "GSM7_default", "GSM7_turkey"};

}  // extern "C"

namespace {
int OperateStatus(int* status, const kvd::JsonAnswer& answer);
}  // namespace

namespace kvd::sms {

// A failed post and a refused body both give 0, the same value the parsers return for a bad
// answer, so callers of the read wrappers have one failure value to test.
const Exchange kRead{.kind = HTTP_REQUEST_GET,
                     .body_size = kBodySize,
                     .check_json = false,
                     .post_failed = 0,
                     .refused = 0};
const Exchange kWrite{.kind = HTTP_REQUEST_SET, .body_size = kBodySize};

int OperateResultWithin(int command, int* status, long timeout_ms) {
  Exchange query = kRead;
  query.timeout_ms = timeout_ms;
  return query.Run(
      [command](char* b, int n) { return ja_sms_request_sms_operate_status(b, n, command); },
      [status](const JsonAnswer& a) { return OperateStatus(status, a); });
}

}  // namespace kvd::sms

namespace {

using kvd::sms::kBoxPage;
using kvd::sms::kBroadcastPage;
using kvd::sms::kCodes;
using kvd::sms::kRead;
using kvd::sms::kReportPage;
using kvd::sms::kReports;
using kvd::sms::kWrite;

// Asks for the highest identifiers first. Since BoxBody requests page 0 only, this order decides
// which 500 messages of a fuller box are asked for.
constexpr const char* kOrderBy = "order by id desc";

// ---- Counter and parameter records: member, field, how it is read --------

const kvd::Field kUnreadFields[] = {
    KVD_NUMBER_FIELD(sms_unread_record, sms_unread_num),
    KVD_NUMBER_FIELD(sms_unread_record, sms_dev_unread_num),
    KVD_NUMBER_FIELD(sms_unread_record, sms_sim_unread_num),
};

// The centre number is the one text field. The validity period and the store are read as numbers
// here, while ja_sms_request_set_sms_config sends them as words looked up by those numbers.
const kvd::Field kParameterFields[] = {
    KVD_TEXT_FIELD(sms_parameter_record, sms_para_sca),
    KVD_NUMBER_FIELD(sms_parameter_record, sms_para_validity_period),
    KVD_NUMBER_FIELD(sms_parameter_record, sms_para_status_report),
    KVD_NUMBER_FIELD(sms_parameter_record, sms_para_mem_store),
};

// The two plain totals are capacities of a storage; the rev, send and draftbox totals are what
// ja_sms_rr_sms_count adds up as used space.
const kvd::Field kCapacityFields[] = {
    KVD_NUMBER_FIELD(sms_capacity_record, sms_nv_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_sim_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_nv_rev_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_nv_send_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_nv_draftbox_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_sim_rev_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_sim_send_total),
    KVD_NUMBER_FIELD(sms_capacity_record, sms_sim_draftbox_total),
};

// The record reads: the read word (and whether "multi_data=1" follows) and
// the fields the answer fills; 1 when every member was found, else 0.
const kvd::RecordRow kUnread{.fields = kUnreadFields, .members = "sms_unread_num", .codes = kCodes};
const kvd::RecordRow kParameters{.fields = kParameterFields,
                                 .members = "sms_parameter_info",
                                 .multi_data = false,
                                 .codes = kCodes};
const kvd::RecordRow kCapacity{.fields = kCapacityFields,
                               .members = "sms_capacity_info",
                               .multi_data = false,
                               .codes = kCodes};

// Not a number row: its request names the command, and a null output is 0.
int OperateStatus(int* status, const kvd::JsonAnswer& answer) {
  if (status == nullptr) return 0;
  return answer.Number("sms_cmd_status_result", status) ? 1 : 0;
}

int CurrentDbIds(int32_t* ids, int* count, const kvd::JsonAnswer& answer) {
  if (ids == nullptr || count == nullptr) return 0;
  char area[512] = {0};
  if (!answer.Text("sms_current_db_id", area, sizeof area)) return 0;
  int pieces = 0;
  const char* at = area;
  // Each piece ends in ";"; text after the last one is ignored. The array
  // has room for SMS_DB_ID_MAX identifiers, so no piece after that is read.
  for (const char* end; pieces < SMS_DB_ID_MAX && (end = std::strchr(at, ';')) != nullptr;
       at = end + 1) {
    char piece[16] = {0};
    size_t n = static_cast<size_t>(end - at);
    std::memcpy(piece, at, n < sizeof piece - 1 ? n : sizeof piece - 1);
    // "%d" of the piece, held inside the 32-bit range.
    if (auto value = kvd::LeadingInt32(piece)) ids[pieces] = *value;
    ++pieces;
  }
  *count = pieces;
  return 1;
}

// ---- Bodies -------------------------------------------------------------------

// A count larger than the largest page is refused: its answer could not be
// read whole.
static_assert(kvd::kMaxPageMessages == SMS_LIST_MAX,
              "the bounds table pages what the header states");

bool PageCountRefused(int count) { return count > kvd::MaxEntries(kvd::AnswerKind::kMessages); }

// A page of the inbox of a storage.
int InboxBody(char* buffer, int size, int page, int count, int mem_store) {
  if (PageCountRefused(count)) return kvd::Body(buffer, size).Refuse().Length();
  return kvd::Body(buffer, size)
      .Get("sms_data_total")
      .Int("page", page)
      .Int("data_per_page", count)
      .Int("mem_store", mem_store)
      .Raw("tags", "12")
      .Raw("order_by", kOrderBy)
      .Length();
}

// The first 500 messages of a box (its tags) of a storage.
int BoxBody(char* buffer, int size, const char* tags, int mem_store) {
  return kvd::Body(buffer, size)
      .Get("sms_data_total")
      .Raw("page", "0")
      .Int("data_per_page", kBoxPage)
      .Int("mem_store", mem_store)
      .Raw("tags", tags)
      .Raw("order_by", kOrderBy)
      .Length();
}

// The first page of `count` entries of a read.
int FirstPageBody(char* buffer, int size, const char* members, int count) {
  return kvd::Body(buffer, size).Get(members).Raw("page", "0").Int("data_per_page", count).Length();
}

// The body of a command on an identifier list.
int IdListText(char* buffer, int size, const char* command, const char* parameter, const char* list,
               bool read_tag) {
  kvd::Body body(buffer, size);
  body.Set(command).Encoded(parameter, list, ";");
  if (read_tag) body.Raw("tag", "0");
  return body.Length();
}

// The identifier list of a command, built in an area of `Area` bytes. When
// the buffer is smaller than the body would be, the area is narrowed to
// what the buffer has room for, so the list ends after a whole identifier
// and ";": a cut identifier would name another message.
template <size_t Area>
int IdListBody(char* buffer, int size, const char* command, const char* parameter,
               const int32_t* ids, int count, bool read_tag = false) {
  int area = static_cast<int>(Area);
  // A call with no buffer keeps the full area, so the length it returns is that of the longest
  // list the command allows.
  if (buffer != nullptr && size > 0) {
    // With a size of 100 and a fixed part of 60, the room is 40: 39 characters of list and the
    // terminator. Identifiers of four digits take 5 characters each, so 7 of them go in and the
    // eighth, which would reach 40, stays out.
    int room = size - IdListText(nullptr, 0, command, parameter, "", read_tag);
    // An area of 1 holds just the terminator. The shortest piece has two characters, so no
    // identifier is added and the list stays empty.
    if (room < area) area = room > 0 ? room : 1;
  }
  // Must start as an empty string, because _ja_link_sms_id appends after the text it finds.
  char list[Area] = {0};
  // The result is not tested: when the area fills up, the list keeps the leading identifiers that
  // fit and the command is built for those.
  _ja_link_sms_id(list, area, ids, count);
  return IdListText(buffer, size, command, parameter, list, read_tag);
}

}  // namespace

extern "C" {

// ---- Builders -------------------------------------------------------------------

int ja_sms_request_inbox_sms_at_device(char* buffer, int size, int page, int count) {
  return InboxBody(buffer, size, page, count, SMS_MEM_STORE_DEVICE);
}

int ja_sms_request_inbox_sms_at_sim(char* buffer, int size, int page, int count) {
  return InboxBody(buffer, size, page, count, SMS_MEM_STORE_SIM);
}

int ja_sms_request_class0_sms(char* buffer, int size, int page, int count) {
  if (PageCountRefused(count)) return kvd::Body(buffer, size).Refuse().Length();
  return kvd::Body(buffer, size)
      .Get("sms_data_class0")
      .Int("page", page)
      .Int("data_per_page", count)
      .Raw("order_by", kOrderBy)
      .Length();
}

int ja_sms_request_sentbox_sms_at_device(char* buffer, int size) {
  return BoxBody(buffer, size, "2", SMS_MEM_STORE_DEVICE);
}

int ja_sms_request_sentbox_sms_at_sim(char* buffer, int size) {
  return BoxBody(buffer, size, "2", SMS_MEM_STORE_SIM);
}

int ja_sms_request_draftbox_sms_at_device(char* buffer, int size) {
  return BoxBody(buffer, size, "11", SMS_MEM_STORE_DEVICE);
}

int ja_sms_request_draftbox_sms_at_sim(char* buffer, int size) {
  return BoxBody(buffer, size, "11", SMS_MEM_STORE_SIM);
}

int ja_sms_request_unread_sms_at_device(char* buffer, int size) {
  return BoxBody(buffer, size, "1", SMS_MEM_STORE_DEVICE);
}

int ja_sms_request_unread_sms_at_sim(char* buffer, int size) {
  return BoxBody(buffer, size, "1", SMS_MEM_STORE_SIM);
}

int ja_sms_request_sms_operate_status(char* buffer, int size, int command) {
  return kvd::Body(buffer, size).Get("sms_cmd_status_info").Int("sms_cmd", command).Length();
}

int ja_sms_request_sms_report(char* buffer, int size) {
  return FirstPageBody(buffer, size, "sms_status_rpt_data", kReportPage);
}

int ja_sms_request_current_db_id(char* buffer, int size) {
  return kvd::Body(buffer, size).Get("sms_current_db_id").Length();
}

// The same constant limits the list in ja_sms_response_get_cell_broadcast_info, so changing it
// moves both the request and the number of nodes kept.
int ja_sms_request_sms_get_cell_broadcast_info(char* buffer, int size) {
  return FirstPageBody(buffer, size, "cb_data_total", kBroadcastPage);
}

int ja_sms_request_delete_sms(char* buffer, int size, const int32_t* ids, int count) {
  // The request buffer of ja_sms_rr_delete_sms has 1024 bytes, less than this area, so there the
  // room in the buffer sets the limit and not the 2048.
  return IdListBody<2048>(buffer, size, "DELETE_SMS", "msg_id", ids, count);
}

int ja_sms_request_set_sms_readed(char* buffer, int size, const int32_t* ids, int count) {
  // The area holds 255 characters of list, which is 51 identifiers of four digits at 5 characters
  // each. The final argument adds the "tag" parameter, which the two delete commands do not send.
  return IdListBody<256>(buffer, size, "SET_MSG_READ", "msg_id", ids, count, true);
}

int ja_sms_request_sms_delete_cell_broadcast_info(char* buffer, int size, const int32_t* ids,
                                                  int count) {
  // The area holds 127 characters of list: 42 identifiers of two digits fill 126, and a 43rd is
  // left out.
  return IdListBody<128>(buffer, size, "CBM_DELETE_MSG", "cbm_msg_id", ids, count);
}

int ja_sms_request_set_sms_config(char* buffer, int size, sms_parameter_record record) {
  const char* save_time = kvd::WordAt(sms_save_time, record.sms_para_validity_period);
  const char* location = kvd::WordAt(sms_save_location, record.sms_para_mem_store);
  if (save_time == nullptr || location == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  char sca[SMS_SCA_SIZE + 1] = {0};
  std::memcpy(sca, record.sms_para_sca, SMS_SCA_SIZE);  // terminated even when full
  kvd::Body body(buffer, size);
  body.Set("SET_MESSAGE_CENTER")
      .Raw("save_time", save_time)
      .Param("MessageCenter", sca)
      .Int("status_save", record.sms_para_status_report)
      .Raw("save_location", location);
  return body.Length();
}

// Appends each identifier as "%d;" to the text already in the area, which must be terminated.
// Returns 1 when all were added and 0 when a pointer is null, the size is below 1 or the area
// fills up; in the last case the identifiers added so far remain.
int _ja_link_sms_id(char* area, int size, const int32_t* ids, int count) {
  // Tested before the pointers, so an empty list succeeds even when the area or the identifiers
  // are null.
  if (count < 1) return 1;
  if (area == nullptr || ids == nullptr || size < 1) return 0;
  size_t length = std::strlen(area);
  for (int i = 0; i < count; ++i) {
    // The longest piece, "-2147483648;", has 12 characters, so it fits with its terminator.
    char piece[16];
    int n = std::snprintf(piece, sizeof piece, "%d;", static_cast<int>(ids[i]));
    // The comparison is >= because n leaves out the terminator. With size 8 and 5 characters in
    // place, "7;" ends at 7 and fits, while "12;" would end at 8 and leave no byte for it.
    if (length + static_cast<size_t>(n) >= static_cast<size_t>(size)) return 0;
    // The extra byte copies the terminator, so the area is a complete string after every step,
    // including when the next identifier is turned away.
    std::memcpy(area + length, piece, static_cast<size_t>(n) + 1);
    length += static_cast<size_t>(n);
  }
  return 1;
}

// ---- Parsers ---------------------------------------------------------------------

int ja_sms_response_sms_operate_status(int* status, const char* text) {
  return kvd::ParseAnswer(0, text, [&](const auto& a) { return OperateStatus(status, a); });
}

int ja_sms_response_current_db_id(int32_t* ids, int* count, const char* text) {
  return kvd::ParseAnswer(0, text, [&](const auto& a) { return CurrentDbIds(ids, count, a); });
}

// ---- Read wrappers ----------------------------------------------------------------

int ja_sms_rr_sms_count(int* device_used, int* device_total, int* sim_used, int* sim_total) {
  sms_capacity_record c = {};
  if (!ja_sms_rr_get_sms_capacity_info(&c)) return 0;
  // Sums in 64 bits, held inside the 32-bit range.
  auto sum = [](int64_t a, int64_t b, int64_t d) {
    // Three 32-bit numbers can't overflow a 64-bit sum. 2147483647 + 1 + 0 gives 2147483648, which
    // is then held at INT32_MAX instead of turning negative in the int.
    int64_t s = a + b + d;
    return static_cast<int>(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
  };
  if (device_used)
    *device_used = sum(c.sms_nv_rev_total, c.sms_nv_send_total, c.sms_nv_draftbox_total);
  if (device_total) *device_total = c.sms_nv_total;
  if (sim_used)
    *sim_used = sum(c.sms_sim_rev_total, c.sms_sim_send_total, c.sms_sim_draftbox_total);
  if (sim_total) *sim_total = c.sms_sim_total;
  return 1;
}

int ja_sms_rr_sms_operate_result(int command, int* status) {
  return kvd::sms::OperateResultWithin(command, status, 0);
}

int ja_sms_rr_sms_current_db_id(int32_t* ids, int* count) {
  return kRead.Run(ja_sms_request_current_db_id,
                   [=](const kvd::JsonAnswer& a) { return CurrentDbIds(ids, count, a); });
}

// ---- The row table's reads and writes ----------------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/sms_api_json_rows.def"

}  // extern "C"
