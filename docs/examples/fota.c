/* Firmware update: read the status pair the events keep, and start it.
 *   fota            prints the last update status
 *   fota --start    also starts the update */
#include <stdio.h>
#include <string.h>

#include "Device_UI_SDK.h"

int main(int argc, char** argv) {
  int first = 0, second = 0;
  if (argc > 2 || (argc == 2 && strcmp(argv[1], "--start") != 0)) {
    fprintf(stderr, "usage: %s [--start]\n", argv[0]);
    return 2;
  }
  KVD_GetInfoFota(&first, &second); /* 0 always; 0 and 0 before any update */
  printf("update status %d/%d\n", first, second);
  if (argc == 2) {
    if (KVD_StartFota() != 0) {
      fprintf(stderr, "KVD_StartFota failed\n");
      return 1;
    }
    /* Its progress arrives as UI_EVENT_FOTA_TOUCHUI events. */
    printf("update started\n");
  }
  return 0;
}
