/*
 * Network selection bindings: start a scan for mobile networks, follow its
 * progress, fetch the networks it found, register on a chosen network, read
 * the registration's outcome, set and read the preferred radio technology
 * (position 0, "NETWORK_auto", also stands for automatic selection) and read
 * whether selection is automatic or manual. Each is one exchange with the
 * device's web server (1,000-byte request buffer).
 *
 * Wrappers return 0, 1001 (refused, a wanted member is missing, or the
 * request was refused before sending, see below) or 9999 (the post failed or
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

#define NETWORK_MODE_COUNT 10
#define NET_SELECT_STATUS_COUNT 3
#define NET_SELECT_RESULT_COUNT 3

/* Technology preference: 0 "NETWORK_auto", 1 "GSM_preferred",
 * 2 "WCDMA_preferred", 3 "Only_GSM", 4 "Only_WCDMA", 5 to 8 "" (empty),
 * 9 "Only_LTE". */
extern const char *const network_mode[NETWORK_MODE_COUNT];
/* Scan status: 0 "manual_selecting", 1 "manual_selected",
 * 2 "manual_search_fail". */
extern const char *const net_select_status[NET_SELECT_STATUS_COUNT];
/* Registration result: 0 "manual_registing", 1 "manual_success",
 * 2 "manual_fail". */
extern const char *const net_select_result[NET_SELECT_RESULT_COUNT];

/* Selection mode numbers ("auto_select", "manual_select"). */
#define NET_SELECTION_MODE_AUTO 0
#define NET_SELECTION_MODE_MANUAL 5

/* ---- Records ------------------------------------------------------------- */

#define NET_LIST_MCCMNC_SIZE 16
#define NET_LIST_PLMN_SIZE 64

/* One network found by a scan. Each node is a separate zero-filled
 * allocation from the C heap; the chain belongs to the caller, who releases
 * every node with free() (there is no release function of the library). */
typedef struct net_list_node {
  int32_t networkState;              /* first number of the entry, as sent */
  int32_t networkType;               /* last number: the radio technology, as sent */
  char mccmnc[NET_LIST_MCCMNC_SIZE]; /* network code, at most 15 characters */
  char plmn[NET_LIST_PLMN_SIZE];     /* network name, at most 63 characters */
  struct net_list_node *next;        /* NULL on the last node */
} net_list_node;

#define NET_REGISTER_NUMBER_SIZE 16

/* A manual registration: radio technology and network code (at most 15
 * characters; a longer or unterminated code is refused before sending). */
typedef struct net_register_request {
  int32_t Rat;
  char NetworkNumber[NET_REGISTER_NUMBER_SIZE];
} net_register_request;

/* ---- Scan ----------------------------------------------------------------
 * Starts a scan in the web server ("SCAN_NETWORK"). Follow it with the scan
 * status, then fetch the list. */
int ja_network_request_scan_network(char *buffer, int size);
int ja_network_response_scan_network(const char *text);
int ja_net_rr_scan_network(void);

/* Scan status: the position of "m_netselect_status" in net_select_status.
 * A position is always stored (0 for a missing or unknown word); the result
 * is 0 when the member was found, else 1001. */
int ja_network_request_net_select_status(char *buffer, int size);
int ja_network_response_net_select_status(int *status, const char *text);
int ja_net_rr_get_scan_network_status(int *status);

/* ---- Scan list -----------------------------------------------------------
 * Member "m_netselect_contents": entries separated by ";", each read as
 *   state "," name "," code "," type
 * (state and type decimal; name at most 63 and code at most 15 characters,
 * each at least one). Reading an entry stops at the first part that does not
 * match: the fields after it stay zero or empty, so a name or code that is
 * too long leaves the rest of its entry unread. An entry is cut to 127
 * characters. A ";" at the very end adds nothing; two ";" in a row give a
 * node with every field zero.
 *
 * The member is taken as the string the web server sent (JSON escapes
 * resolved), at most 2,047 characters of it: a longer text gives a shorter
 * list whose last node may be partly read.
 *
 * On 0, *head receives the first node of a new chain (one node per entry,
 * in order), which the caller releases node by node with free(). A missing
 * or empty member, a NULL head, or memory that could not be obtained give
 * 1001 with *head untouched and no node left allocated. */
int ja_network_request_net_select_contents(char *buffer, int size);
int ja_network_response_net_select_contents(net_list_node **head, const char *text);
int ja_net_rr_scan_network_result(net_list_node **head);
/* The same walk over a plain text (no length limit): 0 and a new chain in
 * *head, or 1001 for a NULL or empty text, a NULL head or an allocation
 * failure. */
int _parse_net_list(const char *text, net_list_node **head);

/* ---- Manual registration --------------------------------------------------
 * "SET_NETWORK" with the NetworkNumber (percent-encoded) and the Rat in
 * decimal. A NULL request, or a NetworkNumber that is not terminated within
 * its 16 bytes, is refused: 1001 without a request. */
int ja_network_request_set_network(char *buffer, int size, const net_register_request *request);
int ja_network_response_set_network(const char *text);
int ja_net_rr_set_network(const net_register_request *request);

/* Registration result: the position of "m_netselect_result" in
 * net_select_result, stored as for the scan status. */
int ja_network_request_net_select_result(char *buffer, int size);
int ja_network_response_net_select_result(int *result, const char *text);
int ja_net_rr_set_network_result(int *result);

/* ---- Technology preference -------------------------------------------------
 * "SET_BEARER_PREFERENCE" with the network_mode word at `position` (5 to 8
 * send an empty value). A position outside 0 to 9 builds nothing (the
 * builder returns -1) and the wrapper gives 1001 without a request. */
int ja_network_request_set_network_mode(char *buffer, int size, int position);
int ja_network_response_set_network_mode(const char *text);
int ja_net_rr_set_network_mode(int position);

/* The position of "net_select" in network_mode (an empty word gives 5, the
 * first empty entry), stored as for the scan status. */
int ja_network_request_get_network_mode(char *buffer, int size);
int ja_network_response_get_network_mode(int *preference, const char *text);
int ja_net_rr_get_network_mode(int *preference);

/* ---- Selection mode ---------------------------------------------------------
 * "net_select_mode": exactly "auto_select" stores 0, exactly "manual_select"
 * stores 5, any other word leaves *mode unchanged. 0 when the member was
 * found, else 1001. */
int ja_network_request_get_selection_mode(char *buffer, int size);
int ja_network_response_get_selection_mode(int *mode, const char *text);
int ja_net_rr_get_network_selection_mode(int *mode);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_NETWORK_SELECT_H */
