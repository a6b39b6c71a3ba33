/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * SMS web bindings: message lists by box and storage, unread lists and
 * counters, storage capacity, SMS parameters, the follow-up of a running
 * delete or mark-as-read, the identifiers of the message database, status
 * reports, cell-broadcast messages, and the commands that send, save,
 * delete and mark messages.
 *
 * Every wrapper runs its exchanges on the calling thread (any thread) and
 * blocks it, at most 10 seconds per exchange; the bindings keep no state.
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
 * with a null head. A list of 500 messages takes about 4 MB. A list holds at
 * most the messages its request asked for (the count sent, or the page a
 * request always sends: SMS_LIST_MAX, 20 status reports, 10 broadcasts; a
 * parser called on its own keeps SMS_LIST_MAX messages or 10 broadcasts):
 * the rest is dropped with one log line. A page count above SMS_LIST_MAX is
 * refused before anything is sent. An answer whose parsed tree would cost
 * more than its bound (ja_json.h) is not parsed: the parser gives 0 with a
 * null head.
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

#define SMS_MEM_STORE_DEVICE 1 /**< "mem_store": the device's own store */
#define SMS_MEM_STORE_SIM 0    /**< "mem_store": the SIM card */
#define SMS_TAGS_INBOX 12      /**< "tags": the inbox */
#define SMS_TAGS_UNREAD 1      /**< "tags": unread messages */
#define SMS_TAGS_SENT 2        /**< "tags": the sent box */
#define SMS_TAGS_DRAFT 11      /**< "tags": the draft box */

/* ---- Word tables (positions count from 0; writable) --------------------- */

#define SMS_SAVE_LOCATION_COUNT 2 /**< entries of sms_save_location */
#define SMS_SAVE_TIME_COUNT 4     /**< entries of sms_save_time */
#define SMS_ENCODE_TYPE_COUNT 5   /**< entries of sms_encode_type */

/** Storage words of the SMS parameters: 0 "sim_card", 1 "native". A
 * writable array: the library only reads it (any thread); a caller that
 * changes an entry changes what the library sends. */
extern const char *sms_save_location[SMS_SAVE_LOCATION_COUNT];
/** Validity period words: 0 "twelve_hours", 1 "one_day", 2 "one_week",
 * 3 "largest". Writable, as sms_save_location. */
extern const char *sms_save_time[SMS_SAVE_TIME_COUNT];
/** Encoding words: 0 "ASCII", 1 "UNICODE", 2 "GSM7_span", 3 "GSM7_default",
 * 4 "GSM7_turkey". Writable, as sms_save_location. */
extern const char *sms_encode_type[SMS_ENCODE_TYPE_COUNT];

#define SMS_ENCODE_UNICODE 1      /**< position of "UNICODE" in sms_encode_type */
#define SMS_ENCODE_GSM7_DEFAULT 3 /**< position of "GSM7_default" in sms_encode_type */

/* ---- Sizes ---------------------------------------------------------------- */

#define SMS_CB_CONTENT_SIZE 8192 /**< bytes of cb_list_node.content, with the terminator */
#define SMS_SCA_SIZE 20          /**< bytes of sms_parameter_record.sms_para_sca */
#define SMS_SEND_NUMBER_SIZE 256 /**< recipient list of a sent message */
#define SMS_SAVE_NUMBER_SIZE 40  /**< recipient list of a saved message */
#define SMS_BODY_SIZE 8192       /**< hexadecimal UCS-2 body */
#define SMS_DB_ID_MAX 255        /**< identifiers ja_sms_rr_sms_current_db_id gives */
#define SMS_LIST_MAX 500         /**< messages of the sent, draft and unread requests */

/* ---- Records -------------------------------------------------------------- */

/* sms_list_node and sms_capacity_record: sms_records.h. */

/** One cell-broadcast message, a separate zeroed heap node. Release the
 * chain with broadcast_list_free(). */
typedef struct cb_list_node {
  char content[SMS_CB_CONTENT_SIZE]; /**< "content" as the answer gives it (not decoded) */
  int32_t id;                        /**< "id" (at most 7 digits) */
  int32_t channel;                   /**< "channel" (at most 9 digits) */
  struct cb_list_node *next;         /**< null in the last node */
} cb_list_node;

/** The SMS parameters, read by ja_sms_rr_sms_details() and written by
 * ja_sms_rr_sms_set_config(). On writing, sms_para_validity_period is a
 * position in sms_save_time (0 to 3) and sms_para_mem_store one in
 * sms_save_location (0 or 1). */
typedef struct sms_parameter_record {
  char sms_para_sca[SMS_SCA_SIZE];  /**< service-centre number (read: at most 19 characters) */
  int32_t sms_para_validity_period; /**< validity period */
  int32_t sms_para_status_report;   /**< status report, the server's number */
  int32_t sms_para_mem_store;       /**< storage */
} sms_parameter_record;

/** The unread counters, each field the member of its name. */
typedef struct sms_unread_record {
  int32_t sms_unread_num;     /**< unread messages in all */
  int32_t sms_dev_unread_num; /**< unread messages in the device's store */
  int32_t sms_sim_unread_num; /**< unread messages on the SIM card */
} sms_unread_record;

/** A message to send: the input of ja_sms_request_send_sms(), filled by
 * ja_sms_rr_send_sms(). The date values come from a "MM.DD.YYYY hh:mm:ss
 * zone" text: month and day are its first and second fields. */
typedef struct sms_send_record {
  int32_t id;                        /**< -1; not sent */
  char number[SMS_SEND_NUMBER_SIZE]; /**< encoded recipients, ";" between */
  char body[SMS_BODY_SIZE];          /**< hexadecimal UCS-2 */
  int32_t year;                      /**< year - 2000 */
  int32_t month;                     /**< first date field */
  int32_t day;                       /**< second date field */
  int32_t hour;                      /**< hour */
  int32_t minute;                    /**< minute */
  int32_t second;                    /**< second */
  int32_t timezone;                  /**< zone, sent as given */
  int32_t encode_type;               /**< position in sms_encode_type */
} sms_send_record;

/** A message to save: the input of ja_sms_request_save_sms(), filled by
 * ja_sms_rr_save_sms() (the zone goes out divided by 4). */
typedef struct sms_save_record {
  int32_t index;                     /**< the message's index, the server's number */
  int32_t location;                  /**< where it is saved, the server's number */
  int32_t tags;                      /**< its box, the server's number */
  char number[SMS_SAVE_NUMBER_SIZE]; /**< encoded recipients, ";" between */
  char body[SMS_BODY_SIZE];          /**< hexadecimal UCS-2 */
  int32_t year;                      /**< year - 2000 */
  int32_t month;                     /**< first date field */
  int32_t day;                       /**< second date field */
  int32_t hour;                      /**< hour */
  int32_t minute;                    /**< minute */
  int32_t second;                    /**< second */
  int32_t timezone;                  /**< zone; sent divided by 4 (toward zero) */
  int32_t encode_type;               /**< position in sms_encode_type */
} sms_save_record;

/* ---- Releasing lists ------------------------------------------------------ */

/** Releases a message list: every node from the head on.
 * @param head the first node of a list of this header; NULL does nothing. */
void sms_list_free(sms_list_node *head);
/** Releases a cell-broadcast list: every node from the head on.
 * @param head the first node; NULL does nothing. */
void broadcast_list_free(cb_list_node *head);

/* ---- Builders --------------------------------------------------------------
 * Each writes its body into (buffer, size) the way the formatted-print
 * function would and returns its result. */

/** Builds one page of the device's inbox:
 * "cmd=sms_data_total&page=P&data_per_page=N&mem_store=1&tags=12&order_by=order by id desc".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX: a larger count is
 *        refused (buffer left empty, -1).
 * @return the whole body's length (the formatted-print result), or -1. */
int ja_sms_request_inbox_sms_at_device(char *buffer, int size, int page, int count);
/** Builds one page of the SIM card's inbox: as
 * ja_sms_request_inbox_sms_at_device() with "mem_store=0".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX: a larger count is
 *        refused (buffer left empty, -1).
 * @return the whole body's length (the formatted-print result), or -1. */
int ja_sms_request_inbox_sms_at_sim(char *buffer, int size, int page, int count);
/** Builds one page of the class-0 (flash) messages:
 * "cmd=sms_data_class0&page=P&data_per_page=N&order_by=order by id desc".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX: a larger count is
 *        refused (buffer left empty, -1).
 * @return the whole body's length (the formatted-print result), or -1. */
