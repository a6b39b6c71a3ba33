/* SPDX-License-Identifier: Apache-2.0 */
/* Base64 and URL coding. */
#include <stdio.h>
#include <stdlib.h>

#include "kiv_base64_url.h"

int main(void) {
  char coded[64], plain[64];
  int length = 0;
  char* url;
  if (base64_encode(coded, (int)sizeof coded, "key:value") < 0) return 1;
  length = base64_decode(plain, (int)sizeof plain - 1, coded); /* raw bytes, not terminated */
  if (length < 0 || length >= (int)sizeof plain) return 1;
  plain[length] = '\0';
  url = php_url_encode("a b&c", 5, &length); /* released with free() */
  if (url == NULL) return 1;
  printf("%s %s %s\n", coded, plain, url);
  free(url);
  return 0;
}
