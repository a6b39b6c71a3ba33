// SPDX-License-Identifier: Apache-2.0
// kiv-idle: the idle screen of the device in a terminal.
//
// Registers the callback (on the job thread: the first registration waits
// for the device's message daemon), hands what the events tell back to the
// library's display state (operator, SIM, service, roaming, traffic), and
// draws every 100 ms from that state as the device does: the title bar,
// the situation of the main state, the connection with its time and
// traffic, the library's pages, a panel, the details panel (readings and
// last events, key r), the status line and the keys. Below the smallest
// size it says so instead. Exchanges run on the job thread; drawing never
// waits for one.
#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "mmi_main.h"
#include "mmi_message.h"
#include "mmi_power.h"

namespace idle {
namespace {

struct KeyDef {
  int ch;
  std::string label;
  std::function<void()> run;
};

// The power records the screen follows (others leave it as it is).
constexpr int kPowerOn = 2, kPowerOffCharging = 4, kPowerOff = 6;

// What the events told, kept for drawing (all under `mu`).
struct Screen {
  std::mutex mu;
  std::map<int, std::string> last;  // event -> last value
  std::deque<std::string> log;      // last events, newest first
  bool registered = false;
  bool low_battery = false;  // LOW: from the low-battery event (Follow)
  bool asleep = false;       // screen switched off (sleep event or key z)
  int power = kPowerOn;      // the last power record
  long long connect_seconds = 0;
  int unread_sms = -1;
  std::string status = "starting: waiting for the device's message daemon...";
  std::function<bool()> status_holds;  // the status stays while true
  std::string status_panel;            // ... and while this panel is shown
  std::string panel_title;
  std::vector<std::string> panel;
  std::function<void(int)> turn;  // the panel's pages
  bool details = false;
  std::vector<std::string> readings;
  // Prompt on the drawing thread.
  bool prompting = false;
  std::string prompt_label, prompt_text;
  bool prompt_secret = false;
  std::function<void(const std::string&)> prompt_done;
};

Screen& screen() {
  static Screen* s = new Screen;  // the library's thread may outlive main
  return *s;
}

std::vector<KeyDef>& keys() {
  static std::vector<KeyDef> k;
  return k;
}

std::vector<std::function<void()>>& startups() {
  static std::vector<std::function<void()>> s;
  return s;
}

std::vector<std::function<void(int, const std::string&)>>& hooks() {
  static std::vector<std::function<void(int, const std::string&)>> h;
  return h;
}

// ---- The job thread ----------------------------------------------------------------

struct Jobs {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::pair<std::string, std::function<std::string()>>> queue;
};

Jobs& jobs() {
  static Jobs* j = new Jobs;
  return *j;
}

// What the job running now asked for its result (the job thread's own).
thread_local bool in_job = false;
thread_local std::function<bool()> job_holds;
thread_local std::string job_panel;

// What makes a panel the same panel as it is read again: its title up to
// the first count, number or note ("SMS inbox ", "Wi-Fi clients ").
std::string PanelKind(const std::string& title) {
  return title.substr(0, title.find_first_of("0123456789(#"));
}

void SetStatus(Screen& s, const std::string& text, std::function<bool()> holds = nullptr,
               const std::string& panel = "") {
  s.status = text;
  s.status_holds = std::move(holds);
  s.status_panel = panel;
}

void JobLoop() {
  Jobs& j = jobs();
  in_job = true;
  for (;;) {
    std::pair<std::string, std::function<std::string()>> job;
    {
      std::unique_lock<std::mutex> lock(j.mu);
      j.cv.wait(lock, [&] { return !j.queue.empty(); });
      job = std::move(j.queue.front());
      j.queue.pop_front();
    }
    if (!job.first.empty()) {
      std::lock_guard<std::mutex> lock(screen().mu);
      SetStatus(screen(), job.first + " ...");
    }
    job_holds = nullptr;
    job_panel.clear();
    std::string result = job.second();
    std::lock_guard<std::mutex> lock(screen().mu);
    if (!result.empty()) SetStatus(screen(), result, std::move(job_holds), job_panel);
  }
}

// ---- Events (the library's server thread) ------------------------------------------

bool ToNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

// What the user interface hands back to the library's display state: the
// operator name, the SIM report, service or none (network types 8 and 9
// have no service, 2 to 4 have), roaming, and the traffic.
void HandBack(int event, const std::string& value, bool number, long long n) {
  switch (event) {
    case UI_EVENT_PROVIDER:
      kiv_lcd_provider_name(value.c_str());
      break;
    case UI_EVENT_SIM_STATE:
      if (number) kiv_lcd_sim_state(n == 0 ? 2 : static_cast<int>(n));
      break;
    case UI_EVENT_NETWORK_TYPE:
      if (number && (n == 8 || n == 9)) kiv_set_main_state(KIV_MAIN_NO_SERVICE);
      if (number && n >= 2 && n <= 4) kiv_set_main_state(KIV_MAIN_NET_LTE);
      break;
    case UI_EVENT_ROAM:
      if (number) title_bar_roam(static_cast<int>(n));
      break;
    case UI_EVENT_NET_TRAFFIC:
      if (number && n >= 0) kiv_mmi_net_flow_disp(static_cast<uint64_t>(n));
      break;
    default:
      break;
  }
}

// The LOW threshold of the device (kiv-sim gives its model's).
long long LowPercent() {
  static const long long percent = [] {
    const char* text = std::getenv("KIV_BATTERY_LOW_PERCENT");
    long long n = 0;
    return text && ToNumber(text, n) ? n : 15;
  }();
  return percent;
}

// What the records say about the screen as a whole. LOW comes with the
// low-battery event and goes when charging starts or the charge rises above
// the threshold (the device sends no record when it clears). The screen is
// dark from the sleep record, or switched off (power record 6), until the
// wake record (a key on the dark screen sends it) or power record 2 or 4
// (the power-on or the charging screen); an arriving message leaves it
// dark. Switched off, also while charging, the screen shows neither the
// network, SMS and Wi-Fi nor the connection.
void Follow(Screen& s, int event, const std::string& value, bool number, long long n) {
  switch (event) {
    case UI_EVENT_LOW_BATTERY:
      s.low_battery = true;
      break;
    case UI_EVENT_CHARGING:
      if (value == "1") s.low_battery = false;
      break;
    case UI_EVENT_BATTERY_PERCENT:
    case UI_EVENT_BATTERY_LEVEL:
      if (number && n > LowPercent()) s.low_battery = false;
      break;
    case UI_EVENT_SLEEP:
      s.asleep = true;
      break;
    case UI_EVENT_WAKE:
      s.asleep = false;
      break;
    case UI_EVENT_POWER_STATE:
      if (number && (n == kPowerOn || n == kPowerOffCharging || n == kPowerOff)) {
        s.power = static_cast<int>(n);
        s.asleep = n == kPowerOff;
      }
      break;
    default:
      break;
  }
}

void OnEvent(int event, const char* raw) {
  std::string value = raw ? raw : "";
  long long n = 0;
  bool number = ToNumber(value, n);
  std::string traffic;
  {
    Screen& s = screen();
    std::lock_guard<std::mutex> lock(s.mu);
    s.last[event] = value;
    if (event != UI_EVENT_NET_TRAFFIC) {
      s.log.push_front(EventText(event, value));
      if (s.log.size() > 8) s.log.pop_back();
    }
    Follow(s, event, value, number, n);
    if (event == UI_EVENT_PPP_STATE && value == "1") {
      s.connect_seconds = 0;
      traffic = s.last[UI_EVENT_NET_TRAFFIC];
    }
  }
  HandBack(event, value, number, n);
  // The traffic text of the connected report came before the state said
  // connected: give it again, with the connect time from zero.
  if (event == UI_EVENT_PPP_STATE && value == "1") {
    long long bytes = 0;
    if (ToNumber(traffic, bytes) && bytes >= 0) kiv_mmi_net_flow_disp(static_cast<uint64_t>(bytes));
    kiv_lcd_net_time_disp(0);
  }
  for (auto& hook : hooks()) hook(event, value);
}

// The connect time: the device's own count ("realtime_time"), read twice
// a second while connected so that the seconds tick, or the time
// since the connected event when the device does not say.
void TimerLoop() {
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (__atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE) != 2) {
      since = std::chrono::steady_clock::now();
      continue;
    }
    char text[32] = "";
    long long seconds = 0;
    if (KVD_GetRealTimeConnectTime(text, sizeof text) != 0 || !ToNumber(text, seconds) ||
        seconds < 0)
      seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since)
              .count();
    bool changed;
    {
      std::lock_guard<std::mutex> lock(screen().mu);
      changed = screen().connect_seconds != seconds;
      screen().connect_seconds = seconds;
    }
    if (changed) kiv_lcd_net_time_disp(static_cast<uint64_t>(seconds));
  }
}

