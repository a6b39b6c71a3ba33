// SPDX-License-Identifier: Apache-2.0
// Network selection bindings: scan, scan status and list, manual
// registration and its result, technology preference, selection mode.
#include "ja_network_select.h"

#include <json-c/json.h>

#include <cstring>
#include <optional>
#include <span>

#include "base/numbers.h"
#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "common/body.h"
#include "common/json_answer.h"
#include "common/lists.h"
#include "common/text.h"
#include "common/words.h"
#include "ja_json.h"
#include "kvd_log.h"

extern "C" {

const char* const network_mode[NETWORK_MODE_COUNT] = {
    "NETWORK_auto", "GSM_preferred", "WCDMA_preferred", "Only_GSM", "Only_WCDMA", "", "", "", "",
    "Only_LTE"};
const char* const net_select_status[NET_SELECT_STATUS_COUNT] = {
    "manual_selecting", "manual_selected", "manual_search_fail"};
const char* const net_select_result[NET_SELECT_RESULT_COUNT] = {"manual_registing",
                                                                "manual_success", "manual_fail"};

}  // extern "C"

namespace {

const kvd::Exchange kRead{};
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};

// The position reads: the member's word (through a 24-byte area) found in
// its table; the position is always stored, 0 when the member is missing
// (an empty word still finds the table's first empty entry).
#include "bindings/row_table_rows.h"
// The rows of the table.
#include "bindings/ja_network_select_rows.def"

constexpr kvd::MemberRow kContents{"m_netselect_contents"};
constexpr kvd::MemberRow kSelectionMode{"net_select_mode"};

// ---- The scan list ------------------------------------------------------------

constexpr size_t kContentsArea = 2048;  // at most 2,047 characters
constexpr size_t kEntryArea = 128;      // at most 127 characters per entry

// A decimal number as the formatted-scan "%d" reads it (leading blanks,
// optional sign, at least one digit), held inside the 32-bit range; p moves
// past it.
bool ReadDecimal(const char*& p, int32_t* out) {
  std::optional<int32_t> value = kvd::LeadingInt32(p);
  if (!value) return false;
  *out = *value;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '-' || *p == '+') ++p;
  while (*p >= '0' && *p <= '9') ++p;
  return true;
}

// Text up to the next "," (at least one, at most size - 1 characters) into
// field. A longer text fills the field and leaves p before its rest, so the
// "," that must follow is not found.
bool ReadPart(const char*& p, char* field, size_t size) {
  size_t n = 0;
  while (p[n] != '\0' && p[n] != ',' && n < size - 1) ++n;
  if (n == 0) return false;
  std::memcpy(field, p, n);
  field[n] = '\0';
  p += n;
  return true;
}

bool Comma(const char*& p) {
  if (*p != ',') return false;
  ++p;
  return true;
}

// state "," name "," code "," type; reading stops at the first part that
// does not match.
void FillNode(net_list_node* node, const char* entry) {
  const char* p = entry;
  (void)(ReadDecimal(p, &node->networkState) && Comma(p) &&
         ReadPart(p, node->plmn, sizeof node->plmn) && Comma(p) &&
         ReadPart(p, node->mccmnc, sizeof node->mccmnc) && Comma(p) &&
         ReadDecimal(p, &node->networkType));
}

// The member's string as sent (escapes resolved) into a zeroed area of
// kContentsArea bytes; a member that is not a string gives its JSON text.
bool ContentsMember(const kvd::JsonAnswer& answer, char (&area)[kContentsArea]) {
  std::memset(area, 0, sizeof area);
  json_object* member = nullptr;
  if (!answer.Ok() || !json_object_object_get_ex(answer.root(), "m_netselect_contents", &member) ||
      member == nullptr)
    return false;
  if (!json_object_is_type(member, json_type_string))
    return answer.Text("m_netselect_contents", area, sizeof area) != 0;
  kvd::CopyText(area, json_object_get_string(member));
  return true;
}

