/*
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

/* The registration record sent to the message daemon (100 bytes, no
 * padding); the daemon's start answer has type KIV_DAEMON_MSG_START. */
typedef struct kiv_daemon_msg {
  int32_t type;
  char app_name[64];  /* "DeviceUI" */
  char proc_name[32]; /* "kiv_proc_mmi" */
} kiv_daemon_msg;
enum { KIV_DAEMON_MSG_START = 2, KIV_DAEMON_MSG_ID = 87180 };
#ifdef __cplusplus
static_assert(sizeof(kiv_daemon_msg) == 100, "kiv_daemon_msg is 100 bytes");
#else
typedef char kiv_daemon_msg_is_100_bytes[sizeof(kiv_daemon_msg) == 100 ? 1 : -1];
#endif

int init_mmi_main(void);
void kiv_init_string(void);
int app_main_entry(void);
/* Blocks until the message daemon has sent its start answer. */
void kiv_mmi_wait_daemon(void);
/* Starts the message server thread: 0, or -1 when it could not be created. */
int init_sock_msg(void);

/* ---- Main state ------------------------------------------------------------ */

/* States (0, 1, 3, 5, 7) and requests (all nine) of kiv_set_main_state. */
enum {
  KIV_MAIN_NETWORK_NAME = 0,
  KIV_MAIN_SIM_STATE = 1,
  KIV_MAIN_SIM_COMPLETE = 2,
  KIV_MAIN_NO_SERVICE = 3,
  KIV_MAIN_NET_LTE = 4,
  KIV_MAIN_PPP_CONNECTING = 5,
  KIV_MAIN_PPP_DISCONNECT = 6,
  KIV_MAIN_WPS_STATE = 7,
  KIV_MAIN_WPS_CLOSE = 8
};

/* Applies one request; requests from all threads are serialised. */
void kiv_set_main_state(int request);
void kiv_main_state_case_sim_state(int request);
void kiv_main_state_case_sim_complete(int request);
void kiv_main_state_case_no_service(int request);
void kiv_main_state_case_net_lte(int request);
void kiv_main_state_case_ppp_connecting(int request);
void kiv_main_state_case_ppp_disconnect(int request);
void kiv_main_state_case_wps_state(int request);
void kiv_main_state_case_wps_close(int request);

/* Refreshes the title-bar values for a state. */
void kiv_send_main_state_msg(int state);
void kiv_send_msg_state_network_name(void);
void kiv_send_msg_state_sim(void);
void kiv_send_msg_state_no_service(void);
void kiv_send_msg_state_connecting(void);
void kiv_send_msg_state_wps(void);
void kiv_send_msg_state_disconnect(void);

/* SIM report 1 ready, 2 absent, 3 busy, 4 SIM lock, 5 PIN lock, 6 PUK lock,
 * 7 invalid, 8 PUK locked. */
void kiv_lcd_sim_state(int sim);
/* WPS report 1 active, 2 success, 3 failed. */
void kiv_lcd_wps_state(int wps);
void kiv_wps_active(void);
void kiv_wps_success(void);
void kiv_wps_failed(void);

/* ---- Configuration items of the event service ------------------------------ */

/* 128-byte values; 0 or -1. */
int kiv_mmi_read_nv_item(const char *key, char *buffer);
int kiv_mmi_write_nvconfig_item(const char *key, const char *value);
int kiv_mmi_write_wispr_item(const char *value);
int kiv_mmi_get_url(char *buffer);
int kiv_lan_read_mssid_enable(void);

/* ---- Credential, address and version pages ---------------------------------- */

/* Buffers of at least 129 bytes each. */
void kiv_lan_get_ssid1_security_info(char *ssid, char *key, char *security);
void kiv_lan_get_ssid2_security_info(char *ssid, char *key, char *security);
/* 1 when the default WEP key was read into key (129 bytes), else 0. */
int kiv_lan_read_wep_defaultkey1_from_nv(char *key);
int kiv_lan_read_wep_defaultkey2_from_nv(char *key);

/* Page requests: (0, 0) web address, (0, 1) version, (1, 2) SSID pages. */
void kiv_mmi_msg_key(int group, int item);
void kiv_get_web_ui_url(void);
void kiv_get_version(void);
void kiv_get_ssid_key_sec(void);
void kiv_mmi_msg_ssid_key_changed(void);
void kiv_mmi_msg_switch_multi_ssid(void);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_MAIN_H */
