// SPDX-License-Identifier: Apache-2.0
// WAN status commands and the connection texts of the idle screen.
#include <string>
#include <vector>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

using WanCommands = EventServiceTest;

// Sends WAN commands to the running service and compares the UI events they cause, then tests the
// idle-screen text functions by direct calls. A command's number selects the event type, and its
// text is either passed on or turned into a number. Connection reports also move ppp_connect_state
// and the main state, which decide whether live or blank texts are shown. The display tests
// therefore set the connection state before they ask for a text.
struct WanCase {
  int command;
  std::string value;
  Events want;
};

TEST_F(WanCommands, WordsAndPassedOnTexts) {
  // Command 2 reports a class number: the technology words must match in full and in case, so
  // "LTE" gives 4 but "lte" and "GSM1" give 0. The service words are accepted in more than one
  // spelling. Unknown words still cause an event with 0, while the unknown commands 0 and 10 cause
  // none.
  const std::vector<WanCase> cases = {
      {1, "3", {{14, "3"}}},
      {2, "LTE", {{17, "4"}}},
      {2, "lte", {{17, "0"}}},
      {2, "Lte", {{17, "0"}}},
      {2, "GSM", {{17, "2"}}},
      {2, "GSM1", {{17, "0"}}},
      {2, "EDGE", {{17, "2"}}},
      {2, "GPRS", {{17, "2"}}},
      {2, "UMTS", {{17, "3"}}},
      {2, "HSPA+", {{17, "3"}}},
      {2, "DC-HSPA+", {{17, "3"}}},
      {2, "hspa", {{17, "0"}}},
      {2, "limited service", {{17, "8"}}},
      {2, "Limited_Service_Lte", {{17, "8"}}},
      {2, "No Service", {{17, "9"}}},
      {2, "no_service", {{17, "9"}}},
      {2, "", {{17, "0"}}},
      {3, "Home", {{15, "1"}}},
      {3, "Internal", {{15, "2"}}},
      {3, "International", {{15, "3"}}},
      {3, "home", {{15, "0"}}},
      {4, "Carrier One", {{16, "Carrier One"}}},
      {5, "auto_dial", {{58, "1"}}},
      {5, "manual_dial", {{58, "2"}}},
      {5, "Auto_dial", {{58, "0"}}},
      {7, "item seven", {{59, "item seven"}}},
      {8, "2.50MB", {{53, "2.50MB"}}},
      {9, "nine", {{54, "nine"}}},
      {0, "x", {}},
      {10, "x", {}},
  };
  for (const WanCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + c.value);
    EXPECT_EQ(Exchange(Wan(c.command, c.value)), c.want);
  }
  EXPECT_TRUE(LogHas("error: unknow wan cmd:10;"));
  EXPECT_TRUE(LogHas("signalbar is:3;"));
  // Roaming is logged both as the word received and as the number made from it, here Internal and
  // 2.
  EXPECT_TRUE(LogHas("roam is:Internal;"));
  EXPECT_TRUE(LogHas("roam is:2;"));
  EXPECT_TRUE(LogHas("nettype is:DC-HSPA+;"));
  // The length 11 is that of "Carrier One", which the message helper fills in when no length is
  // passed.
  EXPECT_TRUE(LogHas("KIV_LCD_LIB_MSG_WAN wan.type = 4,wan.length=11,wan.value=Carrier One"));

  // The class last reported stays for the user interface.
  Exchange(Wan(2, "UMTS"));
  // The last type-2 row in the table left the class at 0, so 3 can only come from the UMTS report
  // just sent.
  EXPECT_EQ(Load(current_nettype), 3);
}

TEST_F(WanCommands, LengthAndValueLimits) {
  // 65 is one past the limit and -1 is below the range; both are refused before an event is sent.
  // The 64 further down is accepted, and its 10-character text still ends at its terminator.
  EXPECT_EQ(Exchange(Wan(4, "Carrier", 65)), Events{});
  EXPECT_TRUE(LogHas("error: wan cmd length is too long:65;"));
  EXPECT_EQ(Exchange(Wan(4, "Carrier", -1)), Events{});
  EXPECT_TRUE(LogHas("error: wan cmd length is too long:-1;"));
  EXPECT_EQ(Exchange(Wan(4, "0123456789", 64)), (Events{{16, "0123456789"}}));

  // 64 characters and no terminator, with more text right behind the
  // field: taken as the 64 characters, never more.
  std::string full(64, 'A');
  lcd_lib_msg m = Wan(4, full, 64);
  // The fill starts after the WAN structure, so the command stays intact and a read running too
  // far would show Zs in the event or the log.
  std::memset(m.module.raw + sizeof(lcd_wan_msg), 'Z', sizeof m.module.raw - sizeof(lcd_wan_msg));
  EXPECT_EQ(Exchange(m), (Events{{16, full}}));
  // Two log lines with different spacing print the value, so each has to keep to the 64
  // characters.
  EXPECT_TRUE(LogHas("wan.type = 4,wan.length = 64,wan.value = " + full));
  EXPECT_TRUE(LogHas("KIV_LCD_LIB_MSG_WAN wan.type = 4,wan.length=64,wan.value=" + full));
}