// Not a position row: two words of their own, and any other word leaves the
// mode as it was.
int SelectionMode(int* mode, const kvd::JsonAnswer& answer) {
  char word[24] = {0};
  if (!answer.Text("net_select_mode", word, sizeof word)) return JA_REFUSED;
  if (mode != nullptr) {
    if (std::strcmp(word, "auto_select") == 0) *mode = NET_SELECTION_MODE_AUTO;
    if (std::strcmp(word, "manual_select") == 0) *mode = NET_SELECTION_MODE_MANUAL;
  }
  return JA_OK;
}

}  // namespace

extern "C" {

int _parse_net_list(const char* text, net_list_node** head) {
  if (text == nullptr || head == nullptr || *text == '\0') return JA_REFUSED;
  // One entry per ";" (a final one adds none); at most as many as the
  // scan's contents area can name, whatever text a caller passes.
  int entries = 1;
  for (const char* s = std::strchr(text, ';'); s != nullptr; s = std::strchr(s + 1, ';'))
    if (s[1] != '\0') ++entries;
  const int kept = kvd::Bounded(
      entries, {static_cast<int>(kContentsArea) - 1, kvd::log::kSdk, "_parse_net_list"});
  // Released whole when a node cannot be had; handed over only complete.
  kvd::NodeChain<net_list_node> chain;
  const char* p = text;
  for (;;) {
    const char* end = std::strchr(p, ';');
    size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    char entry[kEntryArea] = {0};
    std::memcpy(entry, p, length < sizeof entry ? length : sizeof entry - 1);

    net_list_node* node = chain.Append();
    if (node == nullptr) return JA_REFUSED;
    FillNode(node, entry);

    if (end == nullptr || end[1] == '\0' || chain.size() == kept) break;
    p = end + 1;
  }
  *head = chain.Take();
  return JA_OK;
}

}  // extern "C"

namespace {

// The scan list of the answer's contents.
int NetList(net_list_node** head, const kvd::JsonAnswer& answer) {
  char contents[kContentsArea];
  if (!ContentsMember(answer, contents)) return JA_REFUSED;
  return _parse_net_list(contents, head);
}

}  // namespace

extern "C" {

// ---- Scan list ----------------------------------------------------------------

int ja_network_request_net_select_contents(char* buffer, int size) {
  return Build(kContents, buffer, size);
}

int ja_network_response_net_select_contents(net_list_node** head, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return NetList(head, a); });
}

int ja_net_rr_scan_network_result(net_list_node** head) {
  return kRead.Run(ja_network_request_net_select_contents,
                   [head](const kvd::JsonAnswer& a) { return NetList(head, a); });
}

// ---- Manual registration ------------------------------------------------------

namespace {
bool ValidRequest(const net_register_request* request) {
  return request != nullptr &&
         std::memchr(request->NetworkNumber, '\0', sizeof request->NetworkNumber) != nullptr;
}
}  // namespace

int ja_network_request_set_network(char* buffer, int size, const net_register_request* request) {
  if (!ValidRequest(request)) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  body.Set("SET_NETWORK").Param("NetworkNumber", request->NetworkNumber).Int("Rat", request->Rat);
  return body.Length();
}

// ---- Technology preference ----------------------------------------------------

int ja_network_request_set_network_mode(char* buffer, int size, int position) {
  const char* word = kvd::WordAt(network_mode, position);
  if (word == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  return body.Set("SET_BEARER_PREFERENCE").Raw("BearerPreference", word).Length();
}

// ---- Selection mode -----------------------------------------------------------

int ja_network_request_get_selection_mode(char* buffer, int size) {
  return Build(kSelectionMode, buffer, size);
}

int ja_network_response_get_selection_mode(int* mode, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return SelectionMode(mode, a); });
}

int ja_net_rr_get_network_selection_mode(int* mode) {
  return kRead.Run(ja_network_request_get_selection_mode,
                   [mode](const kvd::JsonAnswer& a) { return SelectionMode(mode, a); });
}

// ---- The row table's reads and writes ----------------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/ja_network_select_rows.def"

}  // extern "C"
