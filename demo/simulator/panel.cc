// SPDX-License-Identifier: Apache-2.0
// The browser panel's server (docs/panel-protocol.md).
//
// Every request passes three gates before anything answers it: the Host
// header names the panel's own address (no DNS rebinding), a POST's Origin
// (when it has one) is the panel's own, and the path starts with the run's
// token, compared in constant time. What the panel shows it reads from the
// device as the "state" step does; what it drives it runs through RunStep
// as the control socket does. Its own data are only what the device has no
// place for: the events read from the library's log, the chart samples, the
// player's position and the recording.
#include "panel.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <dirent.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "sim.h"
#include "sim_internal.h"

namespace sim {
namespace {

constexpr size_t kMaxEvents = 500;
// One sample is taken each second, so 3600 of them hold an hour of chart.
constexpr size_t kMaxSamples = 3600;
constexpr size_t kMaxStepBody = 8192;
constexpr size_t kMaxScenarioBody = 1 << 20;
// Each open stream keeps one server thread busy for as long as it lasts. With kThreads at 8 + 8 =
// 16, eight threads stay free for ordinary requests when every stream place is taken.
constexpr size_t kMaxStreams = 8;
constexpr size_t kMaxPending = 1000;  // messages a slow stream may hold back
constexpr size_t kMaxRecorded = 10000;
constexpr int kThreads = kMaxStreams + 8;

// Seconds since the epoch, the same scale LogTime gives, so samples and log events share one time
// axis. RecordText subtracts record_start, taken from here, from a step's begin time, so the two
// must count from the same start.
double WallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ---- JSON ------------------------------------------------------------------------------

std::string Number(double v) {
  char buf[64];
  // A whole value is written without a fraction and any other with three decimals: 40 gives "40"
  // and 0.5 gives "0.500". The value must fit a long long for the cast.
  if (v == static_cast<double>(static_cast<long long>(v)))
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else
    std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Walks the text one encoded character at a time, taking the expected length from the lead byte
// and then checking the decoded code point. Request bodies pass through here before their text
// reaches the step runner or the JSON parser.
bool IsUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte announces: 0xc3 >> 5 is 6, so one follows. A
    // byte that cannot start a character gets 4, which the next line rejects.
    size_t more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
    // Leads 0xc0 and 0xc1 could only encode values below 0x80, which have a one-byte form. The
    // last test catches a character cut off by the end of the text, so the loop below never reads
    // past it.
    if (more == 4 || (more == 1 && c < 0xc2) || i + more >= n) return false;
    // The mask keeps the payload bits of the lead byte: 0x1f for one continuation byte, 0x0f for
    // two, 0x07 for three.
    unsigned cp = more == 0 ? c : c & (0x3fu >> more);
    for (size_t k = 1; k <= more; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // Rejects three- and four-byte forms of values that fit a shorter one, the UTF-16 surrogates,
    // and values beyond U+10FFFF.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
        (more == 3 && (cp < 0x10000 || cp > 0x10ffff)))
      return false;
    i += more + 1;
  }
  return true;
}

// The string members of a flat JSON object ({"name":"sms"}); false when the
// text is not such an object.
bool ParseMembers(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
  // The one read position, shared by the lambdas below: each starts at it and leaves it behind
  // what it consumed.
  size_t i = 0;
  // strchr also finds the terminating zero of its list, so the second test is needed to keep a
  // zero byte in the text from counting as a blank.
  auto blank = [&] {
    while (i < text.size() && std::strchr(" \t\r\n", text[i]) && text[i]) ++i;
  };
  auto hex4 = [&](unsigned& v) {
    if (i + 4 > text.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  };
  // Reads one quoted string as UTF-8, from its opening quote to just behind its closing one.
  auto string = [&](std::string& s) {
    if (i >= text.size() || text[i] != '"') return false;
    ++i;
    s.clear();
    while (i < text.size()) {
      char c = text[i++];
      if (c == '"') return true;
      // JSON allows control characters in a string only as escapes.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (i >= text.size()) return false;
      char e = text[i++];
      const char* plain = std::strchr("\"\\/bfnrt", e);
      if (plain && e) {
        // The two literals run in parallel: the escape letter's place in the first picks the
        // character from the second. For "n" that is place 5, the line feed. The test of e above
        // excludes a zero byte, which strchr would find at the list's end.
        s += "\"\\/\b\f\n\r\t"[plain - "\"\\/bfnrt"];
        continue;
      }
      unsigned cp;
      if (e != 'u' || !hex4(cp)) return false;
      if (cp >= 0xd800 && cp <= 0xdbff) {
        unsigned low;
        if (i + 2 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return false;
        i += 2;
        if (!hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
        cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
      } else if (cp >= 0xdc00 && cp <= 0xdfff) {
        // A low surrogate without a high one before it stands for no character.
        return false;
      }
      // Encodes the code point as UTF-8 in one to four bytes. U+00E9 takes two: 0xc0 | 3 and 0x80
      // | 0x29, that is c3 a9.
      if (cp < 0x80) {
        s += static_cast<char>(cp);
      } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
      } else if (cp < 0x10000) {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
      } else {
        s += static_cast<char>(0xf0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
      }
    }
    // The text ended before the closing quote.
    return false;
  };
  // On failure the list may hold the members read so far, so a caller must look at the result
  // before using it.
  out.clear();
  blank();
  if (i >= text.size() || text[i++] != '{') return false;
  blank();
  if (i < text.size() && text[i] == '}') {
    ++i;
  } else {
    // Each round needs a whole member, so a comma before the closing brace fails at the next key.
    // Numbers, nested objects and other values that are not strings fail too. A repeated key stays
    // in the list as often as it occurs.
    for (;;) {
      std::string key, value;
      blank();
      if (!string(key)) return false;
      blank();
      if (i >= text.size() || text[i++] != ':') return false;
      blank();
      if (!string(value)) return false;
      out.emplace_back(std::move(key), std::move(value));
      blank();
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == '}') {
        ++i;
        break;
      }
      return false;
    }
  }
  blank();
  // Anything but blanks behind the closing brace makes the text invalid.
  return i == text.size();
}

// ---- The model's readings ------------------------------------------------------------------

struct Group {
  const char* id;
  const char* title;
  std::vector<const char*> prefixes;  // reading names "PREFIX" or "PREFIX.*"
};
// The order here is the order in the state JSON, and GroupOf returns places in this list. The list
// is never freed, so no destructor takes it from a thread that still runs at exit.
const std::vector<Group>& Groups() {
  static const auto* groups = new std::vector<Group>{
      {"sim", "SIM and PIN", {"sim"}},
      {"network", "Network and data", {"modem", "net", "ppp", "traffic", "netselect"}},
      {"wifi", "Wi-Fi and clients", {"wifi", "wps"}},
      {"sms", "SMS", {"sms"}},
      {"battery", "Battery and charger", {"battery", "charger"}},
      {"sd", "SD card", {"sd"}},
      {"display", "Display and power", {"power", "display", "screen", "key"}},
      {"fota", "Firmware update", {"fota", "update"}},
  };
  return *groups;
}

// The group of a reading; a reading of no listed area joins "display"
// (the device as a whole).
size_t GroupOf(const std::string& name) {
  // "sms.unread" has the area "sms". Without a dot, find gives npos and the whole name is the
  // area.
  std::string area = name.substr(0, name.find('.'));
  for (size_t g = 0; g < Groups().size(); ++g)
    for (const char* p : Groups()[g].prefixes)
      if (area == p) return g;
  // The place of "display" in Groups(), counted from 0. It must change with the list when groups
  // are added before it or reordered.
  return 6;
}

using Readings = std::vector<std::pair<std::string, std::string>>;

Readings ReadModel() {
  Readings out;
  for (const std::string& line : StateLines()) {
    size_t blank = line.find(' ');
    out.emplace_back(line.substr(0, blank),
                     blank == std::string::npos ? "" : line.substr(blank + 1));
  }
  return out;
}

// Sorts the readings into their groups in one pass and then writes the groups in their fixed
// order, also those with no reading. The same readings in the same order give the same text, which
// lets Pump find a change by comparing strings.
std::string StateJson(const Readings& readings) {
  std::vector<std::string> members(Groups().size());
  for (const auto& [name, value] : readings) {
    std::string& m = members[GroupOf(name)];
    m += (m.empty() ? "" : ",") + std::string("{\"name\":") + JsonString(Shown(name)) +
         ",\"value\":" + JsonString(Shown(value)) + "}";
  }
  std::string out = "{\"groups\":[";
  for (size_t g = 0; g < Groups().size(); ++g)
    out += std::string(g ? "," : "") + "{\"id\":" + JsonString(Groups()[g].id) +
           ",\"title\":" + JsonString(Groups()[g].title) + ",\"readings\":[" + members[g] + "]}";
  return out + "]}";
}

// The first reading of that name, or "" when there is none.
std::string Reading(const Readings& readings, const std::string& name) {
  for (const auto& [n, v] : readings)
    if (n == name) return v;
  return "";
}

// A missing or non-numeric reading counts as 0. The check has to come first, because stoll throws
// on text without a number and on a number too large for its type.
long long ReadingNumber(const Readings& readings, const std::string& name) {
  std::string v = Reading(readings, name);
  return IsInteger(v, -(1LL << 62), 1LL << 62) ? std::stoll(v) : 0;
}

// ---- The library's events, from its log ------------------------------------------------------

// The events of the public header, in words. A value is added after a colon,
// in words where the header names its values.
struct EventName {
  int number;
  const char* words;
  // Pairs of a raw value and its words. A pair with an empty raw value gives the words for an
  // event that came without one.
  std::vector<std::pair<const char*, const char*>> values;
};
// Looked up by number in EventWords, where the first entry with a matching number decides. A value
// with no pair of its own is shown as it came.
const std::vector<EventName>& EventNames() {
  static const auto* names = new std::vector<EventName>{
      {UI_EVENT_CHARGING, "Charging", {{"1", "yes"}, {"0", "no"}, {"", "unknown"}}},
      {UI_EVENT_BATTERY_LEVEL, "Battery level", {{"-1", "charger unreadable"}}},
      {UI_EVENT_SIM_STATE,
       "SIM",
       {{"0", "no SIM card"},
        {"1", "ready"},
        {"3", "busy"},
        {"4", "SIM lock"},
        {"5", "PIN lock"},
        {"6", "PUK lock"},
        {"7", "invalid SIM"},
        {"8", "PUK locked"},
        {"9", "other"}}},
      {UI_EVENT_SMS_UNREAD, "SMS: unread messages", {}},
      {UI_EVENT_SMS_RECEIVED, "SMS: a new message", {}},
      {UI_EVENT_SMS_TOTAL, "SMS: total changed", {}},
      {UI_EVENT_SIGNAL_BAR, "Signal bars", {}},
      {UI_EVENT_ROAM,
       "Roaming",
       {{"1", "home"}, {"2", "internal"}, {"3", "international"}, {"0", "other"}}},
      {UI_EVENT_PROVIDER, "Network provider", {}},
      {UI_EVENT_NETWORK_TYPE,
       "Network type",
       {{"2", "2G"},
        {"3", "3G"},
        {"4", "LTE"},
        {"8", "limited"},
        {"9", "no service"},
        {"0", "other"}}},
      {UI_EVENT_PPP_STATE,
       "Data connection",
       {{"0", "connecting"},
        {"1", "connected"},
        {"2", "disconnecting"},
        {"3", "disconnected"},
        {"5", "other"}}},
      {UI_EVENT_SLEEP, "Device sleeps", {}},
      {UI_EVENT_USB,
       "USB",
       {{"1", "computer in"},
        {"2", "AC in"},
        {"3", "computer out"},
        {"4", "AC out"},
        {"0", "unknown"},
        {"", "unreadable"}}},
      {UI_EVENT_KEY_POWER, "Key: power", {}},
      {UI_EVENT_KEY_INFO, "Key: info", {}},
      {UI_EVENT_KEY_WPS, "Key: WPS", {}},
      {UI_EVENT_KEY_RESET, "Key: reset", {}},
      {UI_EVENT_KEY_DOWN, "Key: down", {}},
      {UI_EVENT_KEY_UP, "Key: up", {}},
      {UI_EVENT_KEY_ENTER, "Key: enter", {}},
      {UI_EVENT_KEY_RETURN, "Key: return", {}},
      {UI_EVENT_LAN_SUBTYPE_3, "LAN status 3", {}},
      {UI_EVENT_WIFI_WAN_CONN, "Wi-Fi WAN", {{"2", "connected"}, {"1", "disconnected"}}},
      {UI_EVENT_FOTA_TOUCHUI, "Firmware update", {}},
      {UI_EVENT_SSID_KEY, "Show SSID and key", {}},
      {UI_EVENT_BATTERY_PERCENT, "Battery percent", {}},
      {UI_EVENT_LOW_BATTERY, "Low battery", {}},
      {UI_EVENT_SPN, "Provider name display", {}},
      {UI_EVENT_WAKE, "Device wakes", {}},
      {UI_EVENT_BACKLIGHT, "Backlight", {}},
      {UI_EVENT_DATAUSAGE, "Data-usage notice", {}},
      {UI_EVENT_DATALIMIT, "Data-limit notice", {}},
      {UI_EVENT_POWER_STATE, "Power state", {}},
      {UI_EVENT_NET_TRAFFIC, "Traffic", {}},
      {UI_EVENT_WAN_ITEM_9, "WAN status 9", {}},
      {UI_EVENT_WIFI_WAN_SIGNAL, "Wi-Fi WAN signal", {}},
      {UI_EVENT_LAN_SUBTYPE_4, "LAN status 4", {}},
      {UI_EVENT_LAN_SUBTYPE_5, "LAN status 5", {}},
      {UI_EVENT_DIAL_MODE, "Dial mode", {{"1", "automatic"}, {"2", "manual"}, {"0", "other"}}},
      {UI_EVENT_WAN_ITEM_7, "WAN status 7", {}},
      {UI_EVENT_SMS_FULL, "SMS: storage full", {}},
      {UI_EVENT_SMS_NONE_UNREAD, "SMS: no unread message", {}},
      {UI_EVENT_LAN_SUBTYPE_6, "LAN status 6", {}},
      {UI_EVENT_SMS_CLASS0, "SMS: a flash message", {}},
      {UI_EVENT_MANUAL_NETWORK, "Manual network selection", {}},
      {UI_EVENT_UNLOCK_NETWORK, "Network unlock", {}},
      {UI_EVENT_PLMN_MODE, "Network selection mode", {}},
      {UI_EVENT_CS_REJECT_CODE, "Registration rejected (circuit)", {}},
      {UI_EVENT_PS_REJECT_CODE, "Registration rejected (packet)", {}},
      {UI_EVENT_USB_RNDIS, "USB network interface", {}},
      {UI_EVENT_OVER_TEMP, "Battery over temperature", {}},
      {UI_EVENT_WIFI_DRIVER_STATUS, "Wi-Fi driver", {}},
  };
  return *names;
}

// For the SIM event, value "1" gives "SIM: ready", the unlisted "2" gives "SIM: 2", and an empty
// value gives just "SIM". A number missing from the table still gets a line, such as "Event 999:
// 5".
std::string EventWords(int number, const std::string& value) {
  for (const EventName& e : EventNames()) {
    if (e.number != number) continue;
    for (const auto& [v, words] : e.values)
      if (value == v) return std::string(e.words) + ": " + words;
    return value.empty() ? e.words : std::string(e.words) + ": " + value;
  }
  return "Event " + std::to_string(number) + (value.empty() ? "" : ": " + value);
}

// "2026-12-22T15:41:02.123Z" as seconds since the epoch; false when it is not such a time.
bool LogTime(const std::string& text, double& seconds) {
  int y, mo, d, h, mi, s, ms;
  char z;
  // The length test comes first because sscanf would accept shorter fields and ignore text after
  // the Z. All eight fields must be read.
  if (text.size() != 24 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms,
                  &z) != 8 ||
      z != 'Z')
    return false;
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the fields as UTC, as the Z says, where mktime would apply the local time zone.
  // The milliseconds become the fraction: 123 adds 0.123.
  seconds = static_cast<double>(timegm(&tm)) + ms / 1000.0;
  return true;
}

// Follows $KIV_ROOT/log/kiv_mmi.log, the library's log in the user
// interface's process: the library writes "UICallback: type=N,value=V" there
// for every event it raises, before it calls the user interface's callback.
class LogFollower {
 public:
  // The events of the lines added since the last call.
  std::vector<std::pair<double, std::string>> Read() {
    // Continues from the position kept between calls. A log that does not exist yet, or cannot be
    // opened now, gives no events and is tried again at the next call.
    std::vector<std::pair<double, std::string>> out;
    std::string path = Root() + "/log/kiv_mmi.log";
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return out;
    // A different inode means the log was replaced, and a size below the read position means it
    // was cut. The old position and the half line kept from before belong to neither.
    if (st.st_ino != inode_ || static_cast<off_t>(offset_) > st.st_size) {
      inode_ = st.st_ino;  // a new file: from its start
      offset_ = 0;
      partial_.clear();
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[16384];
    ssize_t n;
    // Reads at an explicit offset, since the file is opened anew on each call, and goes on until
    // the present end of the log.
    while ((n = pread(fd, buf, sizeof buf, static_cast<off_t>(offset_))) > 0) {
      offset_ += static_cast<size_t>(n);
      partial_.append(buf, static_cast<size_t>(n));
      size_t start = 0, end;
      while ((end = partial_.find('\n', start)) != std::string::npos) {
        Line(partial_.substr(start, end - start), out);
        start = end + 1;
      }
      // Keeps the unfinished last line for the next read: after "ab\ncd" the line "ab" is handled
      // and "cd" waits for its newline.
      partial_.erase(0, start);
      if (partial_.size() > 65536) partial_.clear();  // a huge record: not an event's
    }
    close(fd);
    return out;
  }

 private:
  // Adds an event when the line starts with a valid time and holds the callback mark, a number and
  // a value. Other log lines are passed over.
  void Line(const std::string& line, std::vector<std::pair<double, std::string>>& out) {
    static const std::string kMark = " UICallback: type=";
    size_t at = line.find(kMark);
    double time;
    if (at == std::string::npos || !LogTime(line.substr(0, 24), time)) return;
    std::string rest = line.substr(at + kMark.size());
    size_t comma = rest.find(",value=");
    // The range check also keeps the stoi below from throwing.
    if (comma == std::string::npos || !IsInteger(rest.substr(0, comma), 0, 1 << 20)) return;
    // The 7 is the length of ",value=". Everything behind it to the end of the line is the value,
    // so commas within the value survive.
    out.emplace_back(time,
                     EventWords(std::stoi(rest.substr(0, comma)), Shown(rest.substr(comma + 7))));
  }

  // No real file has inode 0, so the first call starts at the log's beginning and also reports
  // events written before the panel started.
  ino_t inode_ = 0;
  size_t offset_ = 0;
  std::string partial_;
};

// ---- The server's own state ----------------------------------------------------------------

enum class Play { kNone, kLoaded, kPlaying, kPaused, kEnded };
// The words stand in the order of the Play values, which index them, so both must change together.
const char* PlayWord(Play p) {
  static const char* const kWords[] = {"none", "loaded", "playing", "paused", "ended"};
  return kWords[static_cast<int>(p)];
}

// One recorded step: when it began and ended, in seconds, and the words it ran with.
struct Recorded {
  double began, ended;
  Words words;
};

// One open stream: the messages waiting to be written to it.
struct Stream {
  // Filled by Broadcast and emptied by the stream's own server thread, both under the panel's
  // mutex.
  std::deque<std::string> pending;
  bool sent_state = false;
};

// The one object that the request handlers, the pump and the player share. The options, token and
// port are set in PanelBind before any thread starts and do not change afterwards, so they are
// read without the lock.
struct Panel {
  PanelOptions options;
  std::string token;
  int port = 0;
  std::unique_ptr<httplib::Server> server;
  std::thread listener, pump, player;

  std::mutex mu;  // everything below
  // The pump, the player and every stream wait on this one variable, each for its own condition.
  // Signals must therefore go to all of them: waking a single waiter could wake the wrong one.
  std::condition_variable cv;
  bool stopping = false;
  bool touched = false;  // a step ran: look at the model now
  std::vector<std::shared_ptr<Stream>> streams;
  // The last state text sent to the streams, kept so that an unchanged model is not sent again.
  std::string state_json;
  std::deque<std::string> events;   // JSON objects
  std::deque<std::string> samples;  // JSON objects
  // The player.
  Scenario scenario;
  Play play = Play::kNone;
  size_t next = 0;       // the next line to run
  unsigned loads = 0;    // a new load or stop ends what the player waited for
  bool running = false;  // a line runs now
  // The recorder.
  bool recording = false;
  double record_start = 0;
  std::vector<Recorded> recorded;
};

// Null until PanelBind creates the panel. PanelUrl, PanelStop and the step hook test it; code that
// goes through P() relies on it being set.
Panel* the_panel = nullptr;

Panel& P() { return *the_panel; }

// Sends a message to every stream (P().mu held).
void Broadcast(const std::string& event, const std::string& data) {
  // A server-sent event: its name, its data, and an empty line that ends it. The data must be a
  // single line, since a raw line feed in it would break the message apart.
  std::string message = "event: " + event + "\ndata: " + data + "\n\n";
  for (auto& s : P().streams) {
    // A reader that falls behind loses its oldest messages, so its queue stays bounded and the
    // other streams are not held up.
    if (s->pending.size() >= kMaxPending) s->pending.pop_front();
    s->pending.push_back(message);
  }
  P().cv.notify_all();
}

// Needs P().mu held. "line" is the place of the next step in the parsed list, counted from 0, and
// not its line number in the scenario's text.
std::string ScenarioJson() {
  return std::string("{\"state\":") + JsonString(PlayWord(P().play)) +
         ",\"name\":" + JsonString(Shown(P().scenario.name)) +
         ",\"line\":" + std::to_string(P().next) +
         ",\"lines\":" + std::to_string(P().scenario.lines.size()) + "}";
}

std::string RecordJson() {
  return std::string("{\"recording\":") + (P().recording ? "true" : "false") +
         ",\"steps\":" + std::to_string(P().recorded.size()) + "}";
}

// The step hook, given each step with its begin and end times. It takes P().mu, so a thread must
// not hold that lock while it runs a step; RunNextLine releases it for this reason.
void OnStep(const Words& words, double began, double ended) {
  if (!the_panel) return;
  std::lock_guard<std::mutex> lock(P().mu);
  P().touched = true;
  P().cv.notify_all();
  // A "state" step is left out of the recording.
  if (!P().recording || words.empty() || words[0] == "state") return;
  if (P().recorded.size() >= kMaxRecorded) return;  // a full recording keeps its start
  P().recorded.push_back({began, ended, words});
  Broadcast("record", RecordJson());
}

// A word as a scenario line needs it: quoted when it would not split back
// alone.
std::string LineWord(const std::string& word) {
  // A leading "+" would look like the delay that starts each recorded line. Blanks, "#", quotes
  // and backslashes have a meaning of their own in a line, and an empty word would vanish without
  // quotes.
  bool plain = !word.empty() && word[0] != '"' && word[0] != '+' &&
               word.find_first_of(" \t\r\n#\"\\") == std::string::npos;
  return plain ? word : QuoteWord(word);
}

// Turns the recording into scenario text, one line for each step with its delay in front. Needs
// P().mu held.
std::string RecordText() {
  std::string out = "# recorded by kiv-sim's panel\n";
  double last = P().record_start;
  for (const Recorded& r : P().recorded) {
    // The pause runs from the end of the step before, because the player also starts a line's
    // delay when the line before has finished. With a start at 100.0 and steps at 102.5 to 103.0
    // and from 104.0, the lines begin with +2.500 and +1.000. Steps that overlap give 0.
    double delay = std::min(std::max(r.began - last, 0.0), static_cast<double>(kMaxSeconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%.3f", delay);
    std::string line = buf;
    for (const std::string& w : r.words) line += " " + LineWord(w);
    out += line + "\n";
    // Steps from different sources can overlap, so a short one that ends inside a longer one must
    // not move the mark back.
    last = std::max(last, r.ended);
  }
  return out;
}

// The pump: the model after every step (and every 200 ms, for what changes
// by itself), the library's events as its log grows, a sample each second.
void Pump() {
  LogFollower log;
  // Below zero means that no sample has been taken yet, so the first one reports no traffic.
  long long last_bytes = -1;
  double next_sample = 0;
  std::unique_lock<std::mutex> lock(P().mu);
  while (!P().stopping) {
    P().cv.wait_for(lock, std::chrono::milliseconds(200),
                    [] { return P().stopping || P().touched; });
    if (P().stopping) break;
    // Cleared before the model is read: a step that ends during the reading sets it again and
    // causes another pass, so its effect is not missed.
    P().touched = false;
    // The model and the log are read without the lock, so that steps, requests and streams can go
    // on meanwhile.
    lock.unlock();
    Readings readings = ReadModel();
    std::string state = StateJson(readings);
    auto events = log.Read();
    double now = WallClock();
    lock.lock();
    if (state != P().state_json) {
      P().state_json = state;
      Broadcast("state", state);
    }
    // Each event goes to the history, which a page fetches when it opens, and to the open streams.
    for (auto& [time, words] : events) {
      std::string e = "{\"time\":" + Number(time) + ",\"words\":" + JsonString(words) + "}";
      P().events.push_back(e);
      if (P().events.size() > kMaxEvents) P().events.pop_front();
      Broadcast("event", e);
    }
    // The first pass takes a sample at once. After that the first pass in each new second takes
    // one: at 100.37 the next is due at 101. Seconds missed by a slow pass are not filled in.
    if (now >= next_sample) {
      next_sample = std::floor(now) + 1;
      long long bytes =
          ReadingNumber(readings, "traffic.tx") + ReadingNumber(readings, "traffic.rx");
      // Bytes since the last sample. The first sample, and a total that has fallen, count as 0
      // instead of giving a negative rate.
      long long rate = last_bytes < 0 || bytes < last_bytes ? 0 : bytes - last_bytes;
      last_bytes = bytes;
      // Without service and registration the chart shows no signal, whatever bars the model still
      // reports.
      bool service =
          Reading(readings, "net.service") == "yes" && Reading(readings, "net.registered") == "yes";
      std::string s =
          "{\"t\":" + Number(std::floor(now)) +
          ",\"battery\":" + std::to_string(ReadingNumber(readings, "battery.percent")) +
          ",\"signal\":" + std::to_string(service ? ReadingNumber(readings, "net.bars") : 0) +
          ",\"traffic\":" + std::to_string(rate) +
          ",\"clients\":" + std::to_string(ReadingNumber(readings, "wifi.clients")) + "}";
      P().samples.push_back(s);
      if (P().samples.size() > kMaxSamples) P().samples.pop_front();
      Broadcast("sample", s);
    }
  }
}

// Runs the player's next line (P().mu held on entry and on return); false
// when the load or stop changed meanwhile.
bool RunNextLine(std::unique_lock<std::mutex>& lock) {
  // Remembers which load this line belongs to, to tell after the step whether a load or stop came
  // in between.
  unsigned loads = P().loads;
  // Copied, because a load may replace the scenario while the lock is released. P().next must
  // point at an existing line.
  ScenarioLine line = P().scenario.lines[P().next];
  std::string name = P().scenario.name;
  // Set before the lock is released: it makes the player wait and Control refuse a single step, so
  // two lines of the scenario never run at once.
  P().running = true;
  lock.unlock();
  std::string e;
  {
    // The Activity lives just as long as the step. When it tests false the step is not run, and
    // the line reports that the device has stopped.
    Activity running;
    e = running ? RunStep(line.words) : "the device has stopped";
  }
  // A failed line goes to the log and the scenario carries on with the next one.
  if (!e.empty()) Log(name + ":" + std::to_string(line.number) + ": " + e);
  lock.lock();
  P().running = false;
  P().cv.notify_all();
  // P().next now belongs to the new load or to the start after a stop, so it must not be advanced
  // for the old line.
  if (loads != P().loads) return false;
  ++P().next;
  // After the last line the state becomes "ended" even if a pause came while that line ran.
  if (P().next >= P().scenario.lines.size()) {
    P().play = Play::kEnded;
    Log("scenario " + name + " done (panel)");
  }
  Broadcast("scenario", ScenarioJson());
  return true;
}

// The player: runs the loaded scenario's lines while it plays, each after its delay.
void Player() {
  std::unique_lock<std::mutex> lock(P().mu);
  while (!P().stopping) {
    P().cv.wait(lock, [] { return P().stopping || P().play == Play::kPlaying; });
    if (P().stopping) break;
    // What the wait below compares against, to notice a load, a stop or a single step that has
    // moved the scenario on.
    unsigned loads = P().loads;
    size_t next = P().next;
    // The delay is in seconds, so 0.25 becomes 250000 microseconds. The steady clock keeps it
    // right when the system time is changed. The line exists, because Control does not play an
    // empty scenario and restarts an ended one at 0.
    auto due =
        std::chrono::steady_clock::now() +
        std::chrono::microseconds(static_cast<long long>(P().scenario.lines[next].delay * 1e6));
    // True when something changed before the line was due; the loop then starts over. So a line
    // that was paused during its delay waits the whole delay again after play.
    bool changed = P().cv.wait_until(lock, due, [&] {
      return P().stopping || P().play != Play::kPlaying || P().loads != loads || P().next != next;
    });
    if (changed) continue;
    // A line started by the "step" request may still be running although play was pressed since.
    P().cv.wait(lock, [] { return P().stopping || !P().running; });
    // Checked again after that wait: the finished line has moved P().next on, and running the old
    // choice would skip the new line's delay.
    if (P().stopping || P().play != Play::kPlaying || P().loads != loads || P().next != next)
      continue;
    RunNextLine(lock);
  }
}

// ---- Requests ------------------------------------------------------------------------------

void Send(httplib::Response& res, int status, const std::string& body,
          const std::string& type = "application/json; charset=utf-8") {
  res.status = status;
  res.set_content(body, type.c_str());
}

void Refused(httplib::Response& res, const std::string& why) {
  Send(res, 403, why + "\n", "text/plain; charset=utf-8");
}

// The answer is used in the failure case alone; success carries no text.
std::string Okay(bool ok, const std::string& answer = "") {
  return ok ? "{\"ok\":true}" : "{\"ok\":false,\"answer\":" + JsonString(answer) + "}";
}

// Collects the differences of all bytes instead of stopping at the first, so the time does not
// tell how many leading characters match. The early return depends on the length alone, and Gate
// passes two strings of equal length.
bool SameTime(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The gates: "" when the request may pass (`rest` is its path after the
// token), else why it is refused.
std::string Gate(const httplib::Request& req, std::string& rest) {
  std::string port = ":" + std::to_string(P().port);
  std::string host = req.get_header_value("Host");
  // The port is part of the comparison, so a Host header without it is refused as well.
  if (host != "127.0.0.1" + port && host != "localhost" + port) return "refused: unknown host";
  // A request without an Origin header passes this gate, as one from a command-line client does;
  // it still needs the token.
  if (req.method != "GET" && req.method != "HEAD" && req.has_header("Origin")) {
    std::string origin = req.get_header_value("Origin");
    if (origin != "http://127.0.0.1" + port && origin != "http://localhost" + port)
      return "refused: another origin";
  }
  const std::string& path = req.path;
  // The path has the form "/token/rest", so it needs at least n + 2 characters: the token and a
  // slash on each side of it.
  const size_t n = P().token.size();
  // Compared in constant time, also when the path is too short to hold one.
  std::string given = path.size() >= n + 2 ? path.substr(1, n) : std::string(n, '\0');
  bool token = SameTime(given, P().token);
  // The order matters: a matching token proves that the path has n + 2 characters, and only then
  // may path[n + 1] be read.
  if (!token || path[0] != '/' || path[n + 1] != '/') return "refused: no valid token";
  // Without the leading slash: "/token/api/state" leaves "api/state", and "/token/" leaves "",
  // which stands for the page itself.
  rest = path.substr(n + 2);
  return "";
}

// Accepts a single file name of letters, digits, ".", "_" and "-". With no slash and no leading
// dot it cannot name a parent folder or a hidden file. The cast matters because isalnum is
// undefined for negative char values.
bool PlainName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

// Null for an ending that is not listed, which ServeFile answers with 404, so this table also
// decides which kinds of file are served.
const char* ContentType(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".json", "application/json; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
  };
  for (const auto& [ext, type] : kTypes) {
    size_t e = std::strlen(ext);
    if (name.size() > e && name.compare(name.size() - e, e, ext) == 0) return type;
  }
  return nullptr;
}

void ServeFile(const std::string& name, httplib::Response& res) {
  const char* type = ContentType(name);
  std::string path = P().options.www + "/" + name;
  std::string text, error;
  struct stat st;
  // The name is checked before the file system is asked. S_ISREG keeps a folder with a fitting
  // name from being read as a file.
  if (!PlainName(name) || !type || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      !ReadFileText(path, "page", text, error)) {
    Send(res, 404,
         name == "index.html" ? "the panel's page is not in " + Shown(P().options.www) +
                                    " (build it, or name its folder in KIV_PANEL_DIR)\n"
                              : "not found\n",
         "text/plain; charset=utf-8");
    return;
  }
  Send(res, 200, text, type);
}

// Describes each registered step and its arguments so that the page can build its input fields: a
// word argument lists its choices, numbers carry their range, and a text has a limit only when one
// is set.
std::string StepsJson() {
  std::string out = "{\"steps\":[";
  bool first = true;
  ForEachStep([&](const std::string& name, const std::string& usage, const std::string& help,
                  const Args& args) {
    out += std::string(first ? "" : ",") + "{\"name\":" + JsonString(name) +
           ",\"usage\":" + JsonString(usage) + ",\"help\":" + JsonString(help) + ",\"args\":[";
    first = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      out += std::string(i ? "," : "") + "{\"name\":" + JsonString(a.name) +
             ",\"kind\":" + JsonString(KindName(a.kind));
      if (a.kind == Arg::kWord) {
        out += ",\"words\":[";
        for (size_t w = 0; w < a.words.size(); ++w) out += (w ? "," : "") + JsonString(a.words[w]);
        out += "]";
      } else if (a.kind == Arg::kInt || a.kind == Arg::kNumber) {
        out += ",\"min\":" + Number(a.min) + ",\"max\":" + Number(a.max);
      } else if (a.kind == Arg::kText && a.max > 0) {
        out += ",\"max\":" + Number(a.max);
      }
      out += std::string(",\"optional\":") + (a.optional ? "true" : "false") + "}";
    }
    out += "]}";
  });
  return out + "]}";
}

std::string RunStepLine(const std::string& body) {
  std::string line = body;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The line ends at the tail are gone by now, so one found here would mean a second line. One
  // request runs one step and leaves one line in the log.
  if (line.find_first_of("\r\n") != std::string::npos)
    return "{\"ok\":false,\"answer\":\"error: one step line only\"}";
  Words words;
  std::string error;
  if (!SplitWords(line, words, error))
    return "{\"ok\":false,\"answer\":" + JsonString("error: " + Shown(error)) + "}";
  Log("panel: " + line);
  bool timed_out = false;
  std::vector<std::string> output;
  // Runs without P().mu, because the step hook takes that lock.
  error = RunStep(words, &timed_out, &output);
  if (error.empty()) {
    std::string lines;
    for (const std::string& said : output)
      lines += (lines.empty() ? "" : ",") + JsonString(Shown(said));
    return "{\"ok\":true,\"answer\":\"ok\",\"lines\":[" + lines + "]}";
  }
  // A refusal already carries its own prefix and stays as it is. Other errors get "timeout: " or
  // "error: " in front, so the page can tell the three apart.
  std::string answer = error.rfind("refused: ", 0) == 0 ? error
                       : timed_out                      ? "timeout: " + error
                                                        : "error: " + error;
  return "{\"ok\":false,\"answer\":" + JsonString(Shown(answer)) + "}";
}

// Reads the folder on each call, so a scenario added while the panel runs shows up. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> Shipped() {
  std::vector<std::string> all;
  if (DIR* d = opendir(P().options.scenarios.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".scn") == 0 && PlainName(n))
        all.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
  }
  // readdir promises no order, so the names are sorted for the page.
  std::sort(all.begin(), all.end());
  return all;
}

std::string Load(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> members;
  if (!ParseMembers(body, members))
    return Okay(false, "the body is a JSON object: {\"name\":\"sms\"} or {\"text\":\"...\"}");
  std::string name, text;
  bool have_name = false, have_text = false;
  // When a key is repeated its last value counts, and other keys are ignored.
  for (auto& [k, v] : members) {
    if (k == "name") {
      name = v;
      have_name = true;
    } else if (k == "text") {
      text = v;
      have_text = true;
    }
  }
  // Equal flags mean that both were given or neither.
  if (have_name == have_text) return Okay(false, "give either \"name\" or \"text\"");
  std::string error;
  Scenario scenario;
  if (have_name) {
    // Only a shipped scenario by its name: never a path.
    std::vector<std::string> shipped = Shipped();
    // "sms" and "sms.scn" name the same scenario.
    std::string bare = name.size() > 4 && name.compare(name.size() - 4, 4, ".scn") == 0
                           ? name.substr(0, name.size() - 4)
                           : name;
    if (std::find(shipped.begin(), shipped.end(), bare) == shipped.end())
      return Okay(false, "no shipped scenario \"" + Shown(name) + "\"");
    std::string path = P().options.scenarios + "/" + bare + ".scn";
    if (!ReadFileText(path, "scenario", text, error)) return Okay(false, Shown(error));
    name = bare;
  } else {
    name = "own";
  }
  // Parsed into a local scenario before the lock is taken, so a text with an error leaves the
  // loaded scenario as it was.
  if (!ParseScenario(text, name, scenario, error)) {
    if (error.rfind(name + ":", 0) == 0) error = "line " + error.substr(name.size() + 1);
    return Okay(false, Shown(error));
  }
  std::lock_guard<std::mutex> lock(P().mu);
  P().scenario = std::move(scenario);
  P().next = 0;
  // Ends the player's wait for the old scenario and keeps a line that is still running from
  // advancing the new one.
  ++P().loads;
  P().play = P().scenario.lines.empty() ? Play::kEnded : Play::kLoaded;
  Broadcast("scenario", ScenarioJson());
  return "{\"ok\":true,\"lines\":" + std::to_string(P().scenario.lines.size()) + "}";
}

// Handles "play", "pause", "stop" and "step", and Handle passes no other verb, so the last branch
// takes "step" without a test. Refusals return before anything is changed.
std::string Control(const std::string& verb) {
  // A unique_lock, because "step" hands it to RunNextLine, which releases it while the line runs.
  std::unique_lock<std::mutex> lock(P().mu);
  Play& play = P().play;
  if (play == Play::kNone) return Okay(false, "no scenario is loaded");
  if (P().scenario.lines.empty() && (verb == "play" || verb == "step"))
    return Okay(false, "the scenario has no step");
  if (verb == "play") {
    if (play == Play::kPlaying) return Okay(false, "the scenario plays already");
    // Playing an ended scenario starts it again from its first line.
    if (play == Play::kEnded) P().next = 0;
    play = Play::kPlaying;
  } else if (verb == "pause") {
    if (play != Play::kPlaying) return Okay(false, "the scenario does not play");
    play = Play::kPaused;
  } else if (verb == "stop") {
    // Back to its start, loaded.
    play = Play::kLoaded;
    P().next = 0;
    // A line that is already running is not broken off; the new count makes RunNextLine discard
    // its progress, so P().next stays 0.
    ++P().loads;
  } else {  // step
    if (play != Play::kPaused && play != Play::kLoaded)
      return Okay(false,
                  play == Play::kPlaying ? "pause the scenario first" : "the scenario has ended");
    // Possible after a pause during a line: the state is "paused" while that line still runs.
    if (P().running) return Okay(false, "a line of the scenario runs");
    Broadcast("scenario", ScenarioJson());
    // Runs the line at once, without its delay, and holds this request until it is done. An error
    // of the line goes to the log and not into this answer.
    RunNextLine(lock);
    return Okay(true);
  }
  // The broadcast also signals the condition variable, and that is how the player learns of the
  // new state.
  Broadcast("scenario", ScenarioJson());
  return Okay(true);
}

// The one handler for every path and method. The gates come before any look at what is asked for,
// so a refused request does not learn which paths exist.
void Handle(const httplib::Request& req, httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");  // the token is in every address
  std::string rest;
  std::string why = Gate(req, rest);
  if (!why.empty()) return Refused(res, why);
  bool get = req.method == "GET";
  bool post = req.method == "POST";
  // A path without a slash is a file of the page; the interface's own paths all start with "api/".
  if (get && (rest.empty() || rest.find('/') == std::string::npos))
    return ServeFile(rest.empty() ? "index.html" : rest, res);
  if (get && rest == "api/state") {
    // Read afresh and not taken from the pump's last text, so the answer includes the effect of a
    // step that has just ended.
    std::string state = StateJson(ReadModel());
    return Send(res, 200, state);
  }
  if (get && rest == "api/steps") return Send(res, 200, StepsJson());
  if (get && rest == "api/events") {
    std::lock_guard<std::mutex> lock(P().mu);
    std::string out;
    for (const std::string& e : P().events) out += (out.empty() ? "" : ",") + e;
    return Send(res, 200, "{\"events\":[" + out + "]}");
  }
  if (get && rest == "api/history") {
    std::lock_guard<std::mutex> lock(P().mu);
    std::string out;
    for (const std::string& s : P().samples) out += (out.empty() ? "" : ",") + s;
    return Send(res, 200, "{\"samples\":[" + out + "]}");
  }
  if (get && rest == "api/scenarios") {
    std::string out;
    for (const std::string& n : Shipped()) out += (out.empty() ? "" : ",") + JsonString(n);
    return Send(res, 200, "{\"shipped\":[" + out + "]}");
  }
  if (get && rest == "api/record") {
    std::lock_guard<std::mutex> lock(P().mu);
    res.set_header("Content-Disposition", "attachment; filename=\"recorded.scn\"");
    return Send(res, 200, RecordText(), "text/plain; charset=utf-8");
  }
  if (get && rest == "api/stream") {
    auto stream = std::make_shared<Stream>();
    {
      std::lock_guard<std::mutex> lock(P().mu);
      if (P().streams.size() >= kMaxStreams)
        return Send(res, 503, "too many streams\n", "text/plain; charset=utf-8");
      // Registered before its first state is read, so a change in between waits in the queue. The
      // reader may see something twice, but there is no gap.
      P().streams.push_back(stream);
    }
    // Tells a proxy such as nginx to pass messages on at once instead of collecting them.
    res.set_header("X-Accel-Buffering", "no");
    // The server calls the first function again and again on one thread until it returns false or
    // the connection ends, and then the second one, which takes the stream off the list. Both hold
    // the shared pointer, so the stream outlives its removal.
    res.set_chunked_content_provider(
        "text/event-stream",
        [stream](size_t, httplib::DataSink& sink) {
          std::deque<std::string> out;
          if (!stream->sent_state) {
            // The model as it is now (read outside the panel's lock), then
            // where the player and the recorder are.
            stream->sent_state = true;
            out.push_back("event: state\ndata: " + StateJson(ReadModel()) + "\n\n");
            std::lock_guard<std::mutex> lock(P().mu);
            out.push_back("event: scenario\ndata: " + ScenarioJson() + "\n\n");
            out.push_back("event: record\ndata: " + RecordJson() + "\n\n");
          } else {
            std::unique_lock<std::mutex> lock(P().mu);
            // Waits at most 15 seconds, so a quiet stream still comes back to write something.
            P().cv.wait_for(lock, std::chrono::seconds(15),
                            [&] { return P().stopping || !stream->pending.empty(); });
            if (P().stopping) return false;
            // Takes the whole queue under the lock. The writing happens after the lock is
            // released, so a slow reader does not hold up the panel.
            out.swap(stream->pending);
          }
          // A line starting with a colon is a comment that the browser's event reader ignores.
          // Sending it keeps the connection in use and lets a failed write show that the reader
          // has gone.
          if (out.empty()) out.push_back(": still here\n\n");
          for (const std::string& m : out)
            if (!sink.write(m.data(), m.size())) return false;
          return true;
        },
        [stream](bool) {
          std::lock_guard<std::mutex> lock(P().mu);
          auto& all = P().streams;
          all.erase(std::remove(all.begin(), all.end(), stream), all.end());
        });
    return;
  }
  if (post && rest == "api/step") {
    if (req.body.size() > kMaxStepBody || !IsUtf8(req.body))
      return Send(res, 400,
                  Okay(false, "error: the step is one line of UTF-8 text of at most 8192 bytes"));
    // The status is 200 also when the step fails; the "ok" member tells the outcome.
    return Send(res, 200, RunStepLine(req.body));
  }
  if (post && rest == "api/scenario/load") {
    if (req.body.size() > kMaxScenarioBody || !IsUtf8(req.body))
      return Send(res, 400, Okay(false, "the body is UTF-8 JSON of at most 1 MiB"));
    return Send(res, 200, Load(req.body));
  }
  for (const char* verb : {"play", "pause", "step", "stop"})
    if (post && rest == std::string("api/scenario/") + verb) return Send(res, 200, Control(verb));
  if (post && (rest == "api/record/start" || rest == "api/record/stop")) {
    std::lock_guard<std::mutex> lock(P().mu);
    bool start = rest == "api/record/start";
    // Starting discards the recording before it, also while one is under way. Stopping keeps the
    // steps, so they can still be fetched.
    if (start) {
      P().recorded.clear();
      P().record_start = WallClock();
    }
    P().recording = start;
    Broadcast("record", RecordJson());
    return Send(res, 200, Okay(true));
  }
  // Also reached by requests of other methods that passed the gates.
  Send(res, 404, "not found\n", "text/plain; charset=utf-8");
}

}  // namespace

// Creates the panel and binds its port, without answering requests yet: that begins in PanelStart,
// which needs this call to have succeeded. Returns "" or the reason for the failure.
std::string PanelBind(const PanelOptions& options) {
  unsigned char bytes[32];
  size_t got = 0;
  // getrandom may be interrupted or give fewer bytes than asked for, so the loop goes on until all
  // 32 are there.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string("panel: no random bytes for its token: ") + std::strerror(errno);
    got += static_cast<size_t>(n);
  }
  the_panel = new Panel;  // never destroyed: its threads may outlive main's return
  P().options = options;
  // Two hex digits for each byte make a token of 64 characters. The padding keeps the length
  // fixed: 0x0a gives "0a".
  for (unsigned char b : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    P().token += hex;
  }
  P().server = std::make_unique<httplib::Server>();
  httplib::Server& s = *P().server;
  s.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  // One byte above the handler's own limit, so a body just over it still reaches Handle and gets
  // the panel's answer.
  s.set_payload_max_length(kMaxScenarioBody + 1);
  s.set_keep_alive_max_count(100);
  // Every method goes to the same handler, so the gates also judge those the panel has no use for.
  for (const char* any : {".*"}) {
    s.Get(any, Handle);
    s.Post(any, Handle);
    s.Put(any, Handle);
    s.Delete(any, Handle);
    s.Patch(any, Handle);
    s.Options(any, Handle);
  }
  if (options.port == 0) {
    // Port 0 leaves the choice to the system. The number it gives is needed by Gate, which
    // compares it with the Host header, and by PanelUrl.
    P().port = s.bind_to_any_port("127.0.0.1");
    if (P().port <= 0) return "panel: cannot listen on 127.0.0.1";
  } else {
    if (!s.bind_to_port("127.0.0.1", options.port))
      return "panel: cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " +
             std::strerror(errno);
    P().port = options.port;
  }
  return "";
}

std::string PanelUrl() {
  return the_panel ? "http://127.0.0.1:" + std::to_string(P().port) + "/" + P().token + "/" : "";
}

// Writes the address to a file in the run's folder and then starts the threads. If the file cannot
// be written, nothing has been started yet.
std::string PanelStart() {
  std::string dir = SimFolder();
  if (dir.empty()) return "panel: the root is gone";
  std::string path = dir + "/panel-url";
  unlink(path.c_str());
  // A file left by an earlier run was removed above, and O_EXCL insists on creating a new one
  // instead of opening whatever stands there. Mode 0600 keeps it to the owner, because the address
  // contains the token.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  std::string url = PanelUrl() + "\n";
  if (fd < 0 || write(fd, url.data(), url.size()) != static_cast<ssize_t>(url.size())) {
    // The message is built before the close below, which could change errno.
    std::string e = "panel: cannot write " + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return e;
  }
  close(fd);
  SetStepHook(OnStep);
  P().pump = std::thread(Pump);
  P().player = std::thread(Player);
  // listen_after_bind blocks until the server is stopped, so it gets a thread of its own.
  P().listener = std::thread([] { P().server->listen_after_bind(); });
  std::fprintf(stderr, "kiv-sim: panel at %s", url.c_str());
  return "";
}

// Stops in order: the step hook, the waiting threads, the server, and then the joins. Does nothing
// when no panel was made.
void PanelStop() {
  if (!the_panel) return;
  SetStepHook(nullptr);
  {
    // The flag is set under the lock, so no waiter can miss it between testing its condition and
    // going to sleep. The lock is released before the joins, because the threads need it to
    // finish.
    std::lock_guard<std::mutex> lock(P().mu);
    P().stopping = true;
    P().cv.notify_all();
  }
  // Streams have seen the flag by now or will at their next turn, and end their responses, which
  // lets the server's threads finish.
  P().server->stop();
  if (P().listener.joinable()) P().listener.join();
  if (P().pump.joinable()) P().pump.join();
  // Waits for a scenario line that is still running; the player sees the flag when that line
  // returns.
  if (P().player.joinable()) P().player.join();
  unlink((Root() + "/sim/panel-url").c_str());
}

}  // namespace sim
