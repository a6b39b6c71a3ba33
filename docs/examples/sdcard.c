/* A folder of the SD card, page by page.
 *   sdcard [FOLDER]    lists FOLDER ("/mmc2", the card's top, by default) */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(int argc, char** argv) {
  static shared_document documents[KVD_SHARED_DOCUMENT_PAGE_MAX];
  const char* folder = argc == 2 ? argv[1] : "/mmc2";
  int total = 0, count = 0, listed = 0, page, i;
  if (argc > 2) {
    fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
    return 2;
  }
  /* Pages count from 1; the web server decides how many entries a page has. */
  for (page = 1; page == 1 || (listed < total && count > 0); ++page) {
    if (KVD_GetSharedDocumentList(folder, page, &total, &count, documents) != 0) {
      fprintf(stderr, "KVD_GetSharedDocumentList %s page %d failed (no card or no folder?)\n",
              folder, page);
      return 1;
    }
    for (i = 0; i < count; ++i)
      printf("%-32s %s %d\n", documents[i].fileName, documents[i].attribute,
             (int)documents[i].size);
    listed += count;
  }
  printf("%s: %d of %d entries\n", folder, listed, total);
  return 0;
}
