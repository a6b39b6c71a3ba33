/* SPDX-License-Identifier: Apache-2.0 */
/* Registering the event callback and reading the display state it keeps. */
#include <stdio.h>

#include "Device_UI_SDK.h"

static void on_event(int event, const char* value) {
  /* Runs on the library's thread; value is valid only during the call. */
  if (event == UI_EVENT_BATTERY_PERCENT) printf("battery %s %%\n", value);
  if (event == UI_EVENT_PPP_STATE) printf("connection %s\n", value);
}

int main(void) {
  /* The first registration blocks until the message daemon answers. */
  KVD_RegCallback(on_event);
  KVD_Log("user interface started");
  /* The display state is written by the event thread: load it atomically. */
  printf("network type %d\n", (int)__atomic_load_n(&current_nettype, __ATOMIC_RELAXED));
  return 0;
}
