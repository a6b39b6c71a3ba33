// SPDX-License-Identifier: Apache-2.0
// The idle screen's main state machine, the SIM and WPS reports that feed
// it, and the title-bar values each state shows.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "events/events_fixture.h"

namespace kvdtest {
namespace {

// Calls kiv_set_main_state and the SIM and WPS report routines directly, with no server thread,
// and checks the exported words and texts they leave. The state is a pair, main_state and
// pre_main_state, the second remembering where to return; most tests plant both before a request
// so that the outcome does not hang on earlier calls. The log serves as a second output: it tells
// which refresh ran and shows whether requests from several threads overlapped. Tests that expect
// start-up values rely on a process of their own.
constexpr int kNone = -1;

// One transition: the planted pair and the request, then the expected pair and the refresh that
// ran (kNone for no refresh). For example {1, 3, 2, 3, 3, 3}: request 2 in state 1 with 3
// remembered moves to 3, keeps 3 remembered and refreshes the state 3 display.
struct Row {
  int main, pre, request;
  int new_main, new_pre, shown;
};

// Which title-bar refresh a request ran: the log line of the state, or for
// the SIM state (which logs nothing) the entries it writes.
int Shown(const std::vector<std::string>& lines) {
  // Lines are compared whole, so these must stay equal to what the refresh routines log.
  const struct {
    const char* line;
    int state;
  } logs[] = {{"kiv_send_msg_state_network_name", 0},
              {"kiv_send_msg_state_no_service", 3},
              {"kiv_send_msg_state_connecting", 5},
              {"kiv_send_msg_state_wps", 7}};
  // A logged refresh wins over the entry check below, which is only reached when none of the four
  // lines is present.
  for (const auto& line : lines)
    for (const auto& l : logs)
      if (line == l.line) return l.state;
  // Works only if the caller has overwritten the entries before the request; a 0 and 1 left by an
  // earlier SIM refresh would otherwise count as a new one.
  if (Load(cap_hardware_picinfo[KIV_PICINFO_NET_TYPE]) == 0 &&
      Load(cap_hardware_picinfo[KIV_PICINFO_ROAM]) == 1)
    return 1;
  // Distinct from every state number, since 0 is a real state here.
  return kNone;
}

// The writing side of Load: a release store that pairs with its acquire load, so a word can be
// changed while another thread reads it.
void Put(int32_t& word, int32_t v) { __atomic_store_n(&word, v, __ATOMIC_RELEASE); }

// Each row plants its whole starting state, so rows can be added or reordered freely. State 7 is
// the special one: requests 1 to 6 leave it shown and at most change what is remembered, so that
// request 8 can return to the right display.
TEST(MainState, TransitionTable) {
  const Row rows[] = {
      // request 0: operator name changed
      {0, 3, 0, 0, 0, 0},
      {5, 0, 0, 5, 0, kNone},
      {1, 0, 0, 1, 0, kNone},
      {7, 3, 0, 7, 3, kNone},
      // 1: SIM problem
      {0, 5, 1, 1, 0, 1},
      {3, 0, 1, 1, 3, 1},
      {5, 0, 1, 1, 5, 1},
      {1, 3, 1, 1, 3, 1},
      {7, 0, 1, 7, 1, kNone},
      // 2: SIM complete
      {1, 3, 2, 3, 3, 3},
      {1, 0, 2, 0, 0, 0},
      {1, 5, 2, 5, 5, 5},
      {7, 1, 2, 7, 0, kNone},
      {0, 3, 2, 0, 3, kNone},
      {3, 0, 2, 3, 0, kNone},
      // 3: no service
      {0, 5, 3, 3, 0, 3},
      {3, 5, 3, 3, 5, 3},
      {1, 0, 3, 1, 3, 1},
      {5, 0, 3, 5, 3, 5},
      {7, 0, 3, 7, 3, kNone},
      {7, 1, 3, 7, 1, kNone},
      // 4: service
      {0, 3, 4, 0, 0, 0},
      {3, 5, 4, 0, 0, 0},
      {1, 3, 4, 1, 0, 1},
      {5, 3, 4, 5, 0, kNone},
      {5, 1, 4, 5, 1, kNone},
      {7, 3, 4, 7, 0, kNone},
      // 5: connecting
      {0, 3, 5, 5, 0, 5},
      {3, 0, 5, 5, 3, 5},
      {7, 0, 5, 7, 5, kNone},
      {1, 0, 5, 1, 0, kNone},
      {5, 3, 5, 5, 3, kNone},
      // 6: connecting ended
      {0, 5, 6, 0, 0, kNone},
      {5, 0, 6, 0, 0, 0},
      {5, 3, 6, 3, 0, 3},
      {1, 5, 6, 1, 0, kNone},
      {7, 5, 6, 7, 0, kNone},
      {3, 1, 6, 3, 1, kNone},
      // 7: WPS
      {0, 3, 7, 7, 0, 7},
      {1, 0, 7, 7, 1, 7},
      {3, 0, 7, 7, 3, 7},
      {5, 3, 7, 7, 5, 7},
      {7, 1, 7, 7, 1, kNone},
      // 8: WPS close
      {0, 3, 8, 0, 0, kNone},
      {7, 1, 8, 1, 0, 1},
      {7, 5, 8, 5, 0, 5},
      {7, 0, 8, 0, 0, 0},
      {1, 3, 8, 1, 3, kNone},
      {3, 0, 8, 3, 0, kNone},
      {5, 0, 8, 5, 0, kNone},
      // out of range
      {7, 1, 9, 0, 0, 0},
      {5, 3, -1, 0, 0, 0},
      {1, 3, 1000, 0, 0, 0},
  };
  // Three different values, so that a refresh copying a word into the wrong entry is noticed.
  Put(cur_signal, 11);
  Put(cur_net_type, 12);
  Put(cur_roam, 13);
  for (const Row& r : rows) {
    SCOPED_TRACE("main " + std::to_string(r.main) + " pre " + std::to_string(r.pre) + " request " +
                 std::to_string(r.request));
    Put(main_state, r.main);
    Put(pre_main_state, r.pre);
    // 99 is a value no refresh here writes; an entry still holding it was not touched.
    for (auto& e : cap_hardware_picinfo) Put(e, 99);
    // Marks the end of the log so far, so that only lines of this request are looked at below.
    size_t from = LogMessages().size();
    kiv_set_main_state(r.request);
    auto all = LogMessages();
    std::vector<std::string> lines(all.begin() + static_cast<long>(from), all.end());
    EXPECT_EQ(Load(main_state), r.new_main);
    EXPECT_EQ(Load(pre_main_state), r.new_pre);
    EXPECT_EQ(Shown(lines), r.shown);
    // Must stop the test here: front() and back() on an empty vector are undefined.
    ASSERT_FALSE(lines.empty());
    // The begin line prints the request, then the old pair with the remembered state first. The
    // row {1, 3, 2, 3, 3, 3} gives "2,3,1".
    EXPECT_EQ(lines.front(), "kiv_set_main_state begin main_state: " + std::to_string(r.request) +
                                 "," + std::to_string(r.pre) + "," + std::to_string(r.main));
    // Here too the remembered state comes before the main one, now with the new values.
    EXPECT_EQ(lines.back(), "kiv_set_main_state end main_state:" + std::to_string(r.new_pre) +
                                ", " + std::to_string(r.new_main));
    // The normal display is the one that copies the current signal, network type and roaming words
    // into entries 0 to 2.
    if (r.shown == 0) {
      EXPECT_EQ(Load(cap_hardware_picinfo[0]), 11);
      EXPECT_EQ(Load(cap_hardware_picinfo[1]), 12);
      EXPECT_EQ(Load(cap_hardware_picinfo[2]), 13);
    }
    EXPECT_EQ(Load(cap_hardware_picinfo[3]), 99) << "entries 3-7 belong to others";
  }
}

TEST(MainState, LogLinesOfOddRequests) {
  const struct {
    int main;
    const char* line;
  } closes[] = {{1, "unknow state: KIV_MAIN_SIM_STATE to KIV_MAIN_WPS_CLOSE"},
                {3, "unknow state: KIV_MAIN_NO_SERVICE to KIV_MAIN_WPS_CLOSE"},
                {5, "unknow state: KIV_MAIN_PPP_CONNECTING to KIV_MAIN_WPS_CLOSE"}};
  for (const auto& c : closes) {
    // The remembered state is not planted, because the line expected depends only on the state the
    // close arrives in.
    Put(main_state, c.main);
    kiv_set_main_state(KIV_MAIN_WPS_CLOSE);
    EXPECT_TRUE(LogHas(c.line));
  }
  // Starting from 7 shows that an out-of-range request leaves even the WPS display, which ordinary
  // requests do not.
  Put(main_state, 7);
  kiv_set_main_state(-1);
  auto lines = LogMessages();
  // Guards the size() - 3 index below against wrapping round.
  ASSERT_GE(lines.size(), 3u);
  // The default line comes after the refresh, before the end line.
  EXPECT_EQ(lines[lines.size() - 3], "kiv_send_msg_state_network_name");
  EXPECT_EQ(lines[lines.size() - 2], "kiv_set_main_state default state");
}

TEST(MainState, SimDisplayShowsNoSignalWithoutSim) {
  Put(cap_hardware_picinfo[0], 4);
  kiv_lcd_sim_state(3);  // SIM busy: card present
  EXPECT_EQ(Load(cap_hardware_picinfo[0]), 4);
  // Both reports request the SIM state, and this one arrives with it already set. The repeated
  // request must still refresh, and only a missing card puts 6 in the signal entry.
  kiv_lcd_sim_state(2);  // no SIM
  EXPECT_EQ(Load(cap_hardware_picinfo[0]), 6);
  EXPECT_EQ(Load(cap_hardware_picinfo[1]), 0);
  EXPECT_EQ(Load(cap_hardware_picinfo[2]), 1);
}

TEST(MainState, SimReports) {
  // Of these reports only 2 and 7 mean there is no usable card; a locked or busy card still counts
  // as valid.
  const struct {
    int report;
    int valid;
    const char* text;
  } rows[] = {{2, 0, "Insert SIM"}, {3, 1, "SIM Busy"},    {4, 1, "SIM Lock"},  {5, 1, "PIN Lock"},
              {6, 1, "PUK Lock"},   {7, 0, "Invalid SIM"}, {8, 1, "PUK Locked"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.report);
    // Each report starts from the normal display, so that reaching the SIM state is due to this
    // report and not the one before.
    Put(main_state, 0);
    Put(pre_main_state, 0);
    kiv_lcd_sim_state(r.report);
    EXPECT_EQ(Load(sim_card_valid), r.valid);
    EXPECT_STREQ(pin_str, r.text);
    EXPECT_EQ(Load(main_state), KIV_MAIN_SIM_STATE);
  }
  // Ready: the SIM text stays, the display goes back.
  kiv_lcd_sim_state(2);
  // The loop left state 1 with 0 remembered, and report 2 kept that pair, so ready becomes request
  // 2 on (1, 0) and ends at 0.
  kiv_lcd_sim_state(1);
  EXPECT_EQ(Load(sim_card_valid), 1);
  EXPECT_STREQ(pin_str, "Insert SIM");
  EXPECT_EQ(Load(main_state), 0);
  // Unknown reports change nothing and submit nothing.
  size_t lines = LogMessages().size();
  // Every request logs at least a begin line, so an unchanged log length shows that none was
  // submitted.
  kiv_lcd_sim_state(9);
  kiv_lcd_sim_state(0);
  EXPECT_EQ(LogMessages().size(), lines);
  EXPECT_EQ(Load(sim_card_valid), 1);

  // SIM ready while WPS is shown: only the remembered state changes.
  Put(main_state, 7);
  // With the SIM state remembered, closing WPS would bring back the SIM display; ready has to
  // replace it by 0 although nothing visible changes.
  Put(pre_main_state, 1);
  kiv_lcd_sim_state(1);
  EXPECT_EQ(Load(main_state), 7);
  EXPECT_EQ(Load(pre_main_state), 0);
}

TEST(MainState, WpsTexts) {
  // The start-up value, so this has to come before the first report.
  EXPECT_STREQ(wps_string, " ");
  kiv_lcd_wps_state(1);
  EXPECT_STREQ(wps_string, "WPS Active Waiting");
  EXPECT_EQ(Load(main_state), KIV_MAIN_WPS_STATE);
  kiv_lcd_wps_state(2);
  EXPECT_STREQ(wps_string, "WPS Active");
  EXPECT_EQ(Load(main_state), KIV_MAIN_WPS_STATE);
  kiv_lcd_wps_state(3);
  EXPECT_STREQ(wps_string, "WPS Deactive");
  // An unknown report leaves the same text as a failure; only its log line tells the two apart.
  kiv_lcd_wps_state(4);
  EXPECT_STREQ(wps_string, "WPS Deactive");
  for (const char* line : {"kiv_lcd_wps_state:1;", "wps active...", "wps success...",
                           "wps failed...", "kiv_lcd_wps_state default: 4"})
    EXPECT_TRUE(LogHas(line)) << line;
  // The close ends at 0 because the first report remembered 0 and the later ones did not overwrite
  // it with 7.
  kiv_set_main_state(KIV_MAIN_WPS_CLOSE);
  EXPECT_EQ(Load(main_state), KIV_MAIN_NETWORK_NAME);
}

TEST(MainState, PerRequestEntryPoints) {
  using Fn = void (*)(int);
  const struct {
    Fn fn;
    int request;
  } entries[] = {{kiv_main_state_case_sim_state, 1},      {kiv_main_state_case_sim_complete, 2},
                 {kiv_main_state_case_no_service, 3},     {kiv_main_state_case_net_lte, 4},
                 {kiv_main_state_case_ppp_connecting, 5}, {kiv_main_state_case_ppp_disconnect, 6},
                 {kiv_main_state_case_wps_state, 7},      {kiv_main_state_case_wps_close, 8}};
  // From the normal display each entry point acts as its request would.
  for (const auto& e : entries) {
    // kiv_set_main_state supplies the expected pair, so the transitions are spelled out only in
    // the table above. Request 5, for example, gives 5 with 0 remembered.
    SCOPED_TRACE(e.request);
    Put(main_state, 0);
    Put(pre_main_state, 0);
    kiv_set_main_state(e.request);
    int want_main = Load(main_state), want_pre = Load(pre_main_state);
    Put(main_state, 0);
    Put(pre_main_state, 0);
    e.fn(e.request);
    EXPECT_EQ(Load(main_state), want_main);
    EXPECT_EQ(Load(pre_main_state), want_pre);
  }
}

// Makes no call that changes state, since it checks what the words hold before the first request.
TEST(MainState, InitialDisplayRecords) {
  EXPECT_EQ(Load(main_state), 0);
  EXPECT_EQ(Load(pre_main_state), 0);
  EXPECT_EQ(Load(cur_roam), 1);
  EXPECT_STREQ(pin_str, " ");
  EXPECT_STREQ(power_off_str, "Power Off...");
  EXPECT_STREQ(no_service_string, " ");
  EXPECT_STREQ(null_string, " ");
  EXPECT_STREQ(Hardware_Operator, " ");
  EXPECT_STREQ(Hardware_Net_Time, " ");
  EXPECT_STREQ(Hardware_Net_Traffic, "");
  EXPECT_EQ(Load(hardware_strinfo_array[0]), nullptr);
  EXPECT_EQ(Load(net_wifi_flag), 1);
  // Makes the 64-byte comparison below cover the record exactly.
  static_assert(sizeof app_static_info == 64);
  // The expected image is 2 at offset 0, "IDLE" from offset 4, 2 at offset 44 and zeros elsewhere.
  // Comparing bytes fixes the layout as well as the values.
  unsigned char want[64] = {};
  want[0] = 2;
  std::memcpy(want + 4, "IDLE", 4);
  want[44] = 2;
  EXPECT_EQ(std::memcmp(&app_static_info, want, 64), 0);
  for (int32_t v : current_real_picinfo) EXPECT_EQ(v, 0);
}

// Requests from two threads while a third reads the state as the user
// interface does: every request is applied whole.
TEST(MainState, ConcurrentRequestsAreSerialised) {
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!stop) {
      int m = Load(main_state);
      // These are the only states the two writers can reach from 0. If connecting arrives during
      // WPS, (7, 0) becomes (7, 5) and the close shows 5; if the disconnect comes first, 0 is
      // remembered again.
      if (m != 0 && m != 5 && m != 7) ++bad;
    }
  });
  std::thread connecting([] {
    for (int i = 0; i < 300; ++i) {
      kiv_set_main_state(KIV_MAIN_PPP_CONNECTING);
      kiv_set_main_state(KIV_MAIN_PPP_DISCONNECT);
    }
  });
  std::thread wps([] {
    for (int i = 0; i < 300; ++i) {
      kiv_set_main_state(KIV_MAIN_WPS_STATE);
      kiv_set_main_state(KIV_MAIN_WPS_CLOSE);
    }
  });
  connecting.join();
  wps.join();
  // Set only after both writers are done, so the reader watches during the whole run.
  stop = true;
  reader.join();
  EXPECT_EQ(bad.load(), 0);
  // Each request saw the pair whole: the log's begin/end pairs never interleave.
  auto lines = LogMessages();
  // True between a begin line and its end line. A second begin while it is true means two requests
  // ran at the same time.
  bool inside = false;
  for (const auto& line : lines) {
    if (line.rfind("kiv_set_main_state begin", 0) == 0) {
      EXPECT_FALSE(inside);
      inside = true;
    } else if (line.rfind("kiv_set_main_state end", 0) == 0) {
      EXPECT_TRUE(inside);
      inside = false;
    }
  }
}

}  // namespace
}  // namespace kvdtest
