// SPDX-License-Identifier: Apache-2.0
// SD card and HTTP share bindings: listing, delete, path check, share
// switch and authority, card use mode, card information.
#include "ja_sdcard.h"

#include <json-c/json.h>

#include <cstddef>
#include <cstring>

#include "base/numbers.h"
#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "common/body.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"
#include "kvd_log.h"

extern "C" {

const char* const http_share_status[HTTP_SHARE_STATUS_COUNT] = {"Disabled", "Enabled"};
const char* const http_share_WR_type[HTTP_SHARE_WR_TYPE_COUNT] = {"readOnly", "readWrite"};
const char* const SD_mode[SD_MODE_COUNT] = {"usb_mode", "http_share_mode"};
const char* const http_share_check_file_type[HTTP_SHARE_CHECK_FILE_TYPE_COUNT] = {
    "no_sdcad", "noexist", "exist"};

}  // extern "C"

namespace {

const kvd::Exchange kRead{};
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};
const kvd::Exchange kListing{.kind = HTTP_REQUEST_SET, .body_size = 4096};

// A file name that names one entry of its folder: not empty, no "/", not
// "." or "..". Any other name would point the delete outside the entry.
bool OneEntry(const char* name) {
  return name != nullptr && *name != '\0' && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// ---- Listing answer ---------------------------------------------------------

constexpr const char* kNoCard = "no_sdcad";
constexpr const char* kNoFolder = "noexist";

bool NamesAbsence(const char* text) {
  return std::strstr(text, kNoCard) != nullptr || std::strstr(text, kNoFolder) != nullptr;
}

// Whether the answer says there is no card or no such folder: either word
// anywhere in it except inside the entries of the listing (the objects of
// the "fileInfo" array), so that a file named after a word is still listed.
// A "fileInfo" that is not an array of entries is looked at like the rest.
bool NoCardOrFolder(const char* text, const kvd::JsonAnswer& answer) {
  if (!NamesAbsence(text)) return false;
  json_object* result = nullptr;
  json_object* entries = nullptr;
  if (!answer.Ok() || !json_object_object_get_ex(answer.root(), "result", &result) ||
      !json_object_is_type(result, json_type_object) ||
      !json_object_object_get_ex(result, "fileInfo", &entries) ||
      !json_object_is_type(entries, json_type_array))
    return true;
  for (int i = 0, n = kvd::ArrayLength(entries); i < n; ++i) {
    json_object* entry = kvd::ArrayElement(entries, i);
    if (!json_object_is_type(entry, json_type_object) &&
        NamesAbsence(json_object_to_json_string(entry)))
      return true;
  }
  // Look again with the entries taken out, then put them back.
  json_object_get(entries);
  json_object_object_del(result, "fileInfo");
  bool named = NamesAbsence(json_object_to_json_string(answer.root()));
  json_object_object_add(result, "fileInfo", entries);
  return named;
}

// "totalRecord" read through a 10-byte area (at most 9 characters); its
// leading decimal number, 0 when missing or without digits.
int TotalRecord(json_object* result) {
  char text[10] = {0};
  kvd::MemberText(result, "totalRecord", text, sizeof text);
  return kvd::LeadingOr(text, 0);
}

// One listed entry; missing members leave the zeroed node's fields empty.
using Node = file_list_node;
const kvd::Field kEntryFields[] = {
    KVD_TEXT_FIELD(Node, fileName),
    KVD_TEXT_FIELD(Node, attribute),
    KVD_NUMBER_FIELD(Node, size),
    KVD_TEXT_FIELD(Node, lastUpdateTime),
};

// The page's entries, a chain of the "result" object's "fileInfo".
const kvd::ListRow<file_list_node> kEntries{
    .member = "fileInfo",
    .fields = kEntryFields,
    .bound = {FILE_LIST_PAGE_MAX, kvd::log::kSdk, "ja_file_list_response_read_data"}};

// ---- Card information -------------------------------------------------------

using Info = sd_card_info;
const kvd::Field kInfoFields[] = {
    KVD_NUMBER_FIELD(Info, sdcard_mode_option),
    KVD_NUMBER_FIELD(Info, sd_card_state),
    {"HTTP_SHARE_STATUS", offsetof(Info, http_share_status), kvd::FieldKind::kPosition, 50,
     http_share_status},
    {"HTTP_SHARE_WR_AUTH", offsetof(Info, http_share_wr_auth), kvd::FieldKind::kPosition, 50,
     http_share_WR_type},
    {"HTTP_SHARE_FILE", offsetof(Info, http_share_file), kvd::FieldKind::kText,
     sizeof(Info::http_share_file)},
};

// The two share fields are written in every case: 0 when missing.
constexpr size_t kInfoZeroed[] = {offsetof(Info, http_share_status),
                                  offsetof(Info, http_share_wr_auth)};
const kvd::RecordRow kInfo{.fields = kInfoFields, .zeroed = kInfoZeroed};

// The path check's answer: its "result" word's position, 0 when missing.
const kvd::PositionRow kCheckFile{{"result"}, http_share_check_file_type};

// The listing's page: no card or folder, or no listing object, is 1001.
// The list is the entries row's, read from the "result" object once the
// absence words, the object and its total have been looked at; a caller
// may ask for the total alone (a null list).
int Listing(file_list_node** list, int* total, const kvd::JsonAnswer& answer) {
  if (answer.text() == nullptr) return JA_REFUSED;
  if (NoCardOrFolder(answer.text(), answer)) return JA_REFUSED;
  if (list != nullptr) *list = nullptr;
  json_object* result = nullptr;
  if (!answer.Ok() || !json_object_object_get_ex(answer.root(), "result", &result) ||
      result == nullptr)
    return JA_REFUSED;
  // A refusal names a word where the listing's object belongs.
  if (!json_object_is_type(result, json_type_object)) return JA_REFUSED;
  if (total != nullptr) *total = TotalRecord(result);
  if (list == nullptr) return JA_OK;
  return kvd::ReadList(kEntries, list, nullptr, result);
}

}  // namespace

