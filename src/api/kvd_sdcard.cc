// SPDX-License-Identifier: Apache-2.0
// SD card and HTTP share: page listing, delete, path check, share switch,
// authority and folder, card use mode, and the card information getters,
// each over the SD-card bindings.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Device_UI_SDK.h"
#include "api/kvd_binding_rows.h"
#include "common/api.h"
#include "common/json_text.h"
#include "ja_sdcard.h"
#include "kvd_log.h"

// Moves data between the SD-card bindings and the caller's plain variables and arrays. A listing
// arrives as a linked list, is copied into the caller's array and is then freed, so the caller
// owns no nodes. The information getters share RunInfoGetter and differ by a constant description
// that names the field and the log texts. Changing the share switch first reads the current
// settings and sends them back with the new value, whereas the full setter takes all three from
// the caller.
static_assert(sizeof(shared_document::fileName) == sizeof(file_list_node::fileName) &&
                  sizeof(shared_document::attribute) == sizeof(file_list_node::attribute) &&
                  sizeof(shared_document::lastUpdateTime) == sizeof(file_list_node::lastUpdateTime),
              "a listed entry is copied field by field");

namespace {

constexpr const char* kModule = kvd::log::kSdk;

// For log lines that are written before the null checks: %s needs a valid string, and a refused
// call should still leave its trace.
const char* Shown(const char* text) { return text != nullptr ? text : ""; }

// Switches and modes are limited to exactly 0 and 1; other non-zero numbers are refused, not
// treated as on.
bool IsFlag(int value) { return value == 0 || value == 1; }

// Field by field, terminated inside the record.
template <size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  // One byte less than the array is copied and the last one is set to zero, so a source without a
  // terminator is cut instead of running on. With N = 16, bytes 0 to 14 are copied and byte 15 is
  // 0. Both arrays must have the same N, or the call doesn't compile.
  std::memcpy(to, from, N - 1);
  to[N - 1] = '\0';
}

// ---- Getters over the card information -------------------------------------

// One field of the card information: stored only when the exchange succeeded.
template <int32_t sd_card_info::*Field>
int CardInfo(int* out) {
  sd_card_info info{};
  const int code = ja_rr_get_SD_info(&info);
  if (code == 0) *out = info.*Field;
  return code;
}

// The enter line has no line end; the value's line follows a success only.
#define KVD_CARD_GETTER(fn, field, shown, failed)                                   \
  {                                                                                 \
    .function = #fn, .binding = CardInfo<&sd_card_info::field>,                     \
    .enter_at = kvd::rows::Enter::kBeforeCheck, .enter_tail = "", .label = (shown), \
    .line = kvd::rows::ValueLine::kOnSuccess, .failure = (failed)                   \
  }

constexpr kvd::rows::BindingGetter kInfoGetters[] = {
    KVD_CARD_GETTER(KVD_GetTcardSharedEnable, http_share_status, "HTTP_SHARE_STATUS",
                    "KVD_GetTcardSharedEnable return failed"),
    KVD_CARD_GETTER(KVD_GetTcardSharedAuthority, http_share_wr_auth, "sd card share authrity",
                    "sd card share authrity return failed \n"),
    KVD_CARD_GETTER(KVD_GetTcardUsedMode, sdcard_mode_option, "KVD_GetTcardUsedMode sd card mode",
                    "KVD_GetTcardUsedMode return failed! \n"),
    KVD_CARD_GETTER(KVD_GetSDCardStates, sd_card_state, "sd card state", nullptr),
};

}  // namespace

// Ties the two limits together at compile time. If the binding's page grew beyond the array's, the
// copy loop would stop early and silently drop entries.
static_assert(FILE_LIST_PAGE_MAX == KVD_SHARED_DOCUMENT_PAGE_MAX,
              "the binding's page is the page the caller's array holds");

