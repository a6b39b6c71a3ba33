// SPDX-License-Identifier: Apache-2.0
// The simulated network selection: a scan that takes a moment and finds
// three networks (or fails while the SIM is not ready), a manual registration that takes a moment
// and succeeds on an allowed network (fails on a forbidden one), the technology preference and the
// selection mode, and the store items of the registration diagnostics. When a registration is over,
// the manual network record reports it (1 registered, 2 refused) and a registration shows the new
// network's name (through the SIM and network area's "net.register").
// Automatic selection again brings the modem back to the home network.
// A registration takes the network's own technology (the list's type: 0
// GSM, 2 UMTS, 7 LTE), whatever technology the request names. While the SIM
// is not ready a scan fails and a manual registration is refused at once;
// the log says why.
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kScanTime = std::chrono::milliseconds(1200);
constexpr auto kRegisterTime = std::chrono::milliseconds(800);

// The networks in reach. The list answer gives each as
// "state,name,code,type;": state 2 the registered one, 1 available, 3
// forbidden.
struct Network {
  const char* name;
  const char* code;
  int type;
  bool forbidden;
};
constexpr Network kNetworks[] = {
    {"Demo Mobile", "26201", 7, false},
    {"Other Net", "26202", 2, false},
    {"Forbidden/Partner", "26203", 0, true},
};
constexpr const Network& kHome = kNetworks[0];

// The network type word of a list type, as "net.register" takes it.
const char* TypeWord(int type) { return type == 0 ? "GSM" : type == 2 ? "UMTS" : "LTE"; }

struct Networks {
  bool scanned = false;
  bool scan_failed = false;  // the SIM was not ready: the modem cannot scan
  Clock::time_point scan_started;
  bool registering = false;
  bool forbidden = false;
  Clock::time_point register_started;
  std::string preference = "NETWORK_auto";
  std::string current = kHome.code;  // the network the modem is registered on
};

Networks& State() {
  static Networks* s = new Networks;  // used by detached threads until the end
  return *s;
}

std::string Word(const char* member, const std::string& word) {
  return std::string("{\"") + member + "\":\"" + word + "\"}";
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

const Network* Find(const std::string& code) {
  for (const Network& n : kNetworks)
    if (code == n.code) return &n;
  return nullptr;
}

std::string List(const Networks& s) {
  std::string list;
  for (const Network& n : kNetworks)
    list += std::to_string(n.forbidden           ? 3
                           : s.current == n.code ? 2
                                                 : 1) +
            "," + n.name + "," + n.code + "," + std::to_string(n.type) + ";";
  return list;
}

// When the registration is over, the device reports its outcome (manual
// network record: 1 registered, 2 refused) and, registered, the new
// network's name.
void Announce(const Network& network) {
  std::string name = network.name, code = network.code, type = TypeWord(network.type);
  bool forbidden = network.forbidden;
  sim::After(static_cast<int>(kRegisterTime.count()), [forbidden, name, code, type] {
    sim::RunStep({"status", "manual-network", forbidden ? "2" : "1"});
    if (forbidden) return;
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      State().current = code;
    }
    std::string e = sim::RunStep({"net.register", type, name});
    if (!e.empty()) sim::Log("manual registration on " + code + ": " + e);
  });
}

// Back to automatic selection: the modem returns to the home network.
void ReturnHome() {
  sim::After(static_cast<int>(kRegisterTime.count()), [] {
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      if (State().current == kHome.code) return;
      State().current = kHome.code;
    }
    std::string e = sim::RunStep({"net.register", TypeWord(kHome.type), kHome.name});
    if (!e.empty()) sim::Log("automatic selection: " + e);
  });
}

// The word of a timed step (a scan, a registration): `words` are the words
// before it starts, while it takes its time, when it failed and when it
// is done.
struct PhaseWords {
  const char* none;
  const char* running;
  const char* failed;
  const char* done;
};
const char* Phase(bool started, Clock::time_point since, Clock::duration takes, bool failed,
                  const PhaseWords& words) {
  return !started                       ? words.none
         : Clock::now() - since < takes ? words.running
         : failed                       ? words.failed
                                        : words.done;
}

