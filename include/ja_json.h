/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * JSON result helpers and the result codes of the web bindings.
 *
 * Binding result codes: 0 success; 1001 the web server refused or a wanted
 * member is missing; 9999 the post failed or the answer is not JSON.
 *
 * Every answer (and every text a helper or parser here parses) is read as
 * JSON only within a bound on what its parsed tree may cost: 1 MB of
 * json-c's blocks for any answer, and 5 KB more for each message a message
 * list asked for (docs/performance.md). An answer over its bound, or one
 * whose parsed tree holds fewer members or elements than its text (a member
 * named twice in one object, or one json-c lost for want of memory), counts
 * as not JSON, with one log line "JSON answer refused: ..."; no answer the
 * device's web server sends comes near the bound.
 *
 * Helpers return 1 when they found what was asked and 0 otherwise. A string
 * member comes back in its JSON text form without the enclosing quotes
 * (escapes kept: "a/b" comes back as a\/b); numbers, booleans, objects and
 * arrays as their JSON text. The text form, quotes included, is cut to
 * size - 1 bytes before the quotes are removed: a string of at most size - 3
 * characters (escapes counted) comes back whole, a longer one keeps its
 * opening quote, and a copy of a lone quote is the empty text.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_JSON_H
#define KVD_JA_JSON_H

#include "HttpManager.h"

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

#define JA_OK 0         /**< success: the answer says success, or every wanted member was found */
#define JA_REFUSED 1001 /**< the web server refused, or a wanted member is missing */
#define JA_POST_FAILED 9999 /**< the post failed or the answer is not JSON */

struct json_object;

/** Copies the text of member @p key of a parsed object into @p out, by the
 * text rule of this header (quotes stripped, escapes kept, cut to
 * @p size - 1 bytes; a string cut short keeps its opening quote).
 * @param out the caller's buffer of @p size bytes; always terminated on
 *        success, untouched on failure.
 * @param size the buffer's size in bytes (0 or less fails).
 * @param object a parsed json-c value, owned by the caller.
 * @param key the member's name.
 * @return 1 when found; 0 when a pointer is NULL, the member is missing or
 *         its value is JSON null. */
int ja_get_value_by_key_from_object(char *out, int size, struct json_object *object,
                                    const char *key);

/** Parses @p text and copies the text of its member @p key into @p out, as
 * ja_get_value_by_key_from_object().
 * @param out the caller's buffer of @p size bytes; untouched on failure.
 * @param size the buffer's size in bytes.
 * @param text the answer, NUL-terminated.
 * @param key the member's name.
 * @return 1 when found; 0 when a pointer is NULL, the text is not JSON or the
 *         member is missing or null. */
int ja_get_value_by_key_from_simple_string(char *out, int size, const char *text, const char *key);

/** Parses @p text and reads its member @p key as a decimal number: a JSON
 * number and a string holding a decimal number are both accepted (the
 * member's text, at most 49 characters, is converted from its leading
 * number: leading blanks, an optional sign and digits, held in the 32-bit
 * range; no digits give 0).
 * @param out the caller's integer; untouched on failure and when the member
 *        is the empty string.
 * @param text the answer, NUL-terminated.
 * @param key the member's name.
 * @return 1 when found (an empty member included); 0 when a pointer is NULL,
 *         the text is not JSON or the member is missing or null. */
int ja_get_number_by_key_from_simple_string(int *out, const char *text, const char *key);

/** Parses @p text and copies member @p key of element @p index of its array
 * member @p array_key into @p out, as ja_get_value_by_key_from_object().
 * @param out the caller's buffer of @p size bytes; untouched on failure.
 * @param size the buffer's size in bytes.
 * @param text the answer, NUL-terminated.
 * @param array_key the array member's name.
 * @param index the element, counted from 0.
 * @param key the element's member.
 * @return 1 when found; 0 when a pointer is NULL, the text is not JSON, the
 *         array is missing or not an array, it has no element @p index, or
 *         the element lacks the member. */
int ja_get_value_by_key_from_complex_string(char *out, int size, const char *text,
                                            const char *array_key, int index, const char *key);

/** The number of elements of array member @p key of @p text.
 * @param text the answer, NUL-terminated.
 * @param key the array member's name.
 * @return the count; 0 when a pointer is NULL, the text is not JSON, or the
 *         member is missing or not an array. */
int ja_get_array_size_from_complex_string(const char *text, const char *key);

/** The outcome of a write answer: member "result" read into 20 bytes (at
 * most 19 characters) must begin with "success" ("successful" counts too).
 * @param text the answer, NUL-terminated; NULL gives 1001.
 * @return 0 (JA_OK) on success; 1001 (JA_REFUSED) for any other word, an
 *         empty or missing member, or a text that is not JSON. */
int ja_get_return_code(const char *text);

/** Whether @p text parses as JSON (the parsed value is released at once).
 * @param text the text, NUL-terminated; NULL gives 0.
 * @return 1 when it parses, else 0. */
int checkJsonStr(const char *text);

/** Posts @p body with PostJson() (10-second limit) and checks that the answer
 * is JSON.
 * @param body the form data.
 * @param response the caller's zeroed record; receives the answer (after a
 *        failure, whatever had arrived). NULL fails (after the post).
 * @param kind HTTP_REQUEST_SET or HTTP_REQUEST_GET.
 * @return 1 when the post succeeded and the answer is JSON, else 0. */
int PostJson_Check(const char *body, HttpResponse *response, int kind);

/** The position of @p text in @p table, by exact comparison, counted from 0;
 * the first equal entry wins. Tables may hold empty entries: an empty text
 * matches the first of them.
 * @param table @p count texts (NULL gives 0).
 * @param count the number of entries (below 1 gives 0).
 * @param text the word to look up.
 * @return the position; 0 when the text is in no entry, the same as the
 *         first entry. */
int _get_mode_index(const char *const *table, int count, const char *text);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_JSON_H */
