/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Base64 and URL (form) coding.
 *
 * Stateless, reentrant, allocation-free except for php_url_encode's result.
 * Sizes and lengths are in bytes; an output size includes the terminator.
 *
 * Plain C; compiles as C99 and as C++.
 *
 * @par Example
 * @include coders.c
 */
#ifndef KIV_BASE64_URL_H
#define KIV_BASE64_URL_H

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/**
 * Encodes the NUL-terminated text `in` (standard alphabet, "=" padding) into
 * `out` and terminates it. Returns the number of characters written, or the
 * size the buffer needs (characters + 1) when `size` is too small, with
 * nothing written; -1 for a null or empty input, a null output that would be
 * large enough, or a result that no int-sized buffer could hold.
 */
/**
 * @param out  the caller's buffer for the encoded text; may be null only to
 *             ask for the size needed
 * @param size bytes of `out`, the terminator included
 * @param in   the NUL-terminated text to encode
 * @return the characters written (without the terminator); the size needed
 *         (characters + 1) when `size` is too small, with nothing written;
 *         -1 for invalid arguments. Never blocks; any thread.
 */
int base64_encode(char *out, int size, const char *in);

/**
 * Decodes the NUL-terminated text `in` into `out` (raw bytes, not
 * terminated). Leading tabs and spaces are skipped; trailing tabs, spaces,
 * line feeds, carriage returns and "-" are removed. Padding decodes as zero
 * bytes that are written and counted. Returns the number of bytes written;
 * 3 * (strlen(in) / 4) + 1 when that many bytes do not fit into `size`, with
 * nothing written; -1 for malformed input or a null argument (a failure in
 * the middle of the text may leave the bytes of earlier groups written).
 */
/**
 * @param out  the caller's buffer for the decoded bytes (not terminated)
 * @param size bytes of `out`
 * @param in   the NUL-terminated Base64 text
 * @return the bytes written; 3 * (strlen(in) / 4) + 1 when they do not fit
 *         into `size`, with nothing written; -1 for malformed input or a
 *         null argument. Never blocks; any thread.
 */
int base64_decode(char *out, int size, const char *in);

/**
 * URL-encodes `len` bytes of `s` (any values, zero included): letters,
 * digits, "-", "." and "_" are kept, a space becomes "+", every other byte
 * "%XX" in upper-case hexadecimal. Returns a new NUL-terminated text of
 * 3 * len + 1 bytes that the caller releases with free(), and stores the
 * encoded length in *new_length when new_length is not null. Returns null
 * when the allocation fails, for a negative length, a null input with a
 * positive length, or an input whose encoded length could exceed INT_MAX.
 */
/**
 * @param s          the bytes to encode (need not be terminated)
 * @param len        how many bytes of `s` to encode (0 or more)
 * @param new_length receives the encoded length when not null
 * @return a new NUL-terminated text owned by the caller (release it with
 *         free()), or null (allocation failure or invalid arguments; then
 *         *new_length is not written). Never blocks; any thread.
 */
char *php_url_encode(const char *s, int len, int *new_length);

/**
 * Decodes the first `len` bytes of `str` in place ("+" to space, "%XX" with
 * hexadecimal digits of either case to that byte, anything else copied) and
 * terminates the result; the buffer holds len + 1 bytes. Returns the decoded
 * length; -1 for a null text or a negative length, with nothing written.
 */
/**
 * @param str the text to decode in place; it must hold len + 1 bytes
 * @param len how many bytes of `str` to decode
 * @return the decoded length; -1 for a null text or a negative length.
 *         Never blocks; any thread.
 */
int php_url_decode(char *str, int len);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KIV_BASE64_URL_H */
