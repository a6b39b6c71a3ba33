// Network status and connection: radio technology, domain, roaming,
// operator, signal, language, the international-roaming switch, the data
// call's dial state and mode, and connect / disconnect. Words of the web
// server and the store become the API's numbers through the tables below.
#include <optional>

#include "Device_UI_SDK.h"
#include "common/api.h"
#include "common/network_words.h"
#include "common/store.h"
#include "common/text.h"
#include "common/words.h"
#include "ja_dev.h"
#include "ja_polling.h"
#include "kvd_log.h"

namespace {

// Reads status through two routes: a network information record fetched afresh for each call, and
// single store items such as "ppp_status" and "dial_mode". Words from either route pass through
// word tables to become numbers, while the text getters copy them out unchanged. Getters refuse
// null output pointers first and deliver after a successful read, so a failed read gives 1. The
// setters and the connect and disconnect calls pass straight to a binding and report its result.
// Nothing is cached, so two calls in a row may see different network states.
constexpr const char* kModule = kvd::log::kSdk;
// Shared size of the local buffers for store items; ReadItem receives the array itself, so no
// separate length has to be kept in step.
constexpr int kItemSize = 128;

constexpr kvd::WordRow kDomainRows[] = {{"CS_PS", 0}, {"CS_ONLY", 1}, {"PS_ONLY", 2}};
// The rows use 0 to 2, which leaves 3 for a word that isn't listed; 0 can't serve as the fallback
// because it means "CS_PS".
constexpr kvd::WordTable kDomain{kDomainRows, 3};

constexpr kvd::WordRow kRoamSwitchRows[] = {{"on", 1}, {"off", 0}};
// There is no fallback number here: the reader uses Find, whose empty result keeps an unlisted
// word apart from "off", which is 0.
constexpr kvd::WordTable kRoamSwitch{kRoamSwitchRows};

// The network basic information into a zeroed record.
bool BasicInfo(ja_network_basic_info& info) {
  // Clearing first means that a field the binding doesn't fill reads as empty text or 0 instead of
  // stack content. On false the callers return before they use the record.
  info = ja_network_basic_info{};
  return ja_get_network_basic_info(&info) == 0;
}

}  // namespace

extern "C" {

int _Get_NetworkType(const char* text) {
  KVD_LOG(kModule, "_Get_NetworkType: value=%s\n", text ? text : "");
  return kvd::kGetterNetworkTypeWords.Number(text);
}

int _Get_RoamType(const char* text) {
  KVD_LOG(kModule, "_Get_RoamType: value=%s\n", text ? text : "");
  return kvd::kRoamWords.Number(text);
}

int _Get_Domain_Type(const char* text) {
  KVD_LOG(kModule, "_Get_Domain_Type: value=%s\n", text ? text : "");
  return kDomain.Number(text);
}

// ---- Over the network basic information -------------------------------------

int KVD_GetNetworkStatus(int* type, int* domain, int* roam) {
  // The three outputs are written together after the record has been read, so a refusal or failed
  // read leaves all of them as they were. A record with "LTE" and "PS_ONLY" gives type 4 and
  // domain 2.
  const kvd::ApiCall call("KVD_GetNetworkStatus");
  if (type == nullptr || domain == nullptr || roam == nullptr) return call.Refused();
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
  const kvd::ApiCall call("KVD_GetNetworkType");
  if (buffer == nullptr) return call.Refused();
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "networkType=%s\n", info.network_type);
  // The caller's size goes along with the buffer, and the word is delivered as the record has it:
  // "HSPA+" stays "HSPA+", where KVD_GetNetworkStatus would give 3.
  kvd::CopyText(buffer, size, info.network_type);
  return 0;
}

int KVD_GetNetworkOriginalStatus(char* buffer, int size, int* roam) {
  const kvd::ApiCall call("KVD_GetNetworkOriginalInfo");
  if (buffer == nullptr || roam == nullptr) return call.Refused();
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "networkType=%s,domainState=%s,roam=%s\n", info.network_type, info.domain_stat,
          info.simcard_roam);
  // Type and roaming come from the same record, so they belong to one moment; two separate getter
  // calls could not promise that.
  kvd::CopyText(buffer, size, info.network_type);
  *roam = _Get_RoamType(info.simcard_roam);
  return 0;
}

int KVD_GetWanProvider(char* buffer, int size) {
  const kvd::ApiCall call("KVD_GetWanProvider");
  if (buffer == nullptr) return call.Refused();
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  KVD_LOG(kModule, "nework provider=%s\n", info.network_provider);
  kvd::CopyText(buffer, size, info.network_provider);
  return 0;
}

int KVD_GetWanSignal(int* bars) {
  const kvd::ApiCall call("KVD_GetWanSignal");
  if (bars == nullptr) return call.Refused();
  ja_network_basic_info info;
  if (!BasicInfo(info)) return 1;
  // The bar count is passed on as it is, with no scaling or range check.
  KVD_LOG(kModule, "signalbar = %d\n", info.signalbar);
  *bars = info.signalbar;
  return 0;
}