// ---- Drawing ---------------------------------------------------------------------------

volatile sig_atomic_t quit_signal = 0;
void OnSignal(int) { quit_signal = 1; }

// The smallest terminal that shows the idle screen: the title bar, the
// situation, the connection, the status line and the keys.
constexpr int kMinCols = 40, kMinRows = 6;

std::string Text(const char* area, size_t size) { return std::string(area, strnlen(area, size)); }

int Load(const int32_t& word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }

// The library's WPS texts as the screen says them.
struct WpsWord {
  const char* text;
  const char* shown;
};
constexpr WpsWord kWpsWords[] = {
    {"WPS Active Waiting", "WPS: waiting for a device"},
    {"WPS Active", "WPS: paired"},
    {"WPS Deactive", "WPS: pairing failed"},
};

// One item of the title bar in its full and its short form.
struct TitleItem {
  std::string full, brief;
};

std::vector<TitleItem> TitleItems(const Screen& s) {
  auto last = [&](int e) {
    auto it = s.last.find(e);
    return it == s.last.end() ? std::string() : it->second;
  };
  long long percent = -1;
  if (!ToNumber(last(UI_EVENT_BATTERY_PERCENT), percent))
    ToNumber(last(UI_EVENT_BATTERY_LEVEL), percent);
  std::string level = percent >= 0 ? std::to_string(percent) + "%" : "--%";
  bool charging = last(UI_EVENT_CHARGING) == "1";
  TitleItem battery = {
      "Battery " + level + (charging ? " charging" : "") + (s.low_battery ? " LOW" : ""),
      level + (charging ? "+" : "") + (s.low_battery ? " LOW" : "")};
  // Switched off (also while charging) the modem and the access point are
  // off: the battery alone.
  if (s.power != kPowerOn) return {battery};
  std::vector<TitleItem> items;
  int state = Load(main_state);
  long long bars = 0;
  ToNumber(last(UI_EVENT_SIGNAL_BAR), bars);
  bars = bars < 0 ? 0 : bars > 5 ? 5 : bars;
  // Without a valid SIM the signal picture says so (the library's picture
  // value 6 stays until the normal display returns: the SIM flag tells).
  std::string signal =
      state == KIV_MAIN_SIM_STATE && __atomic_load_n(&sim_card_valid, __ATOMIC_ACQUIRE) == 0
          ? "[no SIM]"
          : "[" + std::string(static_cast<size_t>(bars), '#') +
                std::string(static_cast<size_t>(5 - bars), '.') + "]";
  std::string type = NetTypeWord(Load(current_nettype), true);
  items.push_back({signal + " " + type, signal + " " + type});
  int roam = Load(cap_hardware_picinfo[KIV_PICINFO_ROAM]);
  if (roam == 2 || roam == 3) items.push_back({"Roaming", "R"});
  int sms = Load(cap_hardware_picinfo[KIV_PICINFO_SMS]);
  if (sms == kSmsFull)
    items.push_back({"SMS FULL", "SMS FULL"});
  else if (sms == kSmsUnread && s.unread_sms > 0)
    items.push_back(
        {"SMS " + std::to_string(s.unread_sms) + " new", "SMS " + std::to_string(s.unread_sms)});
  else if (sms == kSmsUnread)
    items.push_back({"SMS new", "SMS new"});
  else
    items.push_back({"SMS -", "SMS -"});
  std::string clients = std::to_string(Load(cap_hardware_picinfo[KIV_PICINFO_WIFI_CLIENTS]));
  items.push_back({"Wi-Fi " + clients, "Wi-Fi " + clients});
  items.push_back(battery);
  return items;
}

