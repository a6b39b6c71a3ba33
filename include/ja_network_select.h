/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Network selection bindings: start a scan for mobile networks, follow its
 * progress, fetch the networks it found, register on a chosen network, read
 * the registration's outcome, set and read the preferred radio technology
 * (position 0, "NETWORK_auto", also stands for automatic selection) and read
 * whether selection is automatic or manual. Each is one exchange with the
 * device's web server (1,000-byte request buffer).
 *
 * Wrappers run one whole exchange on the calling thread (any thread), at
 * most 10 seconds, and return 0, 1001 (refused, a wanted member is missing, or the
 * request was refused before sending, as the wrapper's entry says) or 9999 (the post failed or
 * the answer is not JSON); after 9999 every output is untouched. Builders
 * write the body into (buffer, size) and return the formatted-print result
 * (-1 when they refuse to build). Parsers return 0 or 1001.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_NETWORK_SELECT_H
#define KVD_JA_NETWORK_SELECT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Word tables (positions count from 0) -------------------------------- */

#define NETWORK_MODE_COUNT 10     /**< entries of network_mode */
#define NET_SELECT_STATUS_COUNT 3 /**< entries of net_select_status */
#define NET_SELECT_RESULT_COUNT 3 /**< entries of net_select_result */

/** Technology preference words, by position: 0 "NETWORK_auto" (also
 * automatic selection), 1 "GSM_preferred", 2 "WCDMA_preferred",
 * 3 "Only_GSM", 4 "Only_WCDMA", 5 to 8 "" (empty), 9 "Only_LTE". Constant;
 * read from any thread. */
extern const char *const network_mode[NETWORK_MODE_COUNT];
/** Scan status words, by position: 0 "manual_selecting",
 * 1 "manual_selected", 2 "manual_search_fail". Constant. */
extern const char *const net_select_status[NET_SELECT_STATUS_COUNT];
/** Registration result words, by position: 0 "manual_registing",
 * 1 "manual_success", 2 "manual_fail". Constant. */
extern const char *const net_select_result[NET_SELECT_RESULT_COUNT];

/** Selection mode numbers of ja_net_rr_get_network_selection_mode(). */
#define NET_SELECTION_MODE_AUTO 0   /**< "auto_select" */
#define NET_SELECTION_MODE_MANUAL 5 /**< "manual_select" */

/* ---- Records ------------------------------------------------------------- */

#define NET_LIST_MCCMNC_SIZE 16 /**< bytes of net_list_node::mccmnc, with the terminator */
#define NET_LIST_PLMN_SIZE 64   /**< bytes of net_list_node::plmn, with the terminator */

/** One network found by a scan. Each node is a separate zero-filled
 * allocation from the C heap; the chain belongs to the caller, who releases
 * every node with free() (there is no release function of the library). */
typedef struct net_list_node {
  int32_t networkState;              /**< first number of the entry, as sent */
  int32_t networkType;               /**< last number: the radio technology, as sent */
  char mccmnc[NET_LIST_MCCMNC_SIZE]; /**< network code, at most 15 characters */
  char plmn[NET_LIST_PLMN_SIZE];     /**< network name, at most 63 characters */
  struct net_list_node *next;        /**< NULL on the last node */
} net_list_node;

#define NET_REGISTER_NUMBER_SIZE 16 /**< bytes of net_register_request::NetworkNumber */

/** A manual registration, the caller's input to ja_net_rr_set_network(). */
typedef struct net_register_request {
  int32_t Rat; /**< radio technology, numbered as the web server numbers it */
  char NetworkNumber[NET_REGISTER_NUMBER_SIZE]; /**< network code, terminated (at most 15) */
} net_register_request;

/* ---- Scan ---------------------------------------------------------------- */

/** Builds the write body "goformId=SCAN_NETWORK".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_network_request_scan_network(char *buffer, int size);

/** The outcome of the scan command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_network_response_scan_network(const char *text);

/** Starts a scan for mobile networks in the web server: one exchange, at
 * most 10 seconds. The scan goes on in the device; follow it with
 * ja_net_rr_get_scan_network_status(), then fetch the list with
 * ja_net_rr_scan_network_result().
 * @return 0 started, 1001 refused, 9999 post failed or not JSON. */
int ja_net_rr_scan_network(void);

/** Builds "cmd=m_netselect_status&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_net_select_status(char *buffer, int size);

/** Reads member "m_netselect_status" (at most 23 characters) and stores its
 * position in net_select_status.
 * @param status always receives a position: 0 for a missing or unknown word
 *        (the same as "manual_selecting"); NULL stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found, else 1001. */
int ja_network_response_net_select_status(int *status, const char *text);

/** Reads the scan's progress: one exchange, at most 10 seconds.
 * @param status receives the position in net_select_status (0 selecting,
 *        1 done, 2 failed).
 * @return 0; 1001 (member missing, status 0); 9999 (status untouched). */
int ja_net_rr_get_scan_network_status(int *status);

/* ---- Scan list ------------------------------------------------------------ */

/** Builds "cmd=m_netselect_contents&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_net_select_contents(char *buffer, int size);

/** Builds the scan list from member "m_netselect_contents", taken as the
 * string the web server sent (JSON escapes resolved), at most 2,047
 * characters of it: a longer text gives a shorter list whose last node may
 * be partly read. The text is walked by _parse_net_list().
 * @param head receives the first node of a new chain on success; untouched
 *        on failure.
 * @param text the answer, NUL-terminated.
 * @return 0 with a chain; 1001 for a missing or empty member, a NULL head or
 *         an allocation failure, with no node left allocated. */