int ja_sms_request_class0_sms(char *buffer, int size, int page, int count);
/** Builds the device's sent box, its first 500 messages:
 * "cmd=sms_data_total&page=0&data_per_page=500&mem_store=1&tags=2&order_by=order by id desc".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sentbox_sms_at_device(char *buffer, int size);
/** Builds the SIM card's sent box: as the device's with "mem_store=0".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sentbox_sms_at_sim(char *buffer, int size);
/** Builds the device's draft box: as its sent box with "tags=11".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_draftbox_sms_at_device(char *buffer, int size);
/** Builds the SIM card's draft box: "mem_store=0", "tags=11".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_draftbox_sms_at_sim(char *buffer, int size);
/** Builds the device's unread messages: as its sent box with "tags=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_unread_sms_at_device(char *buffer, int size);
/** Builds the SIM card's unread messages: "mem_store=0", "tags=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_unread_sms_at_sim(char *buffer, int size);
/** Builds the unread counters: "cmd=sms_unread_num&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_unread_sms_num(char *buffer, int size);
/** Builds the SMS parameters: "cmd=sms_parameter_info".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_info(char *buffer, int size);
/** Builds the storage capacity: "cmd=sms_capacity_info".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_capacity_info(char *buffer, int size);
/** Builds the follow-up of a running command:
 * "cmd=sms_cmd_status_info&sms_cmd=" + @p command.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param command the command followed (6 delete, 7 mark as read).
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_operate_status(char *buffer, int size, int command);
/** Builds the status reports, the first 20:
 * "cmd=sms_status_rpt_data&page=0&data_per_page=20".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_report(char *buffer, int size);
/** Builds the database identifiers: "cmd=sms_current_db_id".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_current_db_id(char *buffer, int size);
/** Builds the cell-broadcast messages, the first 10:
 * "cmd=cb_data_total&page=0&data_per_page=10".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_get_cell_broadcast_info(char *buffer, int size);
/** Builds "goformId=DELETE_SMS&msg_id=" + the identifier list. Identifier
 * lists look like "5;1234;7;" (see _ja_link_sms_id()); they are built in
 * areas of 2,048 (delete), 256 (mark as read) and 128 bytes (cell
 * broadcast) and held to the room the buffer leaves: only whole identifiers
 * are written, the ones that do not fit are left out silently, and the
 * result is then the length written.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param ids @p count message identifiers (NULL writes no list).
 * @param count the number of identifiers (below 1: an empty list).
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_delete_sms(char *buffer, int size, const int32_t *ids, int count);
/** Builds "goformId=SET_MSG_READ&msg_id=" + the identifier list (256-byte
 * area, see ja_sms_request_delete_sms()) + "&tag=0".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param ids @p count message identifiers (NULL writes no list).
 * @param count the number of identifiers (below 1: an empty list).
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_set_sms_readed(char *buffer, int size, const int32_t *ids, int count);
/** Builds "goformId=CBM_DELETE_MSG&cbm_msg_id=" + the identifier list
 * (128-byte area, see ja_sms_request_delete_sms()).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param ids @p count cell-broadcast identifiers (NULL writes no list).
 * @param count the number of identifiers (below 1: an empty list).
 * @return the whole body's length (the formatted-print result). */
int ja_sms_request_sms_delete_cell_broadcast_info(char *buffer, int size, const int32_t *ids,
                                                  int count);
/** Builds "goformId=SET_MESSAGE_CENTER&save_time=" + the sms_save_time word +
 * "&MessageCenter=" + the service-centre number (percent-encoded, at most
 * 20 characters) + "&status_save=" + the status report + "&save_location=" +
 * the sms_save_location word.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param record the parameters (by value); a validity period outside 0 to 3
 *        or a storage outside 0 and 1 is refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_sms_request_set_sms_config(char *buffer, int size, sms_parameter_record record);
/** Builds "goformId=SEND_SMS&Number=" + recipients + "&sms_time=" + the seven
 * time values joined by ";" + "&MessageBody=" + body + "&ID=-1&encode_type=" +
 * the encoding word + "&save_flag=0". The record's number and body go out
 * as they are (already encoded) once checked.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param record the message; NULL, a number or body that is not validly
 *        form-encoded (any byte but letters, digits, "-", "_", ".", "+", "%"
 *        with two hexadecimal digits and, in the number, the ";" between
 *        recipients), an unterminated field or an encoding outside
 *        sms_encode_type is refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_sms_request_send_sms(char *buffer, int size, const sms_send_record *record);
/** Builds "goformId=SAVE_SMS&location=" + location + "&tags=" + tags +
 * "&SMSNumber=" + recipients + "&sms_time=" + the six time values and the
 * zone divided by 4, joined by ";" + "&SMSMessage=" + body + "&Index=" +
 * index + "&encode_type=" + the encoding word. Checked as
 * ja_sms_request_send_sms().
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated; nothing written when @p size <= 0).
 * @param size the buffer's size in bytes.
 * @param record the message; refused as for ja_sms_request_send_sms().
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_sms_request_save_sms(char *buffer, int size, const sms_save_record *record);

/** Appends each identifier's decimal text and ";" to the text already in
 * @p area while it fits (the length plus the piece stays below @p size).
 * @param area the caller's terminated text of @p size bytes.
 * @param size the area's size in bytes.
 * @param ids @p count identifiers.
 * @param count the number of identifiers.
 * @return 1 when all fitted (or @p count < 1, nothing written); 0 when it
 *         stopped early, keeping the pieces appended, or for a NULL area or
 *         ids. */
