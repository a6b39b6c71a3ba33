// SPDX-License-Identifier: Apache-2.0
// The dispatch of status records: each type's events, values, log lines and
// the state the dispatch keeps.
#include <string>
#include <vector>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

using Dispatch = EventServiceTest;

// Sends status records through the event service and compares the events raised, the log lines and
// the kept flags with what each record type should give. Most tests build a list of Case rows and
// hand it to DispatchTable::Run, which sends each message with Exchange, compares the returned
// events exactly and looks for the wanted log lines with InOrder. Load reads the flags between
// runs. Rows share one service within a test, so flags set by one row carry over to the next and
// the order of rows matters.
struct Case {
  const char* what;
  lcd_lib_msg msg;
  Events want;
  std::vector<std::string> logs;  // these lines, in this order, among its log lines
};

// True when `want` is a subsequence of `lines`.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  // i counts the wanted lines found so far and moves on one match at a time, so a line wanted
  // twice must occur twice. With lines a, b, c and want a, c it goes 1, 1, 2 and the result is
  // true. An empty want is always true.
  size_t i = 0;
  for (const auto& line : lines)
    if (i < want.size() && line == want[i]) ++i;
  return i == want.size();
}

// Adds the table runner to the shared fixture. A failed row does not stop the rows after it, and
// the trace names the row that failed.
class DispatchTable : public EventServiceTest {
 protected:
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Marks the end of the log before the message is sent, so lines left by earlier rows cannot
      // satisfy this one.
      size_t from = LogMessages().size();
      // Events must match completely, in number, order and value, so an empty want means the
      // record raises nothing. The log check below is looser and lets other lines stand between
      // the wanted ones.
      EXPECT_EQ(Exchange(c.msg), c.want);
      auto lines = LogFrom(from);
      EXPECT_TRUE(InOrder(lines, c.logs)) << ::testing::PrintToString(lines);
    }
  }
};

std::string Unknown(int type) { return "error: parse msg type: msg.type:" + std::to_string(type); }

TEST_F(DispatchTable, TypesWithoutHandlerOnlyLogTheUnknownType) {
  std::vector<Case> cases;
  // Gaps between the handled types are tried as well as values outside the range on both sides, -1
  // and 1000.
  for (int type : {0, 10, 13, 15, 18, 19, 20, 33, 36, -1, 1000})
    cases.push_back(
        {"unknown type", Msg(type, 1, 2, 3), {}, {"kiv_lcd_parse_msg enter", Unknown(type)}});
  Run(cases);
}

TEST_F(DispatchTable, SimModes) {
  std::vector<Case> cases;
  // Indexed by mode. Every known mode is reported as itself except 2, which is reported as 0.
  const int reported[] = {0, 1, 0, 3, 4, 5, 6, 7, 8};
  for (int mode = 0; mode <= 8; ++mode)
    cases.push_back({"known mode",
                     Msg(KIV_LCD_LIB_MSG_SIM, mode),
                     {{6, std::to_string(reported[mode])}},
                     {"KIV_LCD_LIB_MSG_SIM msg->module.sim = " + std::to_string(mode)}});
  // Any mode outside 0 to 8 is reported as 9. For mode 9 the event alone would look like a plain
  // relay, so the "unknow mode" line is what shows the fallback was taken.
  for (int mode : {9, 12, -1})
    cases.push_back({"unknown mode",
                     Msg(KIV_LCD_LIB_MSG_SIM, mode),
                     {{6, "9"}},
                     {"kiv_lcd_msg_sim: unknow mode, sim.mode=" + std::to_string(mode)}});
  Run(cases);
}

