/*
 * Device UI SDK: the user-interface process's boundary to the device.
 *
 * Every KVD_ function returns 0 for success and 1 for failure (the few
 * exceptions say so) and writes its outputs into caller storage. An output
 * text always comes with its size in bytes: at most size - 1 characters are
 * written and the text is always terminated inside the buffer.
 *
 * Events reach the user interface through one registered callback, called on
 * the library's own thread with an event number and a value text that is
 * valid only during the call.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef DEVICE_UI_SDK_H
#define DEVICE_UI_SDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Callback, start-up and logging ===================================== */

/* The user interface's event callback: event number and value text. */
typedef void (*KVD_Callback)(int event, const char *value);

/* ==== Event numbers ======================================================= */

/* ==== Exported display state ============================================== */

/* ==== SIM and PIN ========================================================= */

/* SIM state, converted from the web server's raw number by
 * _convert_ja_to_kiv_sdk_sim_state: raw 0..8 give 1 0 3 4 5 6 7 7 8, any
 * other raw value 9 (state 2 is never reported). */
int KVD_GetSimSate(int *state);
int _convert_ja_to_kiv_sdk_sim_state(int raw);

/* PIN state (the web server's "pin_status", unchanged) and the attempts
 * left. After a failed read the output is 0 or the partly read value. */
int KVD_GetPinEnableSate(int *state);
int KVD_GetPinLeftTimes(int *count);
int KVD_GetPukLeftTimes(int *count);

/* PIN dialogues. NULL or empty texts give 1 before anything is sent. A
 * wrong PIN and an unreachable server both give 1; read the attempt
 * counters again to tell. KVD_VerifyPin waits up to 20 seconds. PINs and
 * PUKs never reach the log. */
int KVD_VerifyPin(const char *pin);
int KVD_UnblockPin(const char *puk, const char *new_pin);
int KVD_ChangePin(const char *old_pin, const char *new_pin);
/* mode 1 switches the PIN request on, any other mode off. */
int KVD_ChangePinMode(int mode, const char *pin);
/* Has no effect; returns 0. */
int KVD_GetPinProc(void);

/* ==== Network status and connection ======================================= */

/* Network type: 2 2G (EDGE, GPRS, GSM), 3 3G (UMTS, HSDPA, HSUPA, HSPA,
 * HSPA+, DC-HSPA+), 4 LTE, 5 CDMA, 6 HDR, 7 CDMA_HDR, 8 limited service,
 * 9 no service, 0 anything else (letter case ignored). */
int _Get_NetworkType(const char *text);
/* Roaming type: 1 "Home", 2 "Internal", 3 "International", 0 anything else
 * (letter case matters). */
int _Get_RoamType(const char *text);
/* Domain type: 0 "CS_PS", 1 "CS_ONLY", 2 "PS_ONLY", 3 anything else. */
int _Get_Domain_Type(const char *text);

/* The mobile network as the web server reports it. Text outputs take at
 * most size - 1 characters and are always terminated; size 0 writes
 * nothing. */
int KVD_GetNetworkStatus(int *type, int *domain, int *roam);
int KVD_GetNetworkType(char *buffer, int size); /* the word, e.g. "LTE" */
int KVD_GetNetworkOriginalStatus(char *buffer, int size, int *roam);
int KVD_GetWanProvider(char *buffer, int size);
int KVD_GetWanSignal(int *bars);
/* rssi, or the LTE rssi on LTE. */
int KVD_GetSignalStrength(int *rssi);

/* The web interface's language code. */
int KVD_SetLanguage(const char *language);
int KVD_GetLanguage(char *buffer, int size);

/* International roaming: state non-zero switches it on. The command carries
 * the current dial mode; the switch is read back from the store (1 "on",
 * 0 "off"; any other word leaves the output as it was). */
int KVD_SetInternationalRoamEnable(int state);
int KVD_GetInternationalRoamEnable(int *state);

/* Dial state: 1 connected (IPv4, IPv6 or both), 0 connecting,
 * 2 disconnecting, 3 disconnected, 5 unknown. */
int KVD_GetDialStatus(int *state);
/* Dial mode: 1 automatic, 2 manual, 0 unknown. */
int KVD_GetDialMode(int *mode);

/* Connect or disconnect the data call; they return once the web server has
 * accepted or refused the command (progress shows in the dial state). */
int KVD_Connect(void);
int KVD_Disconnect(void);

/* Not supported: always returns 1 and leaves the output alone. */
int KVD_GetModemMainState(int *state);

/* ==== Network selection and registration ================================== */

/* ==== SD card and HTTP share ============================================== */

/* ==== Wi-Fi =============================================================== */

/* ==== SMS ================================================================= */

/* ==== Device information ================================================== */

/* ==== Display, lock and login ============================================= */

/* ==== Battery, charger, USB and power ===================================== */

/* ==== Firmware update and device management =============================== */

/* ==== Data usage ========================================================== */

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */
