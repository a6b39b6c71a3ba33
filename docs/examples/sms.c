/* The first page of the inbox, and deleting a message.
 *   sms                 prints the unread count and the first ten messages
 *   sms --delete ID     also deletes the message ID (a number sms printed) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Device_UI_SDK.h"
#include "sms_api_json.h" /* sms_list_free, SMS_MEM_STORE_DEVICE */

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  sms_list_node *list = NULL, *node;
  int unread = 0, i;
  long id = -1;
  char* end;
  if (argc == 3 && strcmp(argv[1], "--delete") == 0) {
    id = strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || id > 9999999) id = -1;
  }
  if (argc != 1 && id < 0) {
    fprintf(stderr, "usage: %s [--delete ID]\n", argv[0]);
    return 2;
  }
  if (KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread) != 0) return failed("KVD_GetUreadSMSNum");
  printf("%d unread\n", unread);
  if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 10) != 0) return failed("KVD_GetSMSList");
  for (node = list; node != NULL; node = node->next) {
    /* The text is UCS-2: this prints its first ASCII characters only. */
    printf("%d from %s: ", (int)node->index, node->phonenumber);
    for (i = 0; i < 40 && node->content[i] != 0; ++i)
      putchar(node->content[i] < 128 ? (char)node->content[i] : '?');
    putchar('\n');
  }
  sms_list_free(list);
  if (id >= 0) {
    /* Blocks while the web server deletes (up to about 51 seconds). */
    if (KVD_DeleteSMS((int)id) != 0) return failed("KVD_DeleteSMS");
    printf("message %ld deleted\n", id);
  }
  return 0;
}
