// Power states, USB plug and removal, and the charger chip's device node.
#include <fcntl.h>

#include <cstdint>

#include "kio_file.h"
#include "kvd_log.h"
#include "mmi_power.h"
#include "shared_word.h"

namespace {

constexpr const char* kModule = "mmi_main";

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

}  // namespace

extern "C" {

int IdleInit = KIV_LCD_IDLE_NONE;
int poweroff_battery_picinfo = 0;
int on_battery_charging = 0;
int off_battery_charging = 0;

int get_charge_type(int* out) {
  kvd::KioFile node(KIV_CHARGER_DEVICE, O_RDONLY);
  if (!node.is_open()) {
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
  kvd::StoreWord(&usb_type_current, usb);
  if (!known) KVD_LOG(kModule, "[MMI] get_charge_type unknown charge type=%d\n", type);
  return 0;
}

int kiv_lcd_mmi_get_batt_info(void) {
  kvd::KioFile node(KIV_CHARGER_DEVICE, O_RDWR);
  if (!node.is_open()) {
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
  if (!node.is_open()) {
    KVD_LOG(kModule, "[error] open div failed %s\n", KIV_CHARGER_DEVICE);
    return;
  }
  int32_t value = 0;
  node.Ioctl(KIV_IOCTL_BATTERY_OFF_CHARGING_START, &value);
}

void kiv_lcd_power_state(int) {}
void kiv_lcd_msg_usb(int) {}

}  // extern "C"
