// SPDX-License-Identifier: Apache-2.0
// Wi-Fi bindings: the access point's write commands, the reads of its
// settings, and the two client lists built as one heap block each.
#include "ja_wifi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "common/body.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "common/words.h"
#include "ja_json.h"
#include "kvd_log.h"

// Builds the access point's command and query bodies, and turns the answers into numbers, records
// or heap-allocated lists. A write goes from its wrapper through a request builder to the shared
// write exchange. Reads of one number or one record are rows of data: the same row names what is
// asked for and how the answer is stored, through the Build and Parse overloads. Reads with their
// own rules, such as the coverage word and the two client lists, pair a builder with a parser by
// hand. The list parsers check that the answer is valid JSON before they look for the array.
static_assert(sizeof(int) == sizeof(int32_t), "record numbers are read as int");

extern "C" {

// Used in both directions: a write turns the position into a word, a read turns the word back into
// its position. The order is therefore part of the interface, with 0 for "short_mode" and 2 for
// "long_mode".
const char* const wifi_coverage_type[WIFI_COVERAGE_TYPE_COUNT] = {"short_mode", "medium_mode",
                                                                  "long_mode"};

}  // extern "C"

namespace {

const kvd::Exchange kRead{};
const kvd::Exchange kWrite{.kind = HTTP_REQUEST_SET};

// The server's encoded keys of the basic information are secrets (the
// registry in common/secrets.cc names them, with the store names of the keys
// themselves, for every answer to any request).
// ---- Record fields: one table fills the record and names the members -------

#define NUMBER(record, name) KVD_NUMBER_FIELD(record, name)
#define TEXT(record, name) KVD_TEXT_FIELD(record, name)

const kvd::Field kBasicFields[] = {
    NUMBER(wifi_basic_info, m_ssid_enable),
    TEXT(wifi_basic_info, SSID1),
    TEXT(wifi_basic_info, AuthMode),
    NUMBER(wifi_basic_info, HideSSID),
    TEXT(wifi_basic_info, WPAPSK1_encode),  // a secret (common/secrets.cc)
    NUMBER(wifi_basic_info, MAX_Access_num),
    TEXT(wifi_basic_info, EncrypType),
    TEXT(wifi_basic_info, m_SSID),
    TEXT(wifi_basic_info, m_AuthMode),
    NUMBER(wifi_basic_info, m_HideSSID),
    TEXT(wifi_basic_info, m_WPAPSK1_encode),  // a secret (common/secrets.cc)
    NUMBER(wifi_basic_info, m_MAX_Access_num),
    TEXT(wifi_basic_info, m_EncrypType),
};

const kvd::Field kAdvanceFields[] = {
    NUMBER(wifi_advance_info, WirelessMode), TEXT(wifi_advance_info, CountryCode),
    NUMBER(wifi_advance_info, Channel),      NUMBER(wifi_advance_info, HT_MCS),
    TEXT(wifi_advance_info, wifi_band),      NUMBER(wifi_advance_info, wifi_11n_cap),
};

// The white and black lists arrive as plain text in this record. The list of black-listed hosts
// with their names is a separate read that uses kBlackHostFields.
const kvd::Field kFilterFields[] = {
    NUMBER(wifi_mac_filter_info, ACL_mode),
    TEXT(wifi_mac_filter_info, wifi_mac_white_list),
    TEXT(wifi_mac_filter_info, wifi_mac_black_list),
};

// The field name is also the JSON member name, so the spelling of whitch_ssid has to stay as it is
// for the member to be found.
const kvd::Field kStationFields[] = {
    TEXT(wifi_station, ssid),    TEXT(wifi_station, mac_addr),    TEXT(wifi_station, hostname),
    TEXT(wifi_station, ip_addr), TEXT(wifi_station, whitch_ssid),
};

const kvd::Field kBlackHostFields[] = {
    TEXT(wifi_black_list_host, HostName),
    TEXT(wifi_black_list_host, HostMAC),
};

#undef TEXT
#undef NUMBER

// ---- Reads that differ only in data: each is a row ---------------------------

const kvd::RecordRow kBasic{kBasicFields};
const kvd::RecordRow kFilter{kFilterFields};
const kvd::RecordRow kAdvance{kAdvanceFields};

#include "bindings/row_table_rows.h"
// The rows of the table.
#include "bindings/ja_wifi_rows.def"

constexpr kvd::MemberRow kCoverage{"wifi_coverage"};
constexpr kvd::MemberRow kStationMac{"station_mac"};

// The coverage's position, stored also when the member is missing (0). Not
// a position row: a null output is refused and the word has a 50-byte area.
int Coverage(int* coverage, const kvd::JsonAnswer& answer) {
  if (coverage == nullptr) return JA_REFUSED;
  char word[50] = {0};
  const bool found = answer.Text("wifi_coverage", word, sizeof word);
  *coverage = kvd::PositionOf(wifi_coverage_type, word);  // also when missing: 0
  return found ? JA_OK : JA_REFUSED;
}

// Not a text row: the caller's area has no size (JA_WIFI_STATION_MAC_SIZE).
int StationMac(char* out, const kvd::JsonAnswer& answer) {
  return answer.Text("station_mac", out, JA_WIFI_STATION_MAC_SIZE) ? JA_OK : JA_REFUSED;
}

// Connected clients and black-listed hosts: no request sends a count, so a
// list holds at most this many entries (more than the 2,048-byte black-list
// text can name, more than any client limit of the access point).
constexpr int kListLimit = 128;

const kvd::ListRow<wifi_black_list> kBlackHosts{
    .request = "black_list_add_hostname",
    .member = "BlackList",
    .fields = kBlackHostFields,
    .bound = {kListLimit, kvd::log::kSdk, "ja_wifi_response_get_wifi_black_list_add_hostname"}};

// The station list's array is the answer's first member, under either of
// two names: the name its text opens with picks the row's member.
struct StationRow : kvd::ListRow<wifi_station_list> {};
const StationRow kStations{
    {.request = "station_list_add_ssid",
     .member = "station_list_add_ssid",
     .fields = kStationFields,
     .bound = {kListLimit, kvd::log::kSdk, "ja_wifi_response_get_station_list"}}};

int Parse(const StationRow& row, wifi_station_list** list, const kvd::JsonAnswer& answer) {
  for (const char* name : {"station_list_add_ssid", "station_list"}) {
    if (check_json_array_name_equal(answer.text(), name) != 0) continue;
    kvd::ListRow<wifi_station_list> named = row;
    named.member = name;
    return kvd::Parse(named, list, answer);
  }
  return JA_REFUSED;
}

}  // namespace

