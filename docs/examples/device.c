/* Device identity texts.
 *   device    prints the model, the IMEI and the software version */
#include <stdio.h>

#include "Device_UI_SDK.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(void) {
  /* The IMEI and the model never use the buffer's last byte: a 15-digit
   * IMEI needs 17 bytes. */
  char model[64], imei[32], version[64];
  if (KVD_GetDeviceName(model, (int)sizeof model) != 0) return failed("KVD_GetDeviceName");
  if (KVD_GetImei(imei, (int)sizeof imei) != 0) return failed("KVD_GetImei");
  if (KVD_GetSWversion(version, (int)sizeof version) != 0) return failed("KVD_GetSWversion");
  printf("%s, IMEI %s, software %s\n", model, imei, version);
  return 0;
}
