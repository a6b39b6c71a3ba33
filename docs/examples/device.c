/* SPDX-License-Identifier: Apache-2.0 */
/* Device identity texts. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  char imei[32], version[64];
  if (KVD_GetImei(imei, (int)sizeof imei) == 0) printf("IMEI %s\n", imei);
  if (KVD_GetSWversion(version, (int)sizeof version) == 0) printf("software %s\n", version);
  return 0;
}
