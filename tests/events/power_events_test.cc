// SPDX-License-Identifier: Apache-2.0
// Power, USB, battery and key messages through the real server thread and
// message service: the events the callback receives, in order, and the
// exported state the handlers leave.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "events/events_fixture.h"
#include "mmi_power.h"

namespace kvdtest {
namespace {

// Sends status records to the running server and compares the events its callback receives.
// Exchange follows each record with a marker, so an empty list means that nothing was raised, and
// exported words read after it are those the handler left. Charger readings come from a text node
// that SetCharger rewrites, which must happen before the record whose handler reads it. Screen
// mode, plug type and charging flags persist in the process, so the steps within a test depend on
// their order.
void SetCharger(const std::string& content) { WriteFile(Root() + "/fs/dev/mp2617", content); }

lcd_lib_msg Power(int state) { return Msg(KIV_LCD_LIB_MSG_POWER, state); }
lcd_lib_msg Usb(int op) { return Msg(KIV_LCD_LIB_MSG_USB, op); }
// The report type travels in the first payload word and the value in the second; reports without a
// value leave it 0.
lcd_lib_msg Battery(int type, int value = 0) { return Msg(KIV_LCD_LIB_MSG_BATTERY, type, value); }

using PowerEvents = EventServiceTest;

TEST_F(PowerEvents, PowerStatesSetTheScreenMode) {
  // The event and poweroff_battery_picinfo take any state as sent, but the mode changes only for
  // known ones. The 99 and -1 steps follow 8 so that keeping its 7 is visible.
  struct Step {
    int power;
    int idle;
  } steps[] = {{2, 1}, {3, 1}, {4, 3}, {7, 5}, {6, 0}, {8, 7}, {99, 7}, {-1, 7}, {6, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(Exchange(Power(s.power)), (Events{{51, std::to_string(s.power)}})) << s.power;
    EXPECT_EQ(Load(IdleInit), s.idle) << s.power;
    EXPECT_EQ(Load(poweroff_battery_picinfo), s.power);
  }
  EXPECT_TRUE(LogHas("recv power state 99"));
  EXPECT_TRUE(LogHas("enter poweron windows\n"));
  EXPECT_TRUE(LogHas("enter poweroff charge windows\n"));
}

TEST_F(PowerEvents, PowerEventComesBeforeTheStateChanges) {
  // Atomic because the hook writes them on the server thread while the test thread reads them.
  std::atomic<int> idle_seen{-1}, picinfo_seen{-1};
  EventRecorder::Get().SetHook([&](int event, const char*) {
    if (event != UI_EVENT_POWER_STATE) return;
    idle_seen = Load(IdleInit);
    picinfo_seen = Load(poweroff_battery_picinfo);
  });
  EXPECT_EQ(Exchange(Power(4)), (Events{{51, "4"}}));
  // Still the start-up values: the callback runs first, and the handler stores mode 3 and state 4
  // only after it returns.
  EXPECT_EQ(idle_seen, 0);
  EXPECT_EQ(picinfo_seen, 0);
  EXPECT_EQ(Load(IdleInit), 3);
  // The hook refers to local variables of this test, so it must be removed before they go out of
  // scope.
  EventRecorder::Get().SetHook(nullptr);
}

TEST_F(PowerEvents, ScreenChangesClearTheChargingFlags) {
  SetCharger("battery_level=50\n");
  Exchange(Power(2));
  Exchange(Battery(KIV_LCD_LIB_BATT_CHARGING, 1));
  EXPECT_EQ(Load(on_battery_charging), 1);
  // States 3 and 7 leave the flag alone; only the three states in the loop below clear it.
  Exchange(Power(3));
  EXPECT_EQ(Load(on_battery_charging), 1);
  Exchange(Power(7));
  EXPECT_EQ(Load(on_battery_charging), 1);
  for (int power : {2, 4, 6}) {
    // A charging report sets on_battery_charging only on the power-on screen, so each round goes
    // back there first.
    Exchange(Power(2));
    Exchange(Battery(KIV_LCD_LIB_BATT_CHARGING, 1));
    // Stored directly so that both flags are 1 when the screen changes.
    __atomic_store_n(&off_battery_charging, 1, __ATOMIC_RELEASE);
    Exchange(Power(power));
    EXPECT_EQ(Load(on_battery_charging), 0) << power;
    EXPECT_EQ(Load(off_battery_charging), 0) << power;
  }
}

// USB plug and removal with the charger type read from the node at each
// plug: (node, operation) -> events.
struct UsbStep {
  const char* node;  // null: leave the node as it is
  int op;
  Events events;
};

class UsbEvents : public EventServiceTest {
 protected:
  void Run(const std::vector<UsbStep>& steps) {
    int i = 0;
    for (const auto& s : steps) {
      // Written before the record is sent, because the handler reads the node while it handles the
      // plug.
      if (s.node) SetCharger(s.node);
      EXPECT_EQ(Exchange(Usb(s.op)), s.events) << "step " << i;
      ++i;
    }
  }
};

TEST_F(UsbEvents, ComputerPluggedTwiceIsReportedOnce) {
  // Charger code 1 is reported as "1" and its removal as "3". The second plug matches the
  // remembered type and raises nothing; the first removal forgets the type, so the second one only
  // stops charging.
  Run({
      {"charge_type=1\n", 1, {{23, "1"}}},
      {nullptr, 1, {}},
      {nullptr, 2, {{2, "0"}, {23, "3"}}},
      {nullptr, 2, {{2, "0"}}},
  });
  EXPECT_TRUE(LogHas("the same usb operation type,not call UICallback\n"));
  EXPECT_TRUE(LogHas("kiv_lcd_msg_usb: usb out computer\n"));
  EXPECT_TRUE(LogHas("usb operation report ui, type=23,value=3\n"));
}

TEST_F(UsbEvents, AcAdaptorPluggedRemovedAndPluggedAgain) {
  // Code 16 is reported as "2" and its removal as "4". The removal clears the remembered type,
  // which is why the same adaptor is reported again at the next plug.
  Run({
      {"charge_type=16\n", 1, {{23, "2"}}},
      {nullptr, 2, {{2, "0"}, {23, "4"}}},
      {nullptr, 1, {{23, "2"}}},
      // An unrecognised charger code counts as nothing plugged.
      {"charge_type=7\n", 1, {{23, "0"}}},
  });
  EXPECT_TRUE(LogHas("kiv_lcd_msg_usb: usb out AC\n"));
}

TEST_F(UsbEvents, RemovalWithoutAPlugReadingOnlyStopsCharging) {
  // Nothing is remembered at the removal, so no type 23 event follows. The plug then reads type 0,
  // which is no change, and operation 5 is only logged.
  Run({{"charge_type=0\n", 2, {{2, "0"}}}, {nullptr, 1, {}}, {nullptr, 5, {}}});
  EXPECT_TRUE(LogHas("unknown usb out\n"));
  EXPECT_TRUE(LogHas("error:unknow usb type"));
}

TEST_F(UsbEvents, ReadingsOfTheUserInterfaceCountAsTheCurrentType) {
  // The user interface asked for the supply type after the adaptor was
  // plugged; the plug report then cannot read the node: its value is empty.
  SetCharger("charge_type=16\n");
  int type = -1;
  // This call also sets the type the server compares with, which the removal below depends on.
  ASSERT_EQ(KVD_GetChargeType(&type), 0);
  EXPECT_EQ(type, 2);
  // The failing read leaves the plug event without a value but does not erase the remembered
  // adaptor, so the removal still reports "4".
  Run({
      {"charge_type=16\nfail=0xee06\n", 1, {{23, ""}}},
      {nullptr, 2, {{2, "0"}, {23, "4"}}},
  });
  // With no node at all the plug raises no event, whereas a node that fails the request gave an
  // empty one.
  std::remove((Root() + "/fs/dev/mp2617").c_str());
  Run({{nullptr, 1, {}}});
  EXPECT_TRUE(LogHas("[MMI]get_charge_type open file error"));
}

TEST_F(UsbEvents, ChargeTypeReadsRaceWithPlugReportsCleanly) {
  SetCharger("charge_type=1\n");
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        // The node is being rewritten meanwhile: a read may fail.
        int type = -1, plug = -1;
        // The values are checked only when the read succeeds; codes 1 and 16 give types 1 and 2.
        if (KVD_GetChargeType(&type) == 0) {
          EXPECT_TRUE(type == 1 || type == 2) << type;
        }
        if (KVD_GetUsbPlugState(&plug) == 0) {
          EXPECT_EQ(plug, 2);
        }
      }
    });
  }
  for (int i = 0; i < 20; ++i) {
    SetCharger(i % 2 ? "charge_type=16\n" : "charge_type=1\n");
    Send(Usb(1));
    Send(Usb(2));
  }
  // Records are handled in order, so the marker's arrival means that the 40 plug and removal
  // records are done before the readers stop.
  Exchange(Msg(KIV_LCD_LIB_SPN, 0));
  stop = true;
  for (auto& r : readers) r.join();
}

