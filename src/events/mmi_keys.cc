// Key and key-test messages, the display switch, test and system notices,
// and the title-bar values.
#include <fcntl.h>

#include "kio_file.h"
#include "kvd_log.h"
#include "mmi_power.h"

namespace {

constexpr const char* kModule = "mmi_main";

}  // namespace

extern "C" {

int kiv_mmi_setLcd_open_or_close(int on) {
  kvd::KioFile fb(KIV_FB_DEVICE, O_RDWR);
  if (!fb.is_open()) {
    KVD_LOG(kModule, "[error] open file /dev/fb0 fail\n");
    return 0;
  }
  unsigned char arg = 0x46;  // 'F'
  if (fb.Ioctl(on ? KIV_IOCTL_LCD_ON : KIV_IOCTL_LCD_OFF, &arg) != 0) {
    KVD_LOG(kModule, on ? "[error] set LCD open fail\n" : "[error] set LCD close fail\n");
    return 0;
  }
  return 1;
}

void kiv_lcd_msg_key(int, int) {}
void kiv_mmi_msg_key_test_value(int) {}
void title_bar_wifi_signal(int) {}

}  // extern "C"