// The title bar in the full form when it fits, else in the short one.
std::string TitleBar(const Screen& s, int width) {
  std::vector<TitleItem> items = TitleItems(s);
  std::string full, brief;
  for (const TitleItem& item : items) {
    full += (full.empty() ? " " : "  ") + item.full;
    brief += (brief.empty() ? " " : " ") + item.brief;
  }
  return static_cast<int>(full.size()) < width ? full : brief;
}

// The situation of the main state: what the device shows large.
std::string Situation(const Screen& s) {
  if (s.power == kPowerOffCharging) return "Switched off, charging";
  if (s.power == kPowerOff) return "Switched off";
  switch (Load(main_state)) {
    case KIV_MAIN_SIM_STATE:
      return Text(pin_str, sizeof pin_str);
    case KIV_MAIN_NO_SERVICE:
      return "No Service";
    case KIV_MAIN_PPP_CONNECTING:
      return Text(conntcting_string, sizeof conntcting_string);
    case KIV_MAIN_WPS_STATE: {
      std::string text = Text(wps_string, sizeof wps_string);
      for (const WpsWord& w : kWpsWords)
        if (text == w.text) return w.shown;
      return text;
    }
    default:
      return Text(Hardware_Operator, sizeof Hardware_Operator);
  }
}

std::string Clock(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// The line under the situation: the connection with its time and traffic,
// or what a SIM lock asks for.
std::string Connection(const Screen& s) {
  if (s.power != kPowerOn) return "";
  std::string pin = Text(pin_str, sizeof pin_str);
  if (Load(main_state) == KIV_MAIN_SIM_STATE && (pin == "PIN Lock" || pin == "PUK Lock"))
    return pin == "PIN Lock" ? "press p to enter the PIN" : "press p to enter the PUK";
  if (Load(ppp_connect_state) != 2) return Text(ppp_state_str, sizeof ppp_state_str);
  const char* traffic = __atomic_load_n(&hardware_strinfo_array[2], __ATOMIC_ACQUIRE);
  std::string data = traffic ? Text(traffic, 128) : "";
  return "Connected  time " + Clock(s.connect_seconds) + "  data " + data;
}

// The page the library shows (Wi-Fi network, web address, version): a
// heading and its two texts; none when no page is shown.
std::vector<std::string> Page() {
  int ssid = Load(ssid_state);
  const char* heading = ssid == 1   ? "Wi-Fi network"
                        : ssid == 2 ? "Second Wi-Fi network"
                        : ssid == 3 ? "Web interface"
                                    : nullptr;
  if (heading)
    return {heading, Text(ssid_string, sizeof ssid_string), Text(key_string, sizeof key_string)};
  if (Load(version_state) == 1)
    return {"Firmware", Text(version_0_string, sizeof version_0_string),
            Text(version_1_string, sizeof version_1_string)};
  return {};
}

// The columns a text takes (one per character: no wide characters here).
int Columns(const std::string& text) {
  int n = 0;
  for (unsigned char c : ForTerminal(text)) n += (c & 0xC0) != 0x80;
  return n;
}

// Every text reaches the terminal here: in the terminal's character set,
// cut to the width (whole characters).
void Line(int row, const std::string& text, int attr = 0) {
  if (row < 0 || row >= LINES) return;
  move(row, 0);
  clrtoeol();
  std::string shown = ForTerminal(text);
  size_t end = 0;
  for (int columns = 0; end < shown.size(); ++end) {
    bool starts = (static_cast<unsigned char>(shown[end]) & 0xC0) != 0x80;
    if (starts && ++columns > COLS) break;
  }
  shown.resize(end);
  if (attr) attron(attr);
  addstr(shown.c_str());
  if (attr) attroff(attr);
}

// The keys and their labels, with the client's own at the end.
std::vector<std::pair<char, std::string>> KeyList() {
  std::vector<std::pair<char, std::string>> list;
  for (const KeyDef& k : keys()) list.emplace_back(static_cast<char>(k.ch), k.label);
  list.emplace_back('?', "keys");
  list.emplace_back('<', "> pages");
  list.emplace_back('x', "close panel");
  list.emplace_back('q', "quit");
  return list;
}

// The key line: the keys with their labels on as many lines as the width
// needs, or (brief) their letters alone on one line, or when even those do
// not fit, "? keys" and "q quit".
std::vector<std::string> KeyLines(bool brief) {
  std::vector<std::string> lines(1);
  std::string letters;
  for (const auto& [ch, label] : KeyList()) {
    std::string item = std::string(1, ch) + " " + label;
    letters += std::string(" ") + ch;
    if (!lines.back().empty() && static_cast<int>(lines.back().size() + item.size() + 3) > COLS)
      lines.emplace_back();
    lines.back() += " " + item + " ";
  }
  if (!brief) return lines;
  if (static_cast<int>(letters.size()) < COLS) return {letters};
  return {" ? keys  q quit"};
}

void ShowKeys() {
  std::vector<std::string> lines;
  for (const auto& [ch, label] : KeyList()) lines.push_back(std::string(1, ch) + "  " + label);
  ShowPanel("Keys", lines);
}

void TooSmall() {
  char text[80];
  std::snprintf(text, sizeof text, "terminal too small (needs %d\u00d7%d)", kMinCols, kMinRows);
  if (Columns(text) > COLS)
    std::snprintf(text, sizeof text, "too small (%d\u00d7%d)", kMinCols, kMinRows);
  Line(0, text);
}

// Lays the screen out top down: the title bar, the situation and the
// connection always; then, as far as the height allows, the keys with
// their labels, the page (which takes the situation's place when it does
// not fit below it), the panel and the details. No block is drawn in part
// except the panel and the details, whose last lines give way.
void Draw() {
  Screen& s = screen();
  std::lock_guard<std::mutex> lock(s.mu);
  // A status whose cause is gone.
  if ((s.status_holds && !s.status_holds()) ||
      (!s.status_panel.empty() && PanelKind(s.panel_title) != PanelKind(s.status_panel)))
    SetStatus(s, "");
  erase();
  if (COLS < kMinCols || LINES < kMinRows) {
    TooSmall();
    refresh();
    return;
  }
  std::vector<std::string> full_keys = KeyLines(false);
  // A dark screen (or a device switched off) shows no page and no panel.
  std::vector<std::string> page = s.asleep ? std::vector<std::string>() : Page();
  int spare = LINES - kMinRows;  // rows beyond the smallest screen
  bool labelled = static_cast<int>(full_keys.size()) - 1 <= spare;
  std::vector<std::string> key_lines = labelled ? full_keys : KeyLines(true);
  if (labelled) spare -= static_cast<int>(full_keys.size()) - 1;
  bool page_below = !page.empty() && spare >= 4;
  if (page_below) spare -= 4;

  int row = 0;
  auto draw_page = [&] {
    Line(row++, " " + page[0], A_UNDERLINE);
    Line(row++, "   " + page[1], A_BOLD);
    Line(row++, "   " + page[2]);
  };
  Line(row++, TitleBar(s, COLS), A_REVERSE);
  if (!page.empty() && !page_below) {
    draw_page();
  } else {
    row++;
    if (s.asleep) {
      Line(row++, s.power == kPowerOff ? "   (switched off)"
                                       : "   (screen off - press z to switch it on)");
      row++;
    } else {
      Line(row++, "   " + Situation(s), A_BOLD);
      Line(row++, "   " + Connection(s));
    }
    if (page_below) {
      row++;
      draw_page();
    }
  }
  // The panel, then the details, as far as they go.
  auto block = [&](const std::string& title, const std::vector<std::string>& lines) {
    if (spare < 3) return;
    row++;
    Line(row++, " " + title, A_UNDERLINE);
    spare -= 2;
    for (size_t i = 0; i < lines.size() && spare > 0; ++i, --spare) {
      bool cut = spare == 1 && i + 1 < lines.size();
      Line(row++, "   " + (cut ? "... " + std::to_string(lines.size() - i) + " more" : lines[i]));
    }
  };
  if (!s.asleep && !s.panel_title.empty())
    block(s.panel_title + (s.turn ? "   (< > pages, x closes)" : "   (x closes)"), s.panel);
  if (!s.asleep && s.details) {
    block("Readings (KVD_ getters)", s.readings);
    block("Events, newest first", std::vector<std::string>(s.log.begin(), s.log.end()));
  }

  int bottom = LINES - static_cast<int>(key_lines.size());
  for (size_t i = 0; i < key_lines.size(); ++i)
    Line(bottom + static_cast<int>(i), key_lines[i], A_REVERSE);
  if (s.prompting) {
    std::string shown = s.prompt_secret ? std::string(s.prompt_text.size(), '*') : s.prompt_text;
    Line(bottom - 1, " " + s.prompt_label + ": " + shown + "_   (Enter: send, Esc: cancel)",
         A_BOLD);
  } else {
    Line(bottom - 1, " " + s.status);
  }
  refresh();
}

// A key on the drawing thread: the prompt takes it first.
bool HandleKey(int ch) {
  Screen& s = screen();
  std::function<void(const std::string&)> done;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.prompting) {
      if (ch == 27) {
        s.prompting = false;
        SetStatus(s, "cancelled");
      } else if (ch == '\n' || ch == '\r' || ch == KEY_ENTER) {
        s.prompting = false;
        done = std::move(s.prompt_done);
        text = s.prompt_text;
      } else if ((ch == KEY_BACKSPACE || ch == 127 || ch == 8) && !s.prompt_text.empty()) {
        s.prompt_text.pop_back();
      } else if (ch >= 32 && ch < 127 && s.prompt_text.size() < 64) {
        s.prompt_text += static_cast<char>(ch);
      }
      if (!done) return true;
    }
  }
  if (done) {
    done(text);
    return true;
  }
  if (ch == 'q') return false;
  if (ch == 'x') ShowPanel("", {});
  if (ch == '?') ShowKeys();
  if (ch == '<' || ch == '>' || ch == KEY_PPAGE || ch == KEY_NPAGE) {
    std::function<void(int)> turn;
    {
      std::lock_guard<std::mutex> lock(s.mu);
      turn = s.turn;
    }
    if (turn) turn(ch == '<' || ch == KEY_PPAGE ? -1 : 1);
    return true;
  }
  for (const KeyDef& k : keys())
    if (k.ch == ch) k.run();
  return true;
}

