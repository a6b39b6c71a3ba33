/* Battery, charger and USB.
 *   power    prints the battery, the charger's supply and the USB plug */
#include <stdio.h>

#include "Device_UI_SDK.h"

/* Returns 1 so that main can report a failed call and exit with that status in one statement. */
static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(void) {
  int value = 0, percent = 0, charging = 0, supply = 0, usb = 0;
  if (KVD_GetBatteryInf(&value, &percent, &charging) != 0) return failed("KVD_GetBatteryInf");
  /* With percent 80, value 3 and charging 1 this prints "battery 80 % (level 3), charging". */
  printf("battery %d %% (level %d)%s\n", percent, value, charging ? ", charging" : "");
  if (KVD_GetChargeType(&supply) != 0) return failed("KVD_GetChargeType");
  if (KVD_GetUsbPlugState(&usb) != 0) return failed("KVD_GetUsbPlugState");
  /* An unrecognised supply value also prints "none", and anything but KVD_USB_PLUGGED prints
     "unplugged". */
  printf("supply: %s; USB %s\n",
         supply == KVD_SUPPLY_AC         ? "AC adaptor"
         : supply == KVD_SUPPLY_COMPUTER ? "computer"
                                         : "none",
         usb == KVD_USB_PLUGGED ? "plugged in" : "unplugged");
  return 0;
}
