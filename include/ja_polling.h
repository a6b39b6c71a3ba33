/*
 * Status polling bindings: the combined status poll, the network basic
 * information and the signal measurements, each one read exchange with the
 * device's web server (get endpoint, 1,000-byte request buffer).
 *
 * Wrappers return 0, 1001 (a wanted member is missing) or 9999 (the post
 * failed or the answer is not JSON). Fields whose member is missing, and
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

#define POLLING_PPP_STATUS_COUNT 7
#define POLLING_MODEM_MAIN_STATE_COUNT 5
#define POLLING_MODEM_DOMAIN_STATE_COUNT 4
#define ROAM_STATUS_COUNT 3

/* "UnknownState", "ppp_disconnected", "ppp_connected", "ppp_connecting",
 * "ppp_disconnecting", "ipv6_connected", "ipv4_ipv6_connected" */
extern const char *const polling_ppp_status[POLLING_PPP_STATUS_COUNT];
/* "modem_init_complete", "modem_waitpin", "modem_waitpuk",
 * "modem_imsi_waitnck", "modem_sim_undetected" */
extern const char *const polling_modem_main_state[POLLING_MODEM_MAIN_STATE_COUNT];
/* "UnknownState", "CS_ONLY", "PS_ONLY", "CS_PS" */
extern const char *const polling_modem_domain_state[POLLING_MODEM_DOMAIN_STATE_COUNT];
/* "Home", "Internal", "International" */
extern const char *const roamStatus[ROAM_STATUS_COUNT];

/* ---- Records ------------------------------------------------------------- */

/* The combined status poll. Each field is named after its member. The four
 * state fields hold positions in the word tables above (a word not in its
 * table gives 0); simcard_roam is left as it was when the word is none of
 * the three. rscp holds twice the server's value. */
typedef struct ja_polling_info {
  int32_t signalbar;
  int32_t wan_csq;
  char network_type[40];
  char network_provider[40];
  int32_t ppp_status;       /* position in polling_ppp_status */
  int32_t modem_main_state; /* position in polling_modem_main_state */
  char rmcc[40];
  char rmnc[40];
  int32_t domain_stat; /* position in polling_modem_domain_state */
  char cell_id[40];
  char lac_code[40];
  int32_t rssi;
  int32_t rscp; /* doubled */
  int32_t lte_rssi;
  int32_t lte_rsrq;
  int32_t lte_rsrp;
  int32_t lte_snr;
  char ecio[40];
  int32_t sms_received_flag;
  int32_t sts_received_flag;
  int32_t simcard_roam; /* position in roamStatus */
  int32_t cbm_received_flag;
} ja_polling_info;

/* The network basic information: the words as the server gives them. */
typedef struct ja_network_basic_info {
  int32_t signalbar;
  int32_t wan_csq;
  char network_type[32];
  char network_provider[40];
  char domain_stat[16];
  char simcard_roam[32];
} ja_network_basic_info;

/* The signal measurements. display_rssi is "rssi", or lte_rssi when the
 * network type is exactly "LTE". */
typedef struct ja_network_rssi_info {
  int32_t signalbar;
  int32_t display_rssi;
  char network_type[32];
  int32_t rssi;
  int32_t rscp; /* as the server gives it */
  int32_t ecio; /* a number here */
  int32_t lte_rssi;
  int32_t lte_rsrq;
  int32_t lte_rsrp;
  int32_t lte_snr;
} ja_network_rssi_info;

/* ---- Builders, parsers, wrappers ------------------------------------------ */

/* Builders write the body into (buffer, size) and return the formatted-print
 * result. Parsers return 0 or 1001. */

/* The poll: 0 when every member but "cbm_received_flag" was found. */
int ja_request_all_polling(char *buffer, int size);
int ja_response_all_polling(ja_polling_info *info, const char *text);
int ja_get_polling(ja_polling_info *info);

/* Basic information: 0 when all six members were found. */
int ja_request_network_basic_info(char *buffer, int size);
int ja_response_network_basic_info(ja_network_basic_info *info, const char *text);
int ja_get_network_basic_info(ja_network_basic_info *info);

/* Signal: 0 when all ten reads found their member. */
int ja_request_network_rssi_info(char *buffer, int size);
int ja_response_network_rssi_info(ja_network_rssi_info *info, const char *text);
int ja_get_network_rssi_info(ja_network_rssi_info *info);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_POLLING_H */
