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

/* ==== Network status and connection ======================================= */

/* ==== Network selection and registration ================================== */

/* ==== SD card and HTTP share ============================================== */

/* ==== Wi-Fi =============================================================== */

/* ==== SMS ================================================================= */

/* ==== Device information ================================================== */

/* ==== Display, lock and login ============================================= */

/* ==== Battery, charger, USB and power ===================================== */

/* Charger status (KVD_GetChargeStatus, GetBatteryChargeStatus). */
enum {
  KVD_CHARGE_NO_BATTERY = 0,
  KVD_CHARGE_NO_CHARGER = 1,
  KVD_CHARGE_OVER_TEMPERATURE = 2,
  KVD_CHARGE_OVER_TIME = 3,
  KVD_CHARGE_CHARGING = 4 /* charging, discharging, or an unknown word */
};

/* Supply type (KVD_GetChargeType). */
enum { KVD_SUPPLY_NONE = 0, KVD_SUPPLY_COMPUTER = 1, KVD_SUPPLY_AC = 2 };

/* USB plug state (KVD_GetUsbPlugState). */
enum { KVD_USB_UNPLUGGED = 1, KVD_USB_PLUGGED = 2 };

/* USB network function state (KVD_GetUsbRndisState, _get_usb_rndis_state). */
enum { KVD_USB_RNDIS_DOWN = 0, KVD_USB_RNDIS_UP = 1, KVD_USB_RNDIS_UNKNOWN = 2 };

/* USB gadget mode (KVD_GetDownloadModeState). */
enum { KVD_DOWNLOAD_MODE = 0, KVD_NORMAL_MODE = 1 };

/* state: 1 when the charger chip reports the boot marker, else 0. */
int KVD_GetBatteryStatus(int *state);
/* status: charger status as above. */
int KVD_GetChargeStatus(int *status);
/* The reader behind KVD_GetChargeStatus: 0 after a read (status set only
 * for a known word), -1 when the charger attribute cannot be read. */
int GetBatteryChargeStatus(int *status);
/* type: supply type as above. */
int KVD_GetChargeType(int *type);
/* state: USB plug state as above (lines go to "kiv_sdk.log"). */
int KVD_GetUsbPlugState(int *state);
/* state: USB network state, written in every case; 1 exactly when it is
 * KVD_USB_RNDIS_UNKNOWN. */
int KVD_GetUsbRndisState(int *state);
int _get_usb_rndis_state(void);
/* state: USB gadget mode; 1 when the attribute cannot be read or holds
 * neither word. */
int KVD_GetDownloadModeState(int *state);
/* 0 after a recognised word (state set), -1 otherwise. */
int _get_download_mode_state(int *state);
/* The battery figures of the store: level, percentage, charging flag. */
int KVD_GetBatteryInf(int *value, int *percent, int *charging);
/* Passes the state to the key library's touch-UI power-off; always 0. */
int KVD_SetPoweroffState(int state);

/* ==== Firmware update and device management =============================== */

/* ==== Data usage ========================================================== */

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */
