/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * HTTP form client: posts one URL-encoded form body to the device's web
 * server on the loopback address and collects the answer.
 *
 * HttpPost() and the calls built on it use a fresh transfer handle for every
 * post (one loopback connection, no reuse, no retry); Post() uses the
 * caller's. Every post blocks the calling thread until the answer is complete
 * or the time limit is reached. Any thread may post, several at once; the client
 * keeps no state between posts except the once-only global initialisation.
 * Each post writes its address, body and answer to the log "kiv_mmi.log"
 * (module "HttpManager"), with the values of PINs, PUKs, passwords and keys
 * replaced by one "*" per character.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_HTTP_MANAGER_H
#define KVD_HTTP_MANAGER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/** Size of the answer text of a response record: at most 327,679 answer bytes
 * and the terminator. */
#define HTTP_RESPONSE_TEXT_SIZE 327680

/** Request kinds of PostJson() and PostJsonEx(): they choose the endpoint.
 * Any other kind posts to the base address "http://127.0.0.1" with no path. */
#define HTTP_REQUEST_SET 0 /**< "/goform/goform_set_cmd_process" ("goformId=" bodies) */
#define HTTP_REQUEST_GET 1 /**< "/goform/goform_get_cmd_process" ("cmd=" bodies) */

/** The response record, owned and zeroed by the caller. After every append
 * the text is NUL-terminated. 327,684 bytes in all: a thread that places it
 * on its stack needs a stack comfortably larger than that (the library's
 * own web calls do, and need KVD_CALLER_STACK_SIZE, Device_UI_SDK.h). */
typedef struct HttpResponse {
  uint32_t length;                    /**< answer bytes received so far */
  char text[HTTP_RESPONSE_TEXT_SIZE]; /**< the answer, NUL-terminated (at most 327,679 bytes) */
} HttpResponse;

/** Once-only global initialisation of the HTTP library. Does nothing when it
 * has been done already; safe when the first posts of several threads meet.
 * Every post calls it, so callers need not; one that failed is tried again
 * by the next call. */
void global_init(void);

/** Undoes global_init(); the next post initialises again. Nothing in the
 * library calls it; call it only while no post is running. */
void global_cleanup(void);

/** Creates a transfer handle for Post(), with the answer-append callback set
 * and signals off.
 * @return the handle, released with easy_cleanup(); NULL when none could be
 *         made or either setting was refused (Post() on NULL fails with 0). */
void *easy_init(void);

/** Releases a handle of easy_init().
 * @param handle the handle; NULL does nothing. */
void easy_cleanup(void *handle);

/** Posts @p body to @p url on @p handle and collects the answer. Blocks for
 * the whole transfer, at most @p timeout seconds. The HTTP status is not
 * examined: an error page that arrives in full counts as an answer.
 * @param handle a handle of easy_init(), released by the caller with
 *        easy_cleanup() (NULL fails); HttpPost() and HttpPostEx() make and
 *        release one for each post.
 * @param url the full address; NULL or empty fails before anything is sent
 *        or logged.
 * @param body the URL-encoded form data, sent unchanged as a POST; NULL or
 *        empty attaches no form, so the request goes out as a plain GET.
 * @param proxy the proxy to use; NULL or empty means no proxy at all,
 *        whatever the process environment names.
 * @param response the caller's record: its length is set to 0 and the answer
 *        is appended from the start of text (bytes of a longer earlier answer
 *        may remain after the new terminator); NULL discards the answer.
 * @param timeout limit in whole seconds for the complete transfer (0: no
 *        limit; a negative limit fails before anything is sent or logged; a
 *        limit above 2,147,483 s, about 24.8 days, the longest the transfer
 *        library takes, is taken as that).
 * @return 1 on success; 0 on any failure: an empty url, a negative limit, a
 *         refused option, no connection, the time limit, an answer longer
 *         than the record (what fits is kept), or, with a record, an answer
 *         without a byte. After a failure the record holds whatever had
 *         arrived.
 * Each post sets every option it depends on again, so a handle can be
 * reused: a post with no body after one with a body is a plain GET. */
int Post(void *handle, const char *url, const char *body, const char *proxy, HttpResponse *response,
         int timeout);

/** Post() on a fresh handle with a 10-second limit: initialises, creates the
 * handle, posts and releases it.
 * @param url the full address (NULL or empty fails).
 * @param body the form data (NULL or empty: a plain GET).
 * @param proxy the proxy (NULL or empty: none).
 * @param response the caller's record, or NULL to discard the answer.
 * @return 1 on success, 0 on failure (as Post()). */
int HttpPost(const char *url, const char *body, const char *proxy, HttpResponse *response);

/** HttpPost() with the caller's time limit.
 * @param url the full address (NULL or empty fails).
 * @param body the form data (NULL or empty: a plain GET).
 * @param proxy the proxy (NULL or empty: none).
 * @param response the caller's record, or NULL to discard the answer.
 * @param timeout limit in whole seconds for the transfer, as for Post() (0:
 *        no limit; negative: fails; above 2,147,483 s: taken as that).
 * @return 1 on success, 0 on failure (as Post()). */
int HttpPostEx(const char *url, const char *body, const char *proxy, HttpResponse *response,
               int timeout);

/** Posts @p body to the web server's endpoint of request kind @p kind,
 * without a proxy, with a 10-second limit.
 * @param body the form data ("goformId=..." or "cmd=..."; NULL or empty: a
 *        plain GET).
 * @param response the caller's record, or NULL to discard the answer.
 * @param kind HTTP_REQUEST_SET or HTTP_REQUEST_GET (any other kind posts to
 *        the base address with no path).
 * @return 1 on success, 0 on failure (as Post()). */
int PostJson(const char *body, HttpResponse *response, int kind);

/** PostJson() with the caller's time limit.
 * @param body the form data (NULL or empty: a plain GET).
 * @param response the caller's record, or NULL to discard the answer.
 * @param kind HTTP_REQUEST_SET or HTTP_REQUEST_GET (any other: the base
 *        address).
 * @param timeout limit in whole seconds for the transfer, as for Post() (0:
 *        no limit; negative: fails; above 2,147,483 s: taken as that).
 * @return 1 on success, 0 on failure (as Post()). */
int PostJsonEx(const char *body, HttpResponse *response, int kind, int timeout);

/** Writes the send line "### HTTP Send::" and @p text to the log, cut to
 * 2,047 characters, with secret values masked with "*".
 * @param text the address or body (NULL is logged as empty). */
void HttpLogSend(const char *text);

/** Writes the receive lines to the log: "http recieve str len = N" (N the
 * length of the second line), then "### HTTP Recieve::" and @p text, cut to
 * 327,679 characters, with secret values masked with "*".
 * @param text the answer (NULL is logged as empty). */
void HttpLogRecieve(const char *text);

/** Appends @p text and a line feed to "test.txt" in the working directory
 * (created when missing; nothing is written when it cannot be opened). A
 * debugging aid; nothing in the library calls it. Writes @p text unmasked.
 * @param text the line (NULL writes an empty line). */
void HttpLogFile(const char *text);

/** Placeholder kept for callers: does nothing.
 * @return 0 */
int IdleStart(void);
/** Placeholder kept for callers: does nothing.
 * @return 0 */
int IdleStop(void);
/** Placeholder kept for callers: does nothing.
 * @return 0 */
int IdlePause(void);
/** Placeholder kept for callers: does nothing.
 * @return 0 */
int IdleResume(void);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_HTTP_MANAGER_H */