extern "C" {

void _KVD_ParseFileList(const file_list_node* list, int* count, shared_document* documents) {
  // Returns before the count is touched, so with a null array the caller's count keeps its old
  // value.
  if (documents == nullptr) return;
  int n = 0;
  // The loop ends at the end of the list or at a full array, whichever comes first. An empty list
  // gives a count of 0, and array entries from the count onwards are not written.
  for (const file_list_node* node = list; node != nullptr && n < KVD_SHARED_DOCUMENT_PAGE_MAX;
       node = node->next, ++n) {
    shared_document& d = documents[n];
    d.size = node->size;
    CopyField(d.fileName, node->fileName);
    CopyField(d.attribute, node->attribute);
    CopyField(d.lastUpdateTime, node->lastUpdateTime);
  }
  // The count is optional here, although KVD_GetSharedDocumentList insists on it.
  if (count != nullptr) *count = n;
}

int KVD_GetSharedDocumentList(const char* path, int page, int* total, int* count,
                              shared_document* documents) {
  KVD_LOG(kModule, "KVD_GetSharedDocumentList path=%s,indexPage=%d\n", Shown(path), page);
  if (path == nullptr || total == nullptr || count == nullptr || documents == nullptr) return 1;
  file_list_node* list = nullptr;
  // The total goes straight from the binding to the caller, while the count comes from the copied
  // nodes: the total isn't limited by the array, the count is.
  int err = ja_rr_get_shared_document_list(path, page, total, &list);
  if (err != 0) {
    // A failed call may have left a partial list, so it is released here too, and both numbers are
    // set to 0 so that the caller doesn't use a stale or half-filled result.
    file_list_free(list);
    *total = 0;
    *count = 0;
    return 1;
  }
  // The binding keeps at most the page the array holds (and logs the rest).
  _KVD_ParseFileList(list, count, documents);
  // Freeing is possible at this point because the records hold copies of the texts, not pointers
  // into the nodes.
  file_list_free(list);
  return 0;
}

int KVD_DeleteDocument(const char* path, const char* name) {
  KVD_LOG(kModule, "KVD_DeleteDocument path=%s,fileName=%s\n", Shown(path), Shown(name));
  if (path == nullptr || name == nullptr) return 1;
  return kvd::ApiResult(ja_rr_delete_document(path, name));
}

int KVD_SetHttpShareAuth(int share_switch, int authority, const char* folder) {
  KVD_LOG(kModule, "KVD_SetHttpShareAuth enable=%d,readwrite=%d,name=%s\n", share_switch, authority,
          Shown(folder));
  // Checked after the log line, so a refused call shows its values. An empty folder name passes
  // this test; just null is refused.
  if (!IsFlag(share_switch) || !IsFlag(authority) || folder == nullptr) return 1;
  return kvd::ApiResult(ja_rr_set_http_share_status(share_switch, authority, folder));
}

int KVD_CheckHttpShareExist(const char* path, int* result) {
  if (path == nullptr || result == nullptr) return 1;
  KVD_LOG(kModule, "KVD_CheckHttpShareExist path=%s\n", path);
  // There are two separate answers: the return value tells whether the check could be made, and
  // *result what it found.
  int err = ja_rr_set_http_share_check_file(path, result);
  KVD_LOG(kModule, "KVD_CheckHttpShareExist checkResult=%d\n", *result);
  return kvd::ApiResult(err);
}

KVD_BINDING_GETTER(kInfoGetters, KVD_GetTcardSharedEnable)
KVD_BINDING_GETTER(kInfoGetters, KVD_GetTcardSharedAuthority)
KVD_BINDING_GETTER(kInfoGetters, KVD_GetTcardUsedMode)
KVD_BINDING_GETTER(kInfoGetters, KVD_GetSDCardStates)

int KVD_SetTcardSharedEnable(int share_switch) {
  kvd::LogEnter("KVD_SetTcardSharedEnable", kModule, "status", share_switch);
  if (!IsFlag(share_switch)) return 1;
  sd_card_info info{};
  int err = ja_rr_get_SD_info(&info);
  if (err != 0) {
    KVD_LOG(kModule, "KVD_SetTcardSharedEnable failed, err =%d\n", err);
    return 1;
  }
  // The folder as the web server holds it: the card information gives its
  // JSON text form ("\/mmc2"), which would rename the share if sent back.
  char folder[sizeof info.http_share_file];
  if (!kvd::UnescapeJsonText(info.http_share_file, folder)) {
    KVD_LOG(kModule, "KVD_SetTcardSharedEnable failed, sharefile=%s\n", info.http_share_file);
    return 1;
  }
  KVD_LOG(kModule, "KVD_SetTcardSharedEnable status=%d,shareAuth=%d,sharefile=%s", share_switch,
          static_cast<int>(info.http_share_wr_auth), folder);
  err = ja_rr_set_http_share_status(share_switch, info.http_share_wr_auth, folder);
  KVD_LOG(kModule, "KVD_SetTcardSharedEnable return =%d ", err);
  return kvd::ApiResult(err);
}

int KVD_SetTcardUsedMode(int mode) {
  kvd::LogEnter("KVD_SetTcardUsedMode", kModule, "mode", mode);
  if (!IsFlag(mode)) return 1;
  int err = ja_rr_set_SD_mode(mode);
  KVD_LOG(kModule, "KVD_SetTcardUsedMode return code =%d\n", err);
  return kvd::ApiResult(err);
}

}  // extern "C"
