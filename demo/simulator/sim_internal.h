// What the simulator's own files share beyond sim.h.
#ifndef KVD_DEMO_SIM_INTERNAL_H
#define KVD_DEMO_SIM_INTERNAL_H

#include <string>
#include <utility>
#include <vector>

#include "sim.h"

namespace sim {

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

// $KIV_ROOT/sim, owner-only, created on demand.
std::string SimFolder();

// The control socket's server: "" or what went wrong.
std::string StartControl();
void StopControl();

}  // namespace sim

#endif  // KVD_DEMO_SIM_INTERNAL_H
