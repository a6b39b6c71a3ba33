// SPDX-License-Identifier: Apache-2.0
// Status polling bindings: the combined status poll, the network basic
// information and the signal measurements. Each parser walks a table of the
// record's fields: member name, how it is read, where it goes.
#include "ja_polling.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bindings/exchange.h"
#include "bindings/row_table.h"
#include "bindings/rows.h"
#include "common/body.h"
#include "common/fields.h"
#include "common/json_answer.h"
#include "ja_json.h"

// Asks the device for groups of status values and turns its JSON answers into C records. Each
// group has one field table that serves both directions: the request builder takes the member
// names from it, and the parser fills the record by it. The ja_get functions hand a builder and a
// parser to the shared exchange, and both halves can also be called on their own. Two parsers
// adjust the record once the table has been read: the combined poll doubles rscp, and the signal
// read replaces display_rssi on LTE.
static_assert(sizeof(int) == sizeof(int32_t), "record numbers are read as int");

extern "C" {

// The record keeps a word's position in this table, so "ppp_connected" is stored as 2. Reordering
// the words changes the numbers that callers see.
const char* const polling_ppp_status[POLLING_PPP_STATUS_COUNT] = {
    "UnknownState",      "ppp_disconnected", "ppp_connected",      "ppp_connecting",
    "ppp_disconnecting", "ipv6_connected",   "ipv4_ipv6_connected"};
// Position 0 is a real state here, not an unknown one as in the tables that start with
// "UnknownState".
const char* const polling_modem_main_state[POLLING_MODEM_MAIN_STATE_COUNT] = {
    "modem_init_complete", "modem_waitpin", "modem_waitpuk", "modem_imsi_waitnck",
    "modem_sim_undetected"};
const char* const polling_modem_domain_state[POLLING_MODEM_DOMAIN_STATE_COUNT] = {
    "UnknownState", "CS_ONLY", "PS_ONLY", "CS_PS"};
const char* const roamStatus[ROAM_STATUS_COUNT] = {"Home", "Internal", "International"};

}  // extern "C"

