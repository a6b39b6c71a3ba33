// Network status and connection: radio technology, domain, roaming,
// operator, signal, language, the international-roaming switch, the data
// call's dial state and mode, and connect / disconnect. Words of the web
// server and the store become the API's numbers through the tables below.
#include <strings.h>

#include <cstring>
#include <optional>
#include <span>

#include "Device_UI_SDK.h"
#include "ja_dev.h"
#include "ja_polling.h"
#include "kiv_platform.h"
#include "kvd_log.h"

namespace {

constexpr const char* kModule = "Device_UI_SDK";
constexpr int kItemSize = 128;

struct WordRow {
  const char* word;
  int number;
};

struct WordTable {
  std::span<const WordRow> rows;
  bool ignore_case;
};

// The number of the first row whose word equals text, if any.
std::optional<int> Find(const WordTable& table, const char* text) {
  if (text == nullptr) return std::nullopt;
  for (const WordRow& row : table.rows) {
    bool equal = table.ignore_case ? strcasecmp(row.word, text) == 0 : std::strcmp(row.word, text) == 0;
    if (equal) return row.number;
  }
  return std::nullopt;
}

int Convert(const WordTable& table, const char* text, int fallback) {
  return Find(table, text).value_or(fallback);
}

constexpr WordRow kNetworkTypeRows[] = {
    {"EDGE", 2},
    {"GPRS", 2},
    {"GSM", 2},
    {"UMTS", 3},
    {"HSDPA", 3},
    {"HSUPA", 3},
    {"HSPA", 3},
    {"HSPA+", 3},
    {"DC-HSPA+", 3},
    {"LTE", 4},
    {"CDMA", 5},
    {"HDR", 6},
    {"CDMA_HDR", 7},
    {"LIMITED_SERVICE", 8},
    {"LIMITED_SERVICE_GSM", 8},
    {"LIMITED_SERVICE_WCDMA", 8},
    {"LIMITED_SERVICE_LTE", 8},
    {"LIMITED_SERVICE_HDR", 8},
    {"LIMITED_SERVICE_CDMA_HDR", 8},
    {"LIMITED SERVICE", 8},
    {"NO_SERVICE", 9},
    {"NO SERVICE", 9},
};
constexpr WordTable kNetworkType{kNetworkTypeRows, true};

constexpr WordRow kRoamRows[] = {{"Home", 1}, {"Internal", 2}, {"International", 3}};
constexpr WordTable kRoam{kRoamRows, false};

constexpr WordRow kDomainRows[] = {{"CS_PS", 0}, {"CS_ONLY", 1}, {"PS_ONLY", 2}};
constexpr WordTable kDomain{kDomainRows, false};

constexpr WordRow kDialStateRows[] = {
    {"ppp_connected", 1},  {"ipv6_connected", 1},    {"ipv4_ipv6_connected", 1},
    {"ppp_connecting", 0}, {"ppp_disconnecting", 2}, {"ppp_disconnected", 3},
};
constexpr WordTable kDialState{kDialStateRows, false};

constexpr WordRow kDialModeRows[] = {{"auto_dial", 1}, {"manual_dial", 2}};
constexpr WordTable kDialMode{kDialModeRows, false};

constexpr WordRow kRoamSwitchRows[] = {{"on", 1}, {"off", 0}};
constexpr WordTable kRoamSwitch{kRoamSwitchRows, false};

// At most size - 1 characters, always terminated; size 0 writes nothing.
void CopyText(char* out, int size, const char* text) {
  if (out == nullptr || size <= 0) return;
  size_t n = std::strlen(text);
  size_t max = static_cast<size_t>(size) - 1;
  if (n > max) n = max;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// Reads a store item into a zeroed 128-byte area; false when unreadable.
bool ReadItem(const char* name, char (&area)[kItemSize]) {
  std::memset(area, 0, sizeof area);
  if (kiv_nvconfig_read(name, area, sizeof area) == 1) {
    area[sizeof area - 1] = '\0';
    return true;
  }
  std::memset(area, 0, sizeof area);
  return false;
}

// The network basic information into a zeroed record.
bool BasicInfo(ja_network_basic_info& info) {
  info = ja_network_basic_info{};
  return ja_get_network_basic_info(&info) == 0;
}

}  // namespace

extern "C" {

int _Get_NetworkType(const char* text) {
  KVD_LOG(kModule, "_Get_NetworkType: value=%s\n", text ? text : "");
  return Convert(kNetworkType, text, 0);
}

int _Get_RoamType(const char* text) {
  KVD_LOG(kModule, "_Get_RoamType: value=%s\n", text ? text : "");
  return Convert(kRoam, text, 0);
}

int _Get_Domain_Type(const char* text) {
  KVD_LOG(kModule, "_Get_Domain_Type: value=%s\n", text ? text : "");
  return Convert(kDomain, text, 3);
}

// ---- Over the network basic information -------------------------------------

int KVD_GetNetworkStatus(int* type, int* domain, int* roam) {
  KVD_LOG(kModule, "KVD_GetNetworkStatus enter\n");
  if (type == nullptr || domain == nullptr || roam == nullptr) return 1;
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "networkType=%s,domainState=%s,roam=%s\n", info.network_type, info.domain_stat,
          info.simcard_roam);
  *type = _Get_NetworkType(info.network_type);
  *domain = _Get_Domain_Type(info.domain_stat);
  *roam = _Get_RoamType(info.simcard_roam);
  KVD_LOG(kModule, "inetworkType=%d,idomainStatus=%d,iroamStatus=%d\n", *type, *domain, *roam);
  return 0;
}

int KVD_GetNetworkType(char* buffer, int size) {
  KVD_LOG(kModule, "KVD_GetNetworkType enter\n");
  if (buffer == nullptr) return 1;
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "networkType=%s\n", info.network_type);
  CopyText(buffer, size, info.network_type);
  return 0;
}

