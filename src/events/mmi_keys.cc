// SPDX-License-Identifier: Apache-2.0
// Key and key-test messages, the display switch, test and system notices,
// and the title-bar values.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "Device_UI_SDK.h"
#include "events/event_util.h"
#include "kio_file.h"
#include "kvd_log.h"
#include "mmi_main.h"
#include "mmi_power.h"

namespace {

// Turns key numbers into user-interface events, switches the display on or off, and stores
// title-bar values. Key and key-test messages use their number as an index into a table, then hand
// the event and a decimal text to UICallback. Title-bar setters share SetTitleBar and its table,
// which decides whether an unchanged value is written again; roaming has its own function because
// it also depends on the current and previous main state. The remaining notices write log lines,
// and two of them also store a number in poweroff_battery_picinfo.
constexpr const char* kModule = kvd::log::kMain;

// Hardware keys by key type; the navigation events are not numbered in key
// order.
struct Key {
  const char* line;
  int event;
};
// The row position is the key type, so the order is part of the message format: type 0 is power, 4
// is enter and 5 is down. Moving a row changes which event a key raises.
constexpr Key kKeys[] = {
    {"press power key\n", UI_EVENT_KEY_POWER}, {"press info key\n", UI_EVENT_KEY_INFO},
    {"press wps key\n", UI_EVENT_KEY_WPS},     {"press reset key\n", UI_EVENT_KEY_RESET},
    {"press enter key\n", UI_EVENT_KEY_ENTER}, {"press down key\n", UI_EVENT_KEY_DOWN},
    {"press up key\n", UI_EVENT_KEY_UP},       {"press return key\n", UI_EVENT_KEY_RETURN},
};

// Keys of the factory key test by test value.
struct TestKey {
  const char* line;
  int event;
  // True puts the log line before the callback, false puts it after.
  bool log_first;
};
// Indexed by test value, with a different order from kKeys: 0 is info, 1 is wps and 2 is reset.
constexpr TestKey kTestKeys[] = {
    {"press info key\n", UI_EVENT_KEY_INFO, true},
    {"press wps key\n", UI_EVENT_KEY_WPS, false},
    {"press reset key\n", UI_EVENT_KEY_RESET, false},
};

// The lines of a log-only test notice by phase.
struct TestNotice {
  const char* start;
  const char* end;
  const char* unknown;
};
constexpr TestNotice kLcdTest = {"kiv_mmi_msg_lcd_test start\n", "kiv_mmi_msg_lcd_test end\n",
                                 "kiv_mmi_msg_lcd_test unknow type\n"};
constexpr TestNotice kKeyTest = {"kiv_mmi_msg_key_test start\n", "kiv_mmi_msg_key_test end\n",
                                 "kiv_mmi_msg_key_test unknow type\n"};

void LogNotice(const TestNotice& notice, int phase) {
  // Phase 0 picks the start line, 1 the end line, and anything else, negative numbers included,
  // the unknown line.
  const char* line = phase == 0 ? notice.start : phase == 1 ? notice.end : notice.unknown;
  KVD_LOG(kModule, "%s", line);
}

// Title-bar values: the word each setter writes, whether it writes (and
// logs) only a changed value, and its log line around the value.
struct TitleBarValue {
  int32_t* word;
  bool only_changes;
  const char* before;
  const char* after;
};
// These names index kTitleBar, so both lists must keep the same order; kSms is 3 and selects the
// fourth row.
enum TitleBar { kWifiSignal, kFotaReady, kWifiClients, kSms, kDialMode, kFotaPicture };
// The last two rows share one word, so dial mode and firmware picture overwrite each other. After
// dial mode 2 and picture 5 the word holds 5, and a second dial mode 2 counts as a change.
constexpr TitleBarValue kTitleBar[] = {
    {&cap_hardware_picinfo[KIV_PICINFO_WIFI_SIGNAL], false, "wifisignal:", "\n"},
    {&cap_hardware_picinfo[KIV_PICINFO_FOTA_READY], false, "fota_ready:", "\n"},
    {&cap_hardware_picinfo[KIV_PICINFO_WIFI_CLIENTS], true, "Wifinum:", "\n"},
    {&cap_hardware_picinfo[KIV_PICINFO_SMS], true, "kiv_mmi_msg_sms:", "\n"},
    {&idle_hardware_picinfo, true, "dialmode ", ""},
    {&idle_hardware_picinfo, false, "show fota:", ""},
};

void SetTitleBar(TitleBar which, int value) {
  const TitleBarValue& row = kTitleBar[which];
  // Rows without only_changes skip this test and so write and log a repeated value again.
  if (row.only_changes && kvd::Get(*row.word) == value) return;
  kvd::Put(*row.word, value);
  KVD_LOG(kModule, "%s%d%s", row.before, value, row.after);
}

}  // namespace

