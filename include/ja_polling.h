/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Status polling bindings: the combined status poll, the network basic
 * information and the signal measurements, each one read exchange with the
 * device's web server (get endpoint, 1,000-byte request buffer).
 *
 * Wrappers run one whole exchange on the calling thread (any thread), at
 * most 10 seconds, and return 0, 1001 (a wanted member is missing) or 9999
 * (the post failed or the answer is not JSON; outputs untouched). Builders
 * write the body into (buffer, size) and return the formatted-print result;
 * parsers return 0 or 1001. Fields whose member is missing, and
 * number fields whose member is the empty string, keep the caller's value:
 * zero a record before the exchange.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_POLLING_H
#define KVD_JA_POLLING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Word tables (positions count from 0) -------------------------------- */

#define POLLING_PPP_STATUS_COUNT 7         /**< entries of polling_ppp_status */
#define POLLING_MODEM_MAIN_STATE_COUNT 5   /**< entries of polling_modem_main_state */
#define POLLING_MODEM_DOMAIN_STATE_COUNT 4 /**< entries of polling_modem_domain_state */
#define ROAM_STATUS_COUNT 3                /**< entries of roamStatus */

/** The connection states of the poll's "ppp_status", by position:
 * "UnknownState", "ppp_disconnected", "ppp_connected", "ppp_connecting",
 * "ppp_disconnecting", "ipv6_connected", "ipv4_ipv6_connected". Constant;
 * read from any thread. */
extern const char *const polling_ppp_status[POLLING_PPP_STATUS_COUNT];
/** The modem main states, by position: "modem_init_complete",
 * "modem_waitpin", "modem_waitpuk", "modem_imsi_waitnck",
 * "modem_sim_undetected" (ja_dev_response_modem_state() counts them from 1).
 * Constant. */
extern const char *const polling_modem_main_state[POLLING_MODEM_MAIN_STATE_COUNT];
/** The registration domains of the poll's "domain_stat", by position:
 * "UnknownState", "CS_ONLY", "PS_ONLY", "CS_PS". Constant. */
extern const char *const polling_modem_domain_state[POLLING_MODEM_DOMAIN_STATE_COUNT];
/** The roaming words of the poll's "simcard_roam", by position: "Home",
 * "Internal", "International". Constant. */
extern const char *const roamStatus[ROAM_STATUS_COUNT];

/* ---- Records ------------------------------------------------------------- */

/** The combined status poll, filled by ja_response_all_polling(). Each field
 * is named after its member; numbers are signed 32-bit, texts
 * NUL-terminated (at most size - 1 characters, a longer string cut with its
 * opening quote kept). A missing member, and an empty number member, leave
 * the field as the caller had it: zero the record first. */
typedef struct ja_polling_info {
  int32_t signalbar;         /**< signal bars */
  int32_t wan_csq;           /**< the modem's signal quality number */
  char network_type[40];     /**< radio technology word, for example "LTE" */
  char network_provider[40]; /**< operator name */
  int32_t ppp_status;        /**< position in polling_ppp_status (a word not there: 0) */
  int32_t modem_main_state;  /**< position in polling_modem_main_state (not there: 0) */
  char rmcc[40];             /**< registered mobile country code */
  char rmnc[40];             /**< registered mobile network code */
  int32_t domain_stat;       /**< position in polling_modem_domain_state (not there: 0) */
  char cell_id[40];          /**< cell identity */
  char lac_code[40];         /**< location area code */
  int32_t rssi;              /**< received signal strength */
  int32_t rscp;              /**< twice the server's value (held in the 32-bit range) */
  int32_t lte_rssi;          /**< LTE signal strength */
  int32_t lte_rsrq;          /**< LTE reference signal quality */
  int32_t lte_rsrp;          /**< LTE reference signal power */
  int32_t lte_snr;           /**< LTE signal-to-noise ratio */
  char ecio[40];             /**< Ec/Io as the server's text */
  int32_t sms_received_flag; /**< the server's new-SMS flag */
  int32_t sts_received_flag; /**< the server's new-status-report flag */
  int32_t simcard_roam;      /**< position in roamStatus; kept when none of the three */
  int32_t cbm_received_flag; /**< the server's new-cell-broadcast flag (may be missing) */
} ja_polling_info;