namespace {

using kvd::Field;
using kvd::FieldKind;

#define NUMBER(record, name) KVD_NUMBER_FIELD(record, name)
#define TEXT(record, name) KVD_TEXT_FIELD(record, name)
// The area is the size in bytes of the space the word is read through, so it must hold the longest
// word of the table and its terminator: "modem_sim_undetected" needs 21 of the 24 given below.
#define POSITION(record, name, area, words) \
  Field { KVD_FIELD(record, name), FieldKind::kPosition, area, words }

using Poll = ja_polling_info;
const Field kPollFields[] = {
    NUMBER(Poll, signalbar),
    NUMBER(Poll, wan_csq),
    TEXT(Poll, network_type),
    TEXT(Poll, network_provider),
    POSITION(Poll, ppp_status, 48, polling_ppp_status),
    POSITION(Poll, modem_main_state, 24, polling_modem_main_state),
    TEXT(Poll, rmcc),
    TEXT(Poll, rmnc),
    POSITION(Poll, domain_stat, 20, polling_modem_domain_state),
    TEXT(Poll, cell_id),
    TEXT(Poll, lac_code),
    NUMBER(Poll, rssi),
    NUMBER(Poll, rscp),
    NUMBER(Poll, lte_rssi),
    NUMBER(Poll, lte_rsrq),
    NUMBER(Poll, lte_rsrp),
    NUMBER(Poll, lte_snr),
    TEXT(Poll, ecio),
    NUMBER(Poll, sms_received_flag),
    NUMBER(Poll, sts_received_flag),
    {KVD_FIELD(Poll, simcard_roam), FieldKind::kPositionIfFound, 16, roamStatus},
    {KVD_FIELD(Poll, cbm_received_flag), FieldKind::kNumber, 0, {}, /*counts=*/false},
};

using Basic = ja_network_basic_info;
// domain_stat and simcard_roam stay text in this record, while kPollFields stores them as
// positions in a word table.
const Field kBasicFields[] = {
    NUMBER(Basic, signalbar),      NUMBER(Basic, wan_csq),   TEXT(Basic, network_type),
    TEXT(Basic, network_provider), TEXT(Basic, domain_stat), TEXT(Basic, simcard_roam),
};

// "wan_csq" is asked for but not read; "rssi" fills two fields.
using Rssi = ja_network_rssi_info;
const Field kRssiFields[] = {
    NUMBER(Rssi, signalbar),
    {"wan_csq", 0, FieldKind::kListed},
    TEXT(Rssi, network_type),
    NUMBER(Rssi, rssi),
    NUMBER(Rssi, rscp),
    NUMBER(Rssi, ecio),
    NUMBER(Rssi, lte_rssi),
    NUMBER(Rssi, lte_rsrq),
    NUMBER(Rssi, lte_rsrp),
    NUMBER(Rssi, lte_snr),
    {"rssi",
     offsetof(Rssi, display_rssi),
     FieldKind::kNumber,
     0,
     {},
     true,
     /*listed=*/false},
};

#undef POSITION
#undef TEXT
#undef NUMBER

// Twice the value, held inside the 32-bit range.
int32_t Doubled(int32_t v) {
  // Widened before multiplying, since doubling in 32 bits could overflow: 1,500,000,000 becomes
  // 3,000,000,000 here and is then held at 2,147,483,647, while -45 simply gives -90.
  int64_t d = 2 * static_cast<int64_t>(v);
  if (d > INT32_MAX) return INT32_MAX;
  if (d < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(d);
}

const kvd::Exchange kRead{};

const kvd::RecordRow kBasic{kBasicFields};
const kvd::RecordRow kRssi{kRssiFields};

int Polling(ja_polling_info* info, const kvd::JsonAnswer& answer) {
  if (info == nullptr) return JA_REFUSED;
  int result = kvd::ReadFields(answer, info, kPollFields) ? JA_OK : JA_REFUSED;
  info->rscp = Doubled(info->rscp);  // also when it was left unread
  return result;
}

int RssiInfo(ja_network_rssi_info* info, const kvd::JsonAnswer& answer) {
  if (info == nullptr) return JA_REFUSED;
  int result = kvd::ReadFields(answer, info, kRssiFields) ? JA_OK : JA_REFUSED;
  // On LTE the screen shows the LTE signal.
  if (std::strcmp(info->network_type, "LTE") == 0) info->display_rssi = info->lte_rssi;
  return result;
}

}  // namespace

extern "C" {

int ja_request_all_polling(char* buffer, int size) {
  kvd::Body body(buffer, size);
  kvd::GetFields(body, kPollFields)
      .Raw("multi_data", "1")
      .Raw("sms_received_flag_flag", "0")
      .Raw("sts_received_flag_flag", "0")
      .Raw("cbm_received_flag_flag", "0");
  return body.Length();
}

int ja_response_all_polling(ja_polling_info* info, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return Polling(info, a); });
}

int ja_get_polling(ja_polling_info* info) {
  return kRead.Run(ja_request_all_polling,
                   [info](const kvd::JsonAnswer& a) { return Polling(info, a); });
}

int ja_request_network_rssi_info(char* buffer, int size) { return Build(kRssi, buffer, size); }

int ja_response_network_rssi_info(ja_network_rssi_info* info, const char* text) {
  return kvd::ParseAnswer(JA_REFUSED, text, [&](const auto& a) { return RssiInfo(info, a); });
}

int ja_get_network_rssi_info(ja_network_rssi_info* info) {
  return kRead.Run(ja_request_network_rssi_info,
                   [info](const kvd::JsonAnswer& a) { return RssiInfo(info, a); });
}

// ---- Reads of the row table --------------------------------------------------

#include "bindings/row_table_exports.h"
// The exported functions of the table's rows.
#include "bindings/ja_polling_rows.def"

}  // extern "C"
