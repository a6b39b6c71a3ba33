// SPDX-License-Identifier: Apache-2.0
// SD card and sharing as the touch screen uses them: the card's state and
// share settings, a folder listed page by page, a path check, deleting a
// file, switching the share and the card's use mode.
#include <cstdio>

#include "Device_UI_SDK.h"
#include "example.h"

namespace {

// Walks through the card's functions: it shows the state, lists three folders, deletes a file with
// an existence check on either side, then changes the share and the use mode. After each change of
// settings ShowCard reads them back, so the output shows what took effect and not just a return
// code. Nothing is restored at the end, so a second run on the same card can start from a
// different state.
void ShowCard() {
  int state = -1, mode = -1, on = -1, rw = -1;
  KVD_GetSDCardStates(&state);
  KVD_GetTcardUsedMode(&mode);
  KVD_GetTcardSharedEnable(&on);
  KVD_GetTcardSharedAuthority(&rw);
  std::printf("card state %d, use mode %d (0 USB, 1 share), share %s, %s\n", state, mode,
              on == 1 ? "on" : "off", rw == 1 ? "read-write" : "read-only");
}

// Every page of a folder.
void ListFolder(const char* path) {
  // Static storage keeps a full page of entries off the stack. Each request reuses the buffer, so
  // a page must be printed before the next is fetched.
  static shared_document page[KVD_SHARED_DOCUMENT_PAGE_MAX];
  int total = 0, count = 0, shown = 0;
  // Pages count from 1, and the loop has no upper bound: it ends on an error, an empty page or
  // when all entries have been shown.
  for (int index = 1;; ++index) {
    int r = KVD_GetSharedDocumentList(path, index, &total, &count, page);
    std::printf("  %s page %d -> %d: %d of %d entries\n", path, index, r, count, total);
    if (r != 0) break;
    for (int i = 0; i < count; ++i)
      std::printf("    %-18s %-9s %9d  %s\n", page[i].fileName, page[i].attribute, page[i].size,
                  page[i].lastUpdateTime);
    shown += count;
    // With a total of 7 in pages of 5 and 2, shown reaches 5, then 7, and the loop stops. The test
    // for an empty page prevents endless requests when total promises more than the pages deliver.
    if (count == 0 || shown >= total) break;
  }
}

void Check(const char* path) {
  int result = -1;
  int r = KVD_CheckHttpShareExist(path, &result);
  const char* names[] = {"no card", "does not exist", "exists"};
  // The result doubles as an index into names, so it is range-checked; the starting -1 prints as
  // "?".
  std::printf("KVD_CheckHttpShareExist(\"%s\") -> %d: %s\n", path, r,
              result >= 0 && result <= 2 ? names[result] : "?");
}

void Run() {
  ShowCard();
  std::printf("\n");
  ListFolder("/mmc2");
  ListFolder("/mmc2/Photos");
  ListFolder("/mmc2/Videos");

  std::printf("\n");
  Check("/mmc2/notes.txt");
  std::printf("KVD_DeleteDocument(\"/mmc2\", \"notes.txt\") -> %d\n",
              KVD_DeleteDocument("/mmc2", "notes.txt"));
  Check("/mmc2/notes.txt");
  ListFolder("/mmc2");

  std::printf("\nKVD_SetHttpShareAuth(on, read-write, \"/mmc2/Photos\") -> %d\n",
              KVD_SetHttpShareAuth(1, 1, "/mmc2/Photos"));
  ShowCard();
  // Leaves the lines of the earlier calls behind, so the "sharefile=" line printed below belongs
  // to switching the share off.
  example::SkipLogLines();
  std::printf("KVD_SetTcardSharedEnable(0) -> %d (keeps authority and folder)\n",
              KVD_SetTcardSharedEnable(0));
  example::PrintNewLogLines("kiv_mmi.log", "sharefile=");
  ShowCard();
  std::printf("KVD_SetTcardUsedMode(USB) -> %d; KVD_SetTcardUsedMode(5) -> %d (refused)\n",
              KVD_SetTcardUsedMode(KVD_TCARD_USB_MODE), KVD_SetTcardUsedMode(5));
  ShowCard();
}

example::Section section(60, "SD card and sharing", Run);

}  // namespace
