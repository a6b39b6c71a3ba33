/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Event service: power, battery, charger, keys, display and the title bar.
 *
 * The state this header declares is written by the message server's thread (and by the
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

/** Values of IdleInit. */
enum {
  KIV_LCD_IDLE_NONE = 0,          /**< no screen mode */
  KIV_LCD_POWERON = 1,            /**< the power-on screen */
  KIV_LCD_POWEROFF_BATTERY = 3,   /**< the power-off charging screen */
  KIV_LCD_IDLE_POWER_STATE_7 = 5, /**< after power state 7 */
  KIV_LCD_IDLE_POWER_STATE_8 = 7  /**< after power state 8 */
};

/** Power states acted on (module.power of a power message). */
enum {
  KIV_LCD_POWER_ENTER_POWERON = 2,           /**< enter the power-on screen */
  KIV_LCD_POWER_NO_CHANGE = 3,               /**< keep the screen mode */
  KIV_LCD_POWER_ENTER_POWEROFF_CHARGING = 4, /**< enter the power-off charging screen */
  KIV_LCD_POWER_LEAVE_SCREENS = 6            /**< leave both screens */
};

/** USB operations (module.usb of a USB message). */
enum {
  KIV_LCD_USB_IN = 1, /**< plugged in */
  KIV_LCD_USB_OUT = 2 /**< unplugged */
};

/** USB types reported with event 23 (and by get_charge_type). */
enum {
  KIV_USB_TYPE_NONE = 0,         /**< none or unknown */
  KIV_USB_TYPE_COMPUTER = 1,     /**< a computer is plugged in */
  KIV_USB_TYPE_AC = 2,           /**< an AC adaptor is plugged in */
  KIV_USB_TYPE_COMPUTER_OUT = 3, /**< a computer was unplugged */
  KIV_USB_TYPE_AC_OUT = 4        /**< an AC adaptor was unplugged */
};

/** A battery report on the power-on screen: level, percentage, charging,
 * low-battery and over-temperature events and the title-bar picture.
 * @param battery the report (not kept after the call) */
void kiv_lcd_pon_batt_proc(lcd_batt_msg *battery);
/** A battery report on the power-off charging screen: levels (unless its
 * charging flag is set) and the charging indicator.
 * @param battery the report (not kept after the call) */
void kiv_lcd_poff_batt_proc(lcd_batt_msg *battery);

/* ---- Charger chip ("/dev/mp2617") --------------------------------------- */

#define KIV_CHARGER_DEVICE "/dev/mp2617"             /**< the charger chip's node */
#define KIV_IOCTL_BATTERY_LEVEL 0xEE01u              /**< command: read the battery level */
#define KIV_IOCTL_CHARGE_TYPE 0xEE06u                /**< command: read the charger type */
#define KIV_IOCTL_BATTERY_OFF_CHARGING_START 0xEE0Bu /**< command: charging screen ready */

/** Charger type codes of command 0xEE06. */
enum {
  KIV_CHARGER_NONE = 0,     /**< no charger */
  KIV_CHARGER_COMPUTER = 1, /**< a computer's USB port */
  KIV_CHARGER_AC = 16       /**< an AC adaptor */
};

/** Reads the charger type; stores the USB type (0 none or unknown,
 * 1 computer, 2 AC adaptor) through out and as the current USB type.
 * Any thread may call it (KVD_GetChargeType does).
 * @param out receives the USB type
 * @return 0, or -1 when the node cannot be opened or read (nothing stored). */
int get_charge_type(int *out);
/** The battery level measured by the charger chip.
 * @return the level, or -1 when the node cannot be opened or read. */
int kiv_lcd_mmi_get_batt_info(void);

/* ---- Title-bar battery picture and notices ------------------------------ */
/** Raises UI_EVENT_BATTERY_LEVEL with the report's value.
 * @param battery the report */
void title_bar_batt_level(lcd_batt_msg *battery);
/** Raises UI_EVENT_BATTERY_PERCENT with the low 8 bits of the report's value.
 * @param battery the report */
