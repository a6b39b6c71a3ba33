/* SPDX-License-Identifier: Apache-2.0 */
/* Firmware update: start it and read the status pair the events keep. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  int first = 0, second = 0;
  if (KVD_StartFota() != 0) return 1;
  if (KVD_GetInfoFota(&first, &second) == 0) printf("update status %d/%d\n", first, second);
  return 0;
}
