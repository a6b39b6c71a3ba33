/*
 * SMS web bindings: message lists by box and storage, unread lists and
 * counters, storage capacity, SMS parameters, the follow-up of a running
 * delete or mark-as-read, the identifiers of the message database, status
 * reports, cell-broadcast messages, and the commands that send, save,
 * delete and mark messages.
 *
 * Results. Two families, with different codes:
 *   - read wrappers (get endpoint) return 1 when the post succeeded, the
 *     answer is JSON and the parser succeeded, and 0 otherwise (a failed
 *     post gives 0 here, not 9999); their parsers return 1 or 0 the same way;
 *   - write wrappers (set endpoint) return 0, 1001 (refused, or the message
 *     does not fit its body) or 9999 (the post failed or the answer is not
 *     JSON).
 *
 * Lists. The list parsers set the caller's head pointer to null, then build
 * a singly linked chain of separate zeroed heap nodes in the order of the
 * answer's array; the caller owns it and releases it with sms_list_free or
 * broadcast_list_free. When the post itself fails the parser is not called
 * and the pointer keeps the caller's value: set it to null beforehand. An
 * allocation failure part-way releases every node built so far and gives 0
 * with a null head. A list of 500 messages takes about 4 MB.
 *
 * Texts taken from an answer keep their JSON escapes (a/b comes back as
 * a\/b) and lose their enclosing quotes; they are cut to their field.
 *
 * Records are passed by address, except sms_parameter_record, which
 * ja_sms_rr_sms_set_config and ja_sms_request_set_sms_config take by value.
 *
 * Module "sms_api_json" in the library log. Message texts and recipients
 * reach the log only through the HTTP client's request lines.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_SMS_API_JSON_H
#define KVD_SMS_API_JSON_H

#include <stddef.h>
#include <stdint.h>

#include "sms_records.h"

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Storage and box codes (as the web server takes them) ---------------- */

#define SMS_MEM_STORE_DEVICE 1 /* "mem_store": the device's own store */
#define SMS_MEM_STORE_SIM 0    /* "mem_store": the SIM card */
#define SMS_TAGS_INBOX 12
#define SMS_TAGS_UNREAD 1
#define SMS_TAGS_SENT 2
#define SMS_TAGS_DRAFT 11

/* ---- Word tables (positions count from 0; writable) --------------------- */

#define SMS_SAVE_LOCATION_COUNT 2
#define SMS_SAVE_TIME_COUNT 4
#define SMS_ENCODE_TYPE_COUNT 5

/* "sim_card", "native" */
extern const char *sms_save_location[SMS_SAVE_LOCATION_COUNT];
/* "twelve_hours", "one_day", "one_week", "largest" */
extern const char *sms_save_time[SMS_SAVE_TIME_COUNT];
/* "ASCII", "UNICODE", "GSM7_span", "GSM7_default", "GSM7_turkey" */
extern const char *sms_encode_type[SMS_ENCODE_TYPE_COUNT];

#define SMS_ENCODE_UNICODE 1
#define SMS_ENCODE_GSM7_DEFAULT 3

/* ---- Sizes ---------------------------------------------------------------- */

#define SMS_CB_CONTENT_SIZE 8192
#define SMS_SCA_SIZE 20
#define SMS_SEND_NUMBER_SIZE 256 /* recipient list of a sent message */
#define SMS_SAVE_NUMBER_SIZE 40  /* recipient list of a saved message */
#define SMS_BODY_SIZE 8192       /* hexadecimal UCS-2 body */
#define SMS_DB_ID_MAX 255        /* identifiers ja_sms_rr_sms_current_db_id gives */
#define SMS_LIST_MAX 500         /* messages of the sent, draft and unread requests */

/* ---- Records -------------------------------------------------------------- */

/* sms_list_node and sms_capacity_record: sms_records.h. */

/* One cell-broadcast message. */
typedef struct cb_list_node {
  char content[SMS_CB_CONTENT_SIZE]; /* "content" as the answer gives it */
  int32_t id;                        /* "id" */
  int32_t channel;                   /* "channel" */
  struct cb_list_node *next;
} cb_list_node;

/* The SMS parameters. On writing, sms_para_validity_period is a position
 * in sms_save_time (0 to 3) and sms_para_mem_store one in
 * sms_save_location (0 or 1). */
typedef struct sms_parameter_record {
  char sms_para_sca[SMS_SCA_SIZE]; /* service-centre number */
  int32_t sms_para_validity_period;
  int32_t sms_para_status_report;
  int32_t sms_para_mem_store;
} sms_parameter_record;

/* The unread counters. */
typedef struct sms_unread_record {
  int32_t sms_unread_num;
  int32_t sms_dev_unread_num;
  int32_t sms_sim_unread_num;
} sms_unread_record;

