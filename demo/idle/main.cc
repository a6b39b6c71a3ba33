// kiv-idle: the idle screen of the device in a terminal.
//
// Registers the callback (on the job thread: the first registration waits
// for the device's message daemon), then draws every 100 ms from what the
// events told and from the display state the library exports: the title
// bar, the operator or the situation of the main state, the connection with
// its connect time and traffic, the library's pages, a panel, the last
// events, the status line and the keys. Exchanges run on the job thread;
// drawing never waits for one.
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

namespace idle {
namespace {

struct KeyDef {
  int ch;
  std::string label;
  std::function<void()> run;
};

struct EventName {
  int event;
  const char* name;
};
#define EV(n) \
  { UI_EVENT_##n, #n }
constexpr EventName kEventNames[] = {
    EV(CHARGING),
    EV(BATTERY_LEVEL),
    EV(SIM_STATE),
    EV(SMS_UNREAD),
    EV(SMS_RECEIVED),
    EV(SMS_TOTAL),
    EV(SIGNAL_BAR),
    EV(ROAM),
    EV(PROVIDER),
    EV(NETWORK_TYPE),
    EV(PPP_STATE),
    EV(SLEEP),
    EV(USB),
    EV(KEY_POWER),
    EV(KEY_INFO),
    EV(KEY_WPS),
    EV(KEY_RESET),
    EV(KEY_DOWN),
    EV(KEY_UP),
    EV(KEY_ENTER),
    EV(KEY_RETURN),
    EV(LAN_SUBTYPE_3),
    EV(WIFI_WAN_CONN),
    EV(FOTA_TOUCHUI),
    EV(SSID_KEY),
    EV(BATTERY_PERCENT),
    EV(LOW_BATTERY),
    EV(SPN),
    EV(WAKE),
    EV(BACKLIGHT),
    EV(DATAUSAGE),
    EV(DATALIMIT),
    EV(POWER_STATE),
    EV(NET_TRAFFIC),
    EV(WAN_ITEM_9),
    EV(WIFI_WAN_SIGNAL),
    EV(LAN_SUBTYPE_4),
    EV(LAN_SUBTYPE_5),
    EV(DIAL_MODE),
    EV(WAN_ITEM_7),
    EV(SMS_FULL),
    EV(SMS_NONE_UNREAD),
    EV(LAN_SUBTYPE_6),
    EV(SMS_CLASS0),
    EV(MANUAL_NETWORK),
    EV(UNLOCK_NETWORK),
    EV(PLMN_MODE),
    EV(CS_REJECT_CODE),
    EV(PS_REJECT_CODE),
    EV(USB_RNDIS),
    EV(OVER_TEMP),
    EV(WIFI_DRIVER_STATUS),
};
#undef EV

const char* NameOf(int event) {
  for (const EventName& e : kEventNames)
    if (e.event == event) return e.name;
  return "?";
}

// What the events told, kept for drawing (all under `mu`).
struct Screen {
  std::mutex mu;
  std::map<int, std::string> last;  // event -> last value
  std::deque<std::string> log;      // last events, newest first
  bool registered = false;
  bool unread_sms = false;
  bool sms_full = false;
  bool asleep = false;  // screen switched off (sleep event or key z)
  bool connected = false;
  std::chrono::steady_clock::time_point connected_at;
  std::string status = "starting: waiting for the device's message daemon...";
  std::string panel_title;
  std::vector<std::string> panel;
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

void JobLoop() {
  Jobs& j = jobs();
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
      screen().status = job.first + " ...";
    }
    std::string result = job.second();
    std::lock_guard<std::mutex> lock(screen().mu);
    if (!result.empty()) screen().status = result;
  }
}

// ---- Events (the library's server thread) ------------------------------------------

bool ToNumber(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

void OnEvent(int event, const char* raw) {
  std::string value = raw ? raw : "";
  long long n = 0;
  bool number = ToNumber(value, n);
  {
    Screen& s = screen();
    std::lock_guard<std::mutex> lock(s.mu);
    s.last[event] = value;
    if (event != UI_EVENT_NET_TRAFFIC) {
      s.log.push_front(std::string(NameOf(event)) + " \"" + value + "\"");
      if (s.log.size() > 6) s.log.pop_back();
    }
    switch (event) {
      case UI_EVENT_SMS_RECEIVED:
      case UI_EVENT_SMS_UNREAD:
      case UI_EVENT_SMS_CLASS0:
        s.unread_sms = true;
        break;
      case UI_EVENT_SMS_NONE_UNREAD:
        s.unread_sms = false;
        break;
      case UI_EVENT_SMS_FULL:
        s.sms_full = true;
        break;
      case UI_EVENT_SLEEP:
        s.asleep = true;
        break;
      case UI_EVENT_WAKE:
        s.asleep = false;
        break;
      case UI_EVENT_PPP_STATE:
        if (number && n == 1 && !s.connected) {
          s.connected = true;
          s.connected_at = std::chrono::steady_clock::now();
        } else if (number && n != 1) {
          s.connected = false;
        }
        break;
      default:
        break;
    }
  }
  // What the user interface hands back to the library's display state.
  if (event == UI_EVENT_PROVIDER) kiv_lcd_provider_name(value.c_str());
  if (event == UI_EVENT_SIM_STATE && number) kiv_lcd_sim_state(n == 0 ? 2 : static_cast<int>(n));
  if (event == UI_EVENT_NET_TRAFFIC && number && n >= 0)
    kiv_mmi_net_flow_disp(static_cast<uint64_t>(n));
  if (event == UI_EVENT_PPP_STATE && number && n == 1) kiv_lcd_net_time_disp(0);
  for (auto& hook : hooks()) hook(event, value);
}

// The idle screen's connect-time timer.
void TimerLoop() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    bool connected;
    std::chrono::steady_clock::time_point at;
    {
      std::lock_guard<std::mutex> lock(screen().mu);
      connected = screen().connected;
      at = screen().connected_at;
    }
    if (connected && __atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE) == 2)
      kiv_lcd_net_time_disp(static_cast<uint64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - at)
              .count()));
  }
}