// Standard output belongs to the library's start-up lines: the screen is
// drawn on the terminal through its own descriptor.
SCREEN* OpenTerminal() {
  int tty = dup(STDOUT_FILENO);
  FILE* out = tty >= 0 ? fdopen(tty, "w") : nullptr;
  if (!out) return nullptr;
  const char* root = std::getenv("KIV_ROOT");
  std::string log = std::string(root && *root ? root : "/tmp") + "/kiv-idle.out";
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  return newterm(nullptr, out, stdin);
}

}  // namespace

Key::Key(int ch, const char* label, std::function<void()> run) {
  keys().push_back({ch, label, std::move(run)});
}

Startup::Startup(std::function<void()> run) { startups().push_back(std::move(run)); }

EventHook::EventHook(std::function<void(int, const std::string&)> run) {
  hooks().push_back(std::move(run));
}

void RunJob(const std::string& what, std::function<std::string()> job) {
  Jobs& j = jobs();
  std::lock_guard<std::mutex> lock(j.mu);
  j.queue.emplace_back(what, std::move(job));
  j.cv.notify_all();
}

void ShowPanel(const std::string& title, const std::vector<std::string>& lines, bool refresh,
               std::function<void(int)> turn) {
  std::lock_guard<std::mutex> lock(screen().mu);
  if (refresh && !screen().panel_title.empty() && screen().panel_title != title) return;
  screen().panel_title = title;
  screen().panel = lines;
  screen().turn = title.empty() ? nullptr : std::move(turn);
  if (in_job) job_panel = title;
}

