// Network selection and registration: scan, scan status and list, automatic
// or manual registration and its outcome, technology preference, selection
// mode (over the network selection bindings), and the reject codes, current
// network codes, network unlock attempts and PLMN mode bit read from the
// store.
#include <cstring>
#include <optional>

#include "Device_UI_SDK.h"
#include "common/api.h"
#include "common/numbers.h"
#include "common/store.h"
#include "ja_network_select.h"
#include "kvd_log.h"

namespace {

constexpr const char* kModule = kvd::kApiModule;

// ---- Getters over one binding: enter line, binding, outcome line ----------

struct BindingGetter {
  const char* name;   // function name of the log lines
  const char* value;  // the outcome line's value name
  bool with_code;     // the outcome line also shows ",err=%d"
  int (*binding)(int*);
};

constexpr BindingGetter kScanStatus{"KVD_GetScanNetworkStatus", "istatus", true,
                                    ja_net_rr_get_scan_network_status};
constexpr BindingGetter kRegistrationResult{"KVD_GetNetworkRegistrationResult", "result", false,
                                            ja_net_rr_set_network_result};
constexpr BindingGetter kPreference{"KVD_GetNetworkPreference", "technologyPref", true,
                                    ja_net_rr_get_network_mode};
constexpr BindingGetter kSelectionMode{"KVD_GetNetworkSelectionMode", "mode", true,
                                       ja_net_rr_get_network_selection_mode};

int RunGetter(const BindingGetter& g, int* out) {
  if (out == nullptr) return 1;
  kvd::ApiCall call(g.name);
  int err = g.binding(out);
  if (g.with_code) return call.Done(err, g.value, *out);
  KVD_LOG(kModule, "%s %s=%d\n", g.name, g.value, *out);
  return kvd::ApiResult(err);
}

// ---- Getters over one store item -----------------------------------------

struct ItemGetter {
  const char* name;         // function name of the log lines
  const char* item;         // store item
  int read_size;            // bytes handed to the store read
  bool null_before_log;     // a null output gives 1 before the enter line
  const char* failed_line;  // "%s<failed_line>" after a failed read
  const char* value_label;  // "%s: <label>=%s" after a read
  bool empty_is_zero;       // an empty text stores 0
};

constexpr ItemGetter kRejectCode{
    "KVD_GetNetworkRejectCode", "reject_code", 8, true, " return error", "reject_code", true};
constexpr ItemGetter kPsRejectCode{"KVD_GetNetworkPSRejectCode",
                                   "ps_reject_code",
                                   8,
                                   true,
                                   " return error",
                                   "ps_reject_code",
                                   true};
constexpr ItemGetter kUnlockLeft{
    "KVD_GetNetworkUnlockLeftTimes", "unlock_nck_time", 128, false, " failed ", "pBuf", false};
constexpr ItemGetter kPlmnModeBit{
    "KVD_GetPLMNMode", "csp_plmn_mode_bit", 128, false, " failed ", "pBuf", false};

int RunItemGetter(const ItemGetter& g, int* out) {
  if (out == nullptr && g.null_before_log) return 1;
  kvd::ApiCall call(g.name);
  if (out == nullptr) return call.Refused();
  char area[128];
  if (!kvd::ReadItem(g.item, area, g.read_size)) {
    KVD_LOG(kModule, "%s%s\n", g.name, g.failed_line);
    return 1;
  }
  KVD_LOG(kModule, "%s: %s=%s\n", g.name, g.value_label, area);
  if (area[0] == '\0') {
    if (g.empty_is_zero) *out = 0;
  } else if (std::optional<int32_t> value = kvd::LeadingInt32(area)) {
    *out = *value;
  }
  return 0;
}

}  // namespace

