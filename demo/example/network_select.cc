// SPDX-License-Identifier: Apache-2.0
// Network selection as the touch screen runs it: scan, wait for the scan,
// show the networks, register on one, wait for the outcome, then go back to
// automatic selection; and the registration diagnostics of the store.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Device_UI_SDK.h"
#include "example.h"
#include "ja_network_select.h"

namespace {

// Polls `get` every half second until it leaves `pending` (at most ten
// times). The last value read.
int WaitWhile(int (*get)(int*), int pending, const char* what) {
  // Starting at the pending value gets the loop going, and it is also what the caller receives if
  // the getter fails without writing.
  int value = pending;
  for (int i = 0; i < 10 && value == pending; ++i) {
    // The sleep comes before the read, so ten rounds take about 5 seconds at most, and even an
    // immediate result costs half a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int r = get(&value);
    std::printf("  %s -> %d, value %d\n", what, r, value);
    // A failed read ends the polling while the value may still be pending. Callers therefore
    // compare with the success value and not merely with pending.
    if (r != 0) break;
  }
  return value;
}

void Run() {
  int mode = -1, preference = -1;
  KVD_GetNetworkSelectionMode(&mode);
  KVD_GetNetworkPreference(&preference);
  // The preference indexes network_mode only after a range check; -1 or a value beyond the table
  // prints as "?".
  std::printf("selection mode %d (0 automatic, 5 manual), preference %d (\"%s\")\n", mode,
              preference,
              preference >= 0 && preference < NETWORK_MODE_COUNT ? network_mode[preference] : "?");

  std::printf("\nKVD_ScanNetwork() -> %d\n", KVD_ScanNetwork());
  int status = WaitWhile(KVD_GetScanNetworkStatus, KVD_SCAN_SELECTING, "KVD_GetScanNetworkStatus");
  net_list_node* head = nullptr;
  // The list is fetched only after the scan has reached the selected state; a timeout, a failed
  // scan or a failed fetch all end the section here.
  if (status != KVD_SCAN_SELECTED || KVD_GetScanNetworkList(&head) != 0) {
    std::printf("no networks\n");
    return;
  }
  std::printf("networks found:\n");
  const net_list_node* chosen = nullptr;
  for (const net_list_node* n = head; n != nullptr; n = n->next) {
    std::printf("  %-20s %-6s state %d, technology %d\n", n->plmn, n->mccmnc, n->networkState,
                n->networkType);
    // The first node with state 1 is kept, and the loop goes on so that the remaining networks are
    // printed too. The pointer leads into the list and is not a copy.
    if (chosen == nullptr && n->networkState == 1) chosen = n;  // an available network
  }
  if (chosen != nullptr) {
    std::printf("\nKVD_SetNetworkRegistrationMode(manual, \"%s\", AcT %d) -> %d\n", chosen->mccmnc,
                chosen->networkType,
                KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, chosen->mccmnc, 0,
                                               chosen->networkType));
    // Registration completes later, so its outcome is polled like the scan. Anything but success,
    // including still pending after ten polls, prints as failed.
    int result = WaitWhile(KVD_GetNetworkRegistrationResult, KVD_REGISTRATION_PENDING,
                           "KVD_GetNetworkRegistrationResult");
    std::printf("registration %s\n", result == KVD_REGISTRATION_SUCCESS ? "succeeded" : "failed");
    KVD_GetNetworkSelectionMode(&mode);
    std::printf("selection mode now %d\n", mode);
  }
  // The next pointer must be read before the node is freed. After this loop chosen is dangling
  // too, so the registration that uses it has to come earlier.
  while (head != nullptr) {  // the list is the caller's
    net_list_node* next = head->next;
    std::free(head);
    head = next;
  }

  // Runs whether or not a network was chosen above, so the section asks for automatic selection in
  // both cases.
  std::printf("\nKVD_SetNetworkRegistrationMode(automatic) -> %d\n",
              KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_AUTOMATIC, "", 0, 0));
  std::printf("KVD_SetNetworkPreference(9, LTE only) -> %d\n", KVD_SetNetworkPreference(9));
  // Read back before the refused call with 10 is made, so the printed preference reflects only the
  // change to 9.
  KVD_GetNetworkPreference(&preference);
  std::printf("preference now %d; KVD_SetNetworkPreference(10) -> %d (refused)\n", preference,
              KVD_SetNetworkPreference(10));

  int reject = -1, ps_reject = -1, unlock = -1, plmn = -1;
  char mcc[8] = "", mnc[8] = "";
  KVD_GetNetworkRejectCode(&reject);
  KVD_GetNetworkPSRejectCode(&ps_reject);
  KVD_GetRmccRmncCode(mcc, sizeof mcc, mnc, sizeof mnc);
  KVD_GetNetworkUnlockLeftTimes(&unlock);
  KVD_GetPLMNModeBit(&plmn);
  std::printf(
      "\nreject code %d, PS reject code %d, network %s-%s, unlock attempts %d, PLMN mode bit %d\n",
      reject, ps_reject, mcc, mnc, unlock, plmn);
}

example::Section section(50, "Network selection and registration", Run);

}  // namespace
