// SPDX-License-Identifier: Apache-2.0
// Power states, USB plug and removal, and the charger chip's device node.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>

#include "Device_UI_SDK.h"
#include "events/event_util.h"
#include "kio_file.h"
#include "kvd_log.h"
#include "mmi_power.h"

namespace {

constexpr const char* kModule = kvd::log::kMain;
constexpr const char* kMessageModule = kvd::log::kMessage;

// The USB type as last read from the charger (or set by a removal), and its
// value when event 23 was last raised. The current type is also written by
// get_charge_type on user-interface threads: every access is one untorn
// word operation.
int usb_type_current = KIV_USB_TYPE_NONE;
int usb_type_reported = KIV_USB_TYPE_NONE;

// Charger type codes of the chip and the USB type each one stands for.
struct ChargerType {
  int32_t code;
  int usb_type;
  const char* line;
};
constexpr ChargerType kChargerTypes[] = {
    {KIV_CHARGER_COMPUTER, KIV_USB_TYPE_COMPUTER, "[MMI] get_charge_type USB IN Computer"},
    {KIV_CHARGER_AC, KIV_USB_TYPE_AC, "[MMI] get_charge_type USB IN AC Adaptor"},
    {KIV_CHARGER_NONE, KIV_USB_TYPE_NONE, "[MMI] get_charge_type USB OUT"},
};

// What each power state does to the screen mode; states without a row
// only leave their number in poweroff_battery_picinfo.
struct PowerState {
  int state;
  int idle;
  bool clears_charging;
  const char* line;
};
constexpr PowerState kPowerStates[] = {
    {KIV_LCD_POWER_ENTER_POWEROFF_CHARGING, KIV_LCD_POWEROFF_BATTERY, true,
     "enter poweroff charge windows\n"},
    {KIV_LCD_POWER_ENTER_POWERON, KIV_LCD_POWERON, true, "enter poweron windows\n"},
    {KIV_LCD_POWER_LEAVE_SCREENS, KIV_LCD_IDLE_NONE, true, nullptr},
    {7, KIV_LCD_IDLE_POWER_STATE_7, false, nullptr},
    {8, KIV_LCD_IDLE_POWER_STATE_8, false, nullptr},
};

// A removal turns the plugged type into its removed type.
struct UsbRemoval {
  int plugged;
  int removed;
  const char* value;
  const char* line;
};
constexpr UsbRemoval kUsbRemovals[] = {
    {KIV_USB_TYPE_COMPUTER, KIV_USB_TYPE_COMPUTER_OUT, "3", "kiv_lcd_msg_usb: usb out computer\n"},
    {KIV_USB_TYPE_AC, KIV_USB_TYPE_AC_OUT, "4", "kiv_lcd_msg_usb: usb out AC\n"},
};

}  // namespace

extern "C" {

int32_t IdleInit = KIV_LCD_IDLE_NONE;
int32_t poweroff_battery_picinfo = 0;
int32_t on_battery_charging = 0;
int32_t off_battery_charging = 0;

int get_charge_type(int* out) {
  kvd::KioFile node(KIV_CHARGER_DEVICE, O_RDONLY);
  if (!node.IsOpen()) {
    KVD_LOG(kModule, "[MMI]get_charge_type open file error");
    return -1;
  }
  int32_t type = 5;
  if (node.Ioctl(KIV_IOCTL_CHARGE_TYPE, &type) != 0) {
    KVD_LOG(kModule, "[MMI] get_charge_type ioctl fail\n");
    return -1;
  }
  KVD_LOG(kModule, "[MMI] get_charge_type charge type=%d\n", type);
  const ChargerType* known = nullptr;
  for (const auto& row : kChargerTypes)
    if (row.code == type) known = &row;
  int usb = known ? known->usb_type : KIV_USB_TYPE_NONE;
  if (known) KVD_LOG(kModule, "%s", known->line);
  *out = usb;
  kvd::Put(usb_type_current, usb);
  if (!known) KVD_LOG(kModule, "[MMI] get_charge_type unknown charge type=%d\n", type);
  return 0;
}

int kiv_lcd_mmi_get_batt_info(void) {
  kvd::KioFile node(KIV_CHARGER_DEVICE, O_RDWR);
  if (!node.IsOpen()) {
    KVD_LOG(kModule, "[error] open file /dev/mp2617\n");
    return -1;
  }
  int32_t level = 0;
  if (node.Ioctl(KIV_IOCTL_BATTERY_LEVEL, &level) != 0) {
    KVD_LOG(kModule, "[error] battery level error\n");
    return -1;
  }
  KVD_LOG(kModule, "battery_level: %d", level);
  return level;
}

// The driver only needs the command; the node is closed again afterwards.
void send_kernel_mmi_proc_status_ok(void) {
  KVD_LOG(kModule, "ioctl IOCTL_BATTERY_OFF_CHARGING_START");
  kvd::KioFile node(KIV_CHARGER_DEVICE, O_RDWR);
  if (!node.IsOpen()) {
    KVD_LOG(kModule, "[error] open div failed %s\n", KIV_CHARGER_DEVICE);
    return;
  }
  int32_t value = 0;
  node.Ioctl(KIV_IOCTL_BATTERY_OFF_CHARGING_START, &value);
}

void kiv_lcd_power_state(int power) {
  KVD_LOG(kModule, "recv power state %d", power);
  kvd::Put(poweroff_battery_picinfo, power);
  for (const auto& row : kPowerStates) {
    if (row.state != power) continue;
    kvd::Put(IdleInit, row.idle);
    if (row.clears_charging) {
      kvd::Put(on_battery_charging, 0);
      kvd::Put(off_battery_charging, 0);
    }
    if (row.line) KVD_LOG(kModule, "%s", row.line);
  }
}

void kiv_lcd_msg_usb(int usb) {
  char value[64] = {};
  KVD_LOG(kMessageModule, "KIV_LCD_LIB_MSG_USB msg->module.usb = %d", usb);
  KVD_LOG(kMessageModule, "usb type:%d;", usb);
  if (usb == KIV_LCD_USB_IN) {
    KVD_LOG(kMessageModule, "kiv_lcd_msg_usb: usb in\n");
    int type = 1;
    if (get_charge_type(&type) == 0) std::snprintf(value, sizeof value, "%d", type);
  } else if (usb == KIV_LCD_USB_OUT) {
    KVD_LOG(kMessageModule, "kiv_lcd_msg_usb: usb out\n");
    int current = kvd::Get(usb_type_current);
    const UsbRemoval* removal = nullptr;
    for (const auto& row : kUsbRemovals)
      if (row.plugged == current) removal = &row;
    if (removal) {
      kvd::SetText(value, removal->value);
      KVD_LOG(kMessageModule, "%s", removal->line);
      kvd::Put(usb_type_current, removal->removed);
    } else {
      kvd::SetText(value, "0");
      KVD_LOG(kMessageModule, "unknown usb out\n");
    }
    kvd::RaiseNumber(UI_EVENT_CHARGING, 0);
  } else {
    KVD_LOG(kMessageModule, "error:unknow usb type");
  }

  // Event 23 only reports a change of the USB type.
  int current = kvd::Get(usb_type_current);
  if (current == usb_type_reported) {
    KVD_LOG(kMessageModule, "the same usb operation type,not call UICallback\n");
    return;
  }
  usb_type_reported = current;
  UICallback(UI_EVENT_USB, value);
  KVD_LOG(kMessageModule, "usb operation report ui, type=%d,value=%s\n", UI_EVENT_USB, value);
}

}  // extern "C"
