/* SPDX-License-Identifier: Apache-2.0 */
/* Traffic counters and the data-plan alert. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  char used[32];
  int percent = 0;
  if (KVD_GetMonthlyRxBytes(used, (int)sizeof used) == 0) printf("received this month: %s\n", used);
  if (KVD_GetDatausageAlertPercent(&percent) == 0) printf("alert at %d %%\n", percent);
  return KVD_SetDatausageAlertPercent(90);
}
