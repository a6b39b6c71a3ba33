/* SPDX-License-Identifier: Apache-2.0 */
/** @file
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

/** Message types of the device's services. */
enum {
  KIV_LCD_LIB_MSG_POWER = 1,            /**< power state (module.power) */
  KIV_LCD_LIB_MSG_USB = 2,              /**< USB plug (module.usb) */
  KIV_LCD_LIB_MSG_SIM = 3,              /**< SIM report (module.sim) */
  KIV_LCD_LIB_MSG_SLEEP = 4,            /**< sleep and wake (module.sleep) */
  KIV_LCD_LIB_MSG_BACKLIGHT = 5,        /**< backlight request (module.backlight) */
  KIV_LCD_LIB_MSG_WAN = 6,              /**< WAN status (module.wan) */
  KIV_LCD_LIB_MSG_LAN = 7,              /**< LAN status (module.lan) */
  KIV_LCD_LIB_MSG_BATTERY = 8,          /**< battery report (module.battery) */
  KIV_LCD_LIB_MSG_SMS = 9,              /**< SMS status (module.sms) */
  KIV_LCD_LIB_MSG_FOTA = 11,            /**< firmware-update status (module.fota) */
  KIV_LCD_LIB_MSG_BRIDGE = 12,          /**< bridge status (module.bridge) */
  KIV_LCD_LIB_MSG_KEY = 14,             /**< key press (module.key) */
  KIV_LCD_LIB_MSG_SSID_KEY_ID = 16,     /**< SSID and key display request (module.ssid_key) */
  KIV_LCD_LIB_MSG_TEST = 17,            /**< display test (module.test) */
  KIV_LCD_LIB_MSG_KEY_TEST = 21,        /**< key test (module.test_key) */
  KIV_LCD_LIB_MSG_FOTA_MAKE_READY = 22, /**< firmware ready (module.fota_ready_status) */
  KIV_LCD_LIB_MSG_SEND_BKL_TO_QT = 23,  /**< backlight relay to the user interface */
  KIV_LCD_LIB_MSG_DATAUSAGE = 24,       /**< data-usage notice (module.datausage) */
  KIV_LCD_LIB_SPN = 25,                 /**< service provider name state (module.spn) */
  KIV_LCD_LIB_MSG_DATALIMIT = 26,       /**< data-limit notice (module.datalimit) */
  KIV_LCD_LIB_MSG_FOTA_TOUCHUI =
      27, /**< firmware-update code for the touch screen (module.fota_touchui) */
  KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK = 28, /**< manual network selection (module.manual_network) */
  KIV_LCD_LIB_MSG_UNLOCK_NETWORK = 29,     /**< network unlock state (module.unlock_network) */
  KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED =
      30, /**< network selection mode changed (module.plmn_status) */
  KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED =
      31, /**< circuit-switched reject code (module.reject_code) */
  KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED =
      32,                                 /**< packet-switched reject code (module.reject_code) */
  KIV_LCD_LIB_MSG_USB_RNDIS = 34,         /**< USB network-interface state (module.usb_rndis) */
  KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS = 35 /**< Wi-Fi driver status (module.driver_status) */
};

/** Battery report codes (battery.type). */
enum {
  KIV_LCD_LIB_BATT_PERCENT = 2,  /**< percentage (value) */
  KIV_LCD_LIB_BATT_LEVEL = 3,    /**< level (value) */
  KIV_LCD_LIB_BATT_CHARGING = 4, /**< charging state (value) */
  KIV_LCD_LIB_BATT_LOW_BATT = 5, /**< low battery */
  KIV_LCD_LIB_BATT_OVER_TEMP = 6 /**< over temperature */
};

/** WAN status: 72 bytes. value is a text of at most 64 bytes that need not
 * be terminated inside the field. */
typedef struct lcd_wan_msg {
  int32_t type;   /**< the WAN item reported */
  int32_t length; /**< the value's length; above 64 the record is dropped */
  char value[64]; /**< the value text, read within the field only */
} lcd_wan_msg;

/** Two-word payloads (LAN, battery, key). */
typedef struct lcd_type_value_msg {
  int32_t type;  /**< the sub-type (LAN), report code (battery) or key type */
  int32_t value; /**< its value */
} lcd_type_value_msg;
/** A battery report: type a KIV_LCD_LIB_BATT_ code, value its number. */
typedef lcd_type_value_msg lcd_batt_msg;

/** A firmware-update report for the touch screen. */
typedef struct lcd_fota_touchui_msg {
  int32_t state;  /**< the update state (the event's code is state + 300) */
  int32_t first;  /**< first status value, kept in fota_info_first */
  int32_t second; /**< second status value, kept in fota_info_second */
} lcd_fota_touchui_msg;

/** The 312-byte status message record (little-endian, no padding). */
typedef struct lcd_lib_msg {
  int32_t type;     /**< a KIV_LCD_LIB_MSG_ type: selects the member of module */
  int32_t reserved; /**< unused */
  /** The payload, one member per type (304 bytes). */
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
    unsigned char raw[304]; /**< the payload as bytes */
  } module;                 /**< the payload */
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
/** A power-state report: sets poweroff_battery_picinfo and the screen mode
 * (IdleInit) and clears the charging flags where the state says so.
 * @param power the reported power state */
void kiv_lcd_power_state(int power);
/** A USB plug report: raises UI_EVENT_USB (and UI_EVENT_CHARGING "0" before
 * it on removal) with the charger type read from the kernel files.
 * @param usb the reported plug state */
void kiv_lcd_msg_usb(int usb);
/** A battery report: raises the battery events of the current screen mode.
 * @param battery the report (not kept after the call) */