int KVD_GetSignalStrength(int* rssi) {
  const kvd::ApiCall call("KVD_GetSignalStrength");
  if (rssi == nullptr) return call.Refused();
  // Signal strength has a record and a binding of its own, so BasicInfo can't be used; the record
  // is cleared here for the same reason as there.
  ja_network_rssi_info info{};
  if (ja_get_network_rssi_info(&info) != 0) return 1;
  KVD_LOG(kModule, "rssi = %d,networkType = %s\n", info.display_rssi, info.network_type);
  *rssi = info.display_rssi;
  return 0;
}

// ---- Language ----------------------------------------------------------------

int KVD_SetLanguage(const char* language) {
  const kvd::ApiCall call("KVD_SetLanguage");
  if (language == nullptr) return call.Refused();
  return call.Done(ja_rr_set_language(language), "language", language);
}

int KVD_GetLanguage(char* buffer, int size) {
  const kvd::ApiCall call("KVD_GetLanguage");
  if (buffer == nullptr) return call.Refused();
  // The binding writes straight into the caller's buffer, so unlike the getters that copy from a
  // record, the buffer's content after a failure depends on the binding.
  int err = ja_rr_get_language(buffer, size);
  // Only a successful read has put a terminated text into the buffer.
  return call.Done(err, "language", err == 0 ? buffer : "");
}

// ---- International roaming ---------------------------------------------------

int KVD_SetInternationalRoamEnable(int state) {
  const kvd::ApiCall call("KVD_SetInternationalRoamEnable");
  // Any non-zero state counts as on, so 5 and -1 both send "on".
  const char* option = state != 0 ? "on" : "off";
  char dial_mode[kItemSize];
  kvd::ReadItem("dial_mode", dial_mode);  // unreadable: sent without a connection mode
  // The binding takes the roaming option and the dial mode together. The stored mode is read just
  // before and sent along, so that switching roaming carries the current connection mode with it.
  int err = ja_rr_set_roam_setting_option(option, dial_mode);
  KVD_LOG(kModule, "istate=%d,roam option=%s,dial mode=%s\n", state, option, dial_mode);
  return kvd::ApiResult(err);
}

int KVD_GetInternationalRoamEnable(int* state) {
  const kvd::ApiCall call("KVD_GetInternationalRoamEnable");
  if (state == nullptr) return call.Refused();
  char value[kItemSize];
  if (!kvd::ReadItem("roam_setting_option", value)) {
    KVD_LOG(kModule, "KVD_GetInternationalRoamEnable: failure\n");
    return 1;
  }
  // An item that is neither "on" nor "off" leaves *state as the caller set it, and the call still
  // gives 0. A caller that must notice this can preset a value other than 0 and 1.
  if (std::optional<int> on = kRoamSwitch.Find(value)) *state = *on;
  KVD_LOG(kModule, "KVD_GetInternationalRoamEnable: *istatus=%d\n", *state);
  return 0;
}

// ---- Data call -----------------------------------------------------------------

int KVD_GetDialStatus(int* state) {
  const kvd::ApiCall call("KVD_GetDialStatus");
  if (state == nullptr) return call.Refused();
  char value[kItemSize];
  // A failed read returns before *state is written, so the earlier value stays.
  if (!kvd::ReadItem("ppp_status", value)) {
    KVD_LOG(kModule, "KVD_GetDialStatus: failure\n");
    return 1;
  }
  KVD_LOG(kModule, "KVD_GetDialStatus: pBuf=%s\n", value);
  *state = kvd::kDialStateWords.Number(value);
  KVD_LOG(kModule, "KVD_GetDialStatus: *istatus=%d\n", *state);
  return 0;
}

int KVD_GetDialMode(int* mode) {
  const kvd::ApiCall call("KVD_GetDialMode");
  if (mode == nullptr) return call.Refused();
  char value[kItemSize];
  // This is the same item that KVD_SetInternationalRoamEnable sends back, here turned into a
  // number instead of being passed on as a word.
  if (!kvd::ReadItem("dial_mode", value)) return 1;
  KVD_LOG(kModule, "KVD_GetDialMode: pBuf=%s\n", value);
  *mode = kvd::kDialModeWords.Number(value);
  KVD_LOG(kModule, "KVD_GetDialMode: dial_mode=%d\n", *mode);
  return 0;
}

int KVD_Connect(void) {
  const kvd::ApiCall call("KVD_Connect");
  // The result is that of the connect request; the state of the call is read separately through
  // KVD_GetDialStatus.
  return call.Done(ja_net_rr_connect_network());
}

int KVD_Disconnect(void) {
  const kvd::ApiCall call("KVD_Disconnect");
  return call.Done(ja_net_rr_disconnect_network(1));
}

// Gives 1 without touching the pointer, so null is accepted and no state is delivered.
int KVD_GetModemMainState(int* /*state*/) { return 1; }

}  // extern "C"
