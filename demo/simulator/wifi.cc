// SPDX-License-Identifier: Apache-2.0
// The simulated Wi-Fi access point.
//
// Two SSIDs: the main "DemoHotspot" (WPA2-PSK, key "demo-wifi-key") and the
// guest "DemoGuest" (open authentication with WEP, default key index 1).
// Three clients are connected on the main SSID, one host is black-listed. The web server keeps the
// store items the library's getters read, and changes them on the Wi-Fi commands: radio, coverage,
// sleep time, band, guest switch, the limits (a per-SSID limit is taken only
// when the command names that SSID as it is), the black list and the WPS
// start (accepted for a visible, non-WEP SSID; the WPS state becomes 1).
// The SSIDs start from the device profile's items where it has them. Steps:
// "wifi.join MAC HOSTNAME [ssid1|ssid2]", "wifi.leave MAC", and "wps.pair MAC
// HOSTNAME" or "wps.fail", which end a running pairing (the WPS state goes
// back to 0; a pairing adds the client).
//
// The model: every client has its own address (the lowest free one from
// 192.168.0.100); a client joins only a switched-on SSID of a switched-on
// radio, below the SSID's limit; switching the guest SSID or the radio off
// drops its clients; a WPS pairing fails by itself after the profile's
// wps_walk_seconds; switched off, the device drops every client. A step
// that cannot act is refused with the reason.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim.h"

