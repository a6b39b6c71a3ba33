// SPDX-License-Identifier: Apache-2.0
// Network selection: a scan (key n) polled until it ends, its networks in a
// panel, and a manual registration on one of them (key m) followed until
// the web server reports the outcome; key a goes back to automatic
// selection.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "ja_network_select.h"

namespace {

// Three keys each hand a job to idle::RunJob, and each job returns one line of text with its
// outcome. The scan and the manual registration both start an operation with one call and then
// poll for its end, giving up after a fixed number of tries. No scan result is kept for the
// registration: the network code is typed in at a prompt.
const char* StateWord(int state) {
  switch (state) {
    case 1:
      return "available";
    case 2:
      return "current";
    case 3:
      return "forbidden";
    default:
      return "unknown";
  }
}

// The radio technology of a scanned network, by its access number (0 to 7).
constexpr const char* kRadioWords[] = {"2G", "2G", "3G", "2G", "3G", "3G", "3G", "4G"};

// The bounds check keeps numbers outside the table from indexing it: 7 gives "4G", while 8 or -1
// gives "radio unknown".
const char* RadioWord(int type) {
  return type >= 0 && type < 8 ? kRadioWords[type] : "radio unknown";
}

std::string Scan() {
  if (KVD_ScanNetwork() != 0) return "KVD_ScanNetwork -> 1 (failed)";
  int status = KVD_SCAN_SELECTING;
  // At most 60 polls with 500 ms before each, so about 30 seconds. The loop ends early once the
  // status is no longer KVD_SCAN_SELECTING.
  for (int i = 0; i < 60 && status == KVD_SCAN_SELECTING; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    KVD_GetScanNetworkStatus(&status);
  }
  if (status == KVD_SCAN_FAILED) return "KVD_GetScanNetworkStatus -> 2 (the scan failed)";
  if (status != KVD_SCAN_SELECTED) return "the scan did not finish";
  net_list_node* head = nullptr;
  if (KVD_GetScanNetworkList(&head) != 0) return "KVD_GetScanNetworkList -> 1 (no networks)";
  std::vector<std::string> lines;
  while (head) {
    // The link is read before the node is freed below; reading it afterwards would touch released
    // memory. Each node is freed here once its text has been copied into lines.
    net_list_node* next = head->next;
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %-24s %-10s %s", head->mccmnc, head->plmn,
                  StateWord(head->networkState), RadioWord(head->networkType));
    lines.push_back(line);
    std::free(head);
    head = next;
  }
  idle::ShowPanel("Networks found (m registers on one)", lines);
  return "KVD_GetScanNetworkList -> 0, " + std::to_string(lines.size()) + " networks";
}

std::string Register(const std::string& code) {
  if (KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_MANUAL, code.c_str(), 0, 7) != 0)
    return "KVD_SetNetworkRegistrationMode -> 1 (refused)";
  int result = KVD_REGISTRATION_PENDING;
  // Same limit as in Scan, about 30 seconds; a result still pending after that is reported as "no
  // outcome".
  for (int i = 0; i < 60 && result == KVD_REGISTRATION_PENDING; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    KVD_GetNetworkRegistrationResult(&result);
  }
  return "registration on " + code +
         (result == KVD_REGISTRATION_SUCCESS  ? ": registered"
          : result == KVD_REGISTRATION_FAILED ? ": refused"
                                              : ": no outcome");
}

idle::Key scan('n', "network scan", [] { idle::RunJob("KVD_ScanNetwork (scanning)", Scan); });
idle::Key manual('m', "register on", [] {
  idle::Prompt("Network code (e.g. 26202)", false, [](const std::string& code) {
    if (code.empty()) return;
    // The job captures its own copy of the code, so it does not depend on the prompt's string
    // staying alive.
    idle::RunJob("KVD_SetNetworkRegistrationMode " + code, [code] { return Register(code); });
  });
});
idle::Key automatic('a', "automatic network", [] {
  idle::RunJob("KVD_SetNetworkRegistrationMode (automatic)", [] {
    int rc = KVD_SetNetworkRegistrationMode(KVD_REGISTRATION_AUTOMATIC, "", 0, 0);
    return std::string("automatic selection: ") + (rc == 0 ? "set" : "refused");
  });
});

}  // namespace
