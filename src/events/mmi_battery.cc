// SPDX-License-Identifier: Apache-2.0
// Battery reports in the two charging screens, and the title bar's battery
// picture and notices.
#include <cstdint>
#include <cstdio>

#include "Device_UI_SDK.h"
#include "events/event_util.h"
#include "kvd_log.h"
#include "mmi_power.h"

namespace {

// Turns battery reports into user-interface events and keeps the title bar's battery picture word
// up to date. A report enters at kiv_lcd_msg_battery, which raises a low-battery notice at once
// and otherwise lets the screen mode in IdleInit choose the power-off or the power-on handler. The
// handlers hold back level reports while their screen's charging flag is set; kiv_lcd_power_state
// clears both flags when one of the screens is entered. The title-bar notices work apart from this
// path: they store a number in one shared picture word or just write a log line.
constexpr const char* kModule = kvd::log::kMessage;
constexpr const char* kMainModule = kvd::log::kMain;

// The text sits in a stack buffer, cut to 63 characters plus the terminator, so a callback must
// copy whatever it wants to keep after returning.
void RaiseText(int event, const char* value) {
  char text[64] = {};
  std::snprintf(text, sizeof text, "%s", value);
  UICallback(event, text);
}

constexpr int kBatteryPicture = KIV_PICINFO_BATTERY;
// Shares one word with the levels stored by NotifyMMI_CAPTIONBAR_Battery, so a level of 255 could
// not be told from charging.
constexpr int kBatteryChargingPicture = 255;

}  // namespace