// ---- Drawing ---------------------------------------------------------------------------

volatile sig_atomic_t quit_signal = 0;
void OnSignal(int) { quit_signal = 1; }

std::string Text(const char* area, size_t size) { return std::string(area, strnlen(area, size)); }

const char* NetTypeWord(int type) {
  switch (type) {
    case 2:
      return "2G";
    case 3:
      return "3G";
    case 4:
      return "4G";
    case 8:
      return "Limited";
    case 9:
      return "No service";
    default:
      return "--";
  }
}

std::string TitleBar(const Screen& s) {
  auto last = [&](int e) {
    auto it = s.last.find(e);
    return it == s.last.end() ? std::string() : it->second;
  };
  long long bars = 0, roam = 0, percent = -1;
  ToNumber(last(UI_EVENT_SIGNAL_BAR), bars);
  ToNumber(last(UI_EVENT_ROAM), roam);
  if (!ToNumber(last(UI_EVENT_BATTERY_PERCENT), percent))
    ToNumber(last(UI_EVENT_BATTERY_LEVEL), percent);
  if (bars < 0) bars = 0;
  if (bars > 5) bars = 5;
  std::string signal = "[" + std::string(static_cast<size_t>(bars), '#') +
                       std::string(static_cast<size_t>(5 - bars), '.') + "]";
  std::string out = signal + " " + NetTypeWord(__atomic_load_n(&current_nettype, __ATOMIC_ACQUIRE));
  if (roam == 2 || roam == 3) out += " R";
  out += s.sms_full ? "  SMS FULL" : s.unread_sms ? "  SMS new" : "  SMS -";
  out += "  WiFi " + std::to_string(__atomic_load_n(&cap_hardware_picinfo[KIV_PICINFO_WIFI_CLIENTS],
                                                    __ATOMIC_ACQUIRE));
  out += "  BAT " + (percent >= 0 ? std::to_string(percent) + "%" : std::string("--"));
  if (last(UI_EVENT_CHARGING) == "1") out += " CHG";
  if (!last(UI_EVENT_LOW_BATTERY).empty()) out += percent >= 0 && percent > 15 ? "" : " LOW";
  return out;
}