/* A message to send: the input of ja_sms_request_send_sms. The date
 * values come from a "MM.DD.YYYY hh:mm:ss zone" text: month and day are its
 * first and second fields. */
typedef struct sms_send_record {
  int32_t id;                        /* -1; not sent */
  char number[SMS_SEND_NUMBER_SIZE]; /* encoded recipients, ";" between */
  char body[SMS_BODY_SIZE];          /* hexadecimal UCS-2 */
  int32_t year;                      /* year - 2000 */
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t timezone;
  int32_t encode_type; /* position in sms_encode_type */
} sms_send_record;

/* A message to save: the input of ja_sms_request_save_sms (the zone goes
 * out divided by 4). */
typedef struct sms_save_record {
  int32_t index;
  int32_t location;
  int32_t tags;
  char number[SMS_SAVE_NUMBER_SIZE]; /* encoded recipients, ";" between */
  char body[SMS_BODY_SIZE];          /* hexadecimal UCS-2 */
  int32_t year;                      /* year - 2000 */
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t timezone;
  int32_t encode_type; /* position in sms_encode_type */
} sms_save_record;

/* ---- Releasing lists ------------------------------------------------------ */

/* Release every node from the head on; a null head does nothing. */
void sms_list_free(sms_list_node *head);
void broadcast_list_free(cb_list_node *head);

/* ---- Builders --------------------------------------------------------------
 * Each writes its body into (buffer, size) with the formatted-print function
 * and returns its result; a negative size writes nothing. */

int ja_sms_request_inbox_sms_at_device(char *buffer, int size, int page, int count);
int ja_sms_request_inbox_sms_at_sim(char *buffer, int size, int page, int count);
int ja_sms_request_class0_sms(char *buffer, int size, int page, int count);
int ja_sms_request_sentbox_sms_at_device(char *buffer, int size);
int ja_sms_request_sentbox_sms_at_sim(char *buffer, int size);
int ja_sms_request_draftbox_sms_at_device(char *buffer, int size);
int ja_sms_request_draftbox_sms_at_sim(char *buffer, int size);
int ja_sms_request_unread_sms_at_device(char *buffer, int size);
int ja_sms_request_unread_sms_at_sim(char *buffer, int size);
int ja_sms_request_unread_sms_num(char *buffer, int size);
int ja_sms_request_sms_info(char *buffer, int size);
int ja_sms_request_sms_capacity_info(char *buffer, int size);
int ja_sms_request_sms_operate_status(char *buffer, int size, int command);
int ja_sms_request_sms_report(char *buffer, int size);
int ja_sms_request_current_db_id(char *buffer, int size);
int ja_sms_request_sms_get_cell_broadcast_info(char *buffer, int size);
/* Identifier lists: "5;1234;7;" (see _ja_link_sms_id), built in areas of
 * 2,048 (delete), 256 (mark as read) and 128 bytes (cell broadcast), and
 * held to the room the buffer leaves: only whole identifiers are written,
 * and the result is then the length written. */
int ja_sms_request_delete_sms(char *buffer, int size, const int32_t *ids, int count);
int ja_sms_request_set_sms_readed(char *buffer, int size, const int32_t *ids, int count);
int ja_sms_request_sms_delete_cell_broadcast_info(char *buffer, int size, const int32_t *ids,
                                                  int count);
/* The service-centre number is percent-encoded; a validity period or
 * storage outside its table gives -1 and an empty buffer. */
int ja_sms_request_set_sms_config(char *buffer, int size, sms_parameter_record record);
/* The record's number and body go out as they are (already encoded) once
 * checked: a number or body that is not validly form-encoded (any byte but
 * letters, digits, "-", "_", ".", "+", "%" with two hexadecimal digits and,
 * in the number, the ";" between recipients), an unterminated field or an
 * encoding outside sms_encode_type gives -1 and an empty buffer. */
int ja_sms_request_send_sms(char *buffer, int size, const sms_send_record *record);
int ja_sms_request_save_sms(char *buffer, int size, const sms_save_record *record);

/* Appends each identifier's decimal text and ";" to the text in area (size
 * bytes) while it fits: 1 when all fitted (or count < 1, nothing written),
 * 0 when it stopped early, keeping the pieces appended. */
int _ja_link_sms_id(char *area, int size, const int32_t *ids, int count);

/* ---- Parsers (text: the answer) ------------------------------------------- */

/* "messages" into a list. 1 with a null list when the member is absent or
 * not an array; 0 when the answer does not parse or a node cannot be
 * allocated. The _count form also stores the array's length. */
