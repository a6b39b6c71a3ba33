// SPDX-License-Identifier: Apache-2.0
// Device profiles: the store items and web members a simulated device
// starts with (identity, Wi-Fi, data plan, display settings).
//
//   # comment
//   [store]                 items of the configuration store (the default)
//   SSID1 = Demo-Hotspot
//   [web]                   members the web server answers reads with
//   web_version = WEB_DEMO_1.0
//   [model]                 the model's thresholds (the table below)
//   sms_capacity = 100
#include <map>
#include <mutex>
#include <sstream>

#include "sim_internal.h"

namespace sim {
namespace {

struct SettingDef {
  const char* name;
  int fallback, min, max;
};
// The model's settings: name, default, smallest and largest value.
constexpr SettingDef kSettings[] = {
    {"battery_low_percent", 15, 0, 99},  // LOW at or below this charge, without a charger
    {"sms_capacity", 100, 1, 5000},      // messages the device's storage holds
    {"wps_walk_seconds", 120, 1, 3600},  // a WPS pairing fails after this long
};

const SettingDef* FindSetting(const std::string& name) {
  for (const SettingDef& d : kSettings)
    if (name == d.name) return &d;
  return nullptr;
}

std::mutex settings_mutex;
std::map<std::string, int>& settings() {
  static auto* s = new std::map<std::string, int>;  // read by detached threads
  return *s;
}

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
  enum { kStore, kWeb, kModel } section = kStore;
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
        section = kStore;
      else if (line == "[web]")
        section = kWeb;
      else if (line == "[model]")
        section = kModel;
      else
        return fail("unknown section " + line + " (sections are [store], [web] and [model])");
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected NAME = VALUE");
    std::string key = Trim(line.substr(0, eq));
    if (key.empty() || key.find_first_of(" \t") != std::string::npos)
      return fail("the name before \"=\" must be one word");
    std::string value = Trim(line.substr(eq + 1));
    if (section == kModel) {
      const SettingDef* def = FindSetting(key);
      if (!def) {
        std::string names;
        for (const SettingDef& d : kSettings)
          names += std::string(names.empty() ? "" : ", ") + d.name;
        return fail("unknown model setting \"" + key + "\" (settings: " + names + ")");
      }
      if (!IsInteger(value, def->min, def->max))
        return fail(key + " must be a number from " + std::to_string(def->min) + " to " +
                    std::to_string(def->max));
      profile.settings.emplace_back(key, std::stoi(value));
      continue;
    }
    (section == kWeb ? profile.members : profile.items).emplace_back(key, value);
  }
  return true;
}

int Setting(const std::string& name) {
  std::lock_guard<std::mutex> lock(settings_mutex);
  auto it = settings().find(name);
  if (it != settings().end()) return it->second;
  const SettingDef* def = FindSetting(name);
  return def ? def->fallback : 0;
}

bool LoadProfile(const std::string& path, Profile& profile, std::string& error) {
  std::string text;
  return ReadFileText(path, "profile", text, error) && ParseProfile(text, path, profile, error);
}

void ApplyProfile(const Profile& profile) {
  {
    std::lock_guard<std::mutex> lock(settings_mutex);
    for (auto& [key, value] : profile.settings) settings()[key] = value;
  }
  for (auto& [key, value] : profile.items) SetItem(key, value);
  for (auto& [key, value] : profile.members) SetMember(key, value);
}

}  // namespace sim
