/* SPDX-License-Identifier: Apache-2.0 */
/* Calls every coder from plain C through the public headers. Returns the
 * number of failed checks and names the first one in `first`. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "kiv_base64_url.h"
#include "kiv_sms_coding.h"

/* Runs each coder on fixed inputs with known results, so a C compiler has to accept the public
   headers and link against them. Every check goes through one helper, which counts failures in a
   file-level counter and copies the first failing name into the caller's buffer. A failure doesn't
   stop the later checks. The counter is reset on entry, so a repeated call starts from zero. */
int kvd_coding_c_caller(char* first, size_t size);

static int failures;

static void check(int ok, const char* what, char* first, size_t size) {
  if (ok) return;
  /* The old count is compared, so later failures leave the first name in place. */
  if (failures++ == 0) snprintf(first, size, "%s", what);
}

int kvd_coding_c_caller(char* first, size_t size) {
  char text[64];
  char bytes[16];
  int len = 0;
  char* url;
  wchar_t wide[8];
  unsigned char raw[4];
  uint16_t units[2];
  char phone[32] = "+49+1";

  failures = 0;
  first[0] = '\0';

  check(base64_encode(text, sizeof text, "abc") == 4 && strcmp(text, "YWJj") == 0, "base64_encode",
        first, size);
  check(base64_decode(bytes, sizeof bytes, "YWJj\r\n") == 3 && memcmp(bytes, "abc", 3) == 0,
        "base64_decode", first, size);

  url = php_url_encode("a b&c", 5, &len);
  /* The space stays one character and "&" becomes three, so 5 characters give 7. */
  check(url != NULL && strcmp(url, "a+b%26c") == 0 && len == 7, "php_url_encode", first, size);
  if (url != NULL) {
    /* Decodes in place, over the encoder's own buffer. */
    check(php_url_decode(url, len) == 5 && strcmp(url, "a b&c") == 0, "php_url_decode", first,
          size);
    /* The encoder's result is heap memory owned by the caller. */
    free(url);
  }

  check(ifUcs2IsSMS7(L"Hello [World]", 13, KIV_SMS_LANG_DEFAULT) == 1, "ifUcs2IsSMS7", first, size);
  check(ifUcs2IsSMS7(L"\x20AC", 1, KIV_SMS_LANG_DEFAULT) == 0, "ifUcs2IsSMS7 euro", first, size);
  check(encode_ucs2(L"Hi", 2, text, sizeof text) == 8 && strcmp(text, "00480069") == 0,
        "encode_ucs2", first, size);
  /* Ten septets are 70 bits, hence 9 octets or 18 digits. */
  check(ucs2_to_gsm7(text, sizeof text, L"hellohello", 10, KIV_SMS_LANG_DEFAULT) == 18 &&
            strcmp(text, "E8329BFD4697D9EC37") == 0,
        "ucs2_to_gsm7", first, size);
  check(decode_ucs2("00000041", wide, 8) == 1 && wide[0] == L'A' && wide[1] == 0, "decode_ucs2",
        first, size);
  check(String2Bytes("004A", raw, 4) == 2 && raw[0] == 0 && raw[1] == 0x4A, "String2Bytes", first,
        size);
  check(DecodeUcs2(raw, units, 2) == 1 && units[0] == 0x004A, "DecodeUcs2", first, size);
  check(replaceCharacterWithStr(phone, sizeof phone, '+', "%2B") == NULL &&
            strcmp(phone, "%2B49%2B1") == 0,
        "replaceCharacterWithStr", first, size);
  return failures;
}
