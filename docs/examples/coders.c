/* Base64 and URL coding (no device needed).
 *   coders    prints "key:value" in Base64 and back, and "a b&c" URL-encoded */
#include <stdio.h>
#include <stdlib.h>

#include "kiv_base64_url.h"

static int failed(const char* call) {
  fprintf(stderr, "%s failed\n", call);
  return 1;
}

int main(void) {
  char coded[64], plain[64];
  int length = 0;
  char* url;
  /* Into a short buffer base64_encode returns the size it needs. */
  length = base64_encode(coded, (int)sizeof coded, "key:value");
  if (length < 0 || length >= (int)sizeof coded) return failed("base64_encode");
  length = base64_decode(plain, (int)sizeof plain - 1, coded); /* raw bytes, not terminated */
  if (length < 0 || length >= (int)sizeof plain) return failed("base64_decode");
  plain[length] = '\0';
  url = php_url_encode("a b&c", 5, &length); /* released with free() */
  if (url == NULL) return failed("php_url_encode");
  printf("%s %s %s\n", coded, plain, url);
  free(url);
  return 0;
}
