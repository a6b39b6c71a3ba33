/* SPDX-License-Identifier: Apache-2.0 */
/* The SSID, the connected clients and WPS. */
#include <stdio.h>
#include <stdlib.h>

#include "Device_UI_SDK.h"
#include "ja_wifi.h"

int main(void) {
  char ssid[128];
  struct wifi_station_list* stations = NULL;
  int i;
  if (KVD_GetSSID(ssid, (int)sizeof ssid) == 0) printf("SSID %s\n", ssid);
  /* One heap block (count, then the entries), released with free(). */
  if (KVD_GetConnectedWifiStationList(&stations) == 0) {
    for (i = 0; i < stations->count; ++i) printf("%s\n", stations->entries[i].hostname);
    free(stations);
  }
  return KVD_SetWPSEnble();
}
