// SPDX-License-Identifier: Apache-2.0
// Scenarios: the step registry, the line format, and the steps every
// scenario can use (wait, await, item, member, node, note).
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sim.h"
#include "sim_internal.h"

namespace sim {
namespace {

// One registered step. CheckStep first compares the argument count with min_args and args.size(),
// then tests each argument by kind and at last calls `check`, which may be null and returns "" or
// what is wrong. `run` gets the same words without the step's name and reports failure by throwing
// StepTimeout or StepRefused, which RunStep turns into text.
struct StepDef {
  std::string usage;
  std::string help;
  Args args;
  int min_args = 0;
  std::function<std::string(const Words&)> check;
  std::function<void(const Words&)> run;
};

// Never destroyed, like the other registries (steps run on detached threads).
std::map<std::string, StepDef>& steps() {
  // Built on the first call, so a static Step can register itself during start-up whichever source
  // file is initialised first.
  static auto* s = new std::map<std::string, StepDef>;
  return *s;
}

// Each report is an order number and a function that makes its lines. StateReport appends in
// registration order; StateLines does the sorting on a copy.
std::vector<std::pair<int, std::function<std::vector<std::string>()>>>& reports() {
  static auto* r = new std::vector<std::pair<int, std::function<std::vector<std::string>()>>>;
  return *r;
}

// Where Say writes while this thread runs a step (null: the log).
thread_local std::vector<std::string>* said = nullptr;
// Steps this thread runs inside a step (a step may run another).
thread_local int depth = 0;
// Read by RunStep on whatever thread runs a step, hence atomic. Null means no hook.
std::atomic<StepHook> step_hook{nullptr};

// Wall time, for the times handed to the step hook. RunAwait measures its limit with the steady
// clock instead, so setting the system clock cannot shorten or stretch a wait.
double WallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The scenario given to UseScenario, with `mu` guarding both other fields. `have` tells a scenario
// without lines from none given at all.
struct Loaded {
  std::mutex mu;
  bool have = false;
  Scenario scenario;
};

Loaded& loaded() {
  static Loaded* l = new Loaded;
  return *l;
}

// Declared ahead because ParseScenario calls it before its definition in the second unnamed
// namespace below.
bool ParseLines(const std::string& text, const std::string& name, Scenario& scenario,
                std::string& error);

std::string Seconds() { return "seconds from 0 to " + std::to_string(kMaxSeconds); }

// ---- The steps of every scenario ----------------------------------------------------

std::string CheckNodePath(const std::string& path) {
  // Asks for a leading slash and refuses ".." as a whole path component, which could climb out of
  // the root the node step writes below. "/a/../b" and "/a/.." are refused, while "/a..b" passes
  // because its dots are part of a name.
  if (path.empty() || path[0] != '/') return "the node path must be absolute";
  if (path.find("/../") != std::string::npos ||
      (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
    return "the node path must not contain \"..\"";
  return "";
}

// await member|item NAME VALUE [SECONDS]
void RunAwait(const Words& a) {
  // CheckArg has already limited a[0] to "member" or "item", so anything but "member" means a
  // store item here.
  bool member = a[0] == "member";
  // -1 stands for no limit: without SECONDS the loop ends when the value appears or the device
  // stops.
  double limit = a.size() == 4 ? std::strtod(a[3].c_str(), nullptr) : -1;
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::string now = member ? GetMember(a[1]) : GetItem(a[1]);
    // The value is compared before the time, so a limit of 0 still tests once, and a value that
    // arrives during the last pause counts as success.
    if (now == a[2]) return;
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit is looked at once per poll, so the step can overrun it by about one pause: with
    // 0.12 the polls fall near 0, 0.05, 0.10 and 0.15 s, and the last one throws.
    if (limit >= 0 && waited >= limit)
      throw StepTimeout{"await " + a[0] + " " + a[1] + ": still \"" + now + "\" after " + a[3] +
                        " s"};
    // Returning without a throw makes RunStep report success, so a stopping device does not show
    // up as a timeout.
    if (!Sleep(0.05)) return;  // the device stopped
  }
}

Step wait_step("wait", "wait SECONDS", "Waits before the next step.",
               {NumberArg("SECONDS", 0, kMaxSeconds, "wait needs " + Seconds() + ", e.g. 0.5")},
               nullptr, [](const Words& a) { Sleep(std::strtod(a[0].c_str(), nullptr)); });
// SECONDS is the one optional argument, so three or four arguments pass CheckStep, and RunAwait
// tells the two cases apart by a.size().
Step await_step("await", "await member|item NAME VALUE [SECONDS]",
                "Waits until a web member or a store item has the value (at most SECONDS).",
                {WordArg("WHAT", {"member", "item"}, "what to await"), TextArg("NAME", 0, ""),
                 TextArg("VALUE", 0, ""),
                 Optional(NumberArg("SECONDS", 0, kMaxSeconds,
                                    "the time limit must be " + Seconds()))},
                nullptr, RunAwait);
Step item_step("item", "item NAME VALUE", "Sets a store item.",
               {TextArg("NAME", 0, ""), TextArg("VALUE", 0, "")}, nullptr,
               [](const Words& a) { SetItem(a[0], a[1]); });
Step member_step("member", "member NAME VALUE", "Sets a member the web server answers.",
                 {TextArg("NAME", 0, ""), TextArg("VALUE", 0, "")}, nullptr,
                 [](const Words& a) { SetMember(a[0], a[1]); });
Step node_step("node", "node PATH TEXT",
               "Writes a kernel file or device node of the platform (below the root).",
               {PathArg("PATH"), TextArg("TEXT", 0, "")}, nullptr,
               [](const Words& a) { WriteNode(a[0], a[1]); });
Step note_step("note", "note TEXT", "Writes a line to the simulator's log.",
               {TextArg("TEXT", 0, "")}, nullptr, [](const Words& a) { Log(a[0]); });
// The whole model, one reading a line.
Step state_step("state", "state", "Prints every reading of the device's model.", {}, nullptr,
                [](const Words&) {
                  for (const std::string& line : StateLines()) Say(line);
                });

// "" when `value` is what `arg` takes, else what is wrong.
std::string CheckArg(const Arg& arg, const std::string& value) {
  // Stays false for a kind that no case handles, so such an argument is refused.
  bool fine = false;
  switch (arg.kind) {
    case Arg::kWord:
      fine = std::find(arg.words.begin(), arg.words.end(), value) != arg.words.end();
      break;
    case Arg::kInt:
      fine = IsInteger(value, static_cast<long long>(arg.min), static_cast<long long>(arg.max));
      break;
    case Arg::kNumber:
      fine = IsDecimal(value, arg.min, arg.max);
      break;
    case Arg::kText:
      // The length is counted in bytes, and a maximum of 0 means no limit.
      fine = arg.max <= 0 || value.size() <= static_cast<size_t>(arg.max);
      break;
    case Arg::kMac:
      fine = IsMac(value);
      break;
    case Arg::kPath:
      // Returns directly because CheckNodePath words its own errors; PathArg therefore sets no
      // `what`.
      return CheckNodePath(value);
  }
  if (fine) return "";
  // The first "%s" in `what` is replaced by the value: for MacArg and the value xyz the message
  // starts with "xyz" in quotes, then "is not a MAC address". Without "%s", a word argument gets
  // the list of allowed words from OneOf and the other kinds get `what` unchanged.
  size_t at = arg.what.find("%s");
  if (at != std::string::npos) return arg.what.substr(0, at) + value + arg.what.substr(at + 2);
  if (arg.kind == Arg::kWord) return OneOf(value, arg.words, arg.what);
  return arg.what;
}

}  // namespace

Step::Step(const char* name, const char* usage, const char* help, Args args,
           std::function<std::string(const Words&)> check, std::function<void(const Words&)> run) {
  // Counted before `args` is moved into the StepDef. CheckStep matches arguments by position, so
  // optional ones have to come last in the list.
  int required = 0;
  for (const Arg& a : args) required += a.optional ? 0 : 1;
  // emplace leaves an existing entry untouched, so the definition of a second step with the same
  // name is dropped.
  auto [it, added] = steps().emplace(
      name, StepDef{usage, help, std::move(args), required, std::move(check), std::move(run)});
  if (!added)
    std::fprintf(stderr, "kiv-sim: step \"%s\" is registered twice; the first one stays\n", name);
}

// For use inside a step's `run`: RunStep catches the exception and returns "refused: " and the
// reason. On a thread with no handler for it, the throw would end the process.
void Refuse(const std::string& why) { throw StepRefused{why}; }

void SetStepHook(StepHook hook) { step_hook.store(hook); }

Arg WordArg(const std::string& name, std::vector<std::string> words, const std::string& what) {
  Arg a;
  a.name = name;
  a.kind = Arg::kWord;
  a.words = std::move(words);
  a.what = what;
  return a;
}

Arg IntArg(const std::string& name, long long min, long long max, const std::string& what) {
  Arg a;
  a.name = name;
  a.kind = Arg::kInt;
  // CheckArg casts the bounds back to long long. A double holds whole numbers exactly up to 2^53,
  // so bounds should stay within that.
  a.min = static_cast<double>(min);
  a.max = static_cast<double>(max);
  a.what = what;
  return a;
}

Arg NumberArg(const std::string& name, double min, double max, const std::string& what) {
  // Starts from an IntArg for the name and message, then replaces the kind and both bounds, which
  // may be fractions here.
  Arg a = IntArg(name, 0, 0, what);
  a.kind = Arg::kNumber;
  a.min = min;
  a.max = max;
  return a;
}

Arg TextArg(const std::string& name, size_t max_bytes, const std::string& what) {
  Arg a;
  a.name = name;
  a.kind = Arg::kText;
  a.max = static_cast<double>(max_bytes);
  a.what = what;
  return a;
}

Arg MacArg(const std::string& name) {
  Arg a;
  a.name = name;
  a.kind = Arg::kMac;
  a.what = "\"%s\" is not a MAC address (aa:bb:cc:dd:ee:ff)";
  return a;
}

Arg PathArg(const std::string& name) {
  Arg a;
  a.name = name;
  a.kind = Arg::kPath;
  return a;
}

Arg Optional(Arg arg) {
  arg.optional = true;
  return arg;
}

const char* KindName(Arg::Kind kind) {
  // Indexed by the enum value, so the names must stay in the order of Arg::Kind, and a new kind
  // needs a name here.
  static const char* const kNames[] = {"word", "int", "number", "text", "mac", "path"};
  return kNames[kind];
}

bool IsMac(const std::string& mac) {
  // Six pairs of hex digits and five colons make 17 characters; the colons sit at positions 2, 5,
  // 8, 11 and 14, where i % 3 is 2. Either letter case is accepted.
  if (mac.size() != 17) return false;
  for (size_t i = 0; i < mac.size(); ++i)
    if (i % 3 == 2 ? mac[i] != ':' : !std::isxdigit(static_cast<unsigned char>(mac[i])))
      return false;
  return true;
}

std::vector<std::string> StateLines() {
  auto all = reports();
  // Stable, so reports with the same order number keep the order in which they were registered.
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [order, lines] : all)
    for (std::string& line : lines()) out.push_back(std::move(line));
  return out;
}

void ForEachStep(const std::function<void(const std::string& name, const std::string& usage,
                                          const std::string& help, const Args& args)>& visit) {
  for (auto& [name, def] : steps()) visit(name, def.usage, def.help, def.args);
}

void Say(const std::string& line) {
  if (said)
    said->push_back(line);
  else
    Log(line);
}

// Creating one of these registers the report; `lines` is called anew by each StateLines.
StateReport::StateReport(int order, std::function<std::vector<std::string>()> lines) {
  reports().emplace_back(order, std::move(lines));
}

bool IsInteger(const std::string& text, long long min, long long max) {
  // Without this test empty text would pass as 0, since strtoll converts nothing and leaves `end`
  // on the terminating zero.
  if (text.empty()) return false;
  // strtoll reports overflow through errno but does not clear it on success, so a value left by an
  // earlier call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && v >= min && v <= max;
}

bool IsDecimal(const std::string& text, double min, double max) {
  // strtod itself would skip leading white space and accept a sign. Refusing both here means that
  // a negative `min` has no effect.
  if (text.empty() || text[0] == '-' || text[0] == '+' ||
      std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // isfinite refuses "inf" and "nan", which strtod reads as numbers, and values too large for a
  // double, such as 1e400.
  return *end == '\0' && std::isfinite(v) && v >= min && v <= max;
}

bool IsSeconds(const std::string& text) { return IsDecimal(text, 0, kMaxSeconds); }

std::string OneOf(const std::string& word, const std::vector<std::string>& words,
                  const std::string& what) {
  // Collects the allowed words while searching, so the list is complete by the time the word turns
  // out not to be among them.
  std::string list;
  for (const std::string& w : words) {
    if (w == word) return "";
    list += (list.empty() ? "" : ", ") + w;
  }
  return what + " must be one of " + list + " (not \"" + word + "\")";
}

// Splits at blanks, with "#" starting a comment only where a word could start: a#b is one word, a
// #b is just a. Quotes likewise count only at the start of a word, and a closing quote ends the
// word even without a blank after it. On failure `words` keeps what was read before the error.
bool SplitWords(const std::string& line, Words& words, std::string& error) {
  words.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash as the last character of the line has nothing to escape; it is taken as
        // text, and the missing quote is reported below.
        if (d == '\\' && i < n) {
          char e = line[i++];
          if (e != '"' && e != '\\' && e != 'n') {
            error = std::string("unknown escape \\") + e + " (inside quotes: \\\" \\\\ \\n)";
            return false;
          }
          word += e == 'n' ? '\n' : e;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
        word += line[i++];
    }
    // Reached for "" as well, so an empty pair of quotes gives an empty word, which is how a
    // scenario can set an empty value.
    words.push_back(word);
  }
  return true;
}

// The inverse of SplitWords for one word: it escapes the quote, the backslash and the newline, the
// three escapes SplitWords knows. Other characters, blanks and "#" included, can stand unchanged
// inside the quotes.
std::string QuoteWord(const std::string& word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string CheckStep(const Words& words) {
  if (words.empty()) return "empty step";
  auto it = steps().find(words[0]);
  if (it == steps().end()) return "unknown step \"" + words[0] + "\" (kiv-sim steps lists them)";
  const StepDef& def = it->second;
  Words args(words.begin() + 1, words.end());
  int count = static_cast<int>(args.size());
  // Must come before the loop, which uses the argument's position as an index into def.args.
  if (count < def.min_args || count > static_cast<int>(def.args.size()))
    return "usage: " + def.usage;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string e = CheckArg(def.args[i], args[i]);
    if (!e.empty()) return e + " (usage: " + def.usage + ")";
  }
  if (def.check) {
    std::string e = def.check(args);
    if (!e.empty()) return e + " (usage: " + def.usage + ")";
  }
  return "";
}

// Returns "" on success, else the error. `timed_out` is set just for StepTimeout, so a caller can
// tell a wait that ran out from a wrong or refused step. Words that fail CheckStep return early,
// without running anything or calling the hook.
std::string RunStep(const Words& words, bool* timed_out, std::vector<std::string>* output) {
  if (timed_out) *timed_out = false;
  std::string e = CheckStep(words);
  if (!e.empty()) return e;
  // Saved because a step may run another on this thread. The inner step's Say lines go to its own
  // `output`, or to the log when that is null, and the outer target is put back afterwards.
  std::vector<std::string>* outer = said;
  said = output;
  double began = WallClock();
  ++depth;
  try {
    // CheckStep has already found the name, so at() cannot fail here.
    steps().at(words[0]).run(Words(words.begin() + 1, words.end()));
  } catch (const StepTimeout& t) {
    if (timed_out) *timed_out = true;
    e = t.what;
  } catch (const StepRefused& r) {
    e = "refused: " + r.why;
  }
  --depth;
  said = outer;
  // After the decrement, depth is 0 only for the outermost step, so steps run inside a step are
  // not reported separately. The hook is also called after a timeout or a refusal.
  if (StepHook hook = step_hook.load(); hook && depth == 0) hook(words, began, WallClock());
  return e;
}

// Wraps ParseLines so that each of its errors is shortened in one place; they quote words from the
// text, which can be very long.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
  if (!ParseLines(text, name, scenario, error)) {
    error = CutMessage(error);
    return false;
  }
  return true;
}