void title_bar_batt_percent(lcd_batt_msg *battery);
/** Sets the title bar's battery picture to the charging picture. */
void title_bar_batt_charging(void);
/** The same function as title_bar_batt_charging. */
void NotifyMMI_CAPTIONBAR_Battery_charging(void);
/** Sets the title bar's battery picture (an unchanged level changes nothing).
 * @param level the battery picture's level */
void NotifyMMI_CAPTIONBAR_Battery(int level);
/** Logs the power-off charging indicator; nothing is shown.
 * @param value the indicator's value */
void NotifyMMI_CAPTIONBAR_OFF_Battery_charging(int value);
/** Logs the end of power-off charging; nothing is shown.
 * @param value the indicator's value */
void NotifyMMI_CAPTIONBAR_OFF_Battery_charging_stop(int value);
/** Logs a low-battery power-off; nothing is shown. */
void kiv_mmi_msg_low_battery(void);

/* ---- Display ("/dev/fb0") ----------------------------------------------- */

#define KIV_FB_DEVICE "/dev/fb0"  /**< the display's node */
#define KIV_IOCTL_LCD_OFF 0x4800u /**< command: panel off */
#define KIV_IOCTL_LCD_ON 0x4801u  /**< command: panel on */

/** Switches the panel on (non-zero) or off (0).
 * @param on non-zero on, 0 off
 * @return 1 on success, 0 when the node cannot be opened or the command fails. */
int kiv_mmi_setLcd_open_or_close(int on);

/* ---- Keys, test and system notices -------------------------------------- */

/** Key types (key.type of a key message). */
enum {
  KIV_KEY_POWER = 0, /**< power key */
  KIV_KEY_INFO = 1,  /**< info key */
  KIV_KEY_WPS = 2,   /**< WPS key */
  KIV_KEY_RESET = 3, /**< reset key */
  KIV_KEY_ENTER = 4, /**< enter key */
  KIV_KEY_DOWN = 5,  /**< down key */
  KIV_KEY_UP = 6,    /**< up key */
  KIV_KEY_RETURN = 7 /**< return key */
};

/** Logs a display-test phase.
 * @param phase the test's phase */
void kiv_mmi_msg_lcd_test(int phase);
/** Logs a key-test phase.
 * @param phase the test's phase */
void kiv_mmi_msg_key_test(int phase);
/** The device is resetting: poweroff_battery_picinfo becomes 4. */
void kiv_mmi_msg_resetting(void);
/** The device is restarting: poweroff_battery_picinfo becomes 7. */
void kiv_mmi_msg_restart(void);
/** Logs a portal notice (its number only).
 * @param value the notice's number */
void kiv_mmi_msg_wispr(int value);

/* ---- Title bar ----------------------------------------------------------- */

/** Sets the title bar's firmware-ready picture.
 * @param value the picture's value */
void title_bar_fota_ready_status(int value);
/** Sets the title bar's Wi-Fi client count.
 * @param count the number of clients */
void title_bar_wifi_conn_num(int count);
/** Sets the title bar's SMS picture.
 * @param value the picture's value */
void kiv_mmi_msg_sms(int value);
/** Sets the dial-mode picture.
 * @param value the picture's value */
void title_bar_dial_mode(int value);
/** Sets cur_roam and the title bar's roaming picture (hidden while a SIM
 * text or no service is shown).
 * @param roam the roaming value */
void title_bar_roam(int roam);
/** Sets the firmware-update picture.
 * @param value the picture's value */
void NotifyMMI_CAPTIONBAR_FOTA_pic(int value);
/** Firmware-update progress pictures are not drawn: does nothing.
 * @param value unused */
void NotifyMMI_CAPTIONBAR_FOTA_download(int value);
/** The same function as NotifyMMI_CAPTIONBAR_FOTA_download.
 * @param value unused */
void NotifyMMI_CAPTIONBAR_FOTA_inatall(int value);
/** The same function as NotifyMMI_CAPTIONBAR_FOTA_download.
 * @param value unused */
void NotifyMMI_CAPTIONBAR_FOTA_prepare_inatall(int value);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_MMI_POWER_H */
