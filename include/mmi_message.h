/*
 * Event service: the status message record received by the message server,
 * its message types, and the handlers the dispatch hands records to.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_MMI_MESSAGE_H
#define KVD_MMI_MESSAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* Message types of the device's services. */
enum {
  KIV_LCD_LIB_MSG_POWER = 1,
  KIV_LCD_LIB_MSG_USB = 2,
  KIV_LCD_LIB_MSG_SIM = 3,
  KIV_LCD_LIB_MSG_SLEEP = 4,
  KIV_LCD_LIB_MSG_BACKLIGHT = 5,
  KIV_LCD_LIB_MSG_WAN = 6,
  KIV_LCD_LIB_MSG_LAN = 7,
  KIV_LCD_LIB_MSG_BATTERY = 8,
  KIV_LCD_LIB_MSG_SMS = 9,
  KIV_LCD_LIB_MSG_FOTA = 11,
  KIV_LCD_LIB_MSG_BRIDGE = 12,
  KIV_LCD_LIB_MSG_KEY = 14,
  KIV_LCD_LIB_MSG_SSID_KEY_ID = 16,
  KIV_LCD_LIB_MSG_TEST = 17,
  KIV_LCD_LIB_MSG_KEY_TEST = 21,
  KIV_LCD_LIB_MSG_FOTA_MAKE_READY = 22,
  KIV_LCD_LIB_MSG_SEND_BKL_TO_QT = 23,
  KIV_LCD_LIB_MSG_DATAUSAGE = 24,
  KIV_LCD_LIB_SPN = 25,
  KIV_LCD_LIB_MSG_DATALIMIT = 26,
  KIV_LCD_LIB_MSG_FOTA_TOUCHUI = 27,
  KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK = 28,
  KIV_LCD_LIB_MSG_UNLOCK_NETWORK = 29,
  KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED = 30,
  KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED = 31,
  KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED = 32,
  KIV_LCD_LIB_MSG_USB_RNDIS = 34,
  KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS = 35
};

/* Battery report codes (battery.type). */
enum {
  KIV_LCD_LIB_BATT_PERCENT = 2,
  KIV_LCD_LIB_BATT_LEVEL = 3,
  KIV_LCD_LIB_BATT_CHARGING = 4,
  KIV_LCD_LIB_BATT_LOW_BATT = 5,
  KIV_LCD_LIB_BATT_OVER_TEMP = 6
};

/* WAN status: 72 bytes. value is a text of at most 64 bytes that need not
 * be terminated inside the field. */
typedef struct lcd_wan_msg {
  int32_t type;
  int32_t length;
  char value[64];
} lcd_wan_msg;

/* Two-word payloads (LAN, battery, key). */
typedef struct lcd_type_value_msg {
  int32_t type;
  int32_t value;
} lcd_type_value_msg;
typedef lcd_type_value_msg lcd_batt_msg;

typedef struct lcd_fota_touchui_msg {
  int32_t state;
  int32_t first;
  int32_t second;
} lcd_fota_touchui_msg;

/* The 312-byte status message record (little-endian, no padding). */
typedef struct lcd_lib_msg {
  int32_t type;
  int32_t reserved;
  union {
    int32_t power;
    int32_t usb;
    struct {
      int32_t mode;
    } sim;
    int32_t sleep;
    int32_t backlight;
    lcd_wan_msg wan;
    lcd_type_value_msg lan;
    lcd_batt_msg battery;
    struct {
      int32_t mode;
    } sms;
    int32_t fota;
    int32_t bridge;
    lcd_type_value_msg key;
    int32_t ssid_key;
    int32_t test;
    int32_t test_key;
    int32_t fota_ready_status;
    struct {
      int32_t type;
    } datausage;
    int32_t spn;
    struct {
      int32_t type;
    } datalimit;
    lcd_fota_touchui_msg fota_touchui;
    int32_t manual_network;
    int32_t unlock_network;
    int32_t plmn_status;
    int32_t reject_code;
    int32_t usb_rndis;
    int32_t driver_status;
    unsigned char raw[304];
  } module;
} lcd_lib_msg;

#ifdef __cplusplus
static_assert(sizeof(lcd_lib_msg) == 312, "lcd_lib_msg is 312 bytes");
static_assert(sizeof(lcd_wan_msg) == 72, "lcd_wan_msg is 72 bytes");
#else
/* C99 has no static assertion: a negative array size fails the build. */
typedef char lcd_lib_msg_is_312_bytes[sizeof(lcd_lib_msg) == 312 ? 1 : -1];
typedef char lcd_wan_msg_is_72_bytes[sizeof(lcd_wan_msg) == 72 ? 1 : -1];
#endif

/* ---- Power, USB and battery (types 1, 2, 8) ----------------------------- */
void kiv_lcd_power_state(int power);
void kiv_lcd_msg_usb(int usb);
void kiv_lcd_msg_battery(lcd_batt_msg *battery);
void send_kernel_mmi_proc_status_ok(void);

/* ---- Keys and key tests (types 14, 21); title bar ----------------------- */
void kiv_lcd_msg_key(int key_type, int key_value);
void kiv_mmi_msg_key_test_value(int test_value);
void title_bar_wifi_signal(int level);

/* ---- Event delivery ----------------------------------------------------- */
/* The one way an event leaves the library: logs it, then calls the registered
 * callback (if any) on the calling thread. `value` must stay valid for the
 * call only. */
void UICallback(int event, const char *value);

/* ---- Message server ----------------------------------------------------- */
/* The server thread's body: opens "KIV_PROC_LCD" and dispatches every record
 * received there, for ever. */
void *kiv_lcd_socket_server_thread(void *arg);
/* Dispatches one record by its type. */
void kiv_lcd_parse_msg(const lcd_lib_msg *msg);
/* Sets kiv_lcd_modem_sleep_flag: 1 for a non-zero mode, else 0. */
void kiv_lcd_sleep(int mode);
/* The last firmware-update status pair (fota_info_first, fota_info_second). */
void kiv_mmi_get_fotainfo(int *first, int *second);

/* One-event relays: raise their event with "%d" of the value. */
void kiv_ssid_key_msg(int value);
void kiv_mmi_datausgae_msg(int value);
void kiv_mmi_datalimit_msg(int value);
void kiv_manual_network_msg(int value);
void kiv_unlock_network_msg(int value);
void kiv_plmn_mode_msg(int value);
void kiv_usb_rndis_msg(int value);
void kiv_wifi_driver_status_msg(int value);
/* domain 1: circuit-switched (event 67), 2: packet-switched (event 68). */
void kiv_reject_code_msg(int value, int domain);
void kiv_mmi_fota_make_ready(int value);
void kiv_mmi_msg_send_bkl_to_QT(void);

/* ---- WAN status (type 6) ------------------------------------------------ */
void kiv_lcd_wan_parse_cmd(const lcd_wan_msg *wan);
void kiv_lcd_wan_nettype(const char *value);
/* 0 connecting, 1 connected, 2 disconnecting, 3 disconnected. */
void kiv_lcd_ppp_state(int state);
void kiv_lcd_net_time_disp(uint64_t seconds);
void kiv_mmi_net_flow_disp(uint64_t bytes);
void NotifyMMI_DILE_ConnectTime(const char *text);
void NotifyMMI_DILE_DataAmount(const char *text);
void kiv_lcd_provider_name(const char *name);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_MESSAGE_H */
