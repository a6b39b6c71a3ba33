// SD card and HTTP share bindings: listing, delete, path check, share
// switch and authority, card use mode, card information.
#include "ja_sdcard.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bindings/exchange.h"
#include "ja_json.h"
#include "web/form_value.h"
#include "web/json_answer.h"

extern "C" {

const char* const http_share_status[HTTP_SHARE_STATUS_COUNT] = {"Disabled", "Enabled"};
const char* const http_share_WR_type[HTTP_SHARE_WR_TYPE_COUNT] = {"readOnly", "readWrite"};
const char* const SD_mode[SD_MODE_COUNT] = {"usb_mode", "http_share_mode"};
const char* const http_share_check_file_type[HTTP_SHARE_CHECK_FILE_TYPE_COUNT] = {
    "no_sdcad", "noexist", "exist"};

}  // extern "C"

namespace {

constexpr const char* kSet = "goformId=";
constexpr int kBody = 1000;
constexpr int kListingBody = 4096;

const kvd::Exchange kRead{};
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};
const kvd::Exchange kListing{.kind = HTTP_REQUEST_SET, .body_size = kListingBody};

// The word at `position` of a table of `count`, or null outside it.
const char* Word(const char* const* table, int count, int position) {
  return position >= 0 && position < count ? table[position] : nullptr;
}

// A builder that refuses: an empty body and -1.
int Refuse(char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  return -1;
}

// Whether a builder's body fits `room` bytes: asked with no buffer, a
// builder gives the length it needs (or -1 when it refuses). A body that
// would be cut is never sent.
bool Fits(kvd::FunctionRef<int(char*, int)> build, int room) {
  int needed = build(nullptr, 0);
  return needed >= 0 && needed < room;
}

// A write command judged by its "result" member, refused (1001) without a
// request when its body cannot be built whole.
int RunWrite(kvd::FunctionRef<int(char*, int)> build) {
  if (!Fits(build, kBody)) return JA_REFUSED;
  return kWrite.Run(build, [](const char* text) { return ja_get_return_code(text); });
}

// ---- Listing answer ---------------------------------------------------------

constexpr const char* kNoCard = "no_sdcad";
constexpr const char* kNoFolder = "noexist";

bool NamesAbsence(const char* text) {
  return std::strstr(text, kNoCard) != nullptr || std::strstr(text, kNoFolder) != nullptr;
}

// Whether the answer says there is no card or no such folder: either word
// anywhere in it except inside the entries of the listing, so that a file
// named after a word is still listed.
bool NoCardOrFolder(const char* text, const kvd::JsonAnswer& answer) {
  if (!NamesAbsence(text)) return false;
  json_object* result = nullptr;
  json_object* entries = nullptr;
  if (!answer.ok() || !json_object_object_get_ex(answer.root(), "result", &result) ||
      !json_object_is_type(result, json_type_object) ||
      !json_object_object_get_ex(result, "fileInfo", &entries) || entries == nullptr)
    return true;
  // Look again with the entries taken out, then put them back.
  json_object_get(entries);
  json_object_object_del(result, "fileInfo");
  bool named = NamesAbsence(json_object_to_json_string(answer.root()));
  json_object_object_add(result, "fileInfo", entries);
  return named;
}

// A member's leading decimal number, read through an area of `area` bytes
// (at most 20); 0 when missing or without digits.
int NumberThrough(json_object* object, const char* key, int area) {
  char text[20] = {0};
  kvd::MemberText(object, key, text, area);
  return kvd::LeadingNumber(text);
}

void FillEntry(file_list_node* node, json_object* entry) {
  ja_get_value_by_key_from_object(node->fileName, sizeof node->fileName, entry, "fileName");
  ja_get_value_by_key_from_object(node->attribute, sizeof node->attribute, entry, "attribute");
  ja_get_value_by_key_from_object(node->lastUpdateTime, sizeof node->lastUpdateTime, entry,
                                  "lastUpdateTime");
  node->size = NumberThrough(entry, "size", 20);
}

// ---- Card information -------------------------------------------------------