void HoldWhile(std::function<bool()> holds) {
  if (in_job) job_holds = std::move(holds);
}

void Every(int seconds, std::function<void()> job) {
  std::thread([seconds, job = std::move(job)] {
    for (;;) {
      RunJob("", [job] {
        job();
        return std::string();
      });
      std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
  }).detach();
}

std::string PanelTitle() {
  std::lock_guard<std::mutex> lock(screen().mu);
  return screen().panel_title;
}

void Prompt(const std::string& label, bool secret, std::function<void(const std::string&)> done) {
  std::lock_guard<std::mutex> lock(screen().mu);
  Screen& s = screen();
  s.prompting = true;
  s.prompt_label = label;
  s.prompt_text.clear();
  s.prompt_secret = secret;
  s.prompt_done = std::move(done);
}

void SetReadings(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> lock(screen().mu);
  screen().readings = lines;
}

void ShowDetails(bool on) {
  std::lock_guard<std::mutex> lock(screen().mu);
  screen().details = on;
}

bool DetailsShown() {
  std::lock_guard<std::mutex> lock(screen().mu);
  return screen().details;
}

void SetUnreadSms(int count) {
  std::lock_guard<std::mutex> lock(screen().mu);
  screen().unread_sms = count;
}

void SetScreenOff(bool off) {
  std::lock_guard<std::mutex> lock(screen().mu);
  screen().asleep = off;
}

bool ScreenOff() {
  std::lock_guard<std::mutex> lock(screen().mu);
  return screen().asleep;
}

void SeedEvent(int event, const std::string& value) {
  std::lock_guard<std::mutex> lock(screen().mu);
  screen().last.emplace(event, value);
}

std::string LastEvent(int event) {
  std::lock_guard<std::mutex> lock(screen().mu);
  auto it = screen().last.find(event);
  return it == screen().last.end() ? "" : it->second;
}

}  // namespace idle

