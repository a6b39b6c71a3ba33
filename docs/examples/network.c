/* The network status, the signal and the data connection.
 *   network              prints the network, the provider and the signal
 *   network --connect    also connects the data call */
#include <stdio.h>
#include <string.h>

#include "Device_UI_SDK.h"

static const char* const kDial[] = {"connecting", "connected", "disconnecting", "disconnected"};

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  int type = 0, domain = 0, roam = 0, bars = 0, dial = 0;
  char provider[64];
  if (argc > 2 || (argc == 2 && strcmp(argv[1], "--connect") != 0)) {
    fprintf(stderr, "usage: %s [--connect]\n", argv[0]);
    return 2;
  }
  if (KVD_GetNetworkStatus(&type, &domain, &roam) != 0) return failed("KVD_GetNetworkStatus");
  printf("type %d, domain %d, roaming %d\n", type, domain, roam);
  /* Web texts come JSON-escaped, as the answer holds them. */
  if (KVD_GetWanProvider(provider, (int)sizeof provider) != 0) return failed("KVD_GetWanProvider");
  if (KVD_GetWanSignal(&bars) != 0) return failed("KVD_GetWanSignal");
  printf("provider \"%s\", %d bars\n", provider, bars);
  if (KVD_GetDialStatus(&dial) != 0) return failed("KVD_GetDialStatus");
  printf("data call %s\n", dial >= 0 && dial <= 3 ? kDial[dial] : "unknown");
  if (argc == 2) {
    /* Accepted or refused at once; the outcome arrives as UI_EVENT_PPP_STATE
     * events and in the dial state. */
    if (KVD_Connect() != 0) return failed("KVD_Connect");
    printf("connecting\n");
  }
  return 0;
}
