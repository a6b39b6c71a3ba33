/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * The device platform as the library sees it: configuration store, log sink,
 * message service, key/screen library, device management, time service,
 * modem relay and the kernel-I/O layer.
 *
 * On the device these are provided by the device's own platform libraries.
 * On a development host they are provided by libkiv_platform.so, a small
 * stand-in whose behaviour is described in docs/platform.md.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KIV_PLATFORM_H
#define KIV_PLATFORM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/** Marks a formatted-print function for the compiler's format checks. */
#if defined(__GNUC__)
#define KIV_PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define KIV_PRINTF_LIKE(fmt, first)
#endif

/* ---- Configuration store ------------------------------------------------ */

/** Copies the value of item `key` into buf (at most size - 1 bytes, always
 * NUL-terminated when size >= 1). Returns exactly 1 when the item exists,
 * exactly 0 when it is missing or the store fails. size <= 0 writes nothing.
 * @param key  the item's name
 * @param buf  the caller's buffer for the value
 * @param size bytes of `buf`
 * @return 1 read, 0 missing or failed. */
int kiv_nvconfig_read(const char *key, char *buf, int size);

/** Stores the first `length` bytes of value (stopping early at a NUL) under
 * `key`, creating the item when missing.
 * @param key    the item's name
 * @param value  the text to store
 * @param length bytes of `value` to store at most
 * @return 1 stored, 0 failed. */
int kiv_nvconfig_write(const char *key, const char *value, int length);

/** Makes the written items persistent.
 * @return 1. */
int kiv_nvconfig_save(void);

/* ---- Log sink ----------------------------------------------------------- */

/** Appends one record to the log file `log_file` (a plain file name). The
 * format follows the standard formatted-print rules.
 * @param level    the record's level (the library writes 6)
 * @param module   the module name shown in the record
 * @param line     the source line shown in the record
 * @param log_file the log file's name, without a folder
 * @param format   the formatted-print format of the message (never a
 *                 caller's text) and its arguments */
void kiv_syslog_append(int level, const char *module, int line, const char *log_file,
                       const char *format, ...) KIV_PRINTF_LIKE(5, 6);

/* ---- Message service ---------------------------------------------------- */

/** Opens the endpoint `name`; stores its handle through `handle`.
 * @param name   the endpoint's name
 * @param handle receives the endpoint's handle
 * @return 0 opened, -1 failed. */
int kiv_init_msg(const char *name, int *handle);

/** Sends `length` bytes of buf as one message to endpoint `destination`.
 * @param destination the receiving endpoint's name
 * @param buf         the message
 * @param length      bytes of `buf`
 * @param message_id  the message's number (not carried on the host)
 * @return 0 sent, -1 failed. */
int kiv_send_msg(const char *destination, const void *buf, int length, int message_id);

/** Blocks for one message on `handle`, copies at most max_length bytes of it.
 * @param handle     an endpoint opened by kiv_init_msg
 * @param buf        the caller's buffer
 * @param max_length bytes of `buf`
 * @return the number of bytes copied, or -1 with errno set (EINTR included). */
int kiv_recv_msg(int handle, void *buf, int max_length);

/** Closes the endpoint and removes its name.
 * @param handle an endpoint opened by kiv_init_msg */
void kiv_close_client_socket(int handle);

/* ---- Key and screen library --------------------------------------------- */

/** Sets the screen's shutdown time.
 * @param seconds the time in seconds
 * @return the key daemon's result. */
int kiv_lib_key_screen_shutdown_time(int seconds);
/** Sets the screen's brightness.
 * @param level the brightness level
 * @return the key daemon's result. */
int kiv_lib_key_screen_brightness(int level);
/** Switches the screen on or off.
 * @param state the screen state
 * @return the key daemon's result. */
int kiv_lib_key_set_screen_state(int state);
/** Reports a touch event to the key daemon.
 * @return the key daemon's result. */
int kiv_lib_key_screen_touch_event(void);
/** Asks the key daemon to power the touch user interface off.
 * @param state the power-off state
 * @return the key daemon's result. */
int kiv_lib_key_touchui_poweroff(int state);

/* ---- Device management, time service, modem relay ----------------------- */

/** Starts a firmware update. @return the device manager's result. */
int DM_StartUiUpate(void);
/** Continues a firmware update. @return the device manager's result. */
int DM_ContinueUpdate(void);
/** Confirms the installation. @return the device manager's result. */
int DM_ConfirmInstall(void);
/** Postpones the installation. @return the device manager's result. */
int DM_PostponeInstall(void);
/** Confirms the user-interface mode. @return the device manager's result. */
int DM_ConfirmUiMode(void);
/** Cancels the user-interface mode. @return the device manager's result. */
int DM_CancelUiMode(void);
/** Restarts the time service so that the clock is refreshed.
 * @return the time service's result. */
int restart_ntp(void);
/** Relays a modem request (the factory reset) to the modem.
 * @param request the request's number
 * @return the relay's result. */
int kiv_mc_relay_mdm_restore_modem_msg(int request);

/* ---- Kernel-I/O layer --------------------------------------------------- */

/** The library reaches device nodes and attribute files only through these
 * calls. `flags` are the open(2) flags; the others behave like read(2),
 * ioctl(2) and close(2): -1 with errno set on failure. */
/** Opens a device node or attribute file.
 * @param path  the kernel path
 * @param flags the open(2) flags
 * @return a descriptor, or -1 with errno set. */
int kiv_kio_open(const char *path, int flags);
/** Reads from a descriptor of kiv_kio_open.
 * @param fd    the descriptor
 * @param buf   the caller's buffer
 * @param count bytes of `buf`
 * @return the bytes read, or -1 with errno set. */
long kiv_kio_read(int fd, void *buf, size_t count);
/** Sends a device command to a descriptor of kiv_kio_open.
 * @param fd       the descriptor
 * @param command  the device's command number
 * @param argument the command's argument
 * @return the device's result, or -1 with errno set. */
int kiv_kio_ioctl(int fd, unsigned long command, void *argument);
/** Closes a descriptor of kiv_kio_open.
 * @param fd the descriptor
 * @return 0, or -1 with errno set. */
int kiv_kio_close(int fd);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KIV_PLATFORM_H */