int _ja_link_sms_id(char *area, int size, const int32_t *ids, int count);

/* ---- Parsers (text: the answer) ------------------------------------------- */

/** Builds a message list from the answer's array member "messages", one
 * node per element in order; logs the array's length (module
 * "sms_api_json").
 * @param list set to NULL first, then receives the chain (released by the
 *        caller with sms_list_free()); NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 (a NULL list when the member is absent, not an array or empty);
 *         0 when the answer does not parse or a node cannot be allocated
 *         (nothing stays allocated, *list NULL). */
int ja_sms_response_read_sms(sms_list_node **list, const char *text);
/** ja_sms_response_read_sms() without its log lines, also storing the
 * number of messages the chain keeps.
 * @param list set to NULL first, then receives the chain; NULL gives 0.
 * @param count receives the number of nodes kept: the array's length, at
 *        most SMS_LIST_MAX (the rest is dropped). Stored as soon as
 *        "messages" is found, also when a node then cannot be allocated;
 *        NULL accepted.
 * @param text the answer, NUL-terminated.
 * @return 1 or 0, as ja_sms_response_read_sms(). */
int ja_sms_response_read_sms_count(sms_list_node **list, int *count, const char *text);
/** Builds a cell-broadcast list from the array member "cb_msg", the same
 * rules (without log lines).
 * @param list set to NULL first, then receives the chain (released with
 *        broadcast_list_free()); NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 or 0, as ja_sms_response_read_sms(). */
int ja_sms_response_get_cell_broadcast_info(cb_list_node **list, const char *text);
/** Reads the three unread counters as numbers.
 * @param record the caller's record; found members are stored even when
 *        another is missing. NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 only when every member was found, else 0. */
int ja_sms_response_unread_sms_num(sms_unread_record *record, const char *text);
/** Reads the SMS parameters: "sms_para_sca" as text, the others as numbers.
 * @param record the caller's record; found members are stored even when
 *        another is missing. NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 only when all four were found, else 0. */
int ja_sms_response_sms_info(sms_parameter_record *record, const char *text);
/** Reads the eight capacity counters as numbers.
 * @param record the caller's record; found members are stored even when
 *        another is missing. NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 only when all eight were found, else 0. */
int ja_sms_response_sms_capacity_info(sms_capacity_record *record, const char *text);
/** Reads member "sms_cmd_status_result" as a number.
 * @param status receives the state: 1 running, 3 done, anything else failed
 *        (untouched when missing or empty). NULL gives 0.
 * @param text the answer, NUL-terminated.
 * @return 1 when found, else 0. */
int ja_sms_response_sms_operate_status(int *status, const char *text);
/** Reads member "sms_current_db_id" ("12;15;", at most 511 characters): each
 * piece that ends in ";" (at most 15 characters kept) is read as a decimal
 * number into the next element; text after the last ";" is ignored, and
 * pieces after the SMS_DB_ID_MAX-th are not read.
 * @param ids the caller's array with room for SMS_DB_ID_MAX identifiers; a
 *        piece without a number leaves its element as it was but counts.
 * @param count receives the number of pieces.
 * @param text the answer, NUL-terminated.
 * @return 1; 0 when the member is missing or a pointer is NULL (nothing
 *         written). */
int ja_sms_response_current_db_id(int32_t *ids, int *count, const char *text);
/** The outcome of a delete answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 when "result" begins with "success", else 1001. */
int ja_sms_response_delete_sms(const char *text);
/** The outcome of a mark-as-read answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, else 1001. */
int ja_sms_response_set_sms_readed(const char *text);
/** The outcome of a cell-broadcast delete answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, else 1001. */
int ja_sms_response_delete_cell_broadcast_info(const char *text);
/** The outcome of a parameter change answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, else 1001. */
int ja_sms_response_set_sms_config(const char *text);
/** The outcome of a send answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, else 1001. */
int ja_sms_response_send_sms(const char *text);
/** The outcome of a save answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, else 1001. */
int ja_sms_response_save_sms(const char *text);