TEST_F(WanCommands, ConnectionStatesTextsAndMainState) {
  // Stored before connecting, because the connected report reads this item and sends it as event
  // 53.
  SetItem("realtime_tx_bytes", "123456789");

  EXPECT_EQ(Exchange(Wan(6, "ppp_connecting")), (Events{{21, "0"}}));
  // Event values and stored states are numbered differently: connecting is 0 in the event but 1
  // here, connected is 1 and 2, disconnected is 3 and 0.
  EXPECT_EQ(Load(ppp_connect_state), 1);
  EXPECT_EQ(Load(main_state), KIV_MAIN_PPP_CONNECTING);
  EXPECT_STREQ(ppp_state_str, " ");
  EXPECT_STREQ(Hardware_Net_Time, " ");
  EXPECT_STREQ(Hardware_Net_Traffic, " ");

  // Connected: the traffic from the store, then the state event; the
  // connecting display is replaced by the one it had replaced.
  EXPECT_EQ(Exchange(Wan(6, "ppp_connected")), (Events{{53, "123456789"}, {21, "1"}}));
  EXPECT_EQ(Load(ppp_connect_state), 2);
  EXPECT_EQ(Load(main_state), KIV_MAIN_NETWORK_NAME);
  EXPECT_STREQ(ppp_state_str, "Connected");
  EXPECT_TRUE(LogHas("PPP_CONNECTED show init netflow data"));
  EXPECT_TRUE(LogHas("recv connected"));

  // Disconnecting and unrecognised words change nothing.
  EXPECT_EQ(Exchange(Wan(6, "ppp_disconnecting")), (Events{{21, "2"}}));
  // Only the capital C differs from the known word, yet the result is the unrecognised value 5.
  EXPECT_EQ(Exchange(Wan(6, "ppp_Connected")), (Events{{21, "5"}}));
  EXPECT_EQ(Load(ppp_connect_state), 2);
  EXPECT_STREQ(ppp_state_str, "Connected");

  EXPECT_EQ(Exchange(Wan(6, "ppp_disconnected")), (Events{{21, "3"}}));
  EXPECT_EQ(Load(ppp_connect_state), 0);
  EXPECT_STREQ(ppp_state_str, "Disconnected");
  // These compare addresses, not texts: after a disconnect the display slots must point at the
  // blank areas instead of the live cur_ buffers.
  EXPECT_EQ(Load(hardware_strinfo_array[1]), Hardware_Net_Time);
  EXPECT_EQ(Load(hardware_strinfo_array[2]), Hardware_Net_Traffic);
  EXPECT_STREQ(Hardware_Net_Time, " ");
  EXPECT_TRUE(LogHas("kiv_send_msg_state_disconnect"));
  EXPECT_TRUE(LogHas("in ppp status current_nettype is 0 end"));

  // Both IPv6 words count as connected; an unreadable traffic item gives
  // the empty text and the rest goes on.
  EXPECT_EQ(Exchange(Wan(6, "ipv6_connected")), (Events{{53, "123456789"}, {21, "1"}}));
  // The SQLite side files are removed too, so the item cannot be recovered from the write-ahead
  // log.
  std::remove((Root() + "/nvconfig.db").c_str());
  std::remove((Root() + "/nvconfig.db-wal").c_str());
  std::remove((Root() + "/nvconfig.db-shm").c_str());
  EXPECT_EQ(Exchange(Wan(6, "ipv4_ipv6_connected")), (Events{{53, ""}, {21, "1"}}));
  EXPECT_TRUE(LogHas("error: read failed!---realtime_tx_bytes"));
}

// The connecting report takes over the display from no-service, and the
// connected one gives it back.
TEST_F(WanCommands, ConnectingRemembersTheStateItReplaced) {
  kiv_set_main_state(KIV_MAIN_NO_SERVICE);
  Exchange(Wan(6, "ppp_connecting"));
  EXPECT_EQ(Load(main_state), KIV_MAIN_PPP_CONNECTING);
  EXPECT_EQ(Load(pre_main_state), KIV_MAIN_NO_SERVICE);
  Exchange(Wan(6, "ppp_disconnected"));
  EXPECT_EQ(Load(main_state), KIV_MAIN_NO_SERVICE);
  // The connecting state just left is not remembered; a later step back would lead to the network
  // name.
  EXPECT_EQ(Load(pre_main_state), KIV_MAIN_NETWORK_NAME);
}

