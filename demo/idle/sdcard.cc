// SPDX-License-Identifier: Apache-2.0
// The SD card (key S): the card's state and the first page of its top
// folder as the HTTP share lists it. While the panel is shown it is read
// again every two seconds, so that it follows the card's insertion and
// removal (the device raises no event for them).
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace {

constexpr const char* kTitle = "SD card";

bool PanelShown() { return idle::PanelTitle().rfind(kTitle, 0) == 0; }

// `follow`: a re-read of the panel shown, which gives way to any other panel
// opened meanwhile (checked again once the exchange is done).
std::string Card(bool follow) {
  auto show = [follow](const std::string& title, const std::vector<std::string>& lines) {
    if (!follow || PanelShown()) idle::ShowPanel(title, lines);
  };
  int state = -1;
  if (KVD_GetSDCardStates(&state) != 0) return "KVD_GetSDCardStates -> 1 (failed)";
  if (state == 0) {
    show(kTitle, {"no card"});
    return "KVD_GetSDCardStates -> 0, no card";
  }
  static shared_document documents[KVD_SHARED_DOCUMENT_PAGE_MAX];  // job thread only
  int total = 0, count = 0;
  if (KVD_GetSharedDocumentList("/mmc2", 1, &total, &count, documents) != 0)
    return "KVD_GetSharedDocumentList -> 1 (failed)";
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    char line[200];
    std::snprintf(line, sizeof line, "%-28.28s %-8.8s %10d  %s", documents[i].fileName,
                  documents[i].attribute, documents[i].size, documents[i].lastUpdateTime);
    lines.push_back(line);
  }
  show(std::string(kTitle) + " /mmc2 (" + std::to_string(total) + " entries)", lines);
  return "KVD_GetSharedDocumentList -> 0, " + std::to_string(count) + " of " +
         std::to_string(total);
}

idle::Key card('S', "SD card",
               [] { idle::RunJob("KVD_GetSharedDocumentList", [] { return Card(false); }); });

// The re-read runs as a job like the key's, and only while the panel is
// still shown when its turn comes (x may have closed it meanwhile).
idle::Startup follow([] {
  idle::Every(2, [] {
    if (PanelShown()) Card(true);
  });
});

}  // namespace
