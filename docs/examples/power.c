/* SPDX-License-Identifier: Apache-2.0 */
/* Battery, charger and USB. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  int value = 0, percent = 0, charging = 0, usb = 0;
  if (KVD_GetBatteryInf(&value, &percent, &charging) == 0)
    printf("battery %d %% (level %d)%s\n", percent, value, charging ? ", charging" : "");
  if (KVD_GetUsbPlugState(&usb) == 0) printf("USB %d\n", usb);
  return 0;
}
