/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Device and SIM bindings: the modem's main state, the SIM state, the PIN
 * and PUK counters and PIN operations, the web interface language, the
 * roaming option with the connection mode, the factory reset, and connecting
 * or disconnecting the mobile data call. Each is one exchange with the
 * device's web server.
 *
 * Wrappers (the "_rr_" functions) run one whole exchange on the calling
 * thread (any thread) and return 0, 1001 (refused, or a wanted member is
 * missing) or 9999 (the post failed or the answer is not JSON); a failed
 * post leaves every output untouched. A body longer than the request buffer
 * (999 characters; 1,999 for the data call) is not sent and gives 1001. Builders write the body
 * into (buffer, size) and return the formatted-print result; the caller's texts (PINs, PUKs,
 * language, option, connection mode) are placed percent-encoded, so each arrives as one value.
 * Parsers return 0 or 1001.
 *
 * The PIN, PUK and the old and new PIN never appear in the log: their
 * parameters ("PinNumber", "PUKNumber", "OldPinNumber", "NewPinNumber") are
 * masked in the HTTP client's lines.
 *
 * Plain C; compiles as C99 and as C++.
 *
 * @par Example
 * @include bindings.c
 */
#ifndef KVD_JA_DEV_H
#define KVD_JA_DEV_H

#include "ja_polling.h" /**< polling_modem_main_state */

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Modem main state ---------------------------------------------------- */

/** Builds the read body "cmd=modem_main_state&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length (the formatted-print result). */
int ja_dev_request_modem_state(char *buffer, int size);

/** Reads member "modem_main_state" (at most 49 characters) and converts it:
 * the text is compared with the words of polling_modem_main_state in order,
 * each over the word's length (a text that begins with the word matches):
 * 1 "modem_init_complete", 2 "modem_waitpin", 3 "modem_waitpuk",
 * 4 "modem_imsi_waitnck", 5 "modem_sim_undetected", 6 anything else (the
 * empty text too).
 * @param state receives the value 1 to 6; NULL stores nothing.
 * @param text the answer, NUL-terminated.
 * @return 0 when the member was found; 1001 when not (state untouched). */
int ja_dev_response_modem_state(int *state, const char *text);

/** Reads the modem's main state from the web server: one exchange, at most
 * 10 seconds.
 * @param state receives the value 1 to 6 of ja_dev_response_modem_state().
 * @return 0, 1001 (member missing) or 9999 (post failed, not JSON); state is
 *         untouched after a failure. */
int ja_dev_rr_get_modem_main_state(int *state);

/* ---- SIM state ------------------------------------------------------------ */

/** Builds the read body "cmd=devui_get_sim_info".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_dev_request_sim_state(char *buffer, int size);

/** Reads member "devui_get_sim_info" as a number: the web server's raw SIM
 * state, unconverted.
 * @param state receives the number (untouched when the member is empty);
 *        NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 when found, else 1001 (state untouched). */
int ja_dev_response_sim_state(int *state, const char *text);

/** Reads the raw SIM state from the web server: one exchange, at most 10
 * seconds.
 * @param state receives the number of ja_dev_response_sim_state().
 * @return 0, 1001 or 9999; state is untouched after a failure. */
int ja_dev_rr_get_sim_state(int *state);

/* ---- PIN and PUK information ---------------------------------------------- */

/** Builds the read body "cmd=pinnumber,pin_status,puknumber&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_dev_request_pin_puk_status(char *buffer, int size);

/** Reads the PIN attempts left ("pinnumber"), the PIN state ("pin_status",
 * the server's number) and the PUK attempts left ("puknumber"). All three
 * members are read even when one is missing.
 * @param pin_left receives the PIN attempts left (untouched when missing).
 * @param pin_state always receives the PIN state: 0 when the member is
 *        missing or empty.
 * @param puk_left receives the PUK attempts left (untouched when missing).
 * @param text the answer, NUL-terminated.
 * @return 0 only when all three were found, else 1001 (the found ones are
 *         filled). A NULL output counts as a missing member. */
int ja_dev_response_pin_puk_status(int *pin_left, int *pin_state, int *puk_left, const char *text);

/** Reads the PIN and PUK counters and the PIN state from the web server: one
 * exchange, at most 10 seconds.
 * @param pin_left receives the PIN attempts left.
 * @param pin_state receives the PIN state (0 when the server gave none).
 * @param puk_left receives the PUK attempts left.
 * @return 0, 1001 (a member missing; the found ones are filled) or 9999
 *         (outputs untouched). */