// Battery reports by screen mode.
struct BatteryStep {
  int type;
  int value;
  Events events;
};

class BatteryEvents : public EventServiceTest {
 protected:
  void Run(const std::vector<BatteryStep>& steps) {
    int i = 0;
    for (const auto& s : steps) {
      EXPECT_EQ(Exchange(Battery(s.type, s.value)), s.events) << "step " << i;
      ++i;
    }
  }
};

TEST_F(BatteryEvents, LowBatteryIsShownInEveryScreenMode) {
  // These states give the modes 0, 1, 3 and 5; the same report must raise the same event in each.
  for (int power : {6, 2, 4, 7}) {
    Exchange(Power(power));
    EXPECT_EQ(Exchange(Battery(KIV_LCD_LIB_BATT_LOW_BATT)), (Events{{45, "Low_Battery"}})) << power;
  }
}

TEST_F(BatteryEvents, PowerOnScreen) {
  SetCharger("battery_level=70\n");
  Exchange(Power(2));
  // Type 2 values are cut to eight bits: 300 becomes 300 - 256 = 44 and -1 becomes 255. The level
  // shown when charging starts is the node's 70, not a reported one, and the reported 61 is held
  // back while charging.
  Run({
      {3, 60, {{3, "60"}}},
      {2, 300, {{44, "44"}}},
      {2, -1, {{44, "255"}}},
      // Charging starts: the measured level, then the indicator; a second
      // start only repeats the indicator.
      {4, 1, {{3, "70"}, {2, "1"}}},
      {4, 1, {{2, "1"}}},
      {3, 61, {}},
      {6, 0, {}},
      {9, 0, {}},
  });
  EXPECT_EQ(Load(on_battery_charging), 1);
  // Changed so that the 72 below shows the level being read again when charging stops.
  SetCharger("battery_level=72\n");
  // Value 2 ends charging, after which reported levels pass again. Value 3 gives an indicator
  // event without text and leaves the flag at 0.
  Run({
      {4, 2, {{3, "72"}, {2, "0"}}},
      {3, 62, {{3, "62"}}},
      {4, 3, {{2, ""}}},
  });
  EXPECT_EQ(Load(on_battery_charging), 0);
  EXPECT_TRUE(LogHas("Show battery info charging start  batt_value = 70"));
}

