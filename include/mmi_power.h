/*
 * Event service: power, battery, charger, keys, display and the title bar.
 *
 * The state below is written by the message server's thread (and by the
 * exported setters, on whatever thread calls them) and read by the user
 * interface directly, without a lock; each value is one 32-bit word written
 * in one store.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_MMI_POWER_H
#define KVD_MMI_POWER_H

#include <stdint.h>

#include "Device_UI_SDK.h" /* the exported screen-mode, charging and picture words */
#include "mmi_message.h"

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Screen mode and charging display ----------------------------------- */

/* Values of IdleInit. */
enum {
  KIV_LCD_IDLE_NONE = 0,
  KIV_LCD_POWERON = 1,
  KIV_LCD_POWEROFF_BATTERY = 3,
  KIV_LCD_IDLE_POWER_STATE_7 = 5,
  KIV_LCD_IDLE_POWER_STATE_8 = 7
};

/* Power states acted on (module.power of a power message). */
enum {
  KIV_LCD_POWER_ENTER_POWERON = 2,
  KIV_LCD_POWER_NO_CHANGE = 3,
  KIV_LCD_POWER_ENTER_POWEROFF_CHARGING = 4,
  KIV_LCD_POWER_LEAVE_SCREENS = 6
};

/* USB operations (module.usb of a USB message). */
enum { KIV_LCD_USB_IN = 1, KIV_LCD_USB_OUT = 2 };

/* USB types reported with event 23 (and by get_charge_type). */
enum {
  KIV_USB_TYPE_NONE = 0,
  KIV_USB_TYPE_COMPUTER = 1,
  KIV_USB_TYPE_AC = 2,
  KIV_USB_TYPE_COMPUTER_OUT = 3,
  KIV_USB_TYPE_AC_OUT = 4
};

void kiv_lcd_pon_batt_proc(lcd_batt_msg *battery);
void kiv_lcd_poff_batt_proc(lcd_batt_msg *battery);

/* ---- Charger chip ("/dev/mp2617") --------------------------------------- */

#define KIV_CHARGER_DEVICE "/dev/mp2617"
#define KIV_IOCTL_BATTERY_LEVEL 0xEE01u
#define KIV_IOCTL_CHARGE_TYPE 0xEE06u
#define KIV_IOCTL_BATTERY_OFF_CHARGING_START 0xEE0Bu

/* Charger type codes of command 0xEE06. */
enum { KIV_CHARGER_NONE = 0, KIV_CHARGER_COMPUTER = 1, KIV_CHARGER_AC = 16 };

/* Reads the charger type; stores the USB type (0 none or unknown,
 * 1 computer, 2 AC adaptor) through out and as the current USB type.
 * 0, or -1 when the node cannot be opened or read (nothing stored). */
int get_charge_type(int *out);
/* The battery level measured by the charger chip, or -1. */
int kiv_lcd_mmi_get_batt_info(void);

/* ---- Title-bar battery picture and notices ------------------------------ */
void title_bar_batt_level(lcd_batt_msg *battery);
void title_bar_batt_percent(lcd_batt_msg *battery);
void title_bar_batt_charging(void);
void NotifyMMI_CAPTIONBAR_Battery_charging(void);
void NotifyMMI_CAPTIONBAR_Battery(int level);
void NotifyMMI_CAPTIONBAR_OFF_Battery_charging(int value);
void NotifyMMI_CAPTIONBAR_OFF_Battery_charging_stop(int value);
void kiv_mmi_msg_low_battery(void);

/* ---- Display ("/dev/fb0") ----------------------------------------------- */

#define KIV_FB_DEVICE "/dev/fb0"
#define KIV_IOCTL_LCD_OFF 0x4800u
#define KIV_IOCTL_LCD_ON 0x4801u

/* Switches the panel on (non-zero) or off (0). 1 on success, 0 on failure. */
int kiv_mmi_setLcd_open_or_close(int on);

/* ---- Keys, test and system notices -------------------------------------- */

/* Key types (key.type of a key message). */
enum {
  KIV_KEY_POWER = 0,
  KIV_KEY_INFO = 1,
  KIV_KEY_WPS = 2,
  KIV_KEY_RESET = 3,
  KIV_KEY_ENTER = 4,
  KIV_KEY_DOWN = 5,
  KIV_KEY_UP = 6,
  KIV_KEY_RETURN = 7
};

void kiv_mmi_msg_lcd_test(int phase);
void kiv_mmi_msg_key_test(int phase);
void kiv_mmi_msg_resetting(void);
void kiv_mmi_msg_restart(void);
void kiv_mmi_msg_wispr(int value);

/* ---- Title bar ----------------------------------------------------------- */

void title_bar_fota_ready_status(int value);
void title_bar_wifi_conn_num(int count);
void kiv_mmi_msg_sms(int value);
void title_bar_dial_mode(int value);
void title_bar_roam(int roam);
void NotifyMMI_CAPTIONBAR_FOTA_pic(int value);
void NotifyMMI_CAPTIONBAR_FOTA_download(int value);
void NotifyMMI_CAPTIONBAR_FOTA_inatall(int value);
void NotifyMMI_CAPTIONBAR_FOTA_prepare_inatall(int value);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_POWER_H */
