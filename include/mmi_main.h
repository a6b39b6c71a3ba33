/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Event service: start-up, the main state machine of the idle screen, and the
 * credential, address and version pages.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_MMI_MAIN_H
#define KVD_MMI_MAIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Start-up ------------------------------------------------------------ */

/** The registration record sent to the message daemon (100 bytes, no
 * padding); the daemon's start answer has type KIV_DAEMON_MSG_START. */
typedef struct kiv_daemon_msg {
  int32_t type;       /**< 0 in the registration, KIV_DAEMON_MSG_START in the answer */
  char app_name[64];  /**< "DeviceUI" */
  char proc_name[32]; /**< "kiv_proc_mmi" */
} kiv_daemon_msg;
/** The daemon's message numbers. */
enum {
  KIV_DAEMON_MSG_START = 2, /**< type of the daemon's start answer */
  KIV_DAEMON_MSG_ID = 87180 /**< message number of the registration record */
};
#ifdef __cplusplus
static_assert(sizeof(kiv_daemon_msg) == 100, "kiv_daemon_msg is 100 bytes");
#else
typedef char kiv_daemon_msg_is_100_bytes[sizeof(kiv_daemon_msg) == 100 ? 1 : -1];
#endif

/** Starts the event service: logs the start lines, sets the start-up texts
 * (kiv_init_string) and runs app_main_entry. KVD_RegCallback calls it once;
 * it blocks until the message daemon answers the handshake.
 * @return 0. */
int init_mmi_main(void);
/** Sets the start-up display texts: "Connecting..." and "Disconnected". */
void kiv_init_string(void);
/** The handshake with the message daemon (kiv_mmi_wait_daemon), then the
 * message server thread (init_sock_msg). Blocks until the daemon answers.
 * @return 0. */
int app_main_entry(void);
/** Sends the registration record and blocks until the message daemon has
 * sent its start answer (no time limit: the daemon is part of the device). */
void kiv_mmi_wait_daemon(void);
/** Starts the message server thread, on which every event callback runs.
 * @return 0, or -1 when the thread could not be created. */
int init_sock_msg(void);

/* ---- Main state ------------------------------------------------------------ */

/** States (0, 1, 3, 5, 7) and requests (all nine) of kiv_set_main_state. */
enum {
  KIV_MAIN_NETWORK_NAME = 0,   /**< state: the operator's name is shown */
  KIV_MAIN_SIM_STATE = 1,      /**< state and request: a SIM text is shown */
  KIV_MAIN_SIM_COMPLETE = 2,   /**< request: the SIM is ready */
  KIV_MAIN_NO_SERVICE = 3,     /**< state and request: no service */
  KIV_MAIN_NET_LTE = 4,        /**< request: the network is back */
  KIV_MAIN_PPP_CONNECTING = 5, /**< state and request: connecting */
  KIV_MAIN_PPP_DISCONNECT = 6, /**< request: connecting ended */
  KIV_MAIN_WPS_STATE = 7,      /**< state and request: WPS is shown */
  KIV_MAIN_WPS_CLOSE = 8       /**< request: WPS ended */
};

/** Applies one request to main_state and pre_main_state and refreshes the
 * title bar; requests from all threads are serialised (any thread may call).
 * @param request a KIV_MAIN_ request; another value changes nothing */
void kiv_set_main_state(int request);
/** The transitions of one request (kiv_set_main_state calls them under its
 * guard; callers use kiv_set_main_state).
 * @param request the request being applied */