// A word member's position in a two-entry table; exact comparison, a
// missing member or other word give 0. True when the member was found.
bool SwitchMember(const kvd::JsonAnswer& answer, const char* member, const char* const* table,
                  int count, int32_t* out) {
  char word[50] = {0};
  bool found = answer.Text(member, word, sizeof word) != 0;
  *out = found ? _get_mode_index(table, count, word) : 0;
  return found;
}

}  // namespace

extern "C" {

void file_list_free(file_list_node* list) {
  while (list != nullptr) {
    file_list_node* next = list->next;
    std::free(list);
    list = next;
  }
}

// ---- Listing -------------------------------------------------------------------

int ja_file_list_request_get_shared_list(char* buffer, int size, const char* path, int page) {
  if (path == nullptr) return Refuse(buffer, size);
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s&%s%d", kSet, "HTTPSHARE_ENTERFOLD",
                       "path_SD_CARD=", kvd::FormValue(path).c_str(), "indexPage=", page);
}

int ja_file_list_response_read_data(file_list_node** list, int* total, const char* text) {
  if (text == nullptr) return JA_REFUSED;
  kvd::JsonAnswer answer(text);
  if (NoCardOrFolder(text, answer)) return JA_REFUSED;
  if (list != nullptr) *list = nullptr;
  json_object* result = nullptr;
  if (!answer.ok() || !json_object_object_get_ex(answer.root(), "result", &result) ||
      result == nullptr)
    return JA_REFUSED;
  // A refusal names a word where the listing's object belongs.
  if (!json_object_is_type(result, json_type_object)) return JA_REFUSED;
  if (total != nullptr) *total = NumberThrough(result, "totalRecord", 10);

  json_object* entries = nullptr;
  if (list == nullptr || !json_object_object_get_ex(result, "fileInfo", &entries) ||
      !json_object_is_type(entries, json_type_array))
    return JA_OK;
  size_t count = json_object_array_length(entries);
  file_list_node* last = nullptr;
  for (size_t i = 0; i < count; ++i) {
    auto* node = static_cast<file_list_node*>(std::calloc(1, sizeof(file_list_node)));
    if (node == nullptr) return JA_REFUSED;  // the caller releases *list
    if (last == nullptr)
      *list = node;
    else
      last->next = node;
    last = node;
    FillEntry(node, json_object_array_get_idx(entries, i));
  }
  return JA_OK;
}

int ja_rr_get_shared_document_list(const char* path, int page, int* total, file_list_node** list) {
  auto build = [=](char* b, int n) { return ja_file_list_request_get_shared_list(b, n, path, page); };
  if (!Fits(build, kListingBody)) return JA_REFUSED;
  return kListing.Run(build, [=](const char* t) { return ja_file_list_response_read_data(list, total, t); });
}

// ---- Delete --------------------------------------------------------------------

int ja_request_delete_document(char* buffer, int size, const char* path, const char* name) {
  if (path == nullptr || name == nullptr) return Refuse(buffer, size);
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s&%s%s", kSet, "HTTPSHARE_DEL",
                       "path_SD_CARD=", kvd::FormValue(path).c_str(), "name_SD_CARD=",
                       kvd::FormValue(name).c_str());
}

int ja_response_delete_document(const char* text) { return ja_get_return_code(text); }

int ja_rr_delete_document(const char* path, const char* name) {
  return RunWrite([=](char* b, int n) { return ja_request_delete_document(b, n, path, name); });
}

// ---- Share switch, authority and folder ---------------------------------------

int ja_request_set_http_share_status(char* buffer, int size, int share_switch, int authority,
                                     const char* folder) {
  const char* on = Word(http_share_status, HTTP_SHARE_STATUS_COUNT, share_switch);
  const char* rw = Word(http_share_WR_type, HTTP_SHARE_WR_TYPE_COUNT, authority);
  if (on == nullptr || rw == nullptr || folder == nullptr) return Refuse(buffer, size);
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s&%s%s&%s%s", kSet,
                       "HTTPSHARE_AUTH_SET", "HTTP_SHARE_STATUS=", on, "HTTP_SHARE_WR_AUTH=", rw,
                       "HTTP_SHARE_FILE=", kvd::FormValue(folder).c_str());
}