namespace {

// The MAC identifies a client, and Join keeps it unique in the list. The field which holds "ssid1"
// or "ssid2", not the SSID's visible name.
struct Client {
  std::string mac, host, ip, which;
};

// psk_encoded is the Base64 form of psk; code that changes one must change the other, as
// FromProfile does.
struct Ssid {
  std::string name, auth, encryption, psk, psk_encoded;
  std::string key_index = "0";
  std::string wep[4] = {};
  int hidden = 0;
  int limit = 8;
};

struct WifiState {
  Ssid main{"DemoHotspot", "WPA2PSK", "AES", "demo-wifi-key", "ZGVtby13aWZpLWtleQ=="};
  Ssid guest{"DemoGuest", "OPEN", "WEP", "", "", "1", {"GstK0", "GstK1", "GstK2", "GstK3"}};
  bool radio = true;
  bool guest_on = true;
  std::string coverage = "long_mode";
  int sleep = 10;
  std::string band = "b";
  int total_limit = 32;
  std::vector<Client> clients = {{"3c:22:fb:10:00:01", "laptop", "192.168.0.100", "ssid1"},
                                 {"3c:22:fb:10:00:02", "phone", "192.168.0.101", "ssid1"},
                                 {"3c:22:fb:10:00:03", "visitor", "192.168.0.102", "ssid1"}};
  std::string black_list = "11:22:33:44:55:66";
  int wps = 0;
  int wps_run = 0;  // counts the pairings started: a walk time ends only its own
  std::chrono::steady_clock::time_point wps_started;
  bool powered = true;
};

// Callers hold StateMutex for as long as they use the reference. The object is created on first
// use, so it does not depend on the order in which static objects are built, and it is never
// deleted.
WifiState& State() {
  static WifiState* s = new WifiState;  // steps run on detached threads until the end
  return *s;
}

// Makes a JSON string literal, putting a backslash before quotes, backslashes and slashes: a/b
// becomes "a\/b".
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\' || c == '/') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The store items and read members that follow from the state.
void Publish() {
  // The state is copied under the lock and published from the copy after the lock is released.
  // Callers must have released StateMutex first, because a std::mutex cannot be locked twice by
  // one thread.
  WifiState s;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    s = State();
  }
  struct Pair {
    std::string name, value;
  };
  // Switches are published as "1" or "0"; RadioOff is "1" while radio is true.
  std::vector<Pair> items = {
      {"SSID1", s.main.name},
      {"AuthMode", s.main.auth},
      {"EncrypType", s.main.encryption},
      {"WPAPSK1", s.main.psk},
      {"DefaultKeyID", s.main.key_index},
      {"HideSSID", std::to_string(s.main.hidden)},
      {"MAX_Access_num", std::to_string(s.main.limit)},
      {"m_SSID", s.guest.name},
      {"m_AuthMode", s.guest.auth},
      {"m_EncrypType", s.guest.encryption},
      {"m_WPAPSK1", s.guest.psk},
      {"m_DefaultKeyID", s.guest.key_index},
      {"m_HideSSID", std::to_string(s.guest.hidden)},
      {"m_MAX_Access_num", std::to_string(s.guest.limit)},
      {"m_ssid_enable", s.guest_on ? "1" : "0"},
      {"RadioOff", s.radio ? "1" : "0"},
      {"wifi_coverage", s.coverage},
      {"sysIdleTimeToSleep", std::to_string(s.sleep)},
      {"wifi_band", s.band},
      {"WiFi_MAX_Access_Num", std::to_string(s.total_limit)},
      {"WscModeOption", std::to_string(s.wps)},
  };
  // Item names count from 1 and the array from 0, so wep[0] becomes Key1Str1 and wep[3] becomes
  // Key4Str1.
  for (int i = 0; i < 4; ++i) {
    items.push_back({"Key" + std::to_string(i + 1) + "Str1", s.main.wep[i]});
    items.push_back({"m_Key" + std::to_string(i + 1) + "Str1", s.guest.wep[i]});
  }
  for (const Pair& p : items) {
    sim::SetItem(p.name, p.value);
    // Items holding a plain WPA or WEP key go to the store but do not become read members. The
    // search matches anywhere in the name, so the "m_" forms are covered too.
    if (p.name.find("WPAPSK1") == std::string::npos && p.name.find("Str1") == std::string::npos)
      sim::SetMember(p.name, p.value);
  }
  sim::SetMember("WPAPSK1_encode", s.main.psk_encoded);
  sim::SetMember("m_WPAPSK1_encode", s.guest.psk_encoded);
  sim::SetMember("ACL_mode", "2");
  sim::SetMember("wifi_mac_white_list", "");
  sim::SetMember("wifi_mac_black_list", s.black_list);
  std::string macs;
  // MACs are joined with semicolons, with none at either end; an empty client list gives an empty
  // member.
  for (const Client& c : s.clients) macs += (macs.empty() ? "" : ";") + c.mac;
  sim::SetMember("station_mac", macs);
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

// The two list reads.
std::string Stations(const WifiState& s) {
  // Reads the live state, so the caller holds StateMutex until the text is built.
  std::string out = R"({"station_list_add_ssid":[)";
  for (size_t i = 0; i < s.clients.size(); ++i) {
    const Client& c = s.clients[i];
    // Anything other than "ssid1" counts as the guest SSID.
    const Ssid& on = c.which == "ssid1" ? s.main : s.guest;
    out += (i ? "," : "") + std::string(R"({"ssid":)") + Quoted(on.name) + R"(,"mac_addr":)" +
           Quoted(c.mac) + R"(,"hostname":)" + Quoted(c.host) + R"(,"ip_addr":)" + Quoted(c.ip) +
           R"(,"whitch_ssid":)" + Quoted(c.which) + "}";
  }
  return out + "]}";
}

// Splits the semicolon-separated list into JSON entries. Empty pieces are skipped, so "a;;b" gives
// two entries. Like Stations, it runs under the caller's lock.
std::string BlackHosts(const WifiState& s) {
  std::string out = R"({"BlackList":[)";
  size_t start = 0;
  bool first = true;
  while (start < s.black_list.size()) {
    size_t end = s.black_list.find(';', start);
    std::string mac = s.black_list.substr(start, end == std::string::npos ? end : end - start);
    if (!mac.empty()) {
      // A connected client's host name replaces this default; a MAC that matches neither is listed
      // with an empty name.
      std::string host = mac == "11:22:33:44:55:66" ? "old-tablet" : "";
      for (const Client& c : s.clients)
        if (c.mac == mac) host = c.host;
      out += (first ? "" : ",") + std::string(R"({"HostName":)") + Quoted(host) + R"(,"HostMAC":)" +
             Quoted(mac) + "}";
      first = false;
    }
    if (end == std::string::npos) break;
    // After a trailing semicolon, start equals the size and the loop ends.
    start = end + 1;
  }
  return out + "]}";
}

// Whatever makes stoi throw, such as empty text, no leading digits or a value too large for int,
// gives the fallback. Callers pass the current value, so a bad parameter leaves the setting as it
// was.
int Number(const sim::Form& f, const char* name, int fallback) {
  try {
    return std::stoi(f.Param(name));
  } catch (...) {
    return fallback;
  }
}

bool WpsAllowed(const Ssid& s) {
  return s.hidden == 0 && s.auth != "SHARED" && s.encryption != "WEP";
}

// Clients of an SSID that is off (or of a radio that is off) are gone.
void DropClients(WifiState& s) {
  auto& c = s.clients;
  c.erase(std::remove_if(c.begin(), c.end(),
                         [&](const Client& x) {
                           return !s.powered || !s.radio || (x.which == "ssid2" && !s.guest_on);
                         }),
          c.end());
}

// A pairing runs for the walk time, then fails unless it ended before.
void StartWps(WifiState& s) {
  s.wps = 1;
  int run = ++s.wps_run;
  s.wps_started = std::chrono::steady_clock::now();
  sim::After(sim::Setting("wps_walk_seconds") * 1000, [run] {
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      if (State().wps_run != run || State().wps != 1) return;
      State().wps = 0;
    }
    sim::Log("WPS: the walk time is over, the pairing failed");
    Publish();
  });
}