std::string CutMessage(const std::string& message) {
  constexpr size_t kMaxMessage = 400;
  if (message.size() <= kMaxMessage) return message;
  // The note comes on top of the 400 kept: a message of 1000 gives its first 400 and then "...
  // [cut: 1000 characters in all]".
  return message.substr(0, kMaxMessage) + "... [cut: " + std::to_string(message.size()) +
         " characters in all]";
}

bool ReadFileText(const std::string& path, const std::string& what, std::string& text,
                  std::string& error) {
  std::error_code ec;
  // Tested first because Linux lets a folder be opened for reading, so the stream's own check
  // might not catch it.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": a folder, not a " + what + " file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the " + what + ": " + std::strerror(errno);
    return false;
  }
  std::stringstream ss;
  // An empty file sets the fail state of `ss`, as nothing was copied, but str() still gives "" and
  // the read counts as a success.
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error) {
  std::string text;
  return ReadFileText(path, "scenario", text, error) && ParseScenario(text, path, scenario, error);
}

namespace {

// Checks every step before anything runs, so a typing error in the last line shows at load time.
// It stops at the first error, with the lines before it already in `scenario`; callers should use
// the result only on true.
bool ParseLines(const std::string& text, const std::string& name, Scenario& scenario,
                std::string& error) {
  scenario = Scenario{};
  scenario.name = name;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    Words words;
    std::string e;
    if (!SplitWords(line, words, e)) {
      error = name + ":" + std::to_string(number) + ": " + e;
      return false;
    }
    if (words.empty()) continue;
    ScenarioLine sl;
    sl.number = number;
    // An empty first word, written "", is fine here: index 0 of an empty std::string reads as a
    // zero character. For "+0.5 wait 1" the delay becomes 0.5 and the remaining words are wait and
    // 1.
    if (words[0][0] == '+') {
      if (!IsSeconds(words[0].substr(1))) {
        error = name + ":" + std::to_string(number) + ": \"" + words[0] +
                "\" is not a delay (+SECONDS, e.g. +0.5)";
        return false;
      }
      sl.delay = std::strtod(words[0].c_str() + 1, nullptr);
      words.erase(words.begin());
      if (words.empty()) {
        error = name + ":" + std::to_string(number) + ": a delay needs a step after it";
        return false;
      }
    }
    e = CheckStep(words);
    if (!e.empty()) {
      error = name + ":" + std::to_string(number) + ": " + e;
      return false;
    }
    sl.words = std::move(words);
    scenario.lines.push_back(std::move(sl));
  }
  return true;
}

}  // namespace

