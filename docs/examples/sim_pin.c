/* SPDX-License-Identifier: Apache-2.0 */
/* Reading the SIM state and entering the PIN. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  int state = 0, left = 0;
  if (KVD_GetSimSate(&state) != 0) return 1;
  if (KVD_GetPinLeftTimes(&left) == 0) printf("SIM state %d, %d PIN attempts left\n", state, left);
  /* Blocks up to 20 seconds; the PIN never reaches the log. A wrong PIN and
   * an unreachable server both give 1: read the counters again to tell. */
  if (KVD_VerifyPin("1234") != 0 && KVD_GetPinLeftTimes(&left) == 0)
    printf("PIN refused, %d attempts left\n", left);
  return 0;
}
