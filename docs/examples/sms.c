/* SPDX-License-Identifier: Apache-2.0 */
/* The first page of the inbox, and deleting a message. */
#include <stdio.h>

#include "Device_UI_SDK.h"
#include "sms_api_json.h" /* sms_list_free, SMS_MEM_STORE_DEVICE */

int main(void) {
  sms_list_node *list = NULL, *node;
  int unread = 0;
  if (KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread) == 0) printf("%d unread\n", unread);
  if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 10) != 0) return 1;
  for (node = list; node != NULL; node = node->next)
    printf("%d from %s\n", node->index, node->phonenumber);
  /* Blocks while the web server deletes (up to about 51 seconds). */
  if (list != NULL) KVD_DeleteSMS(list->index);
  sms_list_free(list);
  return 0;
}
