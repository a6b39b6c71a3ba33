/* SPDX-License-Identifier: Apache-2.0 */
/* The network status, the signal and the data connection. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  int type = 0, domain = 0, roam = 0, bars = 0;
  char provider[64];
  if (KVD_GetNetworkStatus(&type, &domain, &roam) == 0)
    printf("type %d, domain %d, roaming %d\n", type, domain, roam);
  if (KVD_GetWanProvider(provider, (int)sizeof provider) == 0) printf("provider %s\n", provider);
  if (KVD_GetWanSignal(&bars) == 0) printf("%d bars\n", bars);
  /* The outcome of a connect arrives as UI_EVENT_PPP_STATE events. */
  return KVD_Connect();
}
