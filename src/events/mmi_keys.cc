// Key and key-test messages, title-bar values. (Handling still to come:
// these accept the messages and do nothing yet.)
#include "mmi_message.h"

extern "C" {

void kiv_lcd_msg_key(int, int) {}
void kiv_mmi_msg_key_test_value(int) {}
void title_bar_wifi_signal(int) {}

}  // extern "C"
