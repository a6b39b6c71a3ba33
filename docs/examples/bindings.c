/* A web exchange called directly: building the body, or the whole exchange.
 *   bindings    prints the SIM state read's body and the raw SIM number */
#include <stdio.h>

#include "ja_dev.h"

int main(void) {
  char body[64];
  int state = 0, result;
  /* A builder returns the whole body's length, also when it did not fit. */
  int length = ja_dev_request_sim_state(body, (int)sizeof body);
  if (length < 0 || length >= (int)sizeof body) {
    fprintf(stderr, "ja_dev_request_sim_state gave %d\n", length);
    return 1;
  }
  printf("body \"%s\" (%d characters)\n", body, length);
  /* 0 success, 1001 refused or a member missing, 9999 no answer. */
  result = ja_dev_rr_get_sim_state(&state);
  if (result != 0) {
    fprintf(stderr, "ja_dev_rr_get_sim_state failed: %d\n", result);
    return 1;
  }
  printf("raw SIM number %d\n", state);
  return 0;
}
