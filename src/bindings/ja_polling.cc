// Status polling bindings: the combined status poll, the network basic
// information and the signal measurements. Each parser walks a table of the
// record's fields: member name, how it is read, where it goes.
#include "ja_polling.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bindings/exchange.h"
#include "ja_json.h"
#include "web/json_answer.h"

static_assert(sizeof(int) == sizeof(int32_t), "record numbers are read as int");

extern "C" {

const char* const polling_ppp_status[POLLING_PPP_STATUS_COUNT] = {
    "UnknownState",      "ppp_disconnected", "ppp_connected",       "ppp_connecting",
    "ppp_disconnecting", "ipv6_connected",   "ipv4_ipv6_connected"};
const char* const polling_modem_main_state[POLLING_MODEM_MAIN_STATE_COUNT] = {
    "modem_init_complete", "modem_waitpin", "modem_waitpuk", "modem_imsi_waitnck",
    "modem_sim_undetected"};
const char* const polling_modem_domain_state[POLLING_MODEM_DOMAIN_STATE_COUNT] = {
    "UnknownState", "CS_ONLY", "PS_ONLY", "CS_PS"};
const char* const roamStatus[ROAM_STATUS_COUNT] = {"Home", "Internal", "International"};

}  // extern "C"

namespace {

enum class Kind {
  kNumber,  // decimal number into an int32 field
  kText,    // text into a char[size] field
  kIndex,   // word read into a size-byte area, then its position in the table
  kRoam,    // word read into a size-byte area; an exact table word sets its position
};

struct Field {
  const char* member;
  size_t offset;
  Kind kind;
  int size = 0;  // text field or word area
  const char* const* table = nullptr;
  int count = 0;
  bool counts = true;  // a missing member makes the result 1001
};

constexpr size_t kWordArea = 64;  // larger than every word area below

// Reads every field of `fields` into `record`; 0 when every counted member
// was found, else 1001.
template <size_t N>
int ReadFields(const kvd::JsonAnswer& answer, void* record, const Field (&fields)[N]) {
  bool all = true;
  char* base = static_cast<char*>(record);
  for (const Field& f : fields) {
    char* at = base + f.offset;
    int found = 0;
    switch (f.kind) {
      case Kind::kNumber:
        found = answer.Number(f.member, reinterpret_cast<int*>(at));
        break;
      case Kind::kText:
        found = answer.Text(f.member, at, f.size);
        break;
      case Kind::kIndex:
      case Kind::kRoam: {
        char word[kWordArea] = {0};
        found = answer.Text(f.member, word, f.size);
        if (!found) break;
        int32_t position = f.kind == Kind::kIndex ? _get_mode_index(f.table, f.count, word) : -1;
        if (f.kind == Kind::kRoam)
          for (int i = 0; i < f.count && position < 0; ++i)
            if (std::strcmp(f.table[i], word) == 0) position = i;
        if (position >= 0) std::memcpy(at, &position, sizeof position);
        break;
      }
    }
    if (!found && f.counts) all = false;
  }
  return all ? JA_OK : JA_REFUSED;
}

#define FIELD(record, name) #name, offsetof(record, name)
#define NUMBER(record, name) {FIELD(record, name), Kind::kNumber}
#define TEXT(record, name) {FIELD(record, name), Kind::kText, sizeof(record::name)}

using Poll = ja_polling_info;
const Field kPollFields[] = {
    NUMBER(Poll, signalbar),
    NUMBER(Poll, wan_csq),
    TEXT(Poll, network_type),
    TEXT(Poll, network_provider),
    {FIELD(Poll, ppp_status), Kind::kIndex, 48, polling_ppp_status, POLLING_PPP_STATUS_COUNT},
    {FIELD(Poll, modem_main_state), Kind::kIndex, 24, polling_modem_main_state,
     POLLING_MODEM_MAIN_STATE_COUNT},
    TEXT(Poll, rmcc),
    TEXT(Poll, rmnc),
    {FIELD(Poll, domain_stat), Kind::kIndex, 20, polling_modem_domain_state,
     POLLING_MODEM_DOMAIN_STATE_COUNT},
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
    {FIELD(Poll, simcard_roam), Kind::kRoam, 16, roamStatus, ROAM_STATUS_COUNT},
    {FIELD(Poll, cbm_received_flag), Kind::kNumber, 0, nullptr, 0, false},
};

using Basic = ja_network_basic_info;
const Field kBasicFields[] = {
    NUMBER(Basic, signalbar),       NUMBER(Basic, wan_csq),   TEXT(Basic, network_type),
    TEXT(Basic, network_provider), TEXT(Basic, domain_stat), TEXT(Basic, simcard_roam),
};

using Rssi = ja_network_rssi_info;
const Field kRssiFields[] = {
    NUMBER(Rssi, signalbar),
    {"rssi", offsetof(Rssi, display_rssi), Kind::kNumber},
    TEXT(Rssi, network_type),
    NUMBER(Rssi, rssi),
    NUMBER(Rssi, rscp),
    NUMBER(Rssi, ecio),
    NUMBER(Rssi, lte_rssi),
    NUMBER(Rssi, lte_rsrq),
    NUMBER(Rssi, lte_rsrp),
    NUMBER(Rssi, lte_snr),
};

#undef TEXT
#undef NUMBER
#undef FIELD

constexpr const char* kPollMembers =
    "signalbar,wan_csq,network_type,network_provider,ppp_status,modem_main_state,rmcc,rmnc,"
    "domain_stat,cell_id,lac_code,rssi,rscp,lte_rssi,lte_rsrq,lte_rsrp,lte_snr,ecio,"
    "sms_received_flag,sts_received_flag,simcard_roam,cbm_received_flag";
constexpr const char* kBasicMembers =
    "signalbar,wan_csq,network_type,network_provider,domain_stat,simcard_roam";
constexpr const char* kRssiMembers =
    "signalbar,wan_csq,network_type,rssi,rscp,ecio,lte_rssi,lte_rsrq,lte_rsrp,lte_snr";

// Twice the value, held inside the 32-bit range.
int32_t Doubled(int32_t v) {
  int64_t d = 2 * static_cast<int64_t>(v);
  if (d > INT32_MAX) return INT32_MAX;
  if (d < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(d);
}

const kvd::Exchange kRead{};

}  // namespace

extern "C" {

int ja_request_all_polling(char* buffer, int size) {
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s&%s%s&%s%s&%s%s", "cmd=", kPollMembers,
                       "multi_data=", "1", "sms_received_flag_flag=", "0",
                       "sts_received_flag_flag=", "0", "cbm_received_flag_flag=", "0");
}

int ja_response_all_polling(ja_polling_info* info, const char* text) {
  if (info == nullptr) return JA_REFUSED;
  int result = ReadFields(kvd::JsonAnswer(text), info, kPollFields);
  info->rscp = Doubled(info->rscp);  // also when it was left unread
  return result;
}

int ja_get_polling(ja_polling_info* info) {
  return kRead.Run([](char* b, int n) { return ja_request_all_polling(b, n); },
                   [info](const char* t) { return ja_response_all_polling(info, t); });
}

int ja_request_network_basic_info(char* buffer, int size) {
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s", "cmd=", kBasicMembers, "multi_data=", "1");
}

int ja_response_network_basic_info(ja_network_basic_info* info, const char* text) {
  if (info == nullptr) return JA_REFUSED;
  return ReadFields(kvd::JsonAnswer(text), info, kBasicFields);
}

int ja_get_network_basic_info(ja_network_basic_info* info) {
  return kRead.Run([](char* b, int n) { return ja_request_network_basic_info(b, n); },
                   [info](const char* t) { return ja_response_network_basic_info(info, t); });
}

int ja_request_network_rssi_info(char* buffer, int size) {
  return std::snprintf(buffer, kvd::BodyRoom(size), "%s%s&%s%s", "cmd=", kRssiMembers, "multi_data=", "1");
}

int ja_response_network_rssi_info(ja_network_rssi_info* info, const char* text) {
  if (info == nullptr) return JA_REFUSED;
  int result = ReadFields(kvd::JsonAnswer(text), info, kRssiFields);
  // On LTE the screen shows the LTE signal.
  if (std::strcmp(info->network_type, "LTE") == 0) info->display_rssi = info->lte_rssi;
  return result;
}

int ja_get_network_rssi_info(ja_network_rssi_info* info) {
  return kRead.Run([](char* b, int n) { return ja_request_network_rssi_info(b, n); },
                   [info](const char* t) { return ja_response_network_rssi_info(info, t); });
}

}  // extern "C"
