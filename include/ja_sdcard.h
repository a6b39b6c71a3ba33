/*
 * SD card and HTTP share bindings: list one page of a shared folder, delete
 * a file, check whether a path exists, set the share switch, authority and
 * folder, set the card's use mode (USB mass storage or network share), and
 * read the card's state and share settings. Each is one exchange with the
 * device's web server; all are write commands (set endpoint) except the card
 * information read (get endpoint). Request buffers hold 1,000 bytes, the
 * listing's 4,096.
 *
 * Wrappers return 0, 1001 or 9999 (the post failed or the answer is not
 * JSON; outputs untouched). 1001 means refused by the web server, a wanted
 * member missing, or refused before sending: a NULL text, a table position
 * outside its table, or a body that would not fit its request buffer (a
 * path, name or folder is never sent cut). Builders write the body into
 * (buffer, size) and return the formatted-print result, or -1 (empty body)
 * for a NULL text or a position outside its table. Caller texts (path,
 * name, folder) are placed percent-encoded. Parsers return 0 or 1001.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_SDCARD_H
#define KVD_JA_SDCARD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Word tables (indexed by the API's numbers) -------------------------- */

#define HTTP_SHARE_STATUS_COUNT 2
#define HTTP_SHARE_WR_TYPE_COUNT 2
#define SD_MODE_COUNT 2
#define HTTP_SHARE_CHECK_FILE_TYPE_COUNT 3

/* Share switch: 0 "Disabled", 1 "Enabled". */
extern const char *const http_share_status[HTTP_SHARE_STATUS_COUNT];
/* Share authority: 0 "readOnly", 1 "readWrite". */
extern const char *const http_share_WR_type[HTTP_SHARE_WR_TYPE_COUNT];
/* Card use: 0 "usb_mode", 1 "http_share_mode". */
extern const char *const SD_mode[SD_MODE_COUNT];
/* Path check answer: 0 "no_sdcad" (written so), 1 "noexist", 2 "exist". */
extern const char *const http_share_check_file_type[HTTP_SHARE_CHECK_FILE_TYPE_COUNT];

/* ---- Records ------------------------------------------------------------- */

#define SD_SHARE_FILE_SIZE 128

/* The card information. The two share fields are positions in their tables
 * (any word but "Enabled" / "readWrite", and a missing member, give 0). The
 * folder is the member's JSON text form (a "/" arrives as "\/"), at most 127
 * characters; a text that was cut keeps its opening double quote. */
typedef struct sd_card_info {
  int32_t sdcard_mode_option;               /* card use mode, the server's number */
  int32_t sd_card_state;                    /* card state, the server's number */
  int32_t http_share_status;                /* share switch, position in http_share_status */
  int32_t http_share_wr_auth;               /* share authority, position in http_share_WR_type */
  char http_share_file[SD_SHARE_FILE_SIZE]; /* shared folder */
} sd_card_info;

#define FILE_LIST_TEXT_SIZE 64

/* One file or folder of a listed page; a chain in the order of the answer.
 * Texts are the members' JSON text form, at most 63 characters. Release a
 * chain with file_list_free. */
typedef struct file_list_node {
  char fileName[FILE_LIST_TEXT_SIZE];
  char attribute[FILE_LIST_TEXT_SIZE]; /* the server's kind word */
  int32_t size;                        /* held inside the 32-bit range */
  char lastUpdateTime[FILE_LIST_TEXT_SIZE];
  struct file_list_node *next;
} file_list_node;

/* Releases every node from `list` along the next links; NULL is accepted. */
void file_list_free(file_list_node *list);

/* ---- Listing --------------------------------------------------------------
 * One page ("HTTPSHARE_ENTERFOLD", path, page index). The answer is
 *   {"result":{"totalRecord":"25","fileInfo":[{"fileName":..,"attribute":..,
 *    "size":..,"lastUpdateTime":..}, ...]}}
 * No card or no such folder: an answer naming "no_sdcad" or "noexist"
 * anywhere outside the entries of "fileInfo" (the objects of its array)
 * gives 1001 with both outputs untouched (a file whose name holds either
 * word is listed like any other).
 * Otherwise *list is set to NULL first; an answer that does not parse, or
 * whose "result" is missing or not an object (a refusal), gives 1001.
 * *total receives the leading number of "totalRecord" (0 when none); a
 * missing or empty "fileInfo" leaves *list NULL with 0. A node allocation
 * failure gives 1001 with *list NULL (no node stays allocated). On 0 the
 * chain is the caller's: release it with file_list_free. */
int ja_file_list_request_get_shared_list(char *buffer, int size, const char *path, int page);
int ja_file_list_response_read_data(file_list_node **list, int *total, const char *text);
int ja_rr_get_shared_document_list(const char *path, int page, int *total, file_list_node **list);

/* ---- Delete ("HTTPSHARE_DEL": folder path and file name) -------------------
 * The name must name one entry of the folder: an empty name, one holding
 * "/", and "." or ".." are refused (1001, nothing sent). */
int ja_request_delete_document(char *buffer, int size, const char *path, const char *name);
int ja_response_delete_document(const char *text);
int ja_rr_delete_document(const char *path, const char *name);

/* ---- Share switch, authority and folder ("HTTPSHARE_AUTH_SET") -------------
 * share_switch indexes http_share_status, authority http_share_WR_type. */
int ja_request_set_http_share_status(char *buffer, int size, int share_switch, int authority,
                                     const char *folder);
int ja_response_set_http_share_status(const char *text);
int ja_rr_set_http_share_status(int share_switch, int authority, const char *folder);

/* ---- Path check ("GOFORM_HTTPSHARE_CHECK_FILE", a write command) -----------
 * *result receives the position of the answer's "result" word in
 * http_share_check_file_type (exact; any other word and a missing member
 * give 0) whenever the answer is JSON; 0 when the member was found, else
 * 1001. */
int ja_request_set_http_share_check_file(char *buffer, int size, const char *path);
int ja_response_set_http_share_check_file(int *result, const char *text);
int ja_rr_set_http_share_check_file(const char *path, int *result);

/* ---- Card use mode ("HTTPSHARE_MODE_SET"; mode indexes SD_mode) ------------ */
int ja_request_set_SD_mode(char *buffer, int size, int mode);
int ja_response_set_SD_mode(const char *text);
int ja_rr_set_SD_mode(int mode);

/* ---- Card information (read) -----------------------------------------------
 * 0 when all five members were found, else 1001 with the found fields
 * filled; the two share fields are written in every case. Number members
 * that are the empty text leave their field as it was: zero the record. */
int ja_request_get_SD_info(char *buffer, int size);
int ja_response_SD_card_info(sd_card_info *info, const char *text);
int ja_rr_get_SD_info(sd_card_info *info);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_SDCARD_H */
