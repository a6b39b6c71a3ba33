/* SPDX-License-Identifier: Apache-2.0 */
/* Display sleep time, brightness and the lock. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  int seconds = 0, locked = 0;
  if (KVD_GetLcdSleepTime(&seconds) == 0) printf("screen sleeps after %d s\n", seconds);
  if (KVD_SetLcdBrightness(2) != 0) return 1;
  if (KVD_GetLcdLockStatus(&locked) == 0) printf("lock %d\n", locked);
  return 0;
}
