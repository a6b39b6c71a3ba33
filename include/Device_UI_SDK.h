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

/* ==== Firmware update and device management =============================== */

/* ==== Data usage ========================================================== */

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */
