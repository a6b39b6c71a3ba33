/* Display sleep time, brightness and the lock.
 *   display                       prints the sleep time, brightness and lock
 *   display --brightness LEVEL    also sets the brightness (0 to 100) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Device_UI_SDK.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  int seconds = 0, level = 0, locked = 0;
  long brightness = -1;
  char* end;
  if (argc == 3 && strcmp(argv[1], "--brightness") == 0) {
    brightness = strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || brightness < 0 || brightness > 100) brightness = -1;
  }
  if (argc != 1 && brightness < 0) {
    fprintf(stderr, "usage: %s [--brightness LEVEL]\n", argv[0]);
    return 2;
  }
  if (KVD_GetLcdSleepTime(&seconds) != 0) return failed("KVD_GetLcdSleepTime");
  if (KVD_GetLcdBrightness(&level) != 0) return failed("KVD_GetLcdBrightness");
  if (KVD_GetLcdLockStatus(&locked) != 0) return failed("KVD_GetLcdLockStatus");
  printf("screen sleeps after %d s, brightness %d, lock PIN %s\n", seconds, level,
         locked ? "on" : "off");
  if (brightness >= 0) {
    /* Passed to the screen unchecked, then remembered in the store. */
    if (KVD_SetLcdBrightness((int)brightness) != 0) return failed("KVD_SetLcdBrightness");
    printf("brightness set to %ld\n", brightness);
  }
  return 0;
}
