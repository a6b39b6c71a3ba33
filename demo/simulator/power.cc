// SPDX-License-Identifier: Apache-2.0
// The device's power, charger, battery, display and keys: the charger
// chip's node and attribute files under $KIV_ROOT/fs, the battery figures of
// the store, and a scripted AC adaptor that is plugged in, charges and is
// removed again.
//
// The model: the charge, the supply (none, USB port, AC adaptor), LOW
// (raised, with the device's low-battery record, when the charge is at or
// below the profile's battery_low_percent without a supply; cleared by a
// supply or a charge above it), over-temperature (charging stops until
// "battery.cool"), the display (off after "screen.sleep"; while it is off a
// key only wakes it) and the power: on, switched off while charging (the
// power-off charging screen), or off. Switching off stops the modem and
// Wi-Fi (the areas' PowerWatch); an empty battery without a supply switches
// the device off. Steps (docs/simulator.md): charger, battery, battery.low,
// battery.overtemp, battery.cool, screen.sleep, screen.wake, key, power.off,
// power.on; each refuses what the state does not allow.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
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

void Send(int type, int32_t w0, int32_t w1 = 0) { sim::SendRecord(type, {w0, w1}); }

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

// ---- The model ------------------------------------------------------------------

struct Model {
  sim::Power power = sim::Power::kOn;
  int supply = 0;  // charger type of the node: 0 none, 1 computer, 16 AC
  int percent = 62;
  bool low = false;
  bool overtemp = false;
  bool display = true;
};

Model& Current() {
  static Model* m = new Model;  // used by detached threads until the end
  return *m;
}

std::vector<std::function<void(bool)>>& watchers() {
  static auto* w = new std::vector<std::function<void(bool)>>;
  return *w;
}

bool Charging(const Model& m) { return m.supply != 0 && !m.overtemp; }

void ApplySupply(const Model& m) {
  Charger(m.supply, m.percent);
  WriteFs("/sys/class/mp2617/mp2617/charger", Charging(m) ? "charging\n" : "no charger\n");
  sim::SetItem("battery_pers", std::to_string(m.percent));
  sim::SetItem("battery_value", std::to_string(3300 + 9 * m.percent));
  sim::SetItem("battery_charging", Charging(m) ? "1" : "0");
}

const char* SupplyName(int supply) {
  return supply == 16 ? "the AC adaptor" : supply == 1 ? "a computer's USB port" : "no supply";
}

// Changes the model under the lock, then writes the files and queues the
// change's records (`records`) and LOW's: LOW is raised when the change
// brings the charge to the threshold without a supply, and cleared by a
// supply or a higher charge.
void Change(const std::function<void(Model&)>& change,
            const std::function<void()>& records = nullptr) {
  Model m;
  bool raise_low = false;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Model& c = Current();
    change(c);
    bool low = c.supply == 0 && c.percent <= sim::Setting("battery_low_percent");
    raise_low = low && !c.low;
    c.low = low;
    m = c;
  }
  ApplySupply(m);
  if (records) records();
  if (raise_low) sim::After(0, [] { Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LOW_BATT, 1); });
}

void SendPercent(int percent) {
  sim::After(0, [percent] {
    Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_PERCENT, percent);
    Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LEVEL, percent);
  });
}

// Switches the device off (into the charging screen while a supply is
// plugged) or on again; the areas follow.
void SetPower(sim::Power power) {
  Change([power](Model& m) {
    m.power = power;
    m.display = power != sim::Power::kOff;
  });
  int record = power == sim::Power::kOn ? 2 : power == sim::Power::kOffCharging ? 4 : 6;
  sim::After(0, [record] { Send(KIV_LCD_LIB_MSG_POWER, record); });
  std::vector<std::function<void(bool)>> all;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    all = watchers();
  }
  for (auto& watch : all) watch(power == sim::Power::kOn);
}

Model Copy() {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  return Current();
}

// What most steps need: the device on.
void NeedOn() {
  std::string why = sim::PowerRefusal();
  if (!why.empty()) sim::Refuse(why);
}

// ---- Steps --------------------------------------------------------------------