extern "C" {

void file_list_free(file_list_node* list) { kvd::FreeChain(list); }

// ---- Listing -------------------------------------------------------------------

int ja_file_list_request_get_shared_list(char* buffer, int size, const char* path, int page) {
  if (path == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  return body.Set("HTTPSHARE_ENTERFOLD")
      .Param("path_SD_CARD", path)
      .Int("indexPage", page)
      .Length();
}

int ja_file_list_response_read_data(file_list_node** list, int* total, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return Listing(list, total, a); });
}

int ja_rr_get_shared_document_list(const char* path, int page, int* total, file_list_node** list) {
  return kListing.Run(
      [=](char* b, int n) { return ja_file_list_request_get_shared_list(b, n, path, page); },
      [=](const kvd::JsonAnswer& a) { return Listing(list, total, a); });
}

// ---- Delete --------------------------------------------------------------------

int ja_request_delete_document(char* buffer, int size, const char* path, const char* name) {
  if (path == nullptr || !OneEntry(name)) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  return body.Set("HTTPSHARE_DEL").Param("path_SD_CARD", path).Param("name_SD_CARD", name).Length();
}

// ---- Share switch, authority and folder ---------------------------------------

int ja_request_set_http_share_status(char* buffer, int size, int share_switch, int authority,
                                     const char* folder) {
  const char* on = kvd::WordAt(http_share_status, share_switch);
  const char* rw = kvd::WordAt(http_share_WR_type, authority);
  if (on == nullptr || rw == nullptr || folder == nullptr)
    return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  body.Set("HTTPSHARE_AUTH_SET")
      .Raw("HTTP_SHARE_STATUS", on)
      .Raw("HTTP_SHARE_WR_AUTH", rw)
      .Param("HTTP_SHARE_FILE", folder);
  return body.Length();
}

// ---- Path check ----------------------------------------------------------------

int ja_request_set_http_share_check_file(char* buffer, int size, const char* path) {
  if (path == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  return body.Set("GOFORM_HTTPSHARE_CHECK_FILE").Param("path_SD_CARD", path).Length();
}

// ---- Card use mode -------------------------------------------------------------

int ja_request_set_SD_mode(char* buffer, int size, int mode) {
  const char* word = kvd::WordAt(SD_mode, mode);
  if (word == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  return body.Set("HTTPSHARE_MODE_SET").Raw("mode_set", word).Length();
}

// ---- The row table: card information and writes -------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/ja_sdcard_rows.def"

}  // extern "C"