TEST_F(DispatchTable, SleepWakeAndBacklight) {
  const std::string sleep_log = "kiv_lcd_parse_msg KIV_LCD_LIB_MSG_SLEEP";
  Run({{"sleep", Msg(KIV_LCD_LIB_MSG_SLEEP, 1), {{22, ""}}, {sleep_log, "msg->module.sleep = 1"}}});
  EXPECT_EQ(Load(kiv_lcd_modem_sleep_flag), 1);
  // Sent while the flag is 1, so the check after it shows that an unknown sleep value neither
  // raises an event nor clears the flag.
  Run({{"unknown sleep", Msg(KIV_LCD_LIB_MSG_SLEEP, 3), {}, {"error:sleep msg mode: msg.type:3"}}});
  EXPECT_EQ(Load(kiv_lcd_modem_sleep_flag), 1);
  Run({{"wake", Msg(KIV_LCD_LIB_MSG_SLEEP, 2), {{47, ""}}, {sleep_log, "msg->module.sleep = 2"}}});
  EXPECT_EQ(Load(kiv_lcd_modem_sleep_flag), 0);
  const std::string bl = "kiv_lcd_parse_msg KIV_LCD_LIB_MSG_BACKLIGHT";
  // 1 and 2 are passed on as event 48; 3 and 0 are logged and dropped without an error line.
  Run({{"backlight 1", Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 1), {{48, "1"}}, {bl}},
       {"backlight 2", Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 2), {{48, "2"}}, {bl}},
       {"backlight 3", Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 3), {}, {bl}},
       {"backlight 0", Msg(KIV_LCD_LIB_MSG_BACKLIGHT, 0), {}, {bl}}});

  // Called directly, without a message: any non-zero argument is stored as 1, not copied, so 5
  // gives 1.
  kiv_lcd_sleep(5);
  EXPECT_EQ(Load(kiv_lcd_modem_sleep_flag), 1);
  kiv_lcd_sleep(0);
  EXPECT_EQ(Load(kiv_lcd_modem_sleep_flag), 0);
}

// The first payload value selects the LAN sub-type and the second is that sub-type's value.
lcd_lib_msg Lan(int subtype, int value) { return Msg(KIV_LCD_LIB_MSG_LAN, subtype, value); }

TEST_F(DispatchTable, LanSubTypes) {
  // The rows below depend on this starting value, because the log prints the flag as it was before
  // the message changes it.
  EXPECT_EQ(Load(net_wifi_flag), 1);
  // The log still says net_wifi_flag = 1 although the flag is 2 afterwards: the line is written
  // before the update.
  Run({{"wifi wan disconnected",
        Lan(1, 1),
        {{39, "1"}},
        {"KIV_LCD_LIB_MSG_LAN msg->module.lan = 1", "net_wifi_flag = 1,wanconn = 1",
         "current_nettype is :0;"}}});
  EXPECT_EQ(Load(net_wifi_flag), 2);
  // Neither value changes the flag, which stays 2. The unknown value 9 is logged as an error, yet
  // event 39 is still raised with it.
  Run({{"wifi wan value 3", Lan(1, 3), {{39, "3"}}, {"net_wifi_flag = 2,wanconn = 3"}},
       {"wifi wan unknown",
        Lan(1, 9),
        {{39, "9"}},
        {"net_wifi_flag = 2,wanconn = 9", "error: unknow lan ap conn type:9;",
         "current_nettype is :0;"}}});
  EXPECT_EQ(Load(net_wifi_flag), 2);
  // Value 2 puts the flag back to 1, while the log shows the old 2.
  Run({{"wifi wan connected", Lan(1, 2), {{39, "2"}}, {"net_wifi_flag = 2,wanconn = 2"}}});
  EXPECT_EQ(Load(net_wifi_flag), 1);

  // Signal values 1 and 5 pass, and 0 and 6 just outside are refused without an event. Sub-type 3
  // keeps the low byte: 300 is 256 + 44 and gives 44, and -1 gives 255. Sub-types 4 and 5 pass the
  // whole number on, as -7 and 300 show.
  Run({{"rssi 1", Lan(2, 1), {{55, "1"}}, {"net_wifi_flag = 1,wanrssi = 1"}},
       {"rssi 5", Lan(2, 5), {{55, "5"}}, {}},
       {"rssi 0", Lan(2, 0), {}, {"error: unknow lan ap rssi type:0;"}},
       {"rssi 6", Lan(2, 6), {}, {"error: unknow lan ap rssi type:6;"}},
       {"sub-type 3 low byte", Lan(3, 300), {{33, "44"}}, {}},
       {"sub-type 3 negative", Lan(3, -1), {{33, "255"}}, {}},
       {"sub-type 4", Lan(4, -7), {{56, "-7"}}, {}},
       {"sub-type 5", Lan(5, 300), {{57, "300"}}, {}},
       {"sub-type 6", Lan(6, 12), {{62, "12"}}, {}},
       {"unknown sub-type", Lan(7, 1), {}, {"error:lan msg type: msg.type:7"}},
       {"sub-type 0", Lan(0, 1), {}, {"error:lan msg type: msg.type:0"}}});
}

TEST_F(DispatchTable, SmsModes) {
  // Several modes share an event: 1 and 3 both raise 9, and 5 and 6 both raise 13. The log text
  // doubles as the row's name in failure messages.
  struct Row {
    int mode;
    const char* log;
    int event;
  } rows[] = {{0, "SMS_NV_NONE_UNREAD_SMS,callback", 61}, {1, "SMS_NV_UNREAD_SMS,callback", 9},
              {2, "SMS_RECEIVED,callback", 10},           {3, "SMS_NV_UNREAD_SMS,callback", 9},
              {4, "SMS_NV_FULL_SMS,callback", 60},        {5, "SMS_NV_TOTAL_SMS,callback", 13},
              {6, "SMS_NV_TOTAL_SMS,callback", 13},       {7, "SMS_RECV_CLASS0_MSG,callback", 63}};
  std::vector<Case> cases;
  for (const Row& r : rows)
    cases.push_back(
        {r.log,
         Msg(KIV_LCD_LIB_MSG_SMS, r.mode),
         {{r.event, ""}},
         {"KIV_LCD_LIB_MSG_SMS msg->module.sms.mode = " + std::to_string(r.mode), r.log}});
  Run(cases);
  // Mode 8 and above: the mode line and nothing after it.
  for (int mode : {8, 20, -1}) {
    // Run cannot be used here, since InOrder ignores extra lines and so cannot show that nothing
    // was logged after the mode line.
    size_t from = LogMessages().size();
    EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_MSG_SMS, mode)), Events{});
    auto lines = LogFrom(from);
    // Must stop the test when it fails, because the lines below index up to 2.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "KIV_LCD_LIB_MSG_SMS msg->module.sms.mode = " + std::to_string(mode));
    // Exchange sends a marker message after the tested one. Its "enter" line directly after the
    // mode line proves that the unknown mode logged nothing more.
    EXPECT_EQ(lines[2], "kiv_lcd_parse_msg enter") << "the marker comes next";
  }
}

TEST_F(DispatchTable, FirmwareUpdateCodeAndStatusPair) {
  const std::string log = "KIV_LCD_LIB_MSG_FOTA_TOUCHUI msg->module.fota_touchui = ";
  // The event value is the state plus 300: 1 gives 301, 63 gives 363 and -300 gives 0. States 64
  // and 65 are exceptions and give 316 and 317, not 364 and 365.
  Run({{"state 1", Msg(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, 1, 7, 8), {{42, "301"}}, {log + "1"}},
       {"state 64", Msg(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, 64, 0, 0), {{42, "316"}}, {}},
       {"state 65", Msg(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, 65, 0, 0), {{42, "317"}}, {}},
       {"state 63", Msg(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, 63, 0, 0), {{42, "363"}}, {}},
       {"state -300",
        Msg(KIV_LCD_LIB_MSG_FOTA_TOUCHUI, -300, 55, -66),
        {{42, "0"}},
        {log + "-300"}}});
  int first = 0, second = 0;
  // The pair comes from the last record sent, so 55 and -66 have replaced the earlier 7, 8 and 0,
  // 0. The negative half comes back with its sign.
  kiv_mmi_get_fotainfo(&first, &second);
  EXPECT_EQ(first, 55);
  EXPECT_EQ(second, -66);
  EXPECT_EQ(Load(fota_info_first), 55);
}