sim::Step charger_step(
    "charger", "charger ac|usb|none",
    "Plugs in a mains (ac) or computer (usb) supply, or unplugs it.",
    {sim::WordArg("SUPPLY", {"ac", "usb", "none"}, "the supply")}, nullptr,
    [](const sim::Words& a) {
      int type = a[0] == "ac" ? 16 : a[0] == "usb" ? 1 : 0;
      Model before = Copy();
      if (before.supply == type)
        sim::Refuse(type ? std::string(SupplyName(type)) + " is plugged in already"
                         : "no supply is plugged in");
      if (before.supply != 0 && type != 0)
        sim::Refuse(std::string(SupplyName(before.supply)) + " is plugged in: charger none first");
      bool overtemp = before.overtemp;
      Change([type](Model& m) { m.supply = type; },
             [type, overtemp] {
               sim::After(0, [type, overtemp] {
                 Send(KIV_LCD_LIB_MSG_USB, type != 0 ? 1 : 2);
                 if (!overtemp)
                   Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, type != 0 ? 1 : 2);
               });
             });
      // Switched off: a supply brings up the charging screen, and without
      // one the device is off again.
      if (type != 0 && before.power == sim::Power::kOff) SetPower(sim::Power::kOffCharging);
      if (type == 0 && before.power == sim::Power::kOffCharging) SetPower(sim::Power::kOff);
    });

sim::Step battery_step("battery", "battery PERCENT", "Sets the battery's charge.",
                       {sim::IntArg("PERCENT", 0, 100,
                                    "the battery charge must be 0 to 100 (percent)")},
                       nullptr, [](const sim::Words& a) {
                         int percent = std::stoi(a[0]);
                         Change([percent](Model& m) { m.percent = percent; },
                                [percent] { SendPercent(percent); });
                         Model m = Copy();
                         if (percent == 0 && m.supply == 0 && m.power == sim::Power::kOn) {
                           sim::Log("the battery is empty: the device switches off");
                           SetPower(sim::Power::kOff);
                         }
                       });

// The battery runs down to the low threshold: the device's warning.
sim::Step low_step("battery.low", "battery.low", "The battery runs low (on battery only).", {},
                   nullptr, [](const sim::Words&) {
                     NeedOn();
                     Model before = Copy();
                     if (before.supply != 0)
                       sim::Refuse(std::string(SupplyName(before.supply)) +
                                   " is plugged in: the battery does not run low");
                     int threshold = sim::Setting("battery_low_percent");
                     if (before.percent > threshold) {
                       Change([threshold](Model& m) { m.percent = threshold; },
                              [threshold] { SendPercent(threshold); });
                     }
                     // Already low: the device repeats its warning.
                     if (before.low)
                       sim::After(
                           0, [] { Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LOW_BATT, 1); });
                   });

sim::Step overtemp_step("battery.overtemp", "battery.overtemp", "The battery overheats.", {},
                        nullptr, [](const sim::Words&) {
                          Model before = Copy();
                          if (before.overtemp)
                            sim::Refuse("the battery is over temperature already");
                          Change([](Model& m) { m.overtemp = true; });
                          bool stop = before.supply != 0;
                          sim::After(0, [stop] {
                            Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_OVER_TEMP, 1);
                            if (stop) Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 2);
                          });
                        });
sim::Step cool_step("battery.cool", "battery.cool", "The battery cools down again.", {}, nullptr,
                    [](const sim::Words&) {
                      Model before = Copy();
                      if (!before.overtemp) sim::Refuse("the battery is not over temperature");
                      Change([](Model& m) { m.overtemp = false; });
                      if (before.supply != 0)
                        sim::After(
                            0, [] { Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 1); });
                    });

void SetDisplay(bool on) {
  NeedOn();
  if (Copy().display == on)
    sim::Refuse(on ? "the screen is on already" : "the screen is off already");
  Change([on](Model& m) { m.display = on; });
  sim::After(0, [on] { Send(KIV_LCD_LIB_MSG_SLEEP, on ? 2 : 1); });
}
sim::Step sleep_step("screen.sleep", "screen.sleep", "The screen goes dark.", {}, nullptr,
                     [](const sim::Words&) { SetDisplay(false); });
sim::Step wake_step("screen.wake", "screen.wake", "The screen lights up.", {}, nullptr,
                    [](const sim::Words&) { SetDisplay(true); });

