/* A network scan, polled without waiting inside the library.
 *   network_select    scans (a few seconds) and prints the networks found */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "Device_UI_SDK.h"
#include "ja_network_select.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(void) {
  int status = KVD_SCAN_SELECTING, tries = 0;
  struct net_list_node *head = NULL, *next;
  if (KVD_ScanNetwork() != 0) return failed("KVD_ScanNetwork");
  while (status == KVD_SCAN_SELECTING && tries++ < 60) {
    sleep(1);
    if (KVD_GetScanNetworkStatus(&status) != 0) return failed("KVD_GetScanNetworkStatus");
  }
  if (status != KVD_SCAN_SELECTED) {
    fprintf(stderr, "the scan %s\n", status == KVD_SCAN_FAILED ? "failed" : "did not end");
    return 1;
  }
  if (KVD_GetScanNetworkList(&head) != 0) return failed("KVD_GetScanNetworkList");
  for (; head != NULL; head = next) { /* the caller releases every node with free() */
    next = head->next;
    printf("%s (%s), state %d\n", head->plmn, head->mccmnc, (int)head->networkState);
    free(head);
  }
  return 0;
}