int ja_dev_rr_get_pin_puk_info(int *pin_left, int *pin_state, int *puk_left);

/* ---- PIN operations (write commands) --------------------------------------
 * The web server's reason for a refusal (a wrong PIN, a SIM in the wrong
 * state) is not read: read the PIN and PUK information again for the
 * attempts left. */

/** Builds the write body "goformId=ENTER_PIN&PinNumber=" + @p pin.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param pin the PIN, percent-encoded into the body (NULL sends it empty);
 *        masked in every log line.
 * @return the whole body's length. */
int ja_dev_request_enter_pin(char *buffer, int size, const char *pin);

/** The outcome of the PIN entry's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated (need not be JSON).
 * @return 0 accepted, 1001 refused or not JSON. */
int ja_dev_response_enter_pin(const char *text);

/** Enters the PIN. The one exchange that waits up to 20 seconds (the modem
 * may take long to verify) and reads any answer that arrives.
 * @param pin the PIN, NUL-terminated; never logged.
 * @return 0 accepted; 1001 refused, or the answer is not JSON; 9999 the post
 *         failed or took longer than 20 seconds. */
int ja_dev_rr_enter_pin(const char *pin);

/** Builds "goformId=ENTER_PUK&PUKNumber=" + @p puk + "&PinNumber=" +
 * @p new_pin.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param puk the PUK, percent-encoded (NULL: empty); masked in the log.
 * @param new_pin the new PIN, percent-encoded (NULL: empty); masked.
 * @return the whole body's length. */
int ja_dev_request_enter_puk(char *buffer, int size, const char *puk, const char *new_pin);

/** The outcome of the PUK entry's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_dev_response_enter_puk(const char *text);

/** Enters the PUK and sets a new PIN: one exchange, at most 10 seconds.
 * @param puk the PUK, NUL-terminated; never logged.
 * @param new_pin the new PIN, NUL-terminated; never logged.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_dev_rr_enter_puk(const char *puk, const char *new_pin);

/** Builds the PIN change: "goformId=ENABLE_PIN&OldPinNumber=" + @p old_pin +
 * "&NewPinNumber=" + @p new_pin (the change is an "ENABLE_PIN" command
 * carrying both PINs).
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param old_pin the current PIN, percent-encoded (NULL: empty); masked.
 * @param new_pin the new PIN, percent-encoded (NULL: empty); masked.
 * @return the whole body's length. */
int ja_dev_request_change_pin(char *buffer, int size, const char *old_pin, const char *new_pin);

/** The outcome of the PIN change's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_dev_response_change_pin(const char *text);

/** Changes the PIN: one exchange, at most 10 seconds.
 * @param old_pin the current PIN, NUL-terminated; never logged.
 * @param new_pin the new PIN, NUL-terminated; never logged.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_dev_rr_change_pin(const char *old_pin, const char *new_pin);

/** Builds "goformId=ENABLE_PIN&OldPinNumber=" + @p pin.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param pin the current PIN, percent-encoded (NULL: empty); masked.
 * @return the whole body's length. */
int ja_dev_request_enable_pin(char *buffer, int size, const char *pin);

/** The outcome of the PIN lock's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_dev_response_enable_pin(const char *text);

/** Switches the SIM's PIN lock on: one exchange, at most 10 seconds.
 * @param pin the current PIN, NUL-terminated; never logged.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_dev_rr_enable_pin(const char *pin);

/** Builds "goformId=DISABLE_PIN&OldPinNumber=" + @p pin.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param pin the current PIN, percent-encoded (NULL: empty); masked.
 * @return the whole body's length. */
int ja_dev_request_disable_pin(char *buffer, int size, const char *pin);

/** The outcome of the PIN unlock's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_dev_response_disable_pin(const char *text);

/** Switches the SIM's PIN lock off: one exchange, at most 10 seconds.
 * @param pin the current PIN, NUL-terminated; never logged.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_dev_rr_disable_pin(const char *pin);

/* ---- Web interface language ------------------------------------------------ */

/** Builds "goformId=SET_WEB_LANGUAGE&Language=" + @p language.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param language the language code, percent-encoded (NULL: empty).
 * @return the whole body's length. */