/** The network basic information, filled by ja_response_network_basic_info():
 * the words as the server gives them. Missing members leave their fields
 * as the caller had them. */
typedef struct ja_network_basic_info {
  int32_t signalbar;         /**< signal bars */
  int32_t wan_csq;           /**< the modem's signal quality number */
  char network_type[32];     /**< radio technology word */
  char network_provider[40]; /**< operator name */
  char domain_stat[16];      /**< registration domain word, for example "CS_PS" */
  char simcard_roam[32];     /**< roaming word, for example "Home" */
} ja_network_basic_info;

/** The signal measurements, filled by ja_response_network_rssi_info().
 * Missing members leave their fields as the caller had them. */
typedef struct ja_network_rssi_info {
  int32_t signalbar;     /**< signal bars */
  int32_t display_rssi;  /**< shown value: "rssi", or lte_rssi on "LTE" */
  char network_type[32]; /**< radio technology word */
  int32_t rssi;          /**< received signal strength */
  int32_t rscp;          /**< as the server gives it (not doubled) */
  int32_t ecio;          /**< Ec/Io, a number here */
  int32_t lte_rssi;      /**< LTE signal strength */
  int32_t lte_rsrq;      /**< LTE reference signal quality */
  int32_t lte_rsrp;      /**< LTE reference signal power */
  int32_t lte_snr;       /**< LTE signal-to-noise ratio */
} ja_network_rssi_info;

/* ---- Builders, parsers, wrappers ------------------------------------------ */

/** Builds the poll's read body: "cmd=" and the 22 member names of
 * ja_polling_info in field order, joined by ",", then "&multi_data=1",
 * "&sms_received_flag_flag=0", "&sts_received_flag_flag=0" and
 * "&cbm_received_flag_flag=0" (323 characters).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_request_all_polling(char *buffer, int size);

/** Fills @p info from a poll answer, reading every member even when one is
 * missing, converting the state words to positions and doubling rscp.
 * @param info the caller's record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when every member but "cbm_received_flag" was found; 1001
 *         otherwise (the found fields are filled, rscp is doubled all the
 *         same). */
int ja_response_all_polling(ja_polling_info *info, const char *text);

/** Polls the device's status (signal, network, connection, modem, roaming,
 * new-message flags) from the web server: one exchange, at most 10
 * seconds.
 * @param info the caller's zeroed record.
 * @return 0; 1001 (a member missing, the found fields filled); 9999 (the post
 *         failed or the answer is not JSON; the record untouched). */
int ja_get_polling(ja_polling_info *info);

/** Builds the read body: "cmd=" and the members "signalbar", "wan_csq",
 * "network_type", "network_provider", "domain_stat", "simcard_roam" joined
 * by ",", then "&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_network_basic_info(char *buffer, int size);

/** Fills @p info from a basic-information answer.
 * @param info the caller's record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all six members were found, else 1001 (the found fields
 *         filled). */
int ja_response_network_basic_info(ja_network_basic_info *info, const char *text);

/** Reads the network basic information from the web server: one exchange,
 * at most 10 seconds.
 * @param info the caller's zeroed record.
 * @return 0, 1001 (found fields filled) or 9999 (record untouched). */
int ja_get_network_basic_info(ja_network_basic_info *info);

/** Builds the read body: "cmd=" and the members "signalbar", "wan_csq",
 * "network_type", "rssi", "rscp", "ecio", "lte_rssi", "lte_rsrq", "lte_rsrp",
 * "lte_snr" joined by ",", then "&multi_data=1" ("wan_csq" is asked for but
 * not read).
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_network_rssi_info(char *buffer, int size);

/** Fills @p info from a signal answer; display_rssi receives "rssi", then
 * lte_rssi when network_type is exactly "LTE" (case-sensitive), in either
 * outcome.
 * @param info the caller's record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all ten members were found, else 1001 (the found fields
 *         filled). */
int ja_response_network_rssi_info(ja_network_rssi_info *info, const char *text);

/** Reads the signal measurements from the web server: one exchange, at most
 * 10 seconds.
 * @param info the caller's zeroed record.
 * @return 0, 1001 (found fields filled) or 9999 (record untouched). */
int ja_get_network_rssi_info(ja_network_rssi_info *info);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_POLLING_H */
