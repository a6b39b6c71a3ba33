// SPDX-License-Identifier: Apache-2.0
// Network selection and registration: scan, scan status and list, automatic
// or manual registration and its outcome, technology preference, selection
// mode (over the network selection bindings), and the reject codes, current
// network codes, network unlock attempts and PLMN mode bit read from the
// store.
#include <cstring>

#include "Device_UI_SDK.h"
#include "api/kvd_binding_rows.h"
#include "common/api.h"
#include "common/store.h"
#include "common/store_rows.h"
#include "ja_network_select.h"
#include "kvd_log.h"

namespace {

// Passes scan, registration and preference requests to the network selection bindings and reads
// their outcome back through small constant descriptions. RunGetter serves the getters over a
// binding, and the rows of kItemGetters serve those over one store item, so a new getter is mostly
// a new row. A scan is started by one call, followed through its status and then fetched as a
// linked list. Manual registration builds a request from the caller's network code, while
// automatic registration and the preference share one binding.
constexpr const char* kModule = kvd::log::kSdk;

// ---- Getters over one binding: enter line, binding, value line ----------

using kvd::rows::ValueLine;

constexpr kvd::rows::BindingGetter kBindingGetters[] = {
    {.function = "KVD_GetScanNetworkStatus",
     .binding = ja_net_rr_get_scan_network_status,
     .label = "KVD_GetScanNetworkStatus istatus"},
    {.function = "KVD_GetNetworkRegistrationResult",
     .binding = ja_net_rr_set_network_result,
     .label = "KVD_GetNetworkRegistrationResult result",
     .line = ValueLine::kAlways},
    {.function = "KVD_GetNetworkPreference",
     .binding = ja_net_rr_get_network_mode,
     .label = "KVD_GetNetworkPreference technologyPref"},
    {.function = "KVD_GetNetworkSelectionMode",
     .binding = ja_net_rr_get_network_selection_mode,
     .label = "KVD_GetNetworkSelectionMode mode"},
};

// ---- Getters over one store item -----------------------------------------

using kvd::rows::Enter;
using kvd::rows::kShownBuf;
using kvd::rows::kShownItem;
using kvd::rows::Set;

// The rows differ in their rules for edge cases. Just the two reject codes limit the read size and
// name a value for an empty item, so these settings should not be copied to the other rows without
// need. The log texts are data too: {fn} stands for the function's name, or for .name where a row
// has one.
constexpr kvd::rows::Getter kItemGetters[] = {
    // The reject codes: 7 bytes into a zeroed 8-byte area; empty is 0.
    {.function = "KVD_GetNetworkRejectCode",
     .item = "reject_code",
     .read_size = 7,
     .failure = "{fn} return error\n",
     .shown = kShownItem,
     .on_empty = Set(0)},
    {.function = "KVD_GetNetworkPSRejectCode",
     .item = "ps_reject_code",
     .read_size = 7,
     .failure = "{fn} return error\n",
     .shown = kShownItem,
     .on_empty = Set(0)},
    {.function = "KVD_GetNetworkUnlockLeftTimes",
     .item = "unlock_nck_time",
     .enter_at = Enter::kBeforeCheck,
     .failure = "{fn} failed \n",
     .shown = kShownBuf},
    // Its lines name it without "Bit".
    {.function = "KVD_GetPLMNModeBit",
     .item = "csp_plmn_mode_bit",
     .name = "KVD_GetPLMNMode",
     .enter_at = Enter::kBeforeCheck,
     .failure = "{fn} failed \n",
     .shown = kShownBuf},
};

}  // namespace