std::string StepList() {
  std::string out;
  // The registry is a sorted map, so the usage lines come out in order of step name.
  for (auto& [name, def] : steps()) out += def.usage + "\n";
  return out;
}

// Stores a copy and replaces any scenario given before; a run already under way goes on with its
// own copy.
void UseScenario(const Scenario& scenario) {
  std::lock_guard<std::mutex> lock(loaded().mu);
  loaded().have = true;
  loaded().scenario = scenario;
}

// The daemon's script: the scenario when one was given.
bool RunLoadedScenario() {
  // Copied so that the lock is free while the steps run, which can take long. False means no
  // scenario was given; failed steps and an early stop still return true.
  Scenario scenario;
  {
    std::lock_guard<std::mutex> lock(loaded().mu);
    if (!loaded().have) return false;
    scenario = loaded().scenario;
  }
  Activity playing;
  if (!playing) return true;
  Log("scenario " + scenario.name + " starts");
  for (const ScenarioLine& line : scenario.lines) {
    // The delay starts when the previous step has ended, not when it began, so a slow step pushes
    // the later ones back.
    if (!Sleep(line.delay)) return true;  // the device stopped
    std::string e = RunStep(line.words);
    // A failed step is logged with its line number and the scenario goes on with the next line.
    if (!e.empty()) Log(scenario.name + ":" + std::to_string(line.number) + ": " + e);
    if (!DeviceRunning()) return true;
  }
  Log("scenario " + scenario.name + " done");
  return true;
}

}  // namespace sim