int ja_request_set_language(char *buffer, int size, const char *language);

/** The outcome of the language change's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_set_language(const char *text);

/** Sets the web interface's language: one exchange, at most 10 seconds.
 * @param language the language code, NUL-terminated (for example "en").
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_rr_set_language(const char *language);

/** Builds the read body "cmd=Language&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_language(char *buffer, int size);

/** Copies member "Language" into (@p out, @p size) by the text rule of
 * ja_json.h.
 * @param out the caller's buffer; untouched when the member is missing.
 * @param size its size in bytes (at most @p size - 1 characters).
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_response_get_language(char *out, int size, const char *text);

/** Reads the web interface's language: one exchange, at most 10 seconds.
 * @param out the caller's buffer for the language code.
 * @param size its size in bytes.
 * @return 0, 1001 (member missing) or 9999; out is untouched after a
 *         failure. */
int ja_rr_get_language(char *out, int size);

/* ---- Roaming option with the connection mode ------------------------------- */

/** Builds "goformId=SET_CONNECTION_MODE&isTest=false", then
 * "&ConnectionMode=" + @p connection_mode when that is not empty, then
 * "&roam_setting_option=" + @p option.
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param option "on" or "off", percent-encoded (NULL: empty).
 * @param connection_mode the current dial mode text, percent-encoded; NULL or
 *        empty sends no "ConnectionMode" parameter.
 * @return the whole body's length. */
int ja_request_set_roam_setting_option(char *buffer, int size, const char *option,
                                       const char *connection_mode);

/** The outcome of the roaming change's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_set_roam_setting_option(const char *text);

/** Sets the roaming option, resending the current connection mode: one
 * exchange, at most 10 seconds.
 * @param option "on" or "off".
 * @param connection_mode the current dial mode text; NULL or empty sends
 *        none.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_rr_set_roam_setting_option(const char *option, const char *connection_mode);

/** Builds the read body "cmd=roam_setting_option&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_roam_setting_option(char *buffer, int size);

/** Copies member "roam_setting_option" into (@p out, @p size).
 * @param out the caller's buffer; untouched when the member is missing.
 * @param size its size in bytes.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_response_get_roam_setting_option(char *out, int size, const char *text);

/** Reads the roaming option ("on" or "off"): one exchange, at most 10
 * seconds. Not used inside the library.
 * @param out the caller's buffer.
 * @param size its size in bytes.
 * @return 0, 1001 or 9999; out is untouched after a failure. */
int ja_rr_get_roam_setting_option(char *out, int size);

/* ---- Factory reset ---------------------------------------------------------- */

/** Builds "goformId=RESTORE_FACTORY_SETTINGS".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_restore_factory_settings(char *buffer, int size);

/** The outcome of the factory reset's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_response_restore_factory_settings(const char *text);

/** Asks the web server to restore the factory settings: one exchange, at
 * most 10 seconds. Not used inside the library.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_rr_restore_factory_settings(void);

/* ---- Data call (2,000-byte request buffers) --------------------------------- */

/** Builds "goformId=CONNECT_NETWORK".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_network_request_connect_network(char *buffer, int size);

/** The outcome of the connect command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_network_response_connect_network(const char *text);

/** Asks the web server to start the mobile data call: one exchange, at most
 * 10 seconds. Success means the command was accepted; the connection's
 * progress arrives later as events.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_net_rr_connect_network(void);

/** Builds "goformId=DISCONNECT_NETWORK" when @p which is 1, else
 * "goformId=CANCEL_CONNECT_NETWORK".
 * @param buffer the caller's buffer of @p size bytes.
 * @param size the buffer's size in bytes.
 * @param which 1 disconnects; any other value cancels a connection attempt.
 * @return the whole body's length. */
int ja_network_request_disconnect_network(char *buffer, int size, int which);

/** The outcome of the disconnect command's answer (ja_get_return_code()).
 * @param text the answer, NUL-terminated.
 * @return 0 accepted, 1001 refused. */
int ja_network_response_disconnect_network(const char *text);

/** Ends the mobile data call, or cancels an attempt: one exchange, at most 10
 * seconds.
 * @param which 1 disconnects ("DISCONNECT_NETWORK"); any other value cancels
 *        a connection attempt ("CANCEL_CONNECT_NETWORK").
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_net_rr_disconnect_network(int which);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_DEV_H */