TEST_F(DispatchTable, RelaysAndLogOnlyTypes) {
  // The first five rows are logged and raise no event; the others pass their value on as the
  // event's text. The bridge record logs under the TEST name, so its wanted line differs from its
  // type. Both reject records read the same field and are told apart by the event, 67 or 68, and
  // by cs_ps, 1 or 2.
  Run({
      {"fota", Msg(KIV_LCD_LIB_MSG_FOTA, 5), {}, {"KIV_LCD_LIB_MSG_FOTA msg->module.fota = 5"}},
      {"bridge",
       Msg(KIV_LCD_LIB_MSG_BRIDGE, 6),
       {},
       {"KIV_LCD_LIB_MSG_TEST msg->module.bridge = 6"}},
      {"test", Msg(KIV_LCD_LIB_MSG_TEST, 7), {}, {"KIV_LCD_LIB_MSG_TEST msg->module.test = 7"}},
      {"fota ready",
       Msg(KIV_LCD_LIB_MSG_FOTA_MAKE_READY, 1),
       {},
       {"KIV_LCD_LIB_MSG_FOTA_MAKE_READY:module.fota_ready_status = 1"}},
      {"backlight to ui",
       Msg(KIV_LCD_LIB_MSG_SEND_BKL_TO_QT, 1),
       {},
       {"receive KIV_LCD_LIB_MSG_SEND_BKL_TO_QT msg"}},
      {"ssid key",
       Msg(KIV_LCD_LIB_MSG_SSID_KEY_ID, 3),
       {{43, "3"}},
       {"KIV_LCD_LIB_MSG_SSID_KEY_ID msg->module.ssid_key = 3",
        "KIV_LCD_LIB_SSID_KEY_E_TYPE keyType = 3"}},
      {"data usage",
       Msg(KIV_LCD_LIB_MSG_DATAUSAGE, 2),
       {{49, "2"}},
       {"receive KIV_LCD_LIB_MSG_DATAUSAGE msg msg->module.datausage.type = 2",
        "KIV_LCD_LIB_DATAUSAGE_ID type = 2"}},
      {"spn",
       Msg(KIV_LCD_LIB_SPN, -4),
       {{46, "-4"}},
       {"receive KIV_LCD_LIB_SPN msg msg->module.spn = -4"}},
      {"data limit",
       Msg(KIV_LCD_LIB_MSG_DATALIMIT, 1),
       {{50, "1"}},
       {"receive KIV_LCD_LIB_MSG_DATALIMIT msg msg->module.datalimit.type = 1",
        "KIV_LCD_LIB_DATALIMIT_ID type = 1"}},
      {"manual network",
       Msg(KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK, 4),
       {{64, "4"}},
       {"receive KIV_LCD_LIB_MSG_MANUAL_SET_NETWORK msg->module.manual_network = 4",
        "kiv_manual_network_msg manualType = 4"}},
      {"unlock network",
       Msg(KIV_LCD_LIB_MSG_UNLOCK_NETWORK, 5),
       {{65, "5"}},
       {"receive KIV_LCD_LIB_MSG_UNLOCK_NETWORK msg->module.unlock_network = 5",
        "kiv_unlock_network_msg state = 5"}},
      {"plmn mode",
       Msg(KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED, 6),
       {{66, "6"}},
       {"receive KIV_LCD_LIB_MSG_PLMN_MODE_CHANGED msg msg->module.plmn_status = 6",
        "kiv_plmn_mode_msg state = 6"}},
      {"cs reject",
       Msg(KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED, 11),
       {{67, "11"}},
       {"receive KIV_LCD_LIB_MSG_REJECT_CODE_CHANGED msg msg->module.reject_code = 11",
        "kiv_reject_code_msg state = 11, cs_ps =1 "}},
      {"ps reject",
       Msg(KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED, 15),
       {{68, "15"}},
       {"receive KIV_LCD_LIB_MSG_PS_REJECT_CODE_CHANGED msg msg->module.reject_code = 15",
        "kiv_reject_code_msg state = 15, cs_ps =2 "}},
      {"usb rndis",
       Msg(KIV_LCD_LIB_MSG_USB_RNDIS, 1),
       {{69, "1"}},
       {"receive KIV_LCD_LIB_MSG_USB_RNDIS msg->module.usb_rndis = 1"}},
      {"wifi driver",
       Msg(KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS, 0),
       {{71, "0"}},
       {"receive KIV_LCD_LIB_MSG_WIFI_DRIVER_STATUS msg->module.driver_status = 0",
        "kiv_wifi_driver_status_msg status = 0"}},
  });
}

// Types 1, 2, 8, 14 and 21 go to the power and key handlers; the dispatch
// itself logs (and for the power state raises 51 first).
TEST_F(Dispatch, PowerBatteryKeyRecordsReachTheirHandlers) {
  // Taken once before all four messages, so the order check at the end runs across the whole
  // sequence.
  size_t from = LogMessages().size();
  Events power = Exchange(Msg(KIV_LCD_LIB_MSG_POWER, 3));
  // front() on an empty list is undefined, so the test must stop here if no event came.
  ASSERT_FALSE(power.empty());
  // Just the first event is compared, because the power handler may add its own after it.
  EXPECT_EQ(power.front(), (Event{51, "3"}));
  Exchange(Msg(KIV_LCD_LIB_MSG_BATTERY, 3, 40));
  Exchange(Msg(KIV_LCD_LIB_MSG_KEY, 9, 1));
  Exchange(Msg(KIV_LCD_LIB_MSG_KEY_TEST, 9));
  auto lines = LogFrom(from);
  // The events of the last three records are left unchecked; these lines show that each record
  // reached its branch. The UICallback line after "power type:3;" confirms that event 51 is raised
  // after the type is logged.
  EXPECT_TRUE(InOrder(
      lines,
      {"KIV_LCD_LIB_MSG_POWER msg->module.power = 3", "power type:3;",
       "UICallback: type=51,value=3", "KIV_LCD_LIB_MSG_BATTERY battery.type = 3",
       "KIV_LCD_LIB_MSG_KEY msg->module.key", "KIV_LCD_LIB_MSG_KEY_TEST msg->module.test_key = 9"}))
      << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace kvdtest