TEST(WanDisplay, TrafficTexts) {
  constexpr uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;
  // A unit changes only above 1024, so 1048576 is still 1024KB and one byte more is 1.00MB. The
  // rows fit two decimals cut to five characters with no trailing point: 1023.999 becomes 1024.00,
  // then 1024, and 123.456 becomes 123.46, then 123.4. Larger amounts stop at 99999GB.
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0.00KB"},
      {1536, "1.50KB"},
      {1048575, "1024KB"},
      {1048576, "1024KB"},
      {1048577, "1.00MB"},
      {GiB, "1024MB"},
      {1610612736, "1.50GB"},
      {123456 * GiB, "99999GB"},
      {99999 * GiB, "99999GB"},
      {99999 * GiB - 1, "99999GB"},
      {static_cast<uint64_t>(12345.67 * GiB), "12345GB"},
      {static_cast<uint64_t>(123.456 * MiB), "123.4MB"},
      {~0ull, "99999GB"},
  };
  kiv_lcd_ppp_state(1);  // connected: live texts are kept
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    kiv_mmi_net_flow_disp(c.bytes);
    EXPECT_STREQ(cur_Hardware_Net_Traffic, c.text);
    EXPECT_EQ(Load(hardware_strinfo_array[2]), cur_Hardware_Net_Traffic);
  }
  EXPECT_TRUE(LogHas("Hardware_Net_Traffic 1.50GB"));

  // Not connected: the blank text, whatever the count.
  kiv_lcd_ppp_state(3);
  // When connected, 1536 would read 1.50KB, so the blank proves that the count is ignored.
  kiv_mmi_net_flow_disp(1536);
  EXPECT_STREQ(cur_Hardware_Net_Traffic, " ");
  EXPECT_STREQ(Hardware_Net_Traffic, " ");
  EXPECT_EQ(Load(hardware_strinfo_array[2]), Hardware_Net_Traffic);
}

TEST(WanDisplay, ConnectTimeTexts) {
  // Hours and minutes, with leftover seconds dropped and hours not wrapped at 24: 360119 seconds
  // is 100 hours, 1 minute and 59 seconds, shown as 100:01.
  const struct {
    uint64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00"},    {59, "00:00"},      {3599, "00:59"},        {3600, "01:00"},
               {3661, "01:01"}, {360000, "100:00"}, {360059 + 60, "100:01"}};
  kiv_lcd_ppp_state(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    kiv_lcd_net_time_disp(c.seconds);
    EXPECT_STREQ(cur_Hardware_Net_Time, c.text);
    EXPECT_EQ(Load(hardware_strinfo_array[1]), cur_Hardware_Net_Time);
  }
  EXPECT_TRUE(LogHas("Hardware_Net_Time 100:00"));

  // The argument follows the numbers of event 21, not those of ppp_connect_state, where 0 means
  // disconnected.
  kiv_lcd_ppp_state(0);  // connecting is not connected
  NotifyMMI_DILE_ConnectTime("12:34");
  EXPECT_STREQ(cur_Hardware_Net_Time, " ");
  EXPECT_STREQ(Hardware_Net_Time, " ");
  EXPECT_EQ(Load(hardware_strinfo_array[1]), Hardware_Net_Time);

  // A long text is cut to the 127 characters of its area.
  kiv_lcd_ppp_state(1);
  std::string long_text(300, 'x');
  NotifyMMI_DILE_DataAmount(long_text.c_str());
  // Equality also proves that a terminator follows the 127th character.
  EXPECT_EQ(std::string(cur_Hardware_Net_Traffic), long_text.substr(0, 127));
}

TEST(WanDisplay, ProviderNameRefreshesTheMainStateOnlyWhenItChanges) {
  EXPECT_STREQ(Hardware_Operator, " ");
  kiv_lcd_provider_name("Carrier One");
  EXPECT_STREQ(Hardware_Operator, "Carrier One");
  EXPECT_TRUE(LogHas("Hardware_Operator Carrier One"));
  // This line shows that the new name triggered a main-state refresh; the repeated name below must
  // add no line at all.
  EXPECT_TRUE(LogHas("kiv_set_main_state begin main_state: 0,0,0"));
  size_t lines = LogMessages().size();
  kiv_lcd_provider_name("Carrier One");
  EXPECT_EQ(LogMessages().size(), lines);
}

TEST(WanDisplay, NetworkTypeWithoutText) {
  // A null text must be reported in the log rather than read.
  kiv_lcd_wan_nettype(nullptr);
  EXPECT_TRUE(LogHas("error: nettype value is NULL"));
}

}  // namespace
}  // namespace kvdtest