bool IsPreference(const std::string& word) {
  for (const char* w :
       {"NETWORK_auto", "GSM_preferred", "WCDMA_preferred", "Only_GSM", "Only_WCDMA", "Only_LTE"})
    if (word == w) return true;
  return false;
}

bool Handle(const sim::Form& form, std::string& answer) {
  const std::string id = form.Param("goformId");
  const std::string cmd = form.Param("cmd");
  // Read before the state lock (the member table takes it too).
  const bool sim_ready = (id == "SCAN_NETWORK" || id == "SET_NETWORK") &&
                         sim::GetMember("modem_main_state") == "modem_init_complete" &&
                         sim::DevicePower() == sim::Power::kOn;
  if ((id == "SCAN_NETWORK" || id == "SET_NETWORK") && !sim_ready)
    sim::Log(
        std::string(id == "SCAN_NETWORK" ? "network scan fails" : "manual registration refused") +
        ": the SIM is not ready (or the device is off)");
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Networks& s = State();
  const auto now = Clock::now();
  if (id == "SCAN_NETWORK") {
    s.scanned = true;
    s.scan_failed = !sim_ready;
    s.scan_started = now;
    answer = Result(true);
  } else if (cmd == "m_netselect_status") {
    answer = Word("m_netselect_status",
                  Phase(s.scanned, s.scan_started, kScanTime, s.scan_failed,
                        {"", "manual_selecting", "manual_search_fail", "manual_selected"}));
  } else if (cmd == "m_netselect_contents") {
    bool done = s.scanned && !s.scan_failed && now - s.scan_started >= kScanTime;
    answer = Word("m_netselect_contents", done ? List(s) : "");
  } else if (id == "SET_NETWORK") {
    const Network* network = Find(form.Param("NetworkNumber"));
    bool ok = sim_ready && network && !form.Param("Rat").empty();
    if (ok) {
      s.registering = true;
      s.forbidden = network->forbidden;
      s.register_started = now;
      Announce(*network);
    }
    answer = Result(ok);
  } else if (cmd == "m_netselect_result") {
    answer = Word("m_netselect_result",
                  Phase(s.registering, s.register_started, kRegisterTime, s.forbidden,
                        {"", "manual_registing", "manual_fail", "manual_success"}));
  } else if (cmd == "net_select_mode") {
    answer = Word("net_select_mode", s.registering ? "manual_select" : "auto_select");
  } else if (id == "SET_BEARER_PREFERENCE") {
    std::string word = form.Param("BearerPreference");
    bool ok = IsPreference(word);
    if (ok) {
      s.preference = word;
      if (word == "NETWORK_auto") {  // back to automatic selection
        s.registering = false;
        ReturnHome();
      }
    }
    answer = Result(ok);
  } else if (cmd == "net_select") {
    answer = Word("net_select", s.preference);
  } else {
    return false;
  }
  return true;
}

sim::Setup setup([] {
  sim::SetItems({{"reject_code", "0"},
                 {"ps_reject_code", ""},
                 {"rmcc", "262"},
                 {"rmnc", "01"},
                 {"unlock_nck_time", "5"},
                 {"csp_plmn_mode_bit", "1"}});
});

sim::WebArea area("network selection", Handle);

sim::StateReport report(30, [] {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  const Networks& s = State();
  const char* scan = Phase(s.scanned, s.scan_started, kScanTime, s.scan_failed,
                           {"none", "running", "failed", "done"});
  return std::vector<std::string>{
      std::string("netselect.mode ") + (s.registering ? "manual" : "auto"),
      "netselect.network " + s.current,
      std::string("netselect.scan ") + scan,
      "netselect.preference " + s.preference,
  };
});

}  // namespace
