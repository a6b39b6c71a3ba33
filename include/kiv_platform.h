/*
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

#if defined(__GNUC__)
#define KIV_PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define KIV_PRINTF_LIKE(fmt, first)
#endif

/* ---- Configuration store ------------------------------------------------ */

/* Copies the value of item `key` into buf (at most size - 1 bytes, always
 * NUL-terminated when size >= 1). Returns exactly 1 when the item exists,
 * exactly 0 when it is missing or the store fails. size <= 0 writes nothing. */
int kiv_nvconfig_read(const char *key, char *buf, int size);

/* Stores the first `length` bytes of value (stopping early at a NUL) under
 * `key`, creating the item when missing. Returns 1 on success, 0 on failure. */
int kiv_nvconfig_write(const char *key, const char *value, int length);

/* Makes the written items persistent. Returns 1. */
int kiv_nvconfig_save(void);

/* ---- Log sink ----------------------------------------------------------- */

/* Appends one record to the log file `log_file` (a plain file name). The
 * format follows the standard formatted-print rules. */
void kiv_syslog_append(int level, const char *module, int line, const char *log_file,
                       const char *format, ...) KIV_PRINTF_LIKE(5, 6);

/* ---- Message service ---------------------------------------------------- */

/* Opens the endpoint `name`; stores its handle through `handle`.
 * Returns 0 on success, -1 on failure. */
int kiv_init_msg(const char *name, int *handle);

/* Sends `length` bytes of buf as one message to endpoint `destination`.
 * Returns 0 on success, -1 on failure. */
int kiv_send_msg(const char *destination, const void *buf, int length, int message_id);

/* Blocks for one message on `handle`, copies at most max_length bytes of it.
 * Returns the number of bytes copied, or -1 with errno set (EINTR included). */
int kiv_recv_msg(int handle, void *buf, int max_length);

/* Closes the endpoint and removes its name. */
void kiv_close_client_socket(int handle);

/* ---- Key and screen library --------------------------------------------- */

int kiv_lib_key_screen_shutdown_time(int seconds);
int kiv_lib_key_screen_brightness(int level);
int kiv_lib_key_set_screen_state(int state);
int kiv_lib_key_screen_touch_event(void);
int kiv_lib_key_touchui_poweroff(int state);

/* ---- Device management, time service, modem relay ----------------------- */

int DM_StartUiUpate(void);
int DM_ContinueUpdate(void);
int DM_ConfirmInstall(void);
int DM_PostponeInstall(void);
int DM_ConfirmUiMode(void);
int DM_CancelUiMode(void);
int restart_ntp(void);
int kiv_mc_relay_mdm_restore_modem_msg(int request);

/* ---- Kernel-I/O layer --------------------------------------------------- */

/* The library reaches device nodes and attribute files only through these
 * calls. `flags` are the open(2) flags; the others behave like read(2),
 * ioctl(2) and close(2): -1 with errno set on failure. */
int kiv_kio_open(const char *path, int flags);
long kiv_kio_read(int fd, void *buf, size_t count);
int kiv_kio_ioctl(int fd, unsigned long command, void *argument);
int kiv_kio_close(int fd);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KIV_PLATFORM_H */
