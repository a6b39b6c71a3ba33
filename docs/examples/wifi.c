/* The SSID, the connected clients and WPS.
 *   wifi          prints the SSID and the connected clients
 *   wifi --wps    also starts WPS pairing on the main SSID */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Device_UI_SDK.h"
#include "ja_wifi.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  char ssid[128];
  struct wifi_station_list* stations = NULL;
  int i, count;
  if (argc > 2 || (argc == 2 && strcmp(argv[1], "--wps") != 0)) {
    fprintf(stderr, "usage: %s [--wps]\n", argv[0]);
    return 2;
  }
  if (KVD_GetSSID(ssid, (int)sizeof ssid) != 0) return failed("KVD_GetSSID");
  printf("SSID %s\n", ssid);
  /* One heap block (count, then the entries), released with free(); NULL
   * when the web server listed no clients at all. */
  if (KVD_GetConnectedWifiStationList(&stations) != 0)
    return failed("KVD_GetConnectedWifiStationList");
  count = stations != NULL ? stations->count : 0;
  for (i = 0; i < count; ++i)
    printf("%s %s\n", stations->entries[i].mac_addr, stations->entries[i].hostname);
  printf("%d clients\n", count);
  free(stations);
  if (argc == 2) {
    /* 0: the pairing started; its progress is the WPS state. */
    if (KVD_SetWPSEnble() != 0) return failed("KVD_SetWPSEnble");
    printf("WPS pairing started\n");
  }
  return 0;
}