bool Handle(const sim::Form& form, std::string& answer) {
  const std::string cmd = form.Param("cmd");
  if (cmd == "station_list_add_ssid" || cmd == "black_list_add_hostname") {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    answer = cmd == "station_list_add_ssid" ? Stations(State()) : BlackHosts(State());
    return true;
  }
  const std::string id = form.Param("goformId");
  bool ok = true;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    WifiState& s = State();
    if (id == "SET_WIFI_INFO") {
      if (form.params.count("wifiEnabled")) s.radio = form.Param("wifiEnabled") == "1";
      if (form.params.count("m_ssid_enable")) s.guest_on = form.Param("m_ssid_enable") == "1";
      DropClients(s);
      if (form.params.count("wifi_band")) {
        ok = form.Param("wifi_band") == "a" || form.Param("wifi_band") == "b";
        if (ok) s.band = form.Param("wifi_band");
      }
    } else if (id == "SET_WIFI_COVERAGE") {
      std::string c = form.Param("wifi_coverage");
      ok = c == "short_mode" || c == "medium_mode" || c == "long_mode";
      if (ok) s.coverage = c;
    } else if (id == "SET_WIFI_SLEEP_INFO") {
      s.sleep = Number(form, "sysIdleTimeToSleep", s.sleep);
    } else if (id == "SET_WIFI_SSID1_SETTINGS") {
      ok = form.Param("ssid") == s.main.name;  // never renames the SSID
      if (ok) s.main.limit = Number(form, "MAX_Access_num", s.main.limit);
    } else if (id == "SET_WIFI_SSID2_SETTINGS") {
      ok = form.Param("m_SSID") == s.guest.name;
      if (ok) s.guest.limit = Number(form, "m_MAX_Access_num", s.guest.limit);
    } else if (id == "SET_WIFI_MAXACCESS_MAIN_GUEST") {
      s.main.limit = Number(form, "MAX_Access_num", s.main.limit);
      s.guest.limit = Number(form, "m_MAX_Access_num", s.guest.limit);
      s.total_limit = Number(form, "WiFi_MAX_Access_Num", s.total_limit);
    } else if (id == "WIFI_MAC_FILTER") {
      s.black_list = form.Param("black_list");
    } else if (id == "WIFI_WPS_SET") {
      std::string name = form.Param("WPS_SSID");
      ok = s.powered && s.radio &&
           ((name == s.main.name && WpsAllowed(s.main)) ||
            (name == s.guest.name && s.guest_on && WpsAllowed(s.guest)));
      if (ok) StartWps(s);
    } else {
      return false;
    }
  }
  Publish();
  answer = Result(ok);
  return true;
}