extern "C" {

// ---- Write commands ----------------------------------------------------------

int ja_wifi_request_set_sleep_duration(char* buffer, int size, int duration) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_SLEEP_INFO").Int("sysIdleTimeToSleep", duration);
  return body.Length();
}

int ja_wifi_request_set_coverage(char* buffer, int size, int coverage) {
  const char* word = kvd::WordAt(wifi_coverage_type, coverage);
  if (word == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_COVERAGE").Raw("wifi_coverage", word);
  return body.Length();
}

int ja_wifi_request_set_wifi_state(char* buffer, int size, int state) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_INFO").Raw("isTest", "false").Int("wifiEnabled", state);
  return body.Length();
}

int ja_request_set_wifi_multi_ssid_state(char* buffer, int size, int state) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_INFO").Raw("isTest", "false").Int("m_ssid_enable", state);
  return body.Length();
}

int ja_wifi_request_set_SSID1_Max_Device(char* buffer, int size, const char* ssid, int limit) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_SSID1_SETTINGS").Param("ssid", ssid).Int("MAX_Access_num", limit);
  return body.Length();
}

int ja_wifi_rr_set_ssid1_max_connect_device(const char* ssid, int limit) {
  // Refused before anything is sent: the builder would send a null text as empty.
  if (ssid == nullptr) return JA_REFUSED;
  return kWrite.Write(
      [=](char* b, int n) { return ja_wifi_request_set_SSID1_Max_Device(b, n, ssid, limit); });
}

int ja_wifi_request_set_SSID2_Max_Device(char* buffer, int size, const char* ssid, int limit) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_SSID2_SETTINGS").Param("m_SSID", ssid).Int("m_MAX_Access_num", limit);
  return body.Length();
}

int ja_wifi_rr_set_ssid2_max_connect_device(const char* ssid, int limit) {
  // Refused before anything is sent: the builder would send a null text as empty.
  if (ssid == nullptr) return JA_REFUSED;
  return kWrite.Write(
      [=](char* b, int n) { return ja_wifi_request_set_SSID2_Max_Device(b, n, ssid, limit); });
}

