// SPDX-License-Identifier: Apache-2.0
// The SD card (key S): the card's state and its top folder as the HTTP
// share lists it, a page at a time. While the panel is shown it is read
// again every two seconds, so that it follows the card's insertion and
// removal and new files (the device raises no event for them).
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"

namespace {

constexpr const char* kTitle = "SD card";
constexpr const char* kNoEvent = "(no event tells of the card or its files: read every 2 s)";

bool PanelShown() { return idle::PanelTitle().rfind(kTitle, 0) == 0; }

std::atomic<int> shown_page{1};  // the page shown, from 1 as the web server counts
std::atomic<int> page_size{0};   // entries of a full page, once one was seen

std::string Card(bool follow, int page);

void Turn(int step) {
  int page = shown_page + step;
  idle::RunJob("KVD_GetSharedDocumentList", [page] { return Card(false, page); });
}

// `follow`: a re-read of the panel shown, which gives way to any other panel
// opened meanwhile (checked again once the exchange is done).
std::string Card(bool follow, int page) {
  auto show = [follow](const std::string& title, const std::vector<std::string>& lines,
                       bool paged) {
    if (!follow || PanelShown())
      idle::ShowPanel(title, lines, false, paged ? Turn : std::function<void(int)>());
  };
  int state = -1;
  if (KVD_GetSDCardStates(&state) != 0) return "KVD_GetSDCardStates -> 1 (failed)";
  if (state == 0) {
    show(kTitle, {"no card", kNoEvent}, false);
    return "KVD_GetSDCardStates -> 0, no card";
  }
  static shared_document documents[KVD_SHARED_DOCUMENT_PAGE_MAX];  // job thread only
  int total = 0, count = 0;
  if (page < 1) page = 1;
  if (KVD_GetSharedDocumentList("/mmc2", page, &total, &count, documents) != 0)
    return "KVD_GetSharedDocumentList -> 1 (failed)";
  if (count == 0 && page > 1) {  // past the last page (files went): the last one
    page = page_size > 0 ? (total + page_size - 1) / page_size : 1;
    if (page < 1 || KVD_GetSharedDocumentList("/mmc2", page, &total, &count, documents) != 0)
      return "KVD_GetSharedDocumentList -> 1 (failed)";
  }
  // The web server's page size: a page before the last one is full.
  if (count > page_size && (page == 1 || count < total)) page_size = count;
  int size = page_size > 0 ? page_size.load() : (count > 0 ? count : 1);
  int pages = total > 0 ? (total + size - 1) / size : 1;
  shown_page = page;
  std::vector<std::string> lines = {kNoEvent};
  for (int i = 0; i < count; ++i) {
    char line[200];
    std::snprintf(line, sizeof line, "%-28.28s %-8.8s %10d  %s", documents[i].fileName,
                  documents[i].attribute, documents[i].size, documents[i].lastUpdateTime);
    lines.push_back(line);
  }
  int first = (page - 1) * size + 1;
  std::string range = pages > 1 && count > 0
                          ? "entries " + std::to_string(first) + "-" +
                                std::to_string(first + count - 1) + " of " + std::to_string(total) +
                                ", page " + std::to_string(page) + " of " + std::to_string(pages)
                          : std::to_string(total) + " entries";
  show(std::string(kTitle) + " /mmc2 (" + range + ")", lines, pages > 1);
  return follow ? ""
                : "KVD_GetSharedDocumentList -> 0, " + std::to_string(count) + " of " +
                      std::to_string(total);
}

idle::Key card('S', "SD card",
               [] { idle::RunJob("KVD_GetSharedDocumentList", [] { return Card(false, 1); }); });

// The re-read runs as a job like the key's, and only while the panel is
// still shown when its turn comes (x may have closed it meanwhile).
idle::Startup follow([] {
  idle::Every(2, [] {
    if (PanelShown()) Card(true, shown_page);
  });
});

}  // namespace