int ja_response_set_http_share_status(const char* text) { return ja_get_return_code(text); }

int ja_rr_set_http_share_status(int share_switch, int authority, const char* folder) {
  return RunWrite([=](char* b, int n) {
    return ja_request_set_http_share_status(b, n, share_switch, authority, folder);
  });
}

// ---- Path check ----------------------------------------------------------------

int ja_request_set_http_share_check_file(char* buffer, int size, const char* path) {
  if (path == nullptr) return Refuse(buffer, size);
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s", kSet, "GOFORM_HTTPSHARE_CHECK_FILE",
                       "path_SD_CARD=", kvd::FormValue(path).c_str());
}

int ja_response_set_http_share_check_file(int* result, const char* text) {
  char word[50] = {0};
  bool found = kvd::JsonAnswer(text).Text("result", word, sizeof word) != 0;
  int position = 0;
  for (int i = 0; found && i < HTTP_SHARE_CHECK_FILE_TYPE_COUNT; ++i)
    if (std::strcmp(word, http_share_check_file_type[i]) == 0) position = i;
  if (result != nullptr) *result = position;
  return found ? JA_OK : JA_REFUSED;
}

int ja_rr_set_http_share_check_file(const char* path, int* result) {
  auto build = [path](char* b, int n) { return ja_request_set_http_share_check_file(b, n, path); };
  if (!Fits(build, kBody)) return JA_REFUSED;
  return kWrite.Run(build, [result](const char* t) { return ja_response_set_http_share_check_file(result, t); });
}

// ---- Card use mode -------------------------------------------------------------

int ja_request_set_SD_mode(char* buffer, int size, int mode) {
  const char* word = Word(SD_mode, SD_MODE_COUNT, mode);
  if (word == nullptr) return Refuse(buffer, size);
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s", kSet, "HTTPSHARE_MODE_SET",
                       "mode_set=", word);
}

int ja_response_set_SD_mode(const char* text) { return ja_get_return_code(text); }

int ja_rr_set_SD_mode(int mode) {
  return RunWrite([mode](char* b, int n) { return ja_request_set_SD_mode(b, n, mode); });
}

// ---- Card information ----------------------------------------------------------

int ja_request_get_SD_info(char* buffer, int size) {
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s,%s,%s,%s,%s&%s%s", "cmd=",
                       "sdcard_mode_option", "sd_card_state", "HTTP_SHARE_STATUS",
                       "HTTP_SHARE_WR_AUTH", "HTTP_SHARE_FILE", "multi_data=", "1");
}

int ja_response_SD_card_info(sd_card_info* info, const char* text) {
  if (info == nullptr) return JA_REFUSED;
  kvd::JsonAnswer answer(text);
  int mode = info->sdcard_mode_option;
  int state = info->sd_card_state;
  bool all = answer.Number("sdcard_mode_option", &mode) != 0;
  all = answer.Number("sd_card_state", &state) != 0 && all;
  info->sdcard_mode_option = mode;
  info->sd_card_state = state;
  all = SwitchMember(answer, "HTTP_SHARE_STATUS", http_share_status, HTTP_SHARE_STATUS_COUNT,
                     &info->http_share_status) && all;
  all = SwitchMember(answer, "HTTP_SHARE_WR_AUTH", http_share_WR_type, HTTP_SHARE_WR_TYPE_COUNT,
                     &info->http_share_wr_auth) && all;
  all = answer.Text("HTTP_SHARE_FILE", info->http_share_file, sizeof info->http_share_file) != 0 &&
        all;
  return all ? JA_OK : JA_REFUSED;
}

int ja_rr_get_SD_info(sd_card_info* info) {
  return kRead.Run([](char* b, int n) { return ja_request_get_SD_info(b, n); },
                   [info](const char* t) { return ja_response_SD_card_info(info, t); });
}

}  // extern "C"
