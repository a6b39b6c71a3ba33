/* SPDX-License-Identifier: Apache-2.0 */
// The simulated device: a web server on 127.0.0.1:80 and the device's
// services (message daemon, power manager, ...) inside a private network
// namespace, with a seeded configuration store under KIV_ROOT.
//
// Each area of the device lives in its own file and registers itself at
// load time through the small registries below. The scenario format, the
// profile format and the control socket are described in docs/simulator.md.
#ifndef KVD_DEMO_SIM_H
#define KVD_DEMO_SIM_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// One request to the web server, form decoded.
struct Form {
  std::string path;
  std::string body;
  std::map<std::string, std::string> params;
  std::string Param(const std::string& name) const;
};

// The device's live state: every lock of it goes through this one mutex.
std::mutex& StateMutex();

// Members answered by read requests ("cmd=a,b,c"): a read answers every
// requested name with its member value (the empty text when unknown).
void SetMember(const std::string& name, const std::string& value);
std::string GetMember(const std::string& name);

// A handler for requests: returns true when it answered (answer holds the
// JSON text), false to let the next handler (and finally the member table
// for reads, a refusal for writes) answer.
using WebHandler = std::function<bool(const Form& form, std::string& answer)>;
struct WebArea {
  WebArea(const char* name, WebHandler handler);
};

// Runs once at start, before any service: seed store items, node files...
// The profile's items are in the store (and its members set) before the
// setups run, so an area may start its state from them, and are written
// again after them, so the profile's values stand.
struct Setup {
  explicit Setup(std::function<void()> run);
};

// A device service running on its own thread for the whole demo (the
// message daemon, for example).
struct Service {
  Service(const char* name, std::function<void()> run);
};

// The scripted stream of status messages, run by the message daemon after
// the start-up handshake, steps in ascending order. A scenario given to the
// simulator takes the script's place.
struct ScriptStep {
  ScriptStep(int order, std::function<void()> run);
};
void RunScript();

// Store helper for setups and handlers.
void SetItem(const std::string& name, const std::string& value);
// Seeds several items, NAME and VALUE each.
inline void SetItems(std::initializer_list<std::pair<const char*, const char*>> items) {
  for (const auto& [name, value] : items) SetItem(name, value);
}
// The item's value, or `missing` when it does not exist.
std::string GetItem(const std::string& name, const std::string& missing = "");

// Sends one status record to the library's message server.
int SendStatus(const void* record, int length);
// Sends a status record of `type` whose payload starts with `words`, the
// rest zero: a SIM or SMS record's mode, a battery record's type and value,
// an update's state and parts.
int SendRecord(int type, std::initializer_list<int32_t> words);

// ---- Named steps ------------------------------------------------------------

// A step of a scenario line or of "kiv-sim ctl": its name and arguments.
using Words = std::vector<std::string>;

// What one argument of a step takes, as data: the step table holds these,
// CheckStep checks every argument against its kind before the step's own
// check (which checks what a kind cannot say: a rule between arguments, a
// character a name must not hold), and the panel shows them as controls.
//   word    one of `words`
//   int     a whole number from `min` to `max`
//   number  a decimal number from `min` to `max` (no sign: "0.5")
//   text    any text of at most `max` bytes
//   mac     a MAC address, aa:bb:cc:dd:ee:ff
//   path    an absolute path without ".." (a node below the root)
// `what` says what is wrong with a bad value: for a word, what the word
// names ("the supply": "the supply must be one of ac, usb, none (not
// \"x\")"); for the other kinds, the whole message. A "%s" in it stands for
// the value given, and then makes the whole message for a
// word too.
struct Arg {
  enum Kind { kWord, kInt, kNumber, kText, kMac, kPath };
  std::string name;
  Kind kind = kText;
  std::vector<std::string> words;
  double min = 0;
  double max = 0;
  bool optional = false;
  std::string what;
};
using Args = std::vector<Arg>;
Arg WordArg(const std::string& name, std::vector<std::string> words, const std::string& what);
Arg IntArg(const std::string& name, long long min, long long max, const std::string& what);
Arg NumberArg(const std::string& name, double min, double max, const std::string& what);
Arg TextArg(const std::string& name, size_t max_bytes, const std::string& what);
Arg MacArg(const std::string& name);
Arg PathArg(const std::string& name);
// The argument, left out as the step allows (optional arguments come last).
Arg Optional(Arg arg);
// The name of a kind as the panel's step list says it ("word", "int", ...).
const char* KindName(Arg::Kind kind);

// A named step: its usage line (kiv-sim steps), a sentence of help, and its
// arguments. `check` tells what else is wrong with the arguments ("" when
// they are fine; null: the kinds say it all) and runs when the scenario is
// read, before anything starts; `run` carries the step out. Each area
// registers the steps of its own state ("sim.lock", "charger", ...).
struct Step {
  Step(const char* name, const char* usage, const char* help, Args args,
       std::function<std::string(const Words& args)> check,
       std::function<void(const Words& args)> run);
};