/* ---- Read wrappers: 1 or 0 ------------------------------------------------
 * Each runs one exchange (1,024-byte request buffer), at most 10 seconds.
 * A failed post gives 0 and leaves every output, a list pointer included,
 * as the caller had it: set list pointers to NULL first. */

/** Reads one page of the device's inbox.
 * @param list receives the chain (released with sms_list_free()).
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX (a larger count is
 *        refused: nothing is sent, the result is 0).
 * @return 1, or 0 (post failed, not JSON, no memory). */
int ja_sms_rr_inbox_sms_at_device(sms_list_node **list, int page, int count);
/** Reads one page of the SIM card's inbox.
 * @param list receives the chain (released with sms_list_free()).
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX (a larger count is
 *        refused: nothing is sent, the result is 0).
 * @return 1 or 0. */
int ja_sms_rr_inbox_sms_at_sim(sms_list_node **list, int page, int count);
/** Reads one page of the class-0 (flash) messages.
 * @param list receives the chain (released with sms_list_free()).
 * @param page the page, from 0.
 * @param count messages per page, at most SMS_LIST_MAX (a larger count is
 *        refused: nothing is sent, the result is 0).
 * @return 1 or 0. */
int ja_sms_rr_class0_sms(sms_list_node **list, int page, int count);
/** Reads up to SMS_LIST_MAX messages of the device's sent box (about 4 MB
 * of heap for 500).
 * @param list receives the chain (released with sms_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_sentbox_sms_at_device(sms_list_node **list);
/** Reads up to SMS_LIST_MAX messages of the SIM card's sent box.
 * @param list receives the chain (released with sms_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_sentbox_sms_at_sim(sms_list_node **list);
/** Reads up to SMS_LIST_MAX messages of the device's draft box.
 * @param list receives the chain (released with sms_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_draftbox_sms_at_device(sms_list_node **list);
/** Reads up to SMS_LIST_MAX messages of the SIM card's draft box.
 * @param list receives the chain (released with sms_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_draftbox_sms_at_sim(sms_list_node **list);
/** Reads up to SMS_LIST_MAX unread messages of the device's store.
 * @param list receives the chain (released with sms_list_free()).
 * @param count receives the number of nodes kept, at most SMS_LIST_MAX
 *        (as ja_sms_response_read_sms_count()); untouched when the post
 *        fails.
 * @return 1 or 0. */
int ja_sms_rr_unread_sms_at_device(sms_list_node **list, int *count);
/** Reads up to SMS_LIST_MAX unread messages of the SIM card.
 * @param list receives the chain (released with sms_list_free()).
 * @param count receives the number of nodes kept, at most SMS_LIST_MAX
 *        (as ja_sms_response_read_sms_count()); untouched when the post
 *        fails.
 * @return 1 or 0. */
int ja_sms_rr_unread_sms_at_sim(sms_list_node **list, int *count);
/** Reads the status reports (20 at most), as a message list.
 * @param list receives the chain (released with sms_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_sms_report(sms_list_node **list);
/** Reads the unread counters.
 * @param record the caller's record (found members stored even on 0).
 * @return 1 when all three were found, else 0. */
int ja_sms_rr_unread_sms_num(sms_unread_record *record);
/** Reads the SMS parameters.
 * @param record the caller's record (found members stored even on 0).
 * @return 1 when all four were found, else 0. */
int ja_sms_rr_sms_details(sms_parameter_record *record);
/** Reads the storage capacity.
 * @param record the caller's record (found members stored even on 0).
 * @return 1 when all eight were found, else 0. */
int ja_sms_rr_get_sms_capacity_info(sms_capacity_record *record);
/** Reads the storage capacity and sums it up: used counts are the sums of
 * received, sent and drafts (held in the 32-bit range). The outputs are
 * written only on success (all eight counters found); each may be NULL.
 * @param device_used receives the messages in the device's store.
 * @param device_total receives the messages the device's store holds.
 * @param sim_used receives the messages on the SIM card.
 * @param sim_total receives the messages the SIM card holds.
 * @return 1 or 0. */
int ja_sms_rr_sms_count(int *device_used, int *device_total, int *sim_used, int *sim_total);
/** Reads the state of a running delete or mark-as-read command, once (the
 * caller repeats it while the state is 1).
 * @param command 6 delete, 7 mark as read.
 * @param status receives 1 running, 3 done, anything else failed.
 * @return 1 when the state was read, else 0. */