int ja_wifi_request_set_wps_pbc_enable(char* buffer, int size, const char* encoded_ssid) {
  if (encoded_ssid == nullptr) return kvd::Body(buffer, size).Refuse().Length();
  kvd::Body body(buffer, size);
  // Already URL-encoded by the caller: placed as it is once checked.
  body.Set("WIFI_WPS_SET")
      .Encoded("WPS_SSID", encoded_ssid)
      .Raw("wps_mode", "PBC")
      .Raw("wps_pin", "");
  return body.Length();
}

int ja_wifi_request_set_black_list(char* buffer, int size, const char* black_list) {
  kvd::Body body(buffer, size);
  body.Set("WIFI_MAC_FILTER")
      .Raw("macFilteringMode", "2")
      .Param("black_list", black_list)
      .Raw("white_list", "");
  return body.Length();
}

int ja_wifi_rr_set_block_black_list(const char* black_list) {
  // Refused before anything is sent: the builder would send a null text as empty.
  if (black_list == nullptr) return JA_REFUSED;
  return kWrite.Write(
      [=](char* b, int n) { return ja_wifi_request_set_black_list(b, n, black_list); });
}

int ja_wifi_request_set_main_guest_ssid_access_device_num(char* buffer, int size, int main_limit,
                                                          int guest_limit) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_MAXACCESS_MAIN_GUEST")
      .Int("MAX_Access_num", main_limit)
      .Int("m_MAX_Access_num", guest_limit);
  return body.Length();
}

int ja_wifi_request_set_wifi_max_access_device_num(char* buffer, int size, int total_limit) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_MAXACCESS_MAIN_GUEST").Int("WiFi_MAX_Access_Num", total_limit);
  return body.Length();
}

int ja_wifi_request_set_wifi_band(char* buffer, int size, const char* band) {
  kvd::Body body(buffer, size);
  body.Set("SET_WIFI_INFO").Param("wifi_band", band);
  return body.Length();
}

int ja_wifi_rr_set_wifi_band(const char* band) {
  // Refused before anything is sent: the builder would send a null text as empty.
  if (band == nullptr) return JA_REFUSED;
  return kWrite.Write([=](char* b, int n) { return ja_wifi_request_set_wifi_band(b, n, band); });
}

// ---- Coverage and the connected station ----------------------------------------

int ja_wifi_request_read_coverage(char* buffer, int size) { return Build(kCoverage, buffer, size); }

int ja_wifi_response_read_coverage(int* coverage, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return Coverage(coverage, a); });
}

int ja_wifi_rr_read_coverage(int* coverage) {
  return kRead.Run(ja_wifi_request_read_coverage,
                   [=](const kvd::JsonAnswer& a) { return Coverage(coverage, a); });
}

int ja_request_get_connected_wifi_station(char* buffer, int size) {
  return Build(kStationMac, buffer, size);
}

int ja_response_get_connected_wifi_station(char* out, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return StationMac(out, a); });
}

int ja_rr_get_connected_wifi_station(char* out) {
  return kRead.Run(ja_request_get_connected_wifi_station,
                   [=](const kvd::JsonAnswer& a) { return StationMac(out, a); });
}

// ---- The row table's reads and writes ---------------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/ja_wifi_rows.def"

// ---- Helpers ------------------------------------------------------------------------

int check_json_array_name_equal(const char* text, const char* name) {
  // The result follows strcmp in that 0 means equal; null input, text without a quoted word and a
  // different name all give -1.
  if (text == nullptr || name == nullptr) return -1;
  // This is a plain scan for the first quoted word, not a JSON parse. It finds the first member's
  // name only when the text starts as an object with a member.
  const char* open = std::strchr(text, '"');
  if (open == nullptr) return -1;
  const char* start = open + 1;
  // The next quote ends the name, whether or not a backslash stands before it, so names are
  // expected to hold no escaped quotes.
  const char* close = std::strchr(start, '"');
  if (close == nullptr) return -1;
  size_t n = static_cast<size_t>(close - start);
  // The length test is needed because strncmp looks at only n characters. The 12 characters of
  // "station_list" also begin the 21 of "station_list_add_ssid", and without the test that pair
  // would count as equal.
  return n == std::strlen(name) && std::strncmp(start, name, n) == 0 ? 0 : -1;
}

int _get_wifi_mode_index(const char* const* table, int count, const char* text) {
  // Passes its arguments on unchanged, so the result for an unknown word is whatever
  // _get_mode_index returns.
  return _get_mode_index(table, count, text);
}

}  // extern "C"
