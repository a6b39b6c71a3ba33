/* SPDX-License-Identifier: Apache-2.0 */
/* A network scan, polled without waiting inside the library. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "Device_UI_SDK.h"
#include "ja_network_select.h"

int main(void) {
  int status = KVD_SCAN_SELECTING, tries = 0;
  struct net_list_node* head = NULL;
  if (KVD_ScanNetwork() != 0) return 1;
  while (status == KVD_SCAN_SELECTING && tries++ < 60) {
    sleep(1);
    KVD_GetScanNetworkStatus(&status);
  }
  if (status != KVD_SCAN_SELECTED || KVD_GetScanNetworkList(&head) != 0) return 1;
  while (head != NULL) { /* the caller releases every node with free() */
    struct net_list_node* next = head->next;
    printf("%s\n", head->plmn);
    free(head);
    head = next;
  }
  return 0;
}