int ja_sms_rr_sms_operate_result(int command, int *status);
/** Reads the identifiers of the message database.
 * @param ids the caller's array with room for SMS_DB_ID_MAX identifiers.
 * @param count receives the number of identifiers.
 * @return 1 or 0 (nothing written). */
int ja_sms_rr_sms_current_db_id(int32_t *ids, int *count);
/** Reads the cell-broadcast messages (10 at most).
 * @param list receives the chain (released with broadcast_list_free()).
 * @return 1 or 0. */
int ja_sms_rr_sms_get_cell_broadcast_info(cb_list_node **list);

/* ---- Write wrappers: 0, 1001 or 9999 ---------------------------------------
 * Each runs one exchange, at most 10 seconds. A delete or mark-as-read that
 * is accepted is carried out by the web server afterwards: follow it with
 * ja_sms_rr_sms_operate_result(). */

/** Deletes messages (identifiers that do not fit the body are left out, see
 * ja_sms_request_delete_sms()).
 * @param ids @p count message identifiers.
 * @param count the number of identifiers.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_sms_rr_delete_sms(const int32_t *ids, int count);
/** Marks messages as read (identifiers beyond the 256-byte list are left
 * out).
 * @param ids @p count message identifiers.
 * @param count the number of identifiers.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_sms_rr_mark_sms_as_read(const int32_t *ids, int count);
/** Deletes cell-broadcast messages (identifiers beyond the 128-byte list are
 * left out).
 * @param ids @p count identifiers.
 * @param count the number of identifiers.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_sms_rr_sms_delete_cell_broadcast_info(const int32_t *ids, int count);
/** Writes the SMS parameters.
 * @param record the parameters, by value: validity period 0 to 3, storage
 *        0 or 1.
 * @return 0 accepted; 1001 refused, or a validity period outside 0..3 or a
 *         storage outside 0..1 (nothing sent); 9999 post failed or not
 *         JSON. */
int ja_sms_rr_sms_set_config(sms_parameter_record record);

/** Sends a message: one exchange (4,096-byte request buffer), at most 10
 * seconds. The body is always hexadecimal UCS-2 (code points above U+FFFF
 * keep their low 16 bits); the encoding word is "GSM7_default" when the
 * text fits the GSM 7-bit default alphabet, else "UNICODE". The recipients
 * are converted to narrow text with the C library's conversion of the
 * current locale and percent-encoded ("+" becomes "%2B").
 *
 * 1001, with nothing posted, when: the text is NULL or longer than 2,047
 * characters; the whole body does not fit the request buffer (about 950
 * characters of text); a recipient is NULL or cannot be converted to narrow
 * text; the encoded recipients do not fit their field (255 characters for
 * sending, 39 for saving; one recipient at most 63 characters, except the
 * first one of a sent message). Nothing is cut.
 * @param text the message, a zero-terminated wide text (one code point per
 *        element).
 * @param recipients @p recipient_count zero-terminated wide texts.
 * @param date "MM.DD.YYYY hh:mm:ss zone" (NULL or unreadable: the values not
 *        reached stay 0, so the year value becomes -2000).
 * @param recipient_count the number of recipients (below 1: none sent).
 * @return 0 accepted, 1001 refused (by the server or as above), 9999 post
 *         failed or not JSON. */
int ja_sms_rr_send_sms(const wchar_t *text, const wchar_t *const *recipients, const char *date,
                       int recipient_count);
/** Saves a message (as a draft, for example): as ja_sms_rr_send_sms(), with
 * every recipient converted in 64 bytes, a 39-character recipient field and
 * the zone sent divided by 4.
 * @param text the message, a zero-terminated wide text.
 * @param recipients @p recipient_count zero-terminated wide texts.
 * @param date "MM.DD.YYYY hh:mm:ss zone".
 * @param index the message's index, sent as given.
 * @param recipient_count the number of recipients.
 * @param location where it is saved, sent as given.
 * @param tags its box, sent as given.
 * @return 0 accepted, 1001 refused (by the server, or before sending as for
 *         ja_sms_rr_send_sms()), 9999 post failed or not JSON. */
int ja_sms_rr_save_sms(const wchar_t *text, const wchar_t *const *recipients, const char *date,
                       int index, int recipient_count, int location, int tags);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /**< KVD_SMS_API_JSON_H */