extern "C" {

void print_network_list(const net_list_node* head) {
  int count = 0;
  for (const net_list_node* node = head; node != nullptr; node = node->next, ++count) {
    KVD_LOG(kModule, "print %d network\n", count);
    KVD_LOG(kModule, "net_list: networkState =%d\n", static_cast<int>(node->networkState));
    KVD_LOG(kModule, "net_list: networkType =%d\n", static_cast<int>(node->networkType));
    KVD_LOG(kModule, "net_list: mccmnc =%.*s\n", static_cast<int>(sizeof node->mccmnc),
            node->mccmnc);
    KVD_LOG(kModule, "net_list: plmn =%.*s\n", static_cast<int>(sizeof node->plmn), node->plmn);
    KVD_LOG(kModule, "***********************************************\n");
  }
}

int KVD_ScanNetwork(void) {
  kvd::ApiCall call("KVD_ScanNetwork");
  return kvd::ApiResult(ja_net_rr_scan_network());
}

int KVD_GetScanNetworkStatus(int* status) { return RunGetter(kScanStatus, status); }

int KVD_GetScanNetworkList(net_list_node** head) {
  kvd::ApiCall call("KVD_GetScanNetworkList");
  if (head == nullptr) return call.Refused();
  net_list_node* list = nullptr;
  if (ja_net_rr_scan_network_result(&list) != 0) return 1;
  *head = list;
  print_network_list(list);
  return 0;
}

int KVD_SetNetworkRegistrationMode(int mode, const char* code, int status, int act) {
  if (code == nullptr) return 1;
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode mode=%d\n", mode);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode Code=%s\n", code);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode status=%d\n", status);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode AcT=%d\n", act);
  int err;
  switch (mode) {
    case KVD_REGISTRATION_AUTOMATIC:
      err = ja_net_rr_set_network_mode(0);
      break;
    case KVD_REGISTRATION_MANUAL: {
      net_register_request request{};
      size_t length = std::strlen(code);
      if (length >= sizeof request.NetworkNumber) return 1;
      request.Rat = act;
      std::memcpy(request.NetworkNumber, code, length);
      err = ja_net_rr_set_network(&request);
      break;
    }
    default:
      return 1;
  }
  return kvd::ApiResult(err);
}

int KVD_GetNetworkRegistrationResult(int* result) { return RunGetter(kRegistrationResult, result); }

int KVD_SetNetworkPreference(int preference) {
  KVD_LOG(kModule, "KVD_SetNetworkPreference technologyPref=%d\n", preference);
  if (preference < 0 || preference >= NETWORK_MODE_COUNT) return 1;
  return kvd::ApiResult(ja_net_rr_set_network_mode(preference));
}

int KVD_GetNetworkPreference(int* preference) { return RunGetter(kPreference, preference); }

int KVD_GetNetworkSelectionMode(int* mode) { return RunGetter(kSelectionMode, mode); }

int KVD_GetNetworkRejectCode(int* code) { return RunItemGetter(kRejectCode, code); }

int KVD_GetNetworkPSRejectCode(int* code) { return RunItemGetter(kPsRejectCode, code); }

int KVD_GetRmccRmncCode(char* mcc, int mcc_size, char* mnc, int mnc_size) {
  kvd::ApiCall call("KVD_GetRmccRmncCode");
  if (mcc == nullptr || mnc == nullptr || mcc_size < 1 || mnc_size < 1) return call.Refused();
  // Straight into the caller's buffers: a failed read leaves its buffer as it was.
  if (kiv_nvconfig_read("rmcc", mcc, mcc_size) != 1 ||
      kiv_nvconfig_read("rmnc", mnc, mnc_size) != 1)
    return 1;
  KVD_LOG(kModule, "rmcc=%s,rmnc=%s\n", mcc, mnc);
  return 0;
}

int KVD_GetNetworkUnlockLeftTimes(int* count) { return RunItemGetter(kUnlockLeft, count); }

int KVD_GetPLMNModeBit(int* bit) { return RunItemGetter(kPlmnModeBit, bit); }

}  // extern "C"
