/*
 * Device and SIM bindings: the modem's main state, the SIM state, the PIN
 * and PUK counters and PIN operations, the web interface language, the
 * roaming option with the connection mode, the factory reset, and connecting
 * or disconnecting the mobile data call. Each is one exchange with the
 * device's web server.
 *
 * Wrappers return 0, 1001 (refused, or a wanted member is missing) or 9999
 * (the post failed or the answer is not JSON); a failed post leaves every
 * output untouched. Builders write the body into (buffer, size) and return
 * the formatted-print result; the caller's texts (PINs, PUKs, language,
 * option, connection mode) are placed percent-encoded, so each arrives as
 * one value. Parsers return 0 or 1001.
 *
 * The PIN, PUK and the old and new PIN never appear in the log: their
 * parameters ("PinNumber", "PUKNumber", "OldPinNumber", "NewPinNumber") are
 * masked in the HTTP client's lines.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_DEV_H
#define KVD_JA_DEV_H

#include "ja_polling.h" /* polling_modem_main_state */

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Modem main state ----------------------------------------------------
 * The member's text is compared with the words of polling_modem_main_state
 * in order, each over the word's length (a text that begins with the word
 * matches): 1 "modem_init_complete", 2 "modem_waitpin", 3 "modem_waitpuk",
 * 4 "modem_imsi_waitnck", 5 "modem_sim_undetected", 6 anything else. */
int ja_dev_request_modem_state(char *buffer, int size);
int ja_dev_response_modem_state(int *state, const char *text);
int ja_dev_rr_get_modem_main_state(int *state);

/* ---- SIM state: the raw number of "devui_get_sim_info" ------------------- */
int ja_dev_request_sim_state(char *buffer, int size);
int ja_dev_response_sim_state(int *state, const char *text);
int ja_dev_rr_get_sim_state(int *state);

/* ---- PIN and PUK information ----------------------------------------------
 * PIN attempts left ("pinnumber"), PIN state ("pin_status"; 0 when missing or
 * empty) and PUK attempts left ("puknumber"). 0 only when all three were
 * found. */
int ja_dev_request_pin_puk_status(char *buffer, int size);
int ja_dev_response_pin_puk_status(int *pin_left, int *pin_state, int *puk_left, const char *text);
int ja_dev_rr_get_pin_puk_info(int *pin_left, int *pin_state, int *puk_left);

/* ---- PIN operations (write commands) --------------------------------------
 * The PIN entry waits up to 20 seconds and reads any answer that arrives
 * (an answer that is not JSON gives 1001); the others wait 10 seconds. */
int ja_dev_request_enter_pin(char *buffer, int size, const char *pin);
int ja_dev_response_enter_pin(const char *text);
int ja_dev_rr_enter_pin(const char *pin);

int ja_dev_request_enter_puk(char *buffer, int size, const char *puk, const char *new_pin);
int ja_dev_response_enter_puk(const char *text);
int ja_dev_rr_enter_puk(const char *puk, const char *new_pin);

/* The change is an "ENABLE_PIN" command carrying the old and the new PIN. */
int ja_dev_request_change_pin(char *buffer, int size, const char *old_pin, const char *new_pin);
int ja_dev_response_change_pin(const char *text);
int ja_dev_rr_change_pin(const char *old_pin, const char *new_pin);

int ja_dev_request_enable_pin(char *buffer, int size, const char *pin);
int ja_dev_response_enable_pin(const char *text);
int ja_dev_rr_enable_pin(const char *pin);

int ja_dev_request_disable_pin(char *buffer, int size, const char *pin);
int ja_dev_response_disable_pin(const char *text);
int ja_dev_rr_disable_pin(const char *pin);

/* ---- Web interface language ------------------------------------------------ */
int ja_request_set_language(char *buffer, int size, const char *language);
int ja_response_set_language(const char *text);
int ja_rr_set_language(const char *language);

/* Member "Language" into (out, size): 0 found, else 1001. */
int ja_request_get_language(char *buffer, int size);
int ja_response_get_language(char *out, int size, const char *text);
int ja_rr_get_language(char *out, int size);

/* ---- Roaming option with the connection mode -------------------------------
 * option is "on" or "off"; connection_mode is the current dial mode text
 * (NULL or empty sends no "ConnectionMode" parameter). */
int ja_request_set_roam_setting_option(char *buffer, int size, const char *option,
                                       const char *connection_mode);
int ja_response_set_roam_setting_option(const char *text);
int ja_rr_set_roam_setting_option(const char *option, const char *connection_mode);

/* Member "roam_setting_option" into (out, size): 0 found, else 1001. */
int ja_request_get_roam_setting_option(char *buffer, int size);
int ja_response_get_roam_setting_option(char *out, int size, const char *text);
int ja_rr_get_roam_setting_option(char *out, int size);

/* ---- Factory reset ---------------------------------------------------------- */
int ja_request_restore_factory_settings(char *buffer, int size);
int ja_response_restore_factory_settings(const char *text);
int ja_rr_restore_factory_settings(void);

/* ---- Data call (2,000-byte request buffers) --------------------------------- */
int ja_network_request_connect_network(char *buffer, int size);
int ja_network_response_connect_network(const char *text);
int ja_net_rr_connect_network(void);

/* which = 1 disconnects ("DISCONNECT_NETWORK"); any other value cancels a
 * connection attempt ("CANCEL_CONNECT_NETWORK"). */
int ja_network_request_disconnect_network(char *buffer, int size, int which);
int ja_network_response_disconnect_network(const char *text);
int ja_net_rr_disconnect_network(int which);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_DEV_H */