int KVD_GetNetworkOriginalStatus(char* buffer, int size, int* roam) {
  KVD_LOG(kModule, "KVD_GetNetworkOriginalInfo enter\n");
  if (buffer == nullptr || roam == nullptr) return 1;
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "networkType=%s,domainState=%s,roam=%s\n", info.network_type, info.domain_stat,
          info.simcard_roam);
  CopyText(buffer, size, info.network_type);
  *roam = _Get_RoamType(info.simcard_roam);
  return 0;
}

int KVD_GetWanProvider(char* buffer, int size) {
  KVD_LOG(kModule, "KVD_GetWanProvider enter\n");
  if (buffer == nullptr) return 1;
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "nework provider=%s\n", info.network_provider);
  CopyText(buffer, size, info.network_provider);
  return 0;
}

int KVD_GetWanSignal(int* bars) {
  KVD_LOG(kModule, "KVD_GetWanSignal enter\n");
  if (bars == nullptr) return 1;
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "signalbar = %d\n", info.signalbar);
  *bars = info.signalbar;
  return 0;
}

int KVD_GetSignalStrength(int* rssi) {
  KVD_LOG(kModule, "KVD_GetSignalStrength enter\n");
  if (rssi == nullptr) return 1;
  ja_network_rssi_info info{};
  if (ja_get_network_rssi_info(&info) != 0) return 1;
  KVD_LOG(kModule, "rssi = %d,networkType = %s\n", info.display_rssi, info.network_type);
  *rssi = info.display_rssi;
  return 0;
}

// ---- Language ----------------------------------------------------------------

int KVD_SetLanguage(const char* language) {
  KVD_LOG(kModule, "KVD_SetLanguage enter\n");
  if (language == nullptr) return 1;
  int err = ja_rr_set_language(language);
  KVD_LOG(kModule, "KVD_SetLanguage language=%s,err=%d\n", language, err);
  return err != 0 ? 1 : 0;
}

int KVD_GetLanguage(char* buffer, int size) {
  KVD_LOG(kModule, "KVD_GetLanguage enter\n");
  if (buffer == nullptr) return 1;
  int err = ja_rr_get_language(buffer, size);
  // Only a successful read has put a terminated text into the buffer.
  KVD_LOG(kModule, "KVD_GetLanguage language=%s,err=%d\n", err == 0 ? buffer : "", err);
  return err != 0 ? 1 : 0;
}

// ---- International roaming ---------------------------------------------------

int KVD_SetInternationalRoamEnable(int state) {
  KVD_LOG(kModule, "KVD_SetInternationalRoamEnable enter\n");
  const char* option = state != 0 ? "on" : "off";
  char dial_mode[kItemSize];
  ReadItem("dial_mode", dial_mode);  // unreadable: sent without a connection mode
  int err = ja_rr_set_roam_setting_option(option, dial_mode);
  KVD_LOG(kModule, "istate=%d,roam option=%s,dial mode=%s\n", state, option, dial_mode);
  return err != 0 ? 1 : 0;
}

int KVD_GetInternationalRoamEnable(int* state) {
  KVD_LOG(kModule, "KVD_GetInternationalRoamEnable enter\n");
  if (state == nullptr) return 1;
  char value[kItemSize];
  if (!ReadItem("roam_setting_option", value)) {
    KVD_LOG(kModule, "KVD_GetInternationalRoamEnable: failure\n");
    return 1;
  }
  if (std::optional<int> on = Find(kRoamSwitch, value)) *state = *on;
  KVD_LOG(kModule, "KVD_GetInternationalRoamEnable: *istatus=%d\n", *state);
  return 0;
}

// ---- Data call -----------------------------------------------------------------

int KVD_GetDialStatus(int* state) {
  KVD_LOG(kModule, "KVD_GetDialStatus enter\n");
  if (state == nullptr) return 1;
  char value[kItemSize];
  if (!ReadItem("ppp_status", value)) {
    KVD_LOG(kModule, "KVD_GetDialStatus: failure\n");
    return 1;
  }
  KVD_LOG(kModule, "KVD_GetDialStatus: pBuf=%s\n", value);
  *state = Convert(kDialState, value, 5);
  KVD_LOG(kModule, "KVD_GetDialStatus: *istatus=%d\n", *state);
  return 0;
}

int KVD_GetDialMode(int* mode) {
  KVD_LOG(kModule, "KVD_GetDialMode enter\n");
  if (mode == nullptr) return 1;
  char value[kItemSize];
  if (!ReadItem("dial_mode", value)) return 1;
  KVD_LOG(kModule, "KVD_GetDialMode: pBuf=%s\n", value);
  *mode = Convert(kDialMode, value, 0);
  KVD_LOG(kModule, "KVD_GetDialMode: dial_mode=%d\n", *mode);
  return 0;
}

int KVD_Connect(void) {
  KVD_LOG(kModule, "KVD_Connect enter\n");
  int err = ja_net_rr_connect_network();
  KVD_LOG(kModule, "KVD_Connect ,err=%d\n", err);
  return err != 0 ? 1 : 0;
}

int KVD_Disconnect(void) {
  KVD_LOG(kModule, "KVD_Disconnect enter\n");
  int err = ja_net_rr_disconnect_network(1);
  KVD_LOG(kModule, "KVD_Disconnect ,err=%d\n", err);
  return err != 0 ? 1 : 0;
}

int KVD_GetModemMainState(int* state) { return 1; }

}  // extern "C"
