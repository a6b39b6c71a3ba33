/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * SMS text coding: the GSM 7-bit fit test, hexadecimal UCS-2 in both
 * directions, packed GSM 7-bit septets, and the "+" replacement used for
 * phone numbers in form bodies.
 *
 * A wide text is an array of wchar_t, one Unicode code point each. Lengths
 * and counts are signed 32-bit; sizes are in bytes and include the
 * terminating NUL. All functions are stateless and reentrant, use only
 * constant tables, never allocate and never write beyond the sizes given.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KIV_SMS_CODING_H
#define KIV_SMS_CODING_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/** Language codes of the fit test and the 7-bit encoder; any other value
 * behaves as KIV_SMS_LANG_DEFAULT. */
#define KIV_SMS_LANG_SPANISH 2    /**< Spanish national shift table */
#define KIV_SMS_LANG_DEFAULT 3    /**< the default alphabet and its extension */
#define KIV_SMS_LANG_TURKISH 4    /**< Turkish national shift table */
#define KIV_SMS_LANG_PORTUGUESE 5 /**< Portuguese national shift table */

/** Most 7-bit septets ucs2_to_gsm7 produces for one text. */
#define KIV_SMS_GSM7_MAX_SEPTETS 1024
/** Largest digit count decode_ucs2 accepts. */
#define KIV_SMS_UCS2_MAX_DIGITS 4092
/** Largest byte count DecodeUcs2 accepts. */
#define KIV_SMS_UCS2_MAX_BYTES 8192

/**
 * 1 when the first `len` characters of `text` can all be sent in GSM 7-bit
 * for language `lang`, else 0; 1 for a length below 1; -1 for a null text,
 * whatever the length.
 */
/**
 * @param text the wide text to test (NULL gives -1, also with a length
 *             below 1)
 * @param len  how many characters of `text` to test
 * @param lang a KIV_SMS_LANG_ code (any other behaves as
 *             KIV_SMS_LANG_DEFAULT)
 * @return 1 fits GSM 7-bit (or a length below 1), 0 does not, -1 null text.
 */
int ifUcs2IsSMS7(const wchar_t *text, int len, int lang);

/**
 * Writes the first `len` characters of `text` as big-endian UCS-2 in
 * upper-case hexadecimal (the low 16 bits of each code point) and
 * terminates it. Returns 4 * len; 0 (empty output) for a length below 1;
 * -1 when the result does not fit into `size` or for a null argument.
 */
/**
 * @param text the wide text to encode
 * @param len  how many characters of `text` to encode
 * @param out  the caller's buffer for the hexadecimal text
 * @param size bytes of `out`, the terminator included (4 * len + 1 needed)
 * @return the digits written, 0 for an empty text, -1 on failure (nothing
 *         usable in `out`).
 */
int encode_ucs2(const wchar_t *text, int len, char *out, int size);

/**
 * Converts the first `len` characters of `text` into GSM 7-bit septets
 * (national single shift table for languages 2, 4 and 5, the default
 * extension table otherwise), packs them least significant bit first and
 * writes the octets in upper-case hexadecimal, terminated. Returns the
 * number of digits written; -1 for a null argument, a size below 1 or below
 * 2 * len, more than KIV_SMS_GSM7_MAX_SEPTETS septets or a result that does
 * not fit; -2 (empty output) for a length below 1.
 */
/**
 * @param out  the caller's buffer for the hexadecimal octets
 * @param size bytes of `out`, the terminator included
 * @param text the wide text to convert
 * @param len  how many characters of `text` to convert
 * @param lang a KIV_SMS_LANG_ code (selects the shift table)
 * @return the digits written; -1 on failure; -2 for an empty text.
 */
int ucs2_to_gsm7(char *out, int size, const wchar_t *text, int len, int lang);

/**
 * Decodes `count` hexadecimal digits of big-endian UCS-2 into the wide text
 * `out`, dropping zero code units, and terminates it; `out` must have room
 * for count / 4 + 1 characters. Returns the number of characters; -1 for a
 * null argument, a negative count or a count above KIV_SMS_UCS2_MAX_DIGITS.
 */
/**
 * @param hex   the hexadecimal UCS-2 text
 * @param out   the caller's wide buffer, count / 4 + 1 characters
 * @param count how many digits of `hex` to decode
 * @return the characters written, or -1.
 */
int decode_ucs2(const char *hex, wchar_t *out, int count);

/**
 * Turns each pair of hexadecimal digits (either case) of the first `count`
 * characters of `hex` into one byte, first digit as high nibble. Writes and
 * returns count / 2 bytes (fewer when the text ends earlier); -1 for a null
 * argument or a negative count.
 */
/**
 * @param hex   the hexadecimal text
 * @param out   the caller's buffer, count / 2 bytes
 * @param count how many characters of `hex` to read
 * @return the bytes written, or -1.
 */
int String2Bytes(const char *hex, unsigned char *out, int count);

/**
 * Forms one 16-bit code unit in host byte order from each pair of the first
 * `count` bytes (first byte high) and writes `count` bytes of these units to
 * `out` (for an odd count the last byte written is 0). Returns count / 2;
 * -1 for a null argument, a count below 1 or above KIV_SMS_UCS2_MAX_BYTES.
 */
/**
 * @param bytes the big-endian bytes
 * @param out   the caller's buffer of count bytes (count / 2 units, rounded up)
 * @param count how many bytes of `bytes` to read
 * @return the whole code units formed, or -1.
 */
int DecodeUcs2(const unsigned char *bytes, uint16_t *out, int count);

/**
 * Replaces every occurrence of `c` in the text (a buffer of `size` bytes) by
 * `replacement`, in place. The result is cut to 127 characters and to
 * size - 1, and the buffer's bytes after it are zeroed; a text without `c`
 * is left as it is. Characters of the replacement are not replaced again.
 * Always returns a null pointer.
 */
/**
 * @param text        the text to change in place
 * @param size        bytes of the buffer holding `text`
 * @param c           the character to replace
 * @param replacement the text put in its place
 * @return always a null pointer (the result is in `text`).
 */
char *replaceCharacterWithStr(char *text, int size, char c, const char *replacement);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KIV_SMS_CODING_H */
