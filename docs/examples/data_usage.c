/* Traffic counters and the data-plan alert.
 *   data_usage                  prints this month's bytes and the alert level
 *   data_usage --alert PERCENT  also sets the alert level (0 to 100) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Device_UI_SDK.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  char received[32], sent[32], *end = NULL;
  int percent = 0;
  long alert = -1;
  if (argc == 3 && strcmp(argv[1], "--alert") == 0) {
    alert = strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || alert < 0 || alert > 100) alert = -1;
  }
  if (argc != 1 && alert < 0) {
    fprintf(stderr, "usage: %s [--alert PERCENT]\n", argv[0]);
    return 2;
  }
  if (KVD_GetMonthlyRxBytes(received, (int)sizeof received) != 0)
    return failed("KVD_GetMonthlyRxBytes");
  if (KVD_GetMonthlyTxBytes(sent, (int)sizeof sent) != 0) return failed("KVD_GetMonthlyTxBytes");
  printf("this month: %s bytes received, %s sent\n", received, sent);
  if (KVD_GetDatausageAlertPercent(&percent) != 0) return failed("KVD_GetDatausageAlertPercent");
  printf("alert at %d %%\n", percent);
  if (alert >= 0) {
    /* The setters store the number unchecked: the range is the caller's. */
    if (KVD_SetDatausageAlertPercent((int)alert) != 0)
      return failed("KVD_SetDatausageAlertPercent");
    printf("alert set to %ld %%\n", alert);
  }
  return 0;
}
