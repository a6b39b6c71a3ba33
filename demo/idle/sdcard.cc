// The SD card (key S): the card's state and the first page of its top
// folder as the HTTP share lists it.
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace {

std::string Card() {
  int state = -1;
  if (KVD_GetSDCardStates(&state) != 0) return "KVD_GetSDCardStates -> 1 (failed)";
  if (state == 0) {
    idle::ShowPanel("SD card", {"no card"});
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
  idle::ShowPanel("SD card /mmc2 (" + std::to_string(total) + " entries)", lines);
  return "KVD_GetSharedDocumentList -> 0, " + std::to_string(count) + " of " +
         std::to_string(total);
}

idle::Key card('S', "SD card", [] { idle::RunJob("KVD_GetSharedDocumentList", Card); });

}  // namespace
