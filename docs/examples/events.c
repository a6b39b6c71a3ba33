/* Registering the event callback and reading the display state it keeps.
 *   events [SECONDS]    prints the battery and connection events of the next
 *                       SECONDS (3 by default), then the network type */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "Device_UI_SDK.h"

static void on_event(int event, const char* value) {
  /* Runs on the library's thread; value is valid only during the call. */
  if (event == UI_EVENT_BATTERY_PERCENT) printf("battery %s %%\n", value);
  if (event == UI_EVENT_PPP_STATE) printf("connection %s\n", value);
  fflush(stdout);
}

int main(int argc, char** argv) {
  char* end = NULL;
  long seconds = argc == 2 ? strtol(argv[1], &end, 10) : 3;
  if (argc > 2 || (end != NULL && (end == argv[1] || *end != '\0')) || seconds < 0 ||
      seconds > 3600) {
    fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
    return 2;
  }
  /* The first registration blocks until the message daemon answers; it
   * returns 0 always. */
  KVD_RegCallback(on_event);
  KVD_Log("user interface started");
  sleep((unsigned)seconds);
  KVD_RegCallback(NULL); /* later events are dropped */
  /* The display state is written by the event thread: load it atomically. */
  printf("network type %d\n", (int)__atomic_load_n(&current_nettype, __ATOMIC_RELAXED));
  return 0;
}