// Thrown by a step's run when the device's state does not allow it (the
// SIM is not ready, no WPS pairing runs, ...): RunStep reports `why` in
// place of "ok". Refuse throws it.
struct StepRefused {
  std::string why;
};
[[noreturn]] void Refuse(const std::string& why);

// One line of what the step being run prints (the "state" step's readings):
// to the control client, or the log when a scenario runs the step.
void Say(const std::string& line);

// One area's readings for the "state" step, as "NAME VALUE" lines; areas
// are printed in ascending order.
struct StateReport {
  StateReport(int order, std::function<std::vector<std::string>()> lines);
};

// A number of the model the profile may set ([model] section): the
// battery's low threshold, the SMS capacity, the WPS walk time. The
// defaults and limits are in profile.cc.
int Setting(const std::string& name);

// The device's power, kept by power.cc: on, switched off while charging
// (the power-off charging screen), or off. Areas follow a change through
// a PowerWatch (the modem and Wi-Fi stop while it is not on) and refuse
// their steps while it is not on (PowerRefusal gives the reason, "" when
// the device is on).
enum class Power { kOn, kOffCharging, kOff };
Power DevicePower();
std::string PowerRefusal();
struct PowerWatch {
  explicit PowerWatch(std::function<void(bool on)> change);
};

// Argument checks for steps.
bool IsInteger(const std::string& text, long long min, long long max);
// Seconds of a pause, a delay or a time limit: "2", "0.5", at most a day.
constexpr int kMaxSeconds = 86400;
bool IsSeconds(const std::string& text);
// A decimal number without a sign from `min` to `max` ("2", "0.5").
bool IsDecimal(const std::string& text, double min, double max);
// aa:bb:cc:dd:ee:ff (hex digits in either case).
bool IsMac(const std::string& mac);
// "" when `word` is one of `words`, else "WHAT must be one of a, b, c".
std::string OneOf(const std::string& word, const std::vector<std::string>& words,
                  const std::string& what);

// Runs `run` on the device's one reaction thread after `ms` milliseconds:
// what a command changes later (a connection coming up) or the records a
// command raises, in the order they were queued.
void After(int ms, std::function<void()> run);

// ---- Scenarios ----------------------------------------------------------------

struct ScenarioLine {
  int number = 0;    // line number in its file
  double delay = 0;  // seconds to wait before the step ("+0.5 ...")
  Words words;       // step name and arguments
};
struct Scenario {
  std::string name;
  std::vector<ScenarioLine> lines;
};

// Splits a line into words: blanks separate, "double quotes" keep blanks
// (\" and \\ inside them), # starts a comment. false with a message for an
// unterminated quote.
bool SplitWords(const std::string& line, Words& words, std::string& error);
// Quotes a word so that SplitWords gives it back unchanged.
std::string QuoteWord(const std::string& word);

// "" when the step exists and its arguments pass its check, else what is
// wrong.
std::string CheckStep(const Words& words);
// Thrown by a step's run when its time limit passes before what it waits
// for (await ... SECONDS); RunStep reports it.
struct StepTimeout {
  std::string what;
};
// Checks, then runs one step now: "" or what is wrong (or why the device
// refused it). `timed_out`, when given, tells whether the step ran but its
// time limit passed first; `output`, when given, receives the lines the
// step says (else they go to the log).
std::string RunStep(const Words& words, bool* timed_out = nullptr,
                    std::vector<std::string>* output = nullptr);

// Reads a whole scenario; a bad line fails it with "NAME:LINE: message".
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);
// The steps and their usage, one per line, sorted by name.
std::string StepList();

// ---- The device as a whole ------------------------------------------------------

struct DeviceOptions {
  std::string profile;   // profile file; empty: the areas' own defaults
  std::string scenario;  // scenario file; empty: the registered script
  bool control = true;   // open the control socket
};

// Reads the profile and the scenario (refusing a bad line before anything
// starts), runs the setups and the profile, starts the web server on
// 127.0.0.1:80 of the current network namespace, the control socket and the
// services. "" on success, else what went wrong.
std::string StartDevice(const DeviceOptions& options);
// Stops the web server and the control socket and removes the socket files
// of the message service and the control socket under KIV_ROOT.
void StopDevice();

// KIV_ROOT, or the simulator's private default when it is not set (kiv-sim
// sets KIV_ROOT to it, so the platform and the program use the same root).
std::string Root();
// Writes a kernel file or device node of the host platform
// ($KIV_ROOT/fs + path), creating its folders.
void WriteNode(const std::string& path, const std::string& content);

// The simulator's own log: $KIV_ROOT/sim/kiv-sim.log, and standard error
// while no program shares the terminal.
void Log(const std::string& line);
void LogToStderr(bool on);

// The control socket: $KIV_ROOT/sim/control.
std::string ControlPath();
// Sends one step to a running simulator and prints its answer ("ok" on
// standard output, else on standard error). Exit status: 0 done, 1 refused
// or no simulator answers, kControlTimedOut when the step's time limit passed.
constexpr int kControlTimedOut = 3;
int ControlClient(const Words& words);

}  // namespace sim

#endif  // KVD_DEMO_SIM_H