int ja_sms_response_read_sms(sms_list_node **list, const char *text);
int ja_sms_response_read_sms_count(sms_list_node **list, int *count, const char *text);
/* "cb_msg" into a list of cell-broadcast messages, the same rules. */
int ja_sms_response_get_cell_broadcast_info(cb_list_node **list, const char *text);
/* 1 only when every member was found; found members are stored anyway. */
int ja_sms_response_unread_sms_num(sms_unread_record *record, const char *text);
int ja_sms_response_sms_info(sms_parameter_record *record, const char *text);
int ja_sms_response_sms_capacity_info(sms_capacity_record *record, const char *text);
/* "sms_cmd_status_result": 1 running, 3 done, anything else failed. */
int ja_sms_response_sms_operate_status(int *status, const char *text);
/* "sms_current_db_id" ("12;15;") into ids (room for SMS_DB_ID_MAX) and
 * count; a piece without a number leaves its element as it was but counts.
 * Pieces after the SMS_DB_ID_MAX-th are not read. */
int ja_sms_response_current_db_id(int32_t *ids, int *count, const char *text);
/* Write answers: 0 when "result" begins with "success", else 1001. */
int ja_sms_response_delete_sms(const char *text);
int ja_sms_response_set_sms_readed(const char *text);
int ja_sms_response_delete_cell_broadcast_info(const char *text);
int ja_sms_response_set_sms_config(const char *text);
int ja_sms_response_send_sms(const char *text);
int ja_sms_response_save_sms(const char *text);

/* ---- Read wrappers: 1 or 0 ------------------------------------------------ */

/* One page (the first is 0) of the inbox, or of the class-0 messages. */
int ja_sms_rr_inbox_sms_at_device(sms_list_node **list, int page, int count);
int ja_sms_rr_inbox_sms_at_sim(sms_list_node **list, int page, int count);
int ja_sms_rr_class0_sms(sms_list_node **list, int page, int count);
/* Up to SMS_LIST_MAX messages of the box. */
int ja_sms_rr_sentbox_sms_at_device(sms_list_node **list);
int ja_sms_rr_sentbox_sms_at_sim(sms_list_node **list);
int ja_sms_rr_draftbox_sms_at_device(sms_list_node **list);
int ja_sms_rr_draftbox_sms_at_sim(sms_list_node **list);
int ja_sms_rr_unread_sms_at_device(sms_list_node **list, int *count);
int ja_sms_rr_unread_sms_at_sim(sms_list_node **list, int *count);
/* Status reports (20 at most). */
int ja_sms_rr_sms_report(sms_list_node **list);
int ja_sms_rr_unread_sms_num(sms_unread_record *record);
int ja_sms_rr_sms_details(sms_parameter_record *record);
int ja_sms_rr_get_sms_capacity_info(sms_capacity_record *record);
/* Used counts are the sums of received, sent and drafts; the outputs are
 * written only on success (all eight counters found). */
int ja_sms_rr_sms_count(int *device_used, int *device_total, int *sim_used, int *sim_total);
/* The state of the running command (6 delete, 7 mark as read). */
int ja_sms_rr_sms_operate_result(int command, int *status);
int ja_sms_rr_sms_current_db_id(int32_t *ids, int *count);
/* Cell-broadcast messages (10 at most). */
int ja_sms_rr_sms_get_cell_broadcast_info(cb_list_node **list);

/* ---- Write wrappers: 0, 1001 or 9999 -------------------------------------- */

int ja_sms_rr_delete_sms(const int32_t *ids, int count);
int ja_sms_rr_mark_sms_as_read(const int32_t *ids, int count);
int ja_sms_rr_sms_delete_cell_broadcast_info(const int32_t *ids, int count);
/* A validity period outside 0..3 or a storage outside 0..1 gives 1001
 * before anything is sent. */
int ja_sms_rr_sms_set_config(sms_parameter_record record);

/*
 * Sending and saving. text is a zero-terminated wide text (one code point
 * per element), recipients an array of recipient_count such texts, date a
 * "MM.DD.YYYY hh:mm:ss zone" text (an unreadable date gives the year value
 * -2000). The body is always hexadecimal UCS-2 (code points above U+FFFF
 * keep their low 16 bits); the encoding word is "GSM7_default" when the
 * text fits the GSM 7-bit default alphabet, else "UNICODE".
 *
 * 1001, with nothing posted, when: the text is null or longer than 2,047
 * characters; the whole body does not fit the 4,096-byte request buffer
 * (about 950 characters of text); a recipient is null or cannot be
 * converted to narrow text; the encoded recipients do not fit their field
 * (255 characters for sending, 39 for saving; one recipient at most 63
 * characters, except the first one of a sent message). Nothing is cut.
 */
int ja_sms_rr_send_sms(const wchar_t *text, const wchar_t *const *recipients, const char *date,
                       int recipient_count);
int ja_sms_rr_save_sms(const wchar_t *text, const wchar_t *const *recipients, const char *date,
                       int index, int recipient_count, int location, int tags);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_SMS_API_JSON_H */
