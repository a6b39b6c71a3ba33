// The device's charger and USB port: the charger chip's node and attribute
// files under $KIV_ROOT/fs, the battery figures of the store, and a scripted
// AC adaptor that is plugged in, charges and is removed again.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "mmi_message.h"
#include "sim.h"

namespace {

std::string Root() {
  const char* root = std::getenv("KIV_ROOT");
  if (root && *root) return root;
  return "/tmp/kiv-root-" + std::to_string(getuid());
}

void WriteFs(const std::string& path, const std::string& content) {
  std::filesystem::path host = Root() + "/fs" + path;
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc) << content;
}

void Charger(int type, int level) {
  WriteFs("/dev/mp2617",
          "charge_type=" + std::to_string(type) + "\nbattery_level=" + std::to_string(level) + "\n");
}

void Send(int type, int32_t w0, int32_t w1 = 0) {
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = type;
  m.module.battery.type = w0;  // first and second payload words
  m.module.battery.value = w1;
  sim::SendStatus(&m, sizeof m);
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// True once the library has asked the charger node for the supply type:
// the example program reads the unplugged state before the adaptor comes.
bool ChargeTypeAsked() {
  std::ifstream in(Root() + "/platform/calls.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str().find("ioctl /dev/mp2617 0xee06") != std::string::npos;
}

sim::Setup setup([] {
  Charger(0, 62);
  WriteFs("/sys/class/mp2617/mp2617/charger", "no charger\n");
  WriteFs("/sys/devices/virtual/mp2617/mp2617/boot", "0xbb\n");
  WriteFs("/sys/class/android_usb/android0/download", "NORMAL\n");
  WriteFs("/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net", "0\n");
  sim::SetItem("battery_value", "3710");
  sim::SetItem("battery_pers", "62");
  sim::SetItem("battery_charging", "0");
});

sim::ScriptStep script(9000, [] {
  for (int i = 0; i < 200 && !ChargeTypeAsked(); ++i) Pause(50);

  Send(KIV_LCD_LIB_MSG_POWER, 2);  // the power-on screen
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LEVEL, 62);

  // The AC adaptor is plugged in and charging starts.
  Charger(16, 63);
  WriteFs("/sys/class/mp2617/mp2617/charger", "charging\n");
  sim::SetItem("battery_pers", "63");
  sim::SetItem("battery_charging", "1");
  Send(KIV_LCD_LIB_MSG_USB, 1);
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 1);
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_PERCENT, 63);
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LEVEL, 63);  // not shown while charging
  Pause(1500);

  // Removed again.
  Charger(0, 64);
  WriteFs("/sys/class/mp2617/mp2617/charger", "no charger\n");
  sim::SetItem("battery_value", "3795");
  sim::SetItem("battery_pers", "64");
  sim::SetItem("battery_charging", "0");
  Send(KIV_LCD_LIB_MSG_USB, 2);
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 2);
});

}  // namespace