constexpr const char* kKeyNames[] = {"power", "info", "wps", "reset",
                                     "enter", "down", "up",  "return"};
sim::Step key_step(
    "key", "key power|info|wps|reset|enter|down|up|return", "Presses a key of the device.",
    {sim::WordArg("KEY", std::vector<std::string>(std::begin(kKeyNames), std::end(kKeyNames)),
                  "the key")},
    nullptr, [](const sim::Words& a) {
      NeedOn();
      // A key on the dark screen only wakes it.
      if (!Copy().display) {
        Change([](Model& m) { m.display = true; });
        sim::After(0, [] { Send(KIV_LCD_LIB_MSG_SLEEP, 2); });
        sim::Log("key " + a[0] + ": wakes the screen (the key goes no further)");
        return;
      }
      int key = 0;
      for (int i = 0; i < 8; ++i)
        if (a[0] == kKeyNames[i]) key = i;
      sim::After(0, [key] { Send(KIV_LCD_LIB_MSG_KEY, key, 1); });
    });

sim::Step off_step("power.off", "power.off", "Switches the device off.", {}, nullptr,
                   [](const sim::Words&) {
                     NeedOn();
                     SetPower(Copy().supply != 0 ? sim::Power::kOffCharging : sim::Power::kOff);
                   });
sim::Step on_step("power.on", "power.on", "Switches the device on.", {}, nullptr,
                  [](const sim::Words&) {
                    Model m = Copy();
                    if (m.power == sim::Power::kOn) sim::Refuse("the device is on already");
                    if (m.percent == 0 && m.supply == 0)
                      sim::Refuse("the battery is empty: plug a charger first");
                    SetPower(sim::Power::kOn);
                  });

const char* YesNo(bool b) { return b ? "yes" : "no"; }

sim::StateReport report(10, [] {
  Model m = Copy();
  const char* power = m.power == sim::Power::kOn            ? "on"
                      : m.power == sim::Power::kOffCharging ? "off-charging"
                                                            : "off";
  return std::vector<std::string>{
      std::string("power ") + power,
      std::string("display ") + (m.display ? "on" : "off"),
      "battery.percent " + std::to_string(m.percent),
      std::string("battery.supply ") + (m.supply == 16  ? "ac"
                                        : m.supply == 1 ? "usb"
                                                        : "none"),
      std::string("battery.charging ") + YesNo(Charging(m)),
      std::string("battery.low ") + YesNo(m.low),
      "battery.low_percent " + std::to_string(sim::Setting("battery_low_percent")),
      std::string("battery.overtemp ") + YesNo(m.overtemp),
  };
});

}  // namespace

namespace sim {

Power DevicePower() {
  std::lock_guard<std::mutex> lock(StateMutex());
  return Current().power;
}

std::string PowerRefusal() {
  switch (DevicePower()) {
    case Power::kOn:
      return "";
    case Power::kOffCharging:
      return "the device is switched off (charging): power.on switches it on";
    case Power::kOff:
      break;
  }
  return "the device is switched off: power.on switches it on";
}

PowerWatch::PowerWatch(std::function<void(bool on)> change) {
  watchers().push_back(std::move(change));
}

}  // namespace sim

namespace {

void SetModel(int supply, int percent) {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Current().supply = supply;
  Current().percent = percent;
}

sim::ScriptStep script(9000, [] {
  for (int i = 0; i < 200 && !ChargeTypeAsked(); ++i) Pause(50);

  Send(KIV_LCD_LIB_MSG_POWER, 2);  // the power-on screen
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_LEVEL, 62);

  // The AC adaptor is plugged in and charging starts (the model follows).
  SetModel(16, 63);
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
  SetModel(0, 64);
  Charger(0, 64);
  WriteFs("/sys/class/mp2617/mp2617/charger", "no charger\n");
  sim::SetItem("battery_value", "3795");
  sim::SetItem("battery_pers", "64");
  sim::SetItem("battery_charging", "0");
  Send(KIV_LCD_LIB_MSG_USB, 2);
  Send(KIV_LCD_LIB_MSG_BATTERY, KIV_LCD_LIB_BATT_CHARGING, 2);
});

}  // namespace