TEST_F(BatteryEvents, PowerOnScreenChargingWithoutAReadableCharger) {
  Exchange(Power(2));
  // A level that cannot be read is sent as "-1", and the indicator still follows. The stop also
  // lets the next start read the level again, since a repeated start would not.
  Run({{4, 1, {{3, "-1"}, {2, "1"}}}, {4, 2, {{3, "-1"}, {2, "0"}}}});
  // Now the node exists but its level request fails, which has to look the same as a missing node.
  SetCharger("battery_level=70\nfail=0xEE01\n");
  Run({{4, 1, {{3, "-1"}, {2, "1"}}}});
  EXPECT_TRUE(LogHas("[error] battery level error\n"));
}

TEST_F(BatteryEvents, PowerOffChargingScreen) {
  Exchange(Power(4));
  // Unlike the power-on screen, a charging report raises the indicator alone, without a level.
  // Value 1 gives "1", while 2 and 7 both give "0".
  Run({
      {3, 40, {{3, "40"}}},
      {4, 1, {{2, "1"}}},
      {4, 2, {{2, "0"}}},
      {4, 7, {{2, "0"}}},
      {2, 50, {}},
      {6, 0, {}},
  });
  // While the screen's own charging flag is set, levels are not shown.
  __atomic_store_n(&off_battery_charging, 1, __ATOMIC_RELEASE);
  // Level 41 reaches the log but raises no event.
  Run({{3, 41, {}}, {4, 1, {{2, "1"}}}});
  EXPECT_TRUE(LogHas("Show poff battery info level = 41,charging = 1"));
  // Entering the same screen again clears the flag, so level 42 is shown.
  Exchange(Power(4));
  Run({{3, 42, {{3, "42"}}}});
}