// Each group of three bytes becomes 24 bits, written as four digits of 6 bits. A short last group
// is padded: "Man" gives "TWFu", "M" gives "TQ==".
std::string Base64(const std::string& in) {
  static const char* const digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // The cast keeps bytes above 127 from being sign-extended into the higher bits.
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < in.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? digits[v & 63] : '=';
  }
  return out;
}

// The SSIDs start from the device profile's items, where it has them.
void FromProfile(WifiState& s) {
  // The current value is passed as the default, so an item the profile lacks keeps the built-in
  // setting.
  auto take = [](const char* item, std::string& field) { field = sim::GetItem(item, field); };
  for (auto [ssid, prefix] : {std::pair<Ssid*, std::string>{&s.main, ""}, {&s.guest, "m_"}}) {
    // The two names are not parallel: the main SSID's item is "SSID1", the guest's "m_SSID".
    take((prefix + (prefix.empty() ? "SSID1" : "SSID")).c_str(), ssid->name);
    take((prefix + "AuthMode").c_str(), ssid->auth);
    take((prefix + "EncrypType").c_str(), ssid->encryption);
    // The old key is kept for comparison, so the encoded form is rebuilt only when the profile
    // brings a different key.
    std::string psk = ssid->psk;
    take((prefix + "WPAPSK1").c_str(), ssid->psk);
    if (ssid->psk != psk) ssid->psk_encoded = Base64(ssid->psk);
  }
  std::string guest = sim::GetItem("m_ssid_enable");
  // An empty item means the profile says nothing, and the built-in switch stays.
  if (!guest.empty()) s.guest_on = guest == "1";
}

// ---- Steps ------------------------------------------------------------------------

// A host name the library's records hold whole: its JSON text form in 127
// bytes with its quotes.
constexpr size_t kMaxHost = 125;

// A client's arguments beyond their kinds (MAC, HOSTNAME).
std::string CheckClient(const sim::Words& a) {
  if (a.size() > 1 && a[1].find_first_of("\"\\") != std::string::npos)
    return "the host name holds no double quote or backslash";
  return "";
}

sim::Arg HostArg() {
  return sim::TextArg("HOSTNAME", kMaxHost, "the host name has at most 125 bytes");
}

// A client joins with the lowest free address; refused (the reason
// thrown) when it cannot.
void Join(const std::string& mac, const std::string& host, const std::string& which) {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    WifiState& s = State();
    if (!s.powered) sim::Refuse("the device is switched off: power.on switches it on");
    if (!s.radio) sim::Refuse("Wi-Fi is switched off");
    if (which == "ssid2" && !s.guest_on) sim::Refuse("the guest SSID (ssid2) is switched off");
    int on_ssid = 0;
    for (const Client& c : s.clients) {
      if (c.mac == mac) sim::Refuse(mac + " is connected already (" + c.ip + ")");
      if (c.which == which) ++on_ssid;
    }
    int limit = which == "ssid1" ? s.main.limit : s.guest.limit;
    if (on_ssid >= limit)
      sim::Refuse("the SSID has its limit of " + std::to_string(limit) + " clients");
    if (static_cast<int>(s.clients.size()) >= s.total_limit)
      sim::Refuse("the device has its limit of " + std::to_string(s.total_limit) + " clients");
    std::string ip;
    for (int n = 100; n < 255 && ip.empty(); ++n) {
      std::string candidate = "192.168.0." + std::to_string(n);
      bool used = false;
      for (const Client& c : s.clients) used = used || c.ip == candidate;
      if (!used) ip = candidate;
    }
    if (ip.empty()) sim::Refuse("no free address is left");
    s.clients.push_back({mac, host, ip, which});
  }
  Publish();
}

