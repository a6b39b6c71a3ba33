// Power, USB and battery messages. (Handling still to come: these accept the
// messages and do nothing yet.)
#include "mmi_message.h"

extern "C" {

void kiv_lcd_power_state(int) {}
void kiv_lcd_msg_usb(int) {}
void kiv_lcd_msg_battery(lcd_batt_msg*) {}
void send_kernel_mmi_proc_status_ok(void) {}

}  // extern "C"