void kiv_main_state_case_sim_state(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_sim_complete(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_no_service(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_net_lte(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_ppp_connecting(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_ppp_disconnect(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_wps_state(int request);
/** @copydoc kiv_main_state_case_sim_state */
void kiv_main_state_case_wps_close(int request);

/** Refreshes the title-bar values (cap_hardware_picinfo) for a state.
 * @param state a main state (0, 1, 3, 5 or 7); another value changes nothing */
void kiv_send_main_state_msg(int state);
/** Title-bar values for the operator's name. */
void kiv_send_msg_state_network_name(void);
/** Title-bar values for a SIM text. */
void kiv_send_msg_state_sim(void);
/** Title-bar values for no service. */
void kiv_send_msg_state_no_service(void);
/** Title-bar values while connecting. */
void kiv_send_msg_state_connecting(void);
/** Title-bar values while WPS is shown. */
void kiv_send_msg_state_wps(void);
/** Title-bar values once connecting ended. */
void kiv_send_msg_state_disconnect(void);

/** Shows a SIM report: sets pin_str and sim_card_valid and submits the
 * main-state request for it.
 * @param sim 1 ready, 2 absent, 3 busy, 4 SIM lock, 5 PIN lock, 6 PUK lock,
 *            7 invalid, 8 PUK locked */
void kiv_lcd_sim_state(int sim);
/** WPS report 1 active, 2 success, 3 failed.
 * @param wps the WPS report; another value changes nothing */
void kiv_lcd_wps_state(int wps);
/** wps_string "WPS Active Waiting" and the WPS request of the main state. */
void kiv_wps_active(void);
/** wps_string "WPS Active". */
void kiv_wps_success(void);
/** wps_string "WPS Deactive". */
void kiv_wps_failed(void);

/* ---- Configuration items of the event service ------------------------------ */

/** Reads item `key` into a 128-byte buffer.
 * @param key    the item's name
 * @param buffer the caller's buffer of at least 128 bytes
 * @return 0 read, -1 missing or failed. */
int kiv_mmi_read_nv_item(const char *key, char *buffer);
/** Writes item `key` and saves the store.
 * @param key   the item's name
 * @param value the text to store (cut to the 128-byte item size)
 * @return 0 written, -1 failed. */
int kiv_mmi_write_nvconfig_item(const char *key, const char *value);
/** Writes the portal password item "wispr_pwd" (its value never reaches the
 * log).
 * @param value the password
 * @return 0 written, -1 failed. */
int kiv_mmi_write_wispr_item(const char *value);
/** Reads the device's address ("lan_ipaddr") into a 128-byte buffer.
 * @param buffer the caller's buffer of at least 128 bytes
 * @return 0 read, -1 missing or failed. */
int kiv_mmi_get_url(char *buffer);
/** Reads the multi-SSID switch ("m_ssid_enable") into mssid_enable (a value
 * other than 0 or 1 leaves it as it was).
 * @return 1. */
int kiv_lan_read_mssid_enable(void);

/* ---- Credential, address and version pages ---------------------------------- */

/* A store read that fails because memory ran out (the platform's ENOMEM) is
 * never shown as an empty value: the security texts then come back all
 * empty, and a page request leaves the page and its state as they were. */

/** The main access point's SSID, key and security mode (the key never
 * reaches the log).
 * @param ssid     the caller's buffer of at least 129 bytes
 * @param key      the caller's buffer of at least 129 bytes
 * @param security the caller's buffer of at least 129 bytes */
void kiv_lan_get_ssid1_security_info(char *ssid, char *key, char *security);
/** The second access point's SSID, key and security mode (the key never
 * reaches the log).
 * @param ssid     the caller's buffer of at least 129 bytes
 * @param key      the caller's buffer of at least 129 bytes
 * @param security the caller's buffer of at least 129 bytes */
void kiv_lan_get_ssid2_security_info(char *ssid, char *key, char *security);
/** Reads the main access point's default WEP key.
 * @param key the caller's buffer of at least 129 bytes
 * @return 1 when the key was read into `key`, else 0. */
int kiv_lan_read_wep_defaultkey1_from_nv(char *key);
/** Reads the second access point's default WEP key.
 * @param key the caller's buffer of at least 129 bytes
 * @return 1 when the key was read into `key`, else 0. */
int kiv_lan_read_wep_defaultkey2_from_nv(char *key);

/** Page requests: (0, 0) web address, (0, 1) version, (1, 2) SSID pages.
 * @param group the request's group
 * @param item  the request's item; other pairs change nothing */
void kiv_mmi_msg_key(int group, int item);
/** Shows or hides the web-address page (ssid_string "WEB UI URL", key_string
 * "http://" and the address); refused while the version page is shown. */
void kiv_get_web_ui_url(void);
/** Shows or hides the version page (version_0_string, version_1_string);
 * refused while an SSID or address page is shown. */
void kiv_get_version(void);
/** Steps through the SSID pages: main access point, then the second one when
 * the multi-SSID switch is on, then none; refused while the version page is
 * shown. */
void kiv_get_ssid_key_sec(void);
/** Refreshes the SSID page shown after its SSID or key changed. */
void kiv_mmi_msg_ssid_key_changed(void);
/** Rereads the multi-SSID switch after it changed. */
void kiv_mmi_msg_switch_multi_ssid(void);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_MAIN_H */
