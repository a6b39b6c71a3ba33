// SPDX-License-Identifier: Apache-2.0
// Every response parser of the SMS bindings over one answer text: the
// message and cell-broadcast lists (walked node by node, released with
// their release functions), the database identifiers into an array of
// exactly SMS_DB_ID_MAX, the counters and settings records on the heap at
// their exact size; and the identifier-list builders with fuzzed sizes and
// identifiers.
//
// Input: <size byte> <identifier count byte> <identifiers, 4 bytes each> <answer text>
#include <memory>

#include "fuzz_util.h"
#include "ja_json.h"
#include "sms_api_json.h"

using kvdfuzz::Exact;

namespace {

void CheckSmsCode(int code) { KVD_FUZZ_CHECK(code == 0 || code == 1); }
void CheckWriteCode(int code) { KVD_FUZZ_CHECK(code == JA_OK || code == JA_REFUSED); }

template <class Record>
void RecordParser(int (*parse)(Record*, const char*), const char* text) {
  auto record = std::make_unique<Record>();
  CheckSmsCode(parse(record.get(), text));
}

void Lists(const char* text) {
  sms_list_node* list = nullptr;
  CheckSmsCode(ja_sms_response_read_sms(&list, text));
  for (const sms_list_node* n = list; n; n = n->next) {
    kvdfuzz::CheckTerminated(n->phonenumber);
    bool zero = false;
    for (uint16_t u : n->content) zero = zero || u == 0;
    KVD_FUZZ_CHECK(zero);
  }
  sms_list_free(list);
  list = nullptr;
  int count = -1;
  CheckSmsCode(ja_sms_response_read_sms_count(&list, &count, text));
  int nodes = 0;
  for (const sms_list_node* n = list; n; n = n->next) ++nodes;
  if (list) KVD_FUZZ_CHECK(nodes <= count);
  sms_list_free(list);

  cb_list_node* cb = nullptr;
  CheckSmsCode(ja_sms_response_get_cell_broadcast_info(&cb, text));
  for (const cb_list_node* n = cb; n; n = n->next) kvdfuzz::CheckTerminated(n->content);
  broadcast_list_free(cb);
}

void Parsers(const char* text) {
  Lists(text);
  RecordParser(ja_sms_response_unread_sms_num, text);
  RecordParser(ja_sms_response_sms_info, text);
  RecordParser(ja_sms_response_sms_capacity_info, text);
  {
    auto status = std::make_unique<int>(-1);
    CheckSmsCode(ja_sms_response_sms_operate_status(status.get(), text));
  }
  {
    auto ids = std::make_unique<int32_t[]>(SMS_DB_ID_MAX);
    auto count = std::make_unique<int>(-1);
    CheckSmsCode(ja_sms_response_current_db_id(ids.get(), count.get(), text));
  }
  for (auto parse : {ja_sms_response_delete_sms, ja_sms_response_set_sms_readed,
                     ja_sms_response_delete_cell_broadcast_info, ja_sms_response_set_sms_config,
                     ja_sms_response_send_sms, ja_sms_response_save_sms})
    CheckWriteCode(parse(text));
}

void Builders(const int32_t* ids, int count, int size) {
  for (auto build : {ja_sms_request_delete_sms, ja_sms_request_set_sms_readed,
                     ja_sms_request_sms_delete_cell_broadcast_info}) {
    Exact out(size);
    build(out.get(), out.size(), ids, count);
    if (size > 0) KVD_FUZZ_CHECK(out.Terminated());
  }
  {
    Exact area(size);
    if (size > 0) area.get()[0] = '\0';
    int r = _ja_link_sms_id(size > 0 ? area.get() : nullptr, size, ids, count);
    KVD_FUZZ_CHECK(r == 0 || r == 1);
    if (size > 0) KVD_FUZZ_CHECK(area.Terminated());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const int out_size = in.Byte() * 8;
  const int count = in.Byte() % 64;
  auto ids = std::make_unique<int32_t[]>(count);
  for (int i = 0; i < count; ++i) ids[i] = in.Int();
  const Exact text = Exact::Text(in.Rest());
  Parsers(text.get());
  Builders(ids.get(), count, out_size);
  return 0;
}
