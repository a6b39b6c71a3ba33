/* SPDX-License-Identifier: Apache-2.0 */
// What the simulator's own files share beyond sim.h.
#ifndef KVD_DEMO_SIM_INTERNAL_H
#define KVD_DEMO_SIM_INTERNAL_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim.h"

namespace sim {

// The whole text of a scenario or profile file (`what` names it in the
// message); a folder or an unreadable file gives false and what is wrong.
bool ReadFileText(const std::string& path, const std::string& what, std::string& text,
                  std::string& error);

// A text of the user (a file name, a step word, a line) as a message shows
// it: control characters, bytes that are not UTF-8 and invisible characters
// (a byte-order mark, zero-width and direction marks) written as escapes,
// so that a message can neither move the terminal's cursor nor hide what is
// wrong.
std::string Shown(const std::string& text);

// A string value as JSON text, in double quotes.
std::string JsonString(const std::string& text);

// A message about a bad line, cut after 400 characters with a marker (a
// huge line is not echoed whole).
std::string CutMessage(const std::string& message);

// A device profile: store items and web members to seed, and the model's
// settings, in file order.
struct Profile {
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<std::pair<std::string, std::string>> members;
  std::vector<std::pair<std::string, int>> settings;
};
bool ParseProfile(const std::string& text, const std::string& name, Profile& profile,
                  std::string& error);
bool LoadProfile(const std::string& path, Profile& profile, std::string& error);
void ApplyProfile(const Profile& profile);

// Told of every status record the device sends (whether or not the
// library's message server is there to take it): the model keeps what a
// firmware-update record reported (device.cc).
void FollowRecord(const void* record, int length);

// The model's readings, as the "state" step says them ("NAME VALUE" lines,
// the areas in their order).
std::vector<std::string> StateLines();
// Every registered step, sorted by name.
void ForEachStep(const std::function<void(const std::string& name, const std::string& usage,
                                          const std::string& help, const Args& args)>& visit);

// Told of every step RunStep ran (not of the steps a step runs itself),
// with the wall-clock seconds it began and ended at; null: nothing is told.
using StepHook = void (*)(const Words& words, double began, double ended);
void SetStepHook(StepHook hook);

// The scenario RunScript plays in place of the registered script.
void UseScenario(const Scenario& scenario);
// Plays that scenario; false when none was given.
bool RunLoadedScenario();

// $KIV_ROOT/sim, owner-only, created on demand inside an existing root ("" when
// the root is gone).
std::string SimFolder();

// The root when KIV_ROOT is not set: private to the user ($XDG_RUNTIME_DIR
// or $HOME/.cache), "" when there is no such place.
std::string DefaultRoot();
// `root` made absolute (against the working folder) and normalised.
std::string AbsoluteRoot(const std::string& root);

// What a run took of its root (root.cc tells the rules).
struct RootClaim {
  std::string root;                  // absolute
  std::vector<std::string> made;     // the folders the run created, outermost first
  std::vector<std::string> foreign;  // entries of the root that are not the simulator's
  std::string token;                 // the run's token (marker and token store)
  std::string note;                  // what was found, said before the root is used
  bool taken = false;
};
// Takes `root` for a simulator run: creates it (with its missing parents),
// adopts it when empty, or uses again a root kept by an earlier run of this
// user (removing that run's unchanged files only), and marks it as this
// run's. Refuses (returns what is wrong) a non-empty folder without a valid
// marker, another user's folder, a root whose simulator still runs, and a
// root left by a run that was killed.
std::string TakeRoot(const std::string& root, RootClaim& claim);
// Keeps the root for a later look: records its files in the marker, so that
// a later run removes only those. Returns the root's log files, for saying
// where they are.
std::string KeepRoot(const RootClaim& claim, const std::string& why);
// Removes what the run made: the root's files but the foreign entries, the
// marker, then every folder it created (when empty). Returns a note when
// the root stays because it holds foreign entries.
std::string ReleaseRoot(const RootClaim& claim);
// True when a simulator answers on the control socket under KIV_ROOT.
bool ControlAnswers();

// True from StartDevice until StopDevice.
bool DeviceRunning();
// One thread inside a step or a reaction while the device runs; StopDevice
// waits until none is left. Counts nothing (and is false) once the device
// has stopped.
class Activity {
 public:
  Activity();
  ~Activity();
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;
  explicit operator bool() const { return counted_; }

 private:
  bool counted_ = false;
};
// Sleeps `seconds`, less when the device stops meanwhile; false once it has
// stopped.
bool Sleep(double seconds);

// The control socket's server: "" or what went wrong.
std::string StartControl();
void StopControl();

}  // namespace sim

#endif  // KVD_DEMO_SIM_INTERNAL_H