extern "C" {

// Starts at 0, so a first dial mode of 0 counts as unchanged and is neither written nor logged.
int32_t idle_hardware_picinfo = 0;

void kiv_lcd_msg_key(int key_type, int key_value) {
  char text[64] = {};
  std::snprintf(text, sizeof text, "%d", key_value);
  // The table has eight rows, so types 0 to 7 pass; others are logged and raise no event.
  if (key_type < 0 || key_type >= static_cast<int>(std::size(kKeys))) {
    KVD_LOG(kModule, "kiv_lcd_msg_key unknow type\n");
    return;
  }
  KVD_LOG(kModule, "%s", kKeys[key_type].line);
  // The type chose the event; the text carries the separate key value. It lives on this stack and
  // is valid during the call.
  UICallback(kKeys[key_type].event, text);
}

// One number both selects the row and becomes the text: test value 1 raises the wps event with
// "1".
void kiv_mmi_msg_key_test_value(int test_value) {
  char text[64] = {};
  std::snprintf(text, sizeof text, "%d", test_value);
  if (test_value < 0 || test_value >= static_cast<int>(std::size(kTestKeys))) {
    KVD_LOG(kModule, "kiv_mmi_msg_key_test_value unknow type\n");
    return;
  }
  const TestKey& key = kTestKeys[test_value];
  if (key.log_first) KVD_LOG(kModule, "%s", key.line);
  UICallback(key.event, text);
  if (!key.log_first) KVD_LOG(kModule, "%s", key.line);
}

int kiv_mmi_setLcd_open_or_close(int on) {
  kvd::KioFile fb(KIV_FB_DEVICE, O_RDWR);
  if (!fb.IsOpen()) {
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

void kiv_mmi_msg_lcd_test(int phase) { LogNotice(kLcdTest, phase); }
void kiv_mmi_msg_key_test(int phase) { LogNotice(kKeyTest, phase); }

void kiv_mmi_msg_resetting(void) {
  KVD_LOG(kModule, "system will resetting...\n");
  // The same word in which kiv_lcd_power_state keeps the power state; storing here leaves the
  // screen mode in IdleInit and the charging flags alone.
  kvd::Put(poweroff_battery_picinfo, 4);
}

void kiv_mmi_msg_restart(void) {
  KVD_LOG(kModule, "system will restart...\n");
  kvd::Put(poweroff_battery_picinfo, 7);
}

void kiv_mmi_msg_wispr(int value) { KVD_LOG(kModule, "kiv_mmi_msg_wispr: %d\n", value); }

void title_bar_wifi_signal(int level) { SetTitleBar(kWifiSignal, level); }
void title_bar_fota_ready_status(int value) { SetTitleBar(kFotaReady, value); }
void title_bar_wifi_conn_num(int count) { SetTitleBar(kWifiClients, count); }
void kiv_mmi_msg_sms(int value) { SetTitleBar(kSms, value); }
void title_bar_dial_mode(int value) { SetTitleBar(kDialMode, value); }
void NotifyMMI_CAPTIONBAR_FOTA_pic(int value) { SetTitleBar(kFotaPicture, value); }

// The firmware-update progress pictures are not drawn from the library's
// values: one function that does nothing, under its three names.
void NotifyMMI_CAPTIONBAR_FOTA_download(int) {}
void NotifyMMI_CAPTIONBAR_FOTA_inatall(int)
    __attribute__((alias("NotifyMMI_CAPTIONBAR_FOTA_download")));
void NotifyMMI_CAPTIONBAR_FOTA_prepare_inatall(int)
    __attribute__((alias("NotifyMMI_CAPTIONBAR_FOTA_download")));

void title_bar_roam(int roam) {
  // Stored before the state checks, so the reported roaming value is kept even when its picture is
  // hidden.
  kvd::Put(cur_roam, roam);
  int state = kvd::Get(main_state);
  int previous = kvd::Get(pre_main_state);
  // Applied to the previous state as well, so the picture stays cleared on the first step out of a
  // no-service or SIM state.
  auto hides_roaming = [](int s) { return s == KIV_MAIN_SIM_STATE || s == KIV_MAIN_NO_SERVICE; };
  int32_t* picture = &cap_hardware_picinfo[KIV_PICINFO_ROAM];
  if (hides_roaming(state) || hides_roaming(previous)) {
    // Clears and logs once; further calls in the hidden state find 0 and stay silent.
    if (kvd::Get(*picture) != 0) {
      kvd::Put(*picture, 0);
      KVD_LOG(kModule, "no service close roam");
    }
    return;
  }
  // With the picture at 0, a roam value of 1 is stored and logged; the same value again does
  // nothing.
  if (kvd::Get(*picture) != roam) {
    kvd::Put(*picture, roam);
    KVD_LOG(kModule, "roam %d", roam);
  }
}

}  // extern "C"
