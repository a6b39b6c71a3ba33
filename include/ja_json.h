/*
 * JSON result helpers and the result codes of the web bindings.
 *
 * Binding result codes: 0 success; 1001 the web server refused or a wanted
 * member is missing; 9999 the post failed or the answer is not JSON.
 *
 * Helpers return 1 when they found what was asked and 0 otherwise. A string
 * member comes back in its JSON text form without the enclosing quotes
 * (escapes kept: "a/b" comes back as a\/b); numbers, booleans, objects and
 * arrays as their JSON text. Output texts are cut to size - 1 bytes.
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

#define JA_OK 0
#define JA_REFUSED 1001
#define JA_POST_FAILED 9999

struct json_object;

int ja_get_value_by_key_from_object(char *out, int size, struct json_object *object,
                                    const char *key);
int ja_get_value_by_key_from_simple_string(char *out, int size, const char *text, const char *key);
int ja_get_number_by_key_from_simple_string(int *out, const char *text, const char *key);
int ja_get_value_by_key_from_complex_string(char *out, int size, const char *text,
                                            const char *array_key, int index, const char *key);
int ja_get_array_size_from_complex_string(const char *text, const char *key);

/* The outcome of a write answer: 0 when member "result" begins with
 * "success", else 1001 (also for a NULL text). */
int ja_get_return_code(const char *text);

/* 1 when text parses as JSON, else 0. */
int checkJsonStr(const char *text);

/* 1 when PostJson succeeded and the answer is JSON, else 0. */
int PostJson_Check(const char *body, HttpResponse *response, int kind);

/* The position of text in a table of count texts; 0 when absent (or when
 * count < 1). */
int _get_mode_index(const char *const *table, int count, const char *text);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_JSON_H */
