/* SPDX-License-Identifier: Apache-2.0 */
/* An outside user interface built against the unpacked packages: one store
 * round trip through the SDK library and the platform library. Prints the
 * delay read back (45). */
#include <Device_UI_SDK.h>
#include <stdio.h>

int main(void) {
  int seconds = 0;
  if (KVD_SetLcdSleepTime(45) != 0 || KVD_GetLcdSleepTime(&seconds) != 0) return 1;
  printf("%d\n", seconds);
  return 0;
}