extern "C" {

void title_bar_batt_level(lcd_batt_msg* battery) {
  kvd::RaiseNumber(UI_EVENT_BATTERY_LEVEL, battery->value);
}

void title_bar_batt_percent(lcd_batt_msg* battery) {
  // Keeps the low 8 bits: 356 is raised as 100. The unsigned cast gives negative values a defined
  // result too, so -1 becomes 255.
  kvd::RaiseNumber(UI_EVENT_BATTERY_PERCENT,
                   static_cast<int>(static_cast<uint32_t>(battery->value) & 0xFFu));
}

void title_bar_batt_charging(void) {
  KVD_LOG(kMainModule, "poweron Battery charging \n");
  // Written without a comparison; the next level other than 255 replaces it.
  kvd::Put(cap_hardware_picinfo[kBatteryPicture], kBatteryChargingPicture);
}

// A second exported name for the same function. The alias needs its target defined in this file
// under an unmangled C name.
void NotifyMMI_CAPTIONBAR_Battery_charging(void) __attribute__((alias("title_bar_batt_charging")));

void NotifyMMI_CAPTIONBAR_Battery(int level) {
  // A repeated level returns before both the write and the log line.
  if (kvd::Get(cap_hardware_picinfo[kBatteryPicture]) == level) return;
  kvd::Put(cap_hardware_picinfo[kBatteryPicture], level);
  KVD_LOG(kMainModule, "poweron Battery:%d\n", level);
}

void NotifyMMI_CAPTIONBAR_OFF_Battery_charging(int value) {
  KVD_LOG(kMainModule, "poweroff Battery charging %d\n", value);
}

void NotifyMMI_CAPTIONBAR_OFF_Battery_charging_stop(int value) {
  KVD_LOG(kMainModule, "poweroff Battery charging stop: %d\n", value);
}

void kiv_mmi_msg_low_battery(void) { KVD_LOG(kMainModule, "low battery poweroff\n"); }

// Power-off charging screen: levels (unless its charging flag is set) and
// the charging indicator.
void kiv_lcd_poff_batt_proc(lcd_batt_msg* battery) {
  KVD_LOG(kModule, "********* kiv_lcd_poff_batt_proc enter *********");
  int charging = kvd::Get(off_battery_charging);
  switch (battery->type) {
    case KIV_LCD_LIB_BATT_LEVEL:
      KVD_LOG(kModule, "Show poff battery info level = %d,charging = %d", battery->value, charging);
      if (charging == 0) kvd::RaiseNumber(UI_EVENT_BATTERY_LEVEL, battery->value);
      break;
    case KIV_LCD_LIB_BATT_CHARGING:
      // Anything but 1 counts as not charging here, so 2 and 0 both raise 0. The power-on screen
      // treats values other than 1 and 2 differently.
      kvd::RaiseNumber(UI_EVENT_CHARGING, battery->value == 1 ? 1 : 0);
      KVD_LOG(kModule, "Show poff battery info charging charge = %d,charging = %d", battery->value,
              charging);
      break;
    // Percentage and over-temperature reports end here and are dropped on this screen.
    default:
      break;
  }
}

// Power-on screen: levels while charging is not shown, the charging
// indicator with a measured level at its start and stop, the percentage.
void kiv_lcd_pon_batt_proc(lcd_batt_msg* battery) {
  KVD_LOG(kModule, "********* kiv_lcd_pon_batt_proc enter *********");
  switch (battery->type) {
    case KIV_LCD_LIB_BATT_LEVEL:
      KVD_LOG(kModule, "Show battery info level on_battery_charging = %d",
              kvd::Get(on_battery_charging));
      if (kvd::Get(on_battery_charging) == 0) title_bar_batt_level(battery);
      break;
    case KIV_LCD_LIB_BATT_CHARGING:
      KVD_LOG(kModule, "Show battery info charging charg = %d,on_battery_charging = %d",
              battery->value, kvd::Get(on_battery_charging));
      if (battery->value == 1) {
        KVD_LOG(kModule, "Show battery info charging start");
        // A repeated start skips the measurement and raises just the charging event again.
        if (kvd::Get(on_battery_charging) == 0) {
          // From here on, ordinary level reports are held back, so the level measured below is
          // raised directly and not through the level case.
          kvd::Put(on_battery_charging, 1);
          // Yields -1 when the charger node cannot be opened or read, and that number is raised
          // like a level.
          int level = kiv_lcd_mmi_get_batt_info();
          KVD_LOG(kModule, "Show battery info charging start  batt_value = %d", level);
          kvd::RaiseNumber(UI_EVENT_BATTERY_LEVEL, level);
        }
        kvd::RaiseNumber(UI_EVENT_CHARGING, 1);
      } else if (battery->value == 2) {
        // A stop does not look at the old flag: it clears it, measures again and reports, even if
        // no start came before. Later level reports then pass.
        kvd::Put(on_battery_charging, 0);
        kvd::RaiseNumber(UI_EVENT_BATTERY_LEVEL, kiv_lcd_mmi_get_batt_info());
        kvd::RaiseNumber(UI_EVENT_CHARGING, 0);
      } else {
        // A value other than 1 or 2 leaves the charging flag as it was.
        kvd::RaiseEmpty(UI_EVENT_CHARGING);
      }
      break;
    case KIV_LCD_LIB_BATT_PERCENT:
      title_bar_batt_percent(battery);
      break;
    default:
      break;
  }
}

void kiv_lcd_msg_battery(lcd_batt_msg* battery) {
  KVD_LOG(kModule, "********* kiv_lcd_msg_battery enter *********");
  // Tested ahead of the screen mode, so the notice goes out whichever screen is active.
  if (battery->type == KIV_LCD_LIB_BATT_LOW_BATT) {
    KVD_LOG(kModule, "********* KIV_LCD_LIB_BATT_LOW_BATT == batt.type enter *********");
    RaiseText(UI_EVENT_LOW_BATTERY, "Low_Battery");
    return;
  }
  // Read once, so both comparisons below judge the same screen even if the mode changes meanwhile.
  int screen = kvd::Get(IdleInit);
  if (screen == KIV_LCD_POWEROFF_BATTERY) {
    KVD_LOG(kModule, "********* KIV_LCD_POWEROFF_BATTERY == IdleInit enter *********");
    kiv_lcd_poff_batt_proc(battery);
  } else if (screen == KIV_LCD_POWERON) {
    KVD_LOG(kModule, "********* KIV_LCD_POWERON == IdleInit enter *********");
    kiv_lcd_pon_batt_proc(battery);
  } else if (battery->type == KIV_LCD_LIB_BATT_OVER_TEMP) {
    // The charging screens do not show an over-temperature report.
    KVD_LOG(kModule, "********* KIV_LCD_LIB_BATT_OVER_TEMP  *********");
    kvd::RaiseEmpty(UI_EVENT_OVER_TEMP);
  }
}

}  // extern "C"
