// SPDX-License-Identifier: Apache-2.0
// The device's charger and USB port: the charger chip's node and attribute
// files under $KIV_ROOT/fs, the battery figures of the store, and a scripted
// AC adaptor that is plugged in, charges and is removed again.
//
// Steps: "charger ac|usb|none" plugs or removes a supply (node, attribute,
// store, then the USB and charging records), "battery PERCENT" sets the
// charge (store, node, the percentage and level records), "battery.low" and
// "battery.overtemp" raise their notices, "screen.sleep" and "screen.wake"
// the sleep records, "key NAME" a key press.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mmi_message.h"
#include "sim.h"

namespace {

void WriteFs(const std::string& path, const std::string& content) { sim::WriteNode(path, content); }

void Charger(int type, int level) {
  WriteFs("/dev/mp2617", "charge_type=" + std::to_string(type) +
                             "\nbattery_level=" + std::to_string(level) + "\n");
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
  std::ifstream in(sim::Root() + "/platform/calls.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str().find("ioctl /dev/mp2617 0xee06") != std::string::npos;
}

sim::Setup setup([] {
  Charger(0, 62);
  WriteFs("/dev/fb0", "");
  WriteFs("/sys/class/mp2617/mp2617/charger", "no charger\n");
  WriteFs("/sys/devices/virtual/mp2617/mp2617/boot", "0xbb\n");
  WriteFs("/sys/class/android_usb/android0/download", "NORMAL\n");
  WriteFs("/sys/class/android_usb/android0/kiv_usb_rndis_ecm_net", "0\n");
  sim::SetItem("battery_value", "3710");
  sim::SetItem("battery_pers", "62");
  sim::SetItem("battery_charging", "0");
});

// ---- Steps --------------------------------------------------------------------

struct Supply {
  int type = 0;  // charger type of the node: 0 none, 1 computer, 16 AC
  int percent = 62;
};

Supply& Current() {
  static Supply s;
  return s;
}

void ApplySupply(int type, int percent) {
  Charger(type, percent);
  WriteFs("/sys/class/mp2617/mp2617/charger", type ? "charging\n" : "no charger\n");
  sim::SetItem("battery_pers", std::to_string(percent));
  sim::SetItem("battery_value", std::to_string(3300 + 9 * percent));
  sim::SetItem("battery_charging", type ? "1" : "0");
}

sim::Step charger_step(
    "charger", "charger ac|usb|none", 1, 1,
    [](const sim::Words& a) {
      return sim::OneOf(a[0], {"ac", "usb", "none"}, "the supply");
    },
    [](const sim::Words& a) {
      int type = a[0] == "ac" ? 16 : a[0] == "usb" ? 1 : 0;
      int percent, was;
      {
        std::lock_guard<std::mutex> lock(sim::StateMutex());
        was = Current().type;
        Current().type = type;
        percent = Current().percent;
      }
      ApplySupply(type, percent);
      sim::After(0, [type, was] {
        if (type != 0 && was == 0) {
          Send(KIV_LCD_LIB_MSG_USB, 1);
          Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 1);
        } else if (type == 0 && was != 0) {
          Send(KIV_LCD_LIB_MSG_USB, 2);
          Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 2);
        }
      });
    });

sim::Step battery_step(
    "battery", "battery PERCENT", 1, 1,
    [](const sim::Words& a) {
      return sim::IsInteger(a[0], 0, 100) ? "" : "the battery charge must be 0 to 100 (percent)";
    },
    [](const sim::Words& a) {
      int percent = std::stoi(a[0]), type;
      {
        std::lock_guard<std::mutex> lock(sim::StateMutex());
        Current().percent = percent;
        type = Current().type;
      }
      ApplySupply(type, percent);
      sim::After(0, [percent] {
        Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_PERCENT, percent);
        Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LEVEL, percent);
      });
    });

sim::Step low_step("battery.low", "battery.low", 0, 0, nullptr, [](const sim::Words&) {
  sim::After(0, [] { Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LOW_BATT, 1); });
});
sim::Step overtemp_step("battery.overtemp", "battery.overtemp", 0, 0, nullptr,
                        [](const sim::Words&) {
                          sim::After(0, [] {
                            Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_OVER_TEMP, 1);
                          });
                        });
sim::Step sleep_step("screen.sleep", "screen.sleep", 0, 0, nullptr, [](const sim::Words&) {
  sim::After(0, [] { Send(KIV_LCD_LIB_MSG_SLEEP, 1); });
});
sim::Step wake_step("screen.wake", "screen.wake", 0, 0, nullptr, [](const sim::Words&) {
  sim::After(0, [] { Send(KIV_LCD_LIB_MSG_SLEEP, 2); });
});

constexpr const char* kKeyNames[] = {"power", "info", "wps", "reset",
                                     "enter", "down", "up",  "return"};
sim::Step key_step(
    "key", "key power|info|wps|reset|enter|down|up|return", 1, 1,
    [](const sim::Words& a) {
      return sim::OneOf(a[0], std::vector<std::string>(std::begin(kKeyNames), std::end(kKeyNames)),
                        "the key");
    },
    [](const sim::Words& a) {
      int key = 0;
      for (int i = 0; i < 8; ++i)
        if (a[0] == kKeyNames[i]) key = i;
      sim::After(0, [key] { Send(KIV_LCD_LIB_MSG_KEY, key, 1); });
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