TEST_F(BatteryEvents, OutsideTheChargingScreensOnlyOverTemperatureIsShown) {
  for (int power : {6, 7, 8}) {
    Exchange(Power(power));
    // Type 6 raises event 70 with an empty value here, while the power-on and charging screens
    // ignore it; levels and charging are the reverse.
    Run({{6, 0, {{70, ""}}}, {3, 50, {}}, {4, 1, {}}, {2, 50, {}}});
  }
}

// Keys and key tests.
TEST_F(PowerEvents, KeyTypesRaiseTheirEvents) {
  // The event numbers do not follow the key types in order: 0 to 3 give 24 to 27, but 4 gives 30,
  // 5 gives 28, 6 gives 29 and 7 gives 31. The value is passed on as text, negative ones included.
  struct Case {
    int type;
    int value;
    Events events;
  } cases[] = {
      {0, -3, {{24, "-3"}}}, {1, 1, {{25, "1"}}}, {2, 2, {{26, "2"}}},
      {3, 0, {{27, "0"}}},   {4, 5, {{30, "5"}}}, {5, 6, {{28, "6"}}},
      {6, 7, {{29, "7"}}},   {7, 8, {{31, "8"}}}, {8, 1, {}},
      {-1, 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_MSG_KEY, c.type, c.value)), c.events) << c.type;
  EXPECT_TRUE(LogHas("press enter key\n"));
  EXPECT_TRUE(LogHas("kiv_lcd_msg_key unknow type\n"));
}

TEST_F(PowerEvents, KeyTestValuesRaiseTheKeyEvents) {
  // A key test has a single word that both picks the event and is its value, so 0 raises 25 with
  // "0", where a key record needs type 1 for event 25.
  struct Case {
    int value;
    Events events;
  } cases[] = {{0, {{25, "0"}}}, {1, {{26, "1"}}}, {2, {{27, "2"}}}, {3, {}}, {-1, {}}};
  for (const auto& c : cases)
    EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_MSG_KEY_TEST, c.value)), c.events) << c.value;
  EXPECT_TRUE(LogHas("press wps key\n"));
  EXPECT_TRUE(LogHas("kiv_mmi_msg_key_test_value unknow type\n"));
}

TEST_F(PowerEvents, WifiWanConnectionShowsFullWifiSignal) {
  EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_MSG_LAN, 1, 2)), (Events{{39, "2"}}));
  EXPECT_EQ(Load(cap_hardware_picinfo[KIV_PICINFO_WIFI_SIGNAL]), 6);
  EXPECT_TRUE(LogHas("wifisignal:6\n"));
}

// The charger driver hears once that the user interface runs, as soon as
// the server's endpoint is open.
class StartUpCommand : public EventServiceTest {
 protected:
  void SetUp() override {
    // The node has to exist before the service starts, because the command is sent during
    // start-up.
    SetCharger("charge_type=0\n");
    EventServiceTest::SetUp();
  }
};

TEST_F(StartUpCommand, IsSentOnceWhenTheServerStarts) {
  // SetUp waits only for the endpoint to appear, which may be before the command goes out. Once a
  // record has been answered, the command is in the call list.
  Exchange(Msg(KIV_LCD_LIB_SPN, 1));
  int commands = 0;
  // Each comparison adds 1 or 0, so a command sent twice is noticed as well as a missing one.
  for (const auto& line : PlatformCalls()) commands += line == "ioctl /dev/mp2617 0xee0b 0";
  EXPECT_EQ(commands, 1);
}

}  // namespace
}  // namespace kvdtest