extern "C" {

void print_network_list(const net_list_node* head) {
  int count = 0;
  // An empty list writes nothing. The count starts at 0, so the first network is logged as "print
  // 0 network".
  for (const net_list_node* node = head; node != nullptr; node = node->next, ++count) {
    KVD_LOG(kModule, "print %d network\n", count);
    KVD_LOG(kModule, "net_list: networkState =%d\n", static_cast<int>(node->networkState));
    KVD_LOG(kModule, "net_list: networkType =%d\n", static_cast<int>(node->networkType));
    // The precision limits the output to the size of the array, so a code that fills the field to
    // its last byte, with no terminator, is still printed without reading past it. The plmn field
    // below is treated the same way.
    KVD_LOG(kModule, "net_list: mccmnc =%.*s\n", static_cast<int>(sizeof node->mccmnc),
            node->mccmnc);
    KVD_LOG(kModule, "net_list: plmn =%.*s\n", static_cast<int>(sizeof node->plmn), node->plmn);
    KVD_LOG(kModule, "***********************************************\n");
  }
}

int KVD_ScanNetwork(void) {
  kvd::ApiCall call("KVD_ScanNetwork");
  // Success means that the request was accepted by the binding; progress is read with
  // KVD_GetScanNetworkStatus and the networks with KVD_GetScanNetworkList.
  return kvd::ApiResult(ja_net_rr_scan_network());
}

KVD_BINDING_GETTER(kBindingGetters, KVD_GetScanNetworkStatus)

int KVD_GetScanNetworkList(net_list_node** head) {
  kvd::ApiCall call("KVD_GetScanNetworkList");
  if (head == nullptr) return call.Refused();
  // The list is taken into a local first, so a failed fetch leaves the caller's pointer unchanged.
  // On success the nodes are handed over and not freed here, so they must stay intact after the
  // logging.
  net_list_node* list = nullptr;
  if (ja_net_rr_scan_network_result(&list) != 0) return 1;
  *head = list;
  print_network_list(list);
  return 0;
}

int KVD_SetNetworkRegistrationMode(int mode, const char* code, int status, int act) {
  // The code is required in both modes, even though automatic registration doesn't use it: it is
  // logged with %s before the mode is looked at.
  if (code == nullptr) return 1;
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode mode=%d\n", mode);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode Code=%s\n", code);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode status=%d\n", status);
  KVD_LOG(kModule, "KVD_SetNetworkRegistrationMode AcT=%d\n", act);
  int err;
  switch (mode) {
    case KVD_REGISTRATION_AUTOMATIC:
      // Automatic registration is the same request as KVD_SetNetworkPreference with 0, so it goes
      // through the binding that sets the technology preference.
      err = ja_net_rr_set_network_mode(0);
      break;
    case KVD_REGISTRATION_MANUAL: {
      // The zero fill matters: only the characters of the code are copied below, and the
      // terminator is the zero already behind them. For "00101" five bytes are copied and the
      // sixth is still 0.
      net_register_request request{};
      size_t length = std::strlen(code);
      // A length equal to the field's size is refused as well, because it would leave no room for
      // the terminator. The code is refused, not shortened, since a cut code would name another
      // network.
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

KVD_BINDING_GETTER(kBindingGetters, KVD_GetNetworkRegistrationResult)

int KVD_SetNetworkPreference(int preference) {
  KVD_LOG(kModule, "KVD_SetNetworkPreference technologyPref=%d\n", preference);
  // Valid values run from 0 to NETWORK_MODE_COUNT - 1. The log line comes first, so a refused
  // value can still be found there.
  if (preference < 0 || preference >= NETWORK_MODE_COUNT) return 1;
  return kvd::ApiResult(ja_net_rr_set_network_mode(preference));
}

KVD_BINDING_GETTER(kBindingGetters, KVD_GetNetworkPreference)

KVD_BINDING_GETTER(kBindingGetters, KVD_GetNetworkSelectionMode)

KVD_NUMBER_GETTER(kItemGetters, KVD_GetNetworkRejectCode)

KVD_NUMBER_GETTER(kItemGetters, KVD_GetNetworkPSRejectCode)

int KVD_GetRmccRmncCode(char* mcc, int mcc_size, char* mnc, int mnc_size) {
  kvd::ApiCall call("KVD_GetRmccRmncCode");
  // A size of at least 1 leaves room for the terminator. The two reads that follow run in order
  // and stop at the first failure: if "rmcc" succeeds and "rmnc" fails, mcc already holds the new
  // code although the call gives 1.
  if (mcc == nullptr || mnc == nullptr || mcc_size < 1 || mnc_size < 1) return call.Refused();
  // Straight into the caller's buffers: a failed read leaves its buffer as it was.
  if (!kvd::ReadInto("rmcc", mcc, mcc_size) || !kvd::ReadInto("rmnc", mnc, mnc_size)) return 1;
  KVD_LOG(kModule, "rmcc=%s,rmnc=%s\n", mcc, mnc);
  return 0;
}

KVD_NUMBER_GETTER(kItemGetters, KVD_GetNetworkUnlockLeftTimes)

KVD_NUMBER_GETTER(kItemGetters, KVD_GetPLMNModeBit)

}  // extern "C"