int main() {
  setlocale(LC_ALL, "");  // UTF-8 texts (operator names, messages) as the terminal shows them
  idle::SetTerminalCharset();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "kiv-idle: standard %s is not a terminal: the idle screen is drawn on one and "
                 "read from its keys. Run it in a terminal; to watch or drive the device from "
                 "elsewhere use kiv-sim ctl (scripts/demo.sh ctl).\n",
                 isatty(STDIN_FILENO) ? "output" : "input");
    return 2;
  }
  struct sigaction sa {};
  sa.sa_handler = idle::OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  SCREEN* term = idle::OpenTerminal();
  if (!term) {
    std::fprintf(stderr, "kiv-idle: cannot open the terminal\n");
    return 1;
  }
  cbreak();  // Ctrl-C stays a signal
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  timeout(100);

  std::thread(idle::JobLoop).detach();
  std::thread(idle::TimerLoop).detach();
  idle::RunJob("KVD_RegCallback (waiting for the message daemon)", [] {
    KVD_RegCallback(idle::OnEvent);
    {
      std::lock_guard<std::mutex> lock(idle::screen().mu);
      idle::screen().registered = true;
    }
    return std::string("registered; events arrive live");
  });
  for (auto& run : idle::startups()) run();

  while (!idle::quit_signal) {
    idle::Draw();
    int ch = getch();
    if (ch != ERR && !idle::HandleKey(ch)) break;
  }
  endwin();
  delscreen(term);
  // The library's server thread never ends: leave without unwinding.
  std::fflush(nullptr);
  _exit(0);
}
