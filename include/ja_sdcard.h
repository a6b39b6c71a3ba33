/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * SD card and HTTP share bindings: list one page of a shared folder, delete
 * a file, check whether a path exists, set the share switch, authority and
 * folder, set the card's use mode (USB mass storage or network share), and
 * read the card's state and share settings. Each is one exchange with the
 * device's web server; all are write commands (set endpoint) except the card
 * information read (get endpoint). Request buffers hold 1,000 bytes, the
 * listing's 4,096.
 *
 * Wrappers run one whole exchange on the calling thread (any thread), at
 * most 10 seconds, and return 0, 1001 or 9999 (the post failed or the answer is not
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

#define HTTP_SHARE_STATUS_COUNT 2          /**< entries of http_share_status */
#define HTTP_SHARE_WR_TYPE_COUNT 2         /**< entries of http_share_WR_type */
#define SD_MODE_COUNT 2                    /**< entries of SD_mode */
#define HTTP_SHARE_CHECK_FILE_TYPE_COUNT 3 /**< entries of http_share_check_file_type */

/** Share switch words: 0 "Disabled", 1 "Enabled". Constant; read from any
 * thread. */
extern const char *const http_share_status[HTTP_SHARE_STATUS_COUNT];
/** Share authority words: 0 "readOnly", 1 "readWrite". Constant. */
extern const char *const http_share_WR_type[HTTP_SHARE_WR_TYPE_COUNT];
/** Card use words: 0 "usb_mode" (USB mass storage), 1 "http_share_mode"
 * (network share). Constant. */
extern const char *const SD_mode[SD_MODE_COUNT];
/** Path check answers: 0 "no_sdcad" (written so: no card), 1 "noexist",
 * 2 "exist". Constant. */
extern const char *const http_share_check_file_type[HTTP_SHARE_CHECK_FILE_TYPE_COUNT];

/* ---- Records ------------------------------------------------------------- */

#define SD_SHARE_FILE_SIZE 128 /**< bytes of sd_card_info::http_share_file, with the terminator */

/** The card information, filled by ja_response_SD_card_info(); the caller
 * provides it zeroed. The two share fields are positions in their tables
 * (any word but "Enabled" / "readWrite", and a missing member, give 0). The
 * folder is the member's JSON text form (a "/" arrives as "\/"), at most 127
 * characters; a text that was cut keeps its opening double quote. */
typedef struct sd_card_info {
  int32_t sdcard_mode_option;               /**< card use mode, the server's number */
  int32_t sd_card_state;                    /**< card state, the server's number */
  int32_t http_share_status;                /**< share switch, position in http_share_status */
  int32_t http_share_wr_auth;               /**< share authority, position in http_share_WR_type */
  char http_share_file[SD_SHARE_FILE_SIZE]; /**< shared folder */
} sd_card_info;

#define FILE_LIST_TEXT_SIZE 64 /**< bytes of each text of file_list_node, with the terminator */
/** The most entries a listed page's chain holds; entries past it are dropped
 * with one log line. */
#define FILE_LIST_PAGE_MAX 100

/** One file or folder of a listed page, a zeroed heap node; a chain in the
 * order of the answer. Texts are the members' JSON text form, at most 63
 * characters with their quotes: a string of at most 61 characters (escapes
 * counted) comes back whole, a longer one is cut to 62 characters after
 * its opening double quote. A missing member leaves its field empty or 0. The chain
 * belongs to the caller: release it with file_list_free(). */
typedef struct file_list_node {
  char fileName[FILE_LIST_TEXT_SIZE];       /**< the entry's name */
  char attribute[FILE_LIST_TEXT_SIZE];      /**< the server's kind word for the entry */
  int32_t size;                             /**< size, held inside the 32-bit range */
  char lastUpdateTime[FILE_LIST_TEXT_SIZE]; /**< last change, the server's text */
  struct file_list_node *next;              /**< the next entry, NULL on the last */
} file_list_node;

/** Releases a listing: every node from @p list along the next links.
 * @param list the first node of a chain of ja_rr_get_shared_document_list();
 *        NULL does nothing. */
void file_list_free(file_list_node *list);

/* ---- Listing ---------------------------------------------------------------- */

/** Builds "goformId=HTTPSHARE_ENTERFOLD&path_SD_CARD=" + @p path
 * (percent-encoded) + "&indexPage=" + @p page in decimal.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param path the folder on the card; NULL is refused.
 * @param page the page number, sent unchanged: the web server counts pages
 *        from 1 (page 0 gives an empty page).
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_file_list_request_get_shared_list(char *buffer, int size, const char *path, int page);

/** Reads one page of a folder listing. The answer is
 *   {"result":{"totalRecord":"25","fileInfo":[{"fileName":..,"attribute":..,
 *    "size":..,"lastUpdateTime":..}, ...]}}
 *
 * No card or no such folder: an answer naming "no_sdcad" or "noexist"
 * anywhere outside the entries of "fileInfo" (the objects of its array)
 * gives 1001 with both outputs untouched (a file whose name holds either
 * word is listed like any other). Otherwise *list is set to NULL first; an
 * answer that does not parse, or whose "result" is missing or not an object
 * (a refusal), gives 1001.
 * @param list receives the first node of a new chain (NULL for an empty
 *        page or a missing "fileInfo"); a NULL list builds no chain.
 * @param total receives the leading number of "totalRecord" (at most 9
 *        characters; 0 when missing or without digits): the entries of the
 *        whole folder. NULL accepted.
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0; 1001 as above, or when a node cannot be allocated (*list then
 *         NULL, no node stays allocated). */
int ja_file_list_response_read_data(file_list_node **list, int *total, const char *text);

/** Lists one page of a folder of the SD card: one exchange (4,096-byte
 * request buffer), at most 10 seconds.
 * @param path the folder, NUL-terminated (NULL: 1001, nothing sent).
 * @param page the page number, from 1 (the web server answers 0 with an
 *        empty page).
 * @param total receives the number of entries of the whole folder.
 * @param list receives the page's chain, released by the caller with
 *        file_list_free(); NULL for an empty page.
 * @return 0; 1001 (no card, no such folder, refused, no memory, or a body
 *         too long); 9999 (post failed or not JSON; both outputs
 *         untouched). */
int ja_rr_get_shared_document_list(const char *path, int page, int *total, file_list_node **list);

/* ---- Delete ----------------------------------------------------------------- */

/** Builds "goformId=HTTPSHARE_DEL&path_SD_CARD=" + @p path + "&name_SD_CARD=" +
 * @p name (both percent-encoded).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param path the folder; NULL is refused.
 * @param name one entry of the folder: NULL, empty, a name holding "/", "."
 *        and ".." are refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_request_delete_document(char *buffer, int size, const char *path, const char *name);

/** The outcome of the delete command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_delete_document(const char *text);

/** Deletes one file or folder of the card: one exchange, at most 10 seconds.
 * @param path the folder holding it.
 * @param name the entry's name (not empty, no "/", not "." or "..").
 * @return 0 deleted; 1001 refused, or arguments refused before sending;
 *         9999 post failed or not JSON. */
int ja_rr_delete_document(const char *path, const char *name);

/* ---- Share switch, authority and folder ------------------------------------- */

/** Builds "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=" + the switch word +
 * "&HTTP_SHARE_WR_AUTH=" + the authority word + "&HTTP_SHARE_FILE=" +
 * @p folder (percent-encoded).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param share_switch position in http_share_status (0 off, 1 on); others
 *        are refused.
 * @param authority position in http_share_WR_type (0 read-only,
 *        1 read-write); others are refused.
 * @param folder the shared folder; NULL is refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_request_set_http_share_status(char *buffer, int size, int share_switch, int authority,
                                     const char *folder);

/** The outcome of the share command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_set_http_share_status(const char *text);

/** Sets the HTTP share's switch, authority and folder: one exchange, at most
 * 10 seconds.
 * @param share_switch 0 off, 1 on.
 * @param authority 0 read-only, 1 read-write.
 * @param folder the shared folder, NUL-terminated.
 * @return 0 accepted; 1001 refused, or arguments refused before sending;
 *         9999 post failed or not JSON. */
int ja_rr_set_http_share_status(int share_switch, int authority, const char *folder);

/* ---- Path check -------------------------------------------------------------- */

/** Builds "goformId=GOFORM_HTTPSHARE_CHECK_FILE&path_SD_CARD=" + @p path
 * (percent-encoded).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param path the path to check; NULL is refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_request_set_http_share_check_file(char *buffer, int size, const char *path);

/** Reads the path check's outcome: the position of the answer's "result"
 * word (at most 49 characters) in http_share_check_file_type, by exact
 * comparison.
 * @param result always receives the position: 0 no card, 1 no such path,
 *        2 exists; any other word, a missing member and a text that is not
 *        JSON give 0. NULL stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found, else 1001. */
int ja_response_set_http_share_check_file(int *result, const char *text);

/** Checks whether a path exists on the card: one exchange (posted as a write
 * command although it only reads), at most 10 seconds.
 * @param path the path, NUL-terminated.
 * @param result receives 0 (no card, or an unknown word), 1 (no such path) or
 *        2 (exists); 0 also when the member is missing.
 * @return 0; 1001 (member missing, or NULL path with nothing sent); 9999
 *         (post failed or not JSON; result untouched). */
int ja_rr_set_http_share_check_file(const char *path, int *result);

/* ---- Card use mode ------------------------------------------------------------ */

/** Builds "goformId=HTTPSHARE_MODE_SET&mode_set=" + the SD_mode word.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param mode position in SD_mode (0 USB, 1 share); others are refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_request_set_SD_mode(char *buffer, int size, int mode);

/** The outcome of the use-mode command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_set_SD_mode(const char *text);

/** Sets the card's use: USB mass storage or network share. One exchange, at
 * most 10 seconds.
 * @param mode 0 "usb_mode", 1 "http_share_mode".
 * @return 0 accepted; 1001 refused, or a mode outside 0 and 1 (nothing
 *         sent); 9999 post failed or not JSON. */
int ja_rr_set_SD_mode(int mode);

/* ---- Card information ---------------------------------------------------------- */

/** Builds the read body: "cmd=" and the members "sdcard_mode_option",
 * "sd_card_state", "HTTP_SHARE_STATUS", "HTTP_SHARE_WR_AUTH",
 * "HTTP_SHARE_FILE" joined by ",", then "&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_SD_info(char *buffer, int size);

/** Fills @p info from a card-information answer. The two share fields are
 * written in every case (0 when missing); number members that are the empty
 * text leave their field as it was.
 * @param info the caller's zeroed record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all five members were found, else 1001 with the found
 *         fields filled. */
int ja_response_SD_card_info(sd_card_info *info, const char *text);

/** Reads the card's use mode and state and the share settings: one
 * exchange, at most 10 seconds.
 * @param info the caller's zeroed record.
 * @return 0; 1001 (a member missing, the found fields filled); 9999 (post
 *         failed or not JSON; the record untouched). */
int ja_rr_get_SD_info(sd_card_info *info);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_SDCARD_H */
