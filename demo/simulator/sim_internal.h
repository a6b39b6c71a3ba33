/* SPDX-License-Identifier: Apache-2.0 */
// What the simulator's own files share beyond sim.h.
#ifndef KVD_DEMO_SIM_INTERNAL_H
#define KVD_DEMO_SIM_INTERNAL_H

#include <string>
#include <utility>
#include <vector>

#include "sim.h"

namespace sim {

// The whole text of a scenario or profile file (`what` names it in the
// message); a folder or an unreadable file gives false and what is wrong.
bool ReadFileText(const std::string& path, const std::string& what, std::string& text,
                  std::string& error);

// A message about a bad line, cut after 400 characters with a marker (a
// huge line is not echoed whole).
std::string CutMessage(const std::string& message);

// A device profile: store items and web members to seed, in file order.
struct Profile {
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<std::pair<std::string, std::string>> members;
};
bool ParseProfile(const std::string& text, const std::string& name, Profile& profile,
                  std::string& error);
bool LoadProfile(const std::string& path, Profile& profile, std::string& error);
void ApplyProfile(const Profile& profile);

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
// Takes `root` for a simulator run: creates it (owner-only) or adopts it
// when empty, marking it as the simulator's; a root marked by an earlier run
// that no longer answers is emptied. Refuses (returns what is wrong) a
// non-empty folder without the marker, another user's folder, or a root
// whose simulator still runs.
std::string TakeRoot(const std::string& root);
// Removes what TakeRoot took: the whole root when it made it, else the
// root's contents. A root without the marker is left alone.
void ReleaseRoot(const std::string& root);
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
