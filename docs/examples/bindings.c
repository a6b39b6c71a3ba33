/* SPDX-License-Identifier: Apache-2.0 */
/* A web exchange called directly: building the body, or the whole exchange. */
#include <stdio.h>

#include "ja_dev.h"

int main(void) {
  char body[64];
  int state = 0;
  int length = ja_dev_request_sim_state(body, (int)sizeof body);
  printf("body \"%s\" (%d characters)\n", body, length);
  /* 0 success, 1001 refused or a member missing, 9999 no answer. */
  return ja_dev_rr_get_sim_state(&state) == 0 ? 0 : 1;
}
