/*
 * HTTP form client: posts one URL-encoded form body to the device's web
 * server on the loopback address and collects the answer.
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

/* Size of the answer text of a response record: at most 327,679 answer bytes
 * and the terminator. */
#define HTTP_RESPONSE_TEXT_SIZE 327680

/* Request kinds of PostJson and PostJsonEx. */
#define HTTP_REQUEST_SET 0 /* "/goform/goform_set_cmd_process" ("goformId=" bodies) */
#define HTTP_REQUEST_GET 1 /* "/goform/goform_get_cmd_process" ("cmd=" bodies) */

/* The response record, owned and zeroed by the caller. After every append
 * the text is NUL-terminated. 327,684 bytes in all. */
typedef struct HttpResponse {
  uint32_t length; /* answer bytes received so far */
  char text[HTTP_RESPONSE_TEXT_SIZE];
} HttpResponse;

/* Once-only global initialisation of the HTTP library (and its undoing;
 * nothing in the library calls global_cleanup). */
void global_init(void);
void global_cleanup(void);

/* A transfer handle with the append callback set, or NULL. */
void *easy_init(void);
void easy_cleanup(void *handle);

/* Posts body to url on handle. 1 on success, 0 on any failure: an empty
 * url, a refused option, no connection, the time limit (seconds), or an
 * answer without a byte. An empty proxy means no proxy at all, whatever the
 * environment says. response may be NULL (the answer is then discarded). */
int Post(void *handle, const char *url, const char *body, const char *proxy, HttpResponse *response,
         int timeout);

/* Post on a fresh handle with a 10-second limit, or the caller's limit. */
int HttpPost(const char *url, const char *body, const char *proxy, HttpResponse *response);
int HttpPostEx(const char *url, const char *body, const char *proxy, HttpResponse *response,
               int timeout);

/* Posts body to the web server's endpoint of the request kind (any other
 * kind posts to the base address "http://127.0.0.1"). */
int PostJson(const char *body, HttpResponse *response, int kind);
int PostJsonEx(const char *body, HttpResponse *response, int kind, int timeout);

/* The client's log lines (secret values masked with "*"). */
void HttpLogSend(const char *text);
void HttpLogRecieve(const char *text);

/* Appends text and a line feed to "test.txt" in the working directory.
 * (A debugging aid; nothing in the library calls it.) */
void HttpLogFile(const char *text);

/* Placeholders kept for callers: no arguments, do nothing, return 0. */
int IdleStart(void);
int IdleStop(void);
int IdlePause(void);
int IdleResume(void);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_HTTP_MANAGER_H */
