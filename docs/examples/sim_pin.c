/* Reading the SIM state and entering the PIN.
 *   sim_pin              prints the SIM state and the attempts left
 *   sim_pin --pin PIN    also enters PIN (a wrong one costs an attempt) */
#include <stdio.h>
#include <string.h>

#include "Device_UI_SDK.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(int argc, char** argv) {
  int state = 0, pin_left = 0, puk_left = 0;
  if (argc != 1 && (argc != 3 || strcmp(argv[1], "--pin") != 0 || argv[2][0] == '\0')) {
    fprintf(stderr, "usage: %s [--pin PIN]\n", argv[0]);
    return 2;
  }
  if (KVD_GetSimSate(&state) != 0) return failed("KVD_GetSimSate");
  if (KVD_GetPinLeftTimes(&pin_left) != 0) return failed("KVD_GetPinLeftTimes");
  if (KVD_GetPukLeftTimes(&puk_left) != 0) return failed("KVD_GetPukLeftTimes");
  printf("SIM state %d, %d PIN and %d PUK attempts left\n", state, pin_left, puk_left);
  if (argc == 3) {
    /* Blocks up to 20 seconds; the PIN never reaches the log. A wrong PIN
     * and an unreachable server both give 1: read the counter again to tell. */
    if (KVD_VerifyPin(argv[2]) != 0) {
      if (KVD_GetPinLeftTimes(&pin_left) != 0) return failed("KVD_VerifyPin");
      fprintf(stderr, "PIN refused, %d attempts left\n", pin_left);
      return 1;
    }
    if (KVD_GetSimSate(&state) != 0) return failed("KVD_GetSimSate");
    printf("PIN accepted, SIM state %d\n", state);
  }
  return 0;
}