int ja_network_response_net_select_contents(net_list_node **head, const char *text);

/** Fetches the networks of the last scan: one exchange, at most 10 seconds.
 * @param head receives the first node of a new chain (one node per network,
 *        in the server's order), which the caller releases node by node with
 *        free(); untouched on failure.
 * @return 0 with a chain; 1001 (no list: empty or missing member, NULL head,
 *         no memory); 9999 (post failed or not JSON). */
int ja_net_rr_scan_network_result(net_list_node **head);

/** Splits a scan list text into a chain of nodes. Entries are separated by
 * ";", each read as state "," name "," code "," type (state and type
 * decimal; name at most 63 and code at most 15 characters, each at least
 * one). Reading an entry stops at the first part that does not match: the
 * fields after it stay zero or empty, so a name or code that is too long
 * leaves the rest of its entry unread. An entry is cut to 127 characters. A
 * ";" at the very end adds nothing; two ";" in a row give a node with every
 * field zero. No network wait.
 * @param text the list text, NUL-terminated (no length limit).
 * @param head receives the first node of a new chain on success (released
 *        node by node with free()); untouched on failure.
 * @return 0 with a chain; 1001 for a NULL or empty text, a NULL head or an
 *         allocation failure (no node left allocated). */
int _parse_net_list(const char *text, net_list_node **head);

/* ---- Manual registration ---------------------------------------------------- */

/** Builds "goformId=SET_NETWORK&NetworkNumber=" + the network code
 * (percent-encoded) + "&Rat=" + the technology in decimal.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param request the registration; NULL, or a NetworkNumber not terminated
 *        within its 16 bytes, is refused.
 * @return the whole body's length; -1 when refused (the buffer is left
 *         empty). */
int ja_network_request_set_network(char *buffer, int size, const net_register_request *request);

/** The outcome of the registration command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_network_response_set_network(const char *text);

/** Asks the web server to register on a chosen network: one exchange, at
 * most 10 seconds. The registration goes on in the device; follow it with
 * ja_net_rr_set_network_result().
 * @param request the network code and technology (the caller's; not kept).
 * @return 0 accepted; 1001 refused, or the request refused before sending
 *         (NULL, unterminated code); 9999 post failed or not JSON. */
int ja_net_rr_set_network(const net_register_request *request);

/** Builds "cmd=m_netselect_result&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_net_select_result(char *buffer, int size);

/** Reads member "m_netselect_result" (at most 23 characters) and stores its
 * position in net_select_result.
 * @param result always receives a position: 0 for a missing or unknown word
 *        (the same as "manual_registing"); NULL stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found, else 1001. */
int ja_network_response_net_select_result(int *result, const char *text);

/** Reads the manual registration's outcome: one exchange, at most 10
 * seconds.
 * @param result receives the position in net_select_result (0 registering,
 *        1 success, 2 failed).
 * @return 0; 1001 (member missing, result 0); 9999 (result untouched). */
int ja_net_rr_set_network_result(int *result);

/* ---- Technology preference -------------------------------------------------- */

/** Builds "goformId=SET_BEARER_PREFERENCE&BearerPreference=" + the
 * network_mode word at @p position.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param position 0 to 9 (5 to 8 send an empty value); any other builds
 *        nothing.
 * @return the whole body's length; -1 for a position outside 0 to 9 (the
 *         buffer is left empty). */
int ja_network_request_set_network_mode(char *buffer, int size, int position);

/** The outcome of the preference command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_network_response_set_network_mode(const char *text);

/** Sets the preferred radio technology (position 0 also means automatic
 * network selection): one exchange, at most 10 seconds.
 * @param position the position in network_mode, 0 to 9.
 * @return 0 accepted; 1001 refused, or a position outside 0 to 9 (nothing
 *         sent); 9999 post failed or not JSON. */
int ja_net_rr_set_network_mode(int position);

/** Builds "cmd=net_select&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_get_network_mode(char *buffer, int size);

/** Reads member "net_select" (at most 23 characters) and stores its position
 * in all ten entries of network_mode (an empty word gives 5, the first
 * empty entry).
 * @param preference always receives a position: 0 for a missing or unknown
 *        word; NULL stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found, else 1001. */
int ja_network_response_get_network_mode(int *preference, const char *text);

/** Reads the preferred radio technology: one exchange, at most 10 seconds.
 * @param preference receives the position in network_mode.
 * @return 0; 1001 (member missing, preference 0); 9999 (preference
 *         untouched). */
int ja_net_rr_get_network_mode(int *preference);

/* ---- Selection mode ---------------------------------------------------------- */

/** Builds "cmd=net_select_mode&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_get_selection_mode(char *buffer, int size);

/** Reads member "net_select_mode" (at most 23 characters): exactly
 * "auto_select" stores NET_SELECTION_MODE_AUTO (0), exactly "manual_select"
 * NET_SELECTION_MODE_MANUAL (5).
 * @param mode receives the number; any other word leaves it unchanged; NULL
 *        stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found (a word of neither kind included), else
 *         1001 (mode untouched). */
int ja_network_response_get_selection_mode(int *mode, const char *text);

/** Reads whether network selection is automatic or manual: one exchange, at
 * most 10 seconds.
 * @param mode receives 0 (automatic) or 5 (manual); unchanged for any other
 *        word.
 * @return 0, 1001 (member missing) or 9999; mode is untouched after a
 *         failure. */
int ja_net_rr_get_network_selection_mode(int *mode);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_NETWORK_SELECT_H */