void kiv_lcd_msg_battery(lcd_batt_msg *battery);
/** Tells the charger driver that the power-off charging screen is ready (a
 * command on the charger node; a node that cannot be opened is logged). */
void send_kernel_mmi_proc_status_ok(void);

/* ---- Keys and key tests (types 14, 21); title bar ----------------------- */
/** A key press: raises the key's event with "%d" of its value.
 * @param key_type  the key (an unknown type is logged and dropped)
 * @param key_value the value passed on in the event */
void kiv_lcd_msg_key(int key_type, int key_value);
/** A key-test report: raises the tested key's event.
 * @param test_value the tested key (an unknown one is logged and dropped) */
void kiv_mmi_msg_key_test_value(int test_value);
/** Sets the Wi-Fi signal picture of the title bar.
 * @param level the signal level */
void title_bar_wifi_signal(int level);

/* ---- Event delivery ----------------------------------------------------- */
/** The one way an event leaves the library: logs it, then calls the registered
 * callback (if any) on the calling thread. `value` must stay valid for the
 * call only.
 * @param event a UI_EVENT_ number
 * @param value the event's value text (at most 127 characters) */
void UICallback(int event, const char *value);

/* ---- Message server ----------------------------------------------------- */
/** The server thread's body: opens "KIV_PROC_LCD" and dispatches every record
 * received there, for ever. When the endpoint cannot be opened it logs and
 * prints "error: kiv_init_msg failed!" and ends the whole process with exit
 * status 1.
 * @param arg unused
 * @return never returns */
void *kiv_lcd_socket_server_thread(void *arg);
/** Dispatches one record by its type (on the message-server thread).
 * @param msg the record; an unknown type is logged and dropped */
void kiv_lcd_parse_msg(const lcd_lib_msg *msg);
/** Sets kiv_lcd_modem_sleep_flag: 1 for a non-zero mode, else 0.
 * @param mode the reported sleep mode */
void kiv_lcd_sleep(int mode);
/** The last firmware-update status pair (fota_info_first, fota_info_second);
 * any thread may call it.
 * @param first  receives the first value (NULL: not written)
 * @param second receives the second value (NULL: not written) */
void kiv_mmi_get_fotainfo(int *first, int *second);

/** One-event relays: raise their event with "%d" of the value.
 * Raises UI_EVENT_SSID_KEY. @param value the reported value */
void kiv_ssid_key_msg(int value);
/** Raises UI_EVENT_DATAUSAGE. @param value the reported value */
void kiv_mmi_datausgae_msg(int value);
/** Raises UI_EVENT_DATALIMIT. @param value the reported value */
void kiv_mmi_datalimit_msg(int value);
/** Raises UI_EVENT_MANUAL_NETWORK. @param value the reported value */
void kiv_manual_network_msg(int value);
/** Raises UI_EVENT_UNLOCK_NETWORK. @param value the reported value */
void kiv_unlock_network_msg(int value);
/** Raises UI_EVENT_PLMN_MODE. @param value the reported value */
void kiv_plmn_mode_msg(int value);
/** Raises UI_EVENT_USB_RNDIS. @param value the reported value */
void kiv_usb_rndis_msg(int value);
/** Raises UI_EVENT_WIFI_DRIVER_STATUS. @param value the reported value */
void kiv_wifi_driver_status_msg(int value);
/** Raises a reject-code event.
 * @param value  the reject code
 * @param domain 1 circuit-switched (UI_EVENT_CS_REJECT_CODE), 2 packet-switched
 *               (UI_EVENT_PS_REJECT_CODE) */
void kiv_reject_code_msg(int value, int domain);
/** A firmware-ready report; nothing is shown for it.
 * @param value the reported value (unused) */
void kiv_mmi_fota_make_ready(int value);
/** A backlight relay; nothing is done for it. */
void kiv_mmi_msg_send_bkl_to_QT(void);

/* ---- WAN status (type 6) ------------------------------------------------ */
/** A WAN status record: dispatches it by its item, each item to its
 * handler of this header or straight to its event (a length above 64 or an
 * unknown item is logged and dropped).
 * @param wan the record; its value is read within its 64-byte field only */
void kiv_lcd_wan_parse_cmd(const lcd_wan_msg *wan);
/** Sets current_nettype from the network-type word and raises
 * UI_EVENT_NETWORK_TYPE.
 * @param value the word as reported; NULL is logged and dropped */
void kiv_lcd_wan_nettype(const char *value);
/** Sets the connection display texts, ppp_connect_state and the main state.
 * @param state 0 connecting, 1 connected, 2 disconnecting, 3 disconnected
 *              (2 and other values change nothing) */
void kiv_lcd_ppp_state(int state);
/** Shows a connect time as "HH:MM" (NotifyMMI_DILE_ConnectTime).
 * @param seconds the time connected, in seconds */
void kiv_lcd_net_time_disp(uint64_t seconds);
/** Shows a traffic amount in KB, MB or GB with two decimals at most (99999GB
 * at the most) (NotifyMMI_DILE_DataAmount).
 * @param bytes the amount in bytes */
void kiv_mmi_net_flow_disp(uint64_t bytes);
/** Sets the connect-time display text (cur_Hardware_Net_Time, entry 1 of
 * hardware_strinfo_array).
 * @param text the text to show */
void NotifyMMI_DILE_ConnectTime(const char *text);
/** Sets the traffic display text (cur_Hardware_Net_Traffic, entry 2 of
 * hardware_strinfo_array).
 * @param text the text to show */
void NotifyMMI_DILE_DataAmount(const char *text);
/** Sets Hardware_Operator and shows the operator's name (a name equal to the
 * current one changes nothing).
 * @param name the operator's name */
void kiv_lcd_provider_name(const char *name);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_MESSAGE_H */