sim::Step join_step("wifi.join", "wifi.join MAC HOSTNAME [ssid1|ssid2]",
                    "A client joins the main SSID (ssid1) or the guest one (ssid2).",
                    {sim::MacArg("MAC"), HostArg(),
                     sim::Optional(sim::WordArg("SSID", {"ssid1", "ssid2"}, "the SSID"))},
                    CheckClient,
                    [](const sim::Words& a) { Join(a[0], a[1], a.size() > 2 ? a[2] : "ssid1"); });

sim::Step leave_step("wifi.leave", "wifi.leave MAC", "A client leaves.", {sim::MacArg("MAC")},
                     nullptr, [](const sim::Words& a) {
                       {
                         std::lock_guard<std::mutex> lock(sim::StateMutex());
                         auto& c = State().clients;
                         auto it = std::find_if(c.begin(), c.end(),
                                                [&](const Client& x) { return x.mac == a[0]; });
                         if (it == c.end()) sim::Refuse("no client " + a[0] + " is connected");
                         c.erase(it);
                       }
                       Publish();
                     });

// The pairing started by WPS ends: with a new client, or without one.
sim::Step pair_step("wps.pair", "wps.pair MAC HOSTNAME",
                    "The WPS pairing that runs ends with a new client.",
                    {sim::MacArg("MAC"), HostArg()}, CheckClient, [](const sim::Words& a) {
                      {
                        std::lock_guard<std::mutex> lock(sim::StateMutex());
                        if (State().wps != 1) sim::Refuse("no WPS pairing is running");
                        for (const Client& c : State().clients)
                          if (c.mac == a[0])
                            sim::Refuse(a[0] + " is connected already (" + c.ip + ")");
                        State().wps = 0;
                      }
                      Join(a[0], a[1], "ssid1");
                    });

sim::Step fail_step("wps.fail", "wps.fail", "The WPS pairing that runs fails.", {}, nullptr,
                    [](const sim::Words&) {
                      {
                        std::lock_guard<std::mutex> lock(sim::StateMutex());
                        if (State().wps != 1) sim::Refuse("no WPS pairing is running");
                        State().wps = 0;
                      }
                      Publish();
                    });

// Switched off, the access point stops: every client and a pairing end.
sim::PowerWatch power([](bool on) {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    WifiState& s = State();
    s.powered = on;
    if (!on) s.wps = 0;
    DropClients(s);
  }
  Publish();
});

sim::StateReport report(50, [] {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  const WifiState& s = State();
  std::vector<std::string> lines = {
      std::string("wifi.radio ") + (s.powered && s.radio ? "on" : "off"),
      std::string("wifi.guest ") + (s.guest_on ? "on" : "off"),
      "wifi.clients " + std::to_string(s.clients.size()),
  };
  for (const Client& c : s.clients)
    lines.push_back("wifi.client " + c.mac + " " + c.ip + " " + c.which + " " + c.host);
  long left = s.wps != 1 ? 0
                         : sim::Setting("wps_walk_seconds") -
                               std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::steady_clock::now() - s.wps_started)
                                   .count();
  lines.push_back(s.wps == 1 ? "wps.state running (" + std::to_string(left) + " s left)"
                             : std::string("wps.state idle"));
  lines.push_back("wps.walk_seconds " + std::to_string(sim::Setting("wps_walk_seconds")));
  return lines;
});

sim::Setup setup([] {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    FromProfile(State());
    DropClients(State());  // the profile's switches stand for its clients too
  }
  sim::SetItems({{"wifi_driver_reload_flag", "enabled"},
                 {"display_ssid_on_touchUI", "1"},
                 {"display_ssid2_on_touchUI", "1"},
                 {"display_wifi_pwd_on_touchUI", "1"},
                 {"wifikey_display_enable", "1"},
                 {"DeviceId", "KVD-DEMO-0001"}});
  Publish();
});

sim::WebArea area("Wi-Fi", Handle);

}  // namespace
