// SPDX-License-Identifier: Apache-2.0
// Device profiles: the store items and web members a simulated device
// starts with (identity, Wi-Fi, data plan, display settings).
//
//   # comment
//   [store]                 items of the configuration store (the default)
//   SSID1 = Demo-Hotspot
//   [web]                   members the web server answers reads with
//   web_version = WEB_DEMO_1.0
#include <sstream>

#include "sim_internal.h"

namespace sim {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

bool ParseProfile(const std::string& text, const std::string& name, Profile& profile,
                  std::string& error) {
  profile = Profile{};
  bool web = false;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string line = Trim(raw);
    auto fail = [&](const std::string& what) {
      error = CutMessage(name + ":" + std::to_string(number) + ": " + what);
      return false;
    };
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line == "[store]")
        web = false;
      else if (line == "[web]")
        web = true;
      else
        return fail("unknown section " + line + " (sections are [store] and [web])");
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected NAME = VALUE");
    std::string key = Trim(line.substr(0, eq));
    if (key.empty() || key.find_first_of(" \t") != std::string::npos)
      return fail("the name before \"=\" must be one word");
    (web ? profile.members : profile.items).emplace_back(key, Trim(line.substr(eq + 1)));
  }
  return true;
}

bool LoadProfile(const std::string& path, Profile& profile, std::string& error) {
  std::string text;
  return ReadFileText(path, "profile", text, error) && ParseProfile(text, path, profile, error);
}

void ApplyProfile(const Profile& profile) {
  for (auto& [key, value] : profile.items) SetItem(key, value);
  for (auto& [key, value] : profile.members) SetMember(key, value);
}

}  // namespace sim