// The situation of the main state: what the device shows large.
std::string Situation() {
  switch (__atomic_load_n(&main_state, __ATOMIC_ACQUIRE)) {
    case KIV_MAIN_SIM_STATE:
      return Text(pin_str, sizeof pin_str);
    case KIV_MAIN_NO_SERVICE:
      return "No Service";
    case KIV_MAIN_PPP_CONNECTING:
      return Text(conntcting_string, sizeof conntcting_string);
    case KIV_MAIN_WPS_STATE:
      return Text(wps_string, sizeof wps_string);
    default:
      return Text(Hardware_Operator, sizeof Hardware_Operator);
  }
}

void Line(int row, const std::string& text, int attr = 0) {
  if (row >= LINES) return;
  move(row, 0);
  clrtoeol();
  if (attr) attron(attr);
  addnstr(text.c_str(), COLS > 0 ? COLS : 80);
  if (attr) attroff(attr);
}

void Draw() {
  Screen& s = screen();
  std::lock_guard<std::mutex> lock(s.mu);
  erase();
  int row = 0;
  Line(row++, " " + TitleBar(s), A_REVERSE);
  row++;
  if (s.asleep) {
    Line(row++, "   (screen off - press z to switch it on)");
  } else {
    Line(row++, "   " + Situation(), A_BOLD);
    std::string ppp = Text(ppp_state_str, sizeof ppp_state_str);
    Line(row++, "   " + ppp);
    const char* time = __atomic_load_n(&hardware_strinfo_array[1], __ATOMIC_ACQUIRE);
    const char* traffic = __atomic_load_n(&hardware_strinfo_array[2], __ATOMIC_ACQUIRE);
    if (__atomic_load_n(&ppp_connect_state, __ATOMIC_ACQUIRE) == 2)
      Line(row++, "   Time " + std::string(time ? time : "") + "   Data " +
                      std::string(traffic ? traffic : ""));
    else
      row++;
    // The library's pages: SSID and key, web address, version.
    int ssid = __atomic_load_n(&ssid_state, __ATOMIC_ACQUIRE);
    if (ssid == 1 || ssid == 2) {
      Line(row++, "   " + Text(ssid_string, sizeof ssid_string));
      Line(row++, "   " + Text(key_string, sizeof key_string));
      Line(row++, "   " + Text(sec_string, sizeof sec_string));
    } else if (ssid == 3) {
      Line(row++, "   " + Text(ssid_string, sizeof ssid_string));
      Line(row++, "   " + Text(key_string, sizeof key_string));
    } else if (__atomic_load_n(&version_state, __ATOMIC_ACQUIRE) == 1) {
      Line(row++, "   " + Text(version_0_string, sizeof version_0_string));
      Line(row++, "   " + Text(version_1_string, sizeof version_1_string));
    }
  }
  row++;
  if (!s.panel_title.empty()) {
    Line(row++, " " + s.panel_title, A_UNDERLINE);
    for (const std::string& l : s.panel) Line(row++, "   " + l);
    row++;
  }
  Line(row++, " Events:", A_UNDERLINE);
  for (const std::string& e : s.log) Line(row++, "   " + e);

  // The keys, on as many lines as the width needs.
  std::vector<std::string> help(1);
  std::vector<std::string> items;
  for (const KeyDef& k : keys())
    items.push_back(std::string(1, static_cast<char>(k.ch)) + " " + k.label);
  items.push_back("q quit");
  for (const std::string& item : items) {
    if (!help.back().empty() && static_cast<int>(help.back().size() + item.size() + 3) > COLS)
      help.emplace_back();
    help.back() += " " + item + " ";
  }
  int bottom = LINES - static_cast<int>(help.size());
  for (size_t i = 0; i < help.size(); ++i) Line(bottom + static_cast<int>(i), help[i], A_REVERSE);
  Line(bottom - 1, " " + s.status);
  if (s.prompting) {
    std::string shown = s.prompt_secret ? std::string(s.prompt_text.size(), '*') : s.prompt_text;
    Line(bottom - 2, " " + s.prompt_label + ": " + shown + "_   (Enter: send, Esc: cancel)",
         A_BOLD);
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
        s.status = "cancelled";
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

void ShowPanel(const std::string& title, const std::vector<std::string>& lines, bool refresh) {
  std::lock_guard<std::mutex> lock(screen().mu);
  if (refresh && !screen().panel_title.empty() && screen().panel_title != title) return;
  screen().panel_title = title;
  screen().panel = lines;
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
