// The simulated network selection: a scan that takes a moment and finds
// three networks, a manual registration that takes a moment and succeeds on
// an allowed network (fails on a forbidden one), the technology preference
// and the selection mode, and the store items of the registration
// diagnostics. When a registration is over, the manual network record
// reports it (1 registered, 2 refused) and a registration shows the new
// network's name (through the SIM and network area's "net.register").
#include <chrono>
#include <string>

#include "sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kScanTime = std::chrono::milliseconds(1200);
constexpr auto kRegisterTime = std::chrono::milliseconds(800);

// state,name,code,type: 2 current, 1 available, 3 forbidden.
constexpr const char* kNetworks =
    "2,Demo Mobile,26201,7;1,Other Net,26202,2;3,Forbidden/Partner,26203,0;";

struct Networks {
  bool scanned = false;
  Clock::time_point scan_started;
  bool registering = false;
  bool forbidden = false;
  Clock::time_point register_started;
  std::string preference = "NETWORK_auto";
};

Networks& State() {
  static Networks* s = new Networks;  // used by detached threads until the end
  return *s;
}

std::string Word(const char* member, const std::string& word) {
  return std::string("{\"") + member + "\":\"" + word + "\"}";
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

// The state code of network `code` in the scan list, or -1.
int NetworkState(const std::string& code) {
  std::string list = kNetworks;
  size_t at = list.find("," + code + ",");
  if (at == std::string::npos) return -1;
  size_t start = list.rfind(';', at);
  start = start == std::string::npos ? 0 : start + 1;
  return std::stoi(list.substr(start, at - start));
}

// The name of network `code` in the scan list.
std::string NetworkName(const std::string& code) {
  std::string list = kNetworks;
  size_t at = list.find("," + code + ",");
  if (at == std::string::npos) return "";
  size_t start = list.rfind(';', at);
  start = start == std::string::npos ? 0 : start + 1;
  size_t name = list.find(',', start) + 1;
  return list.substr(name, at - name);
}

// When the registration is over, the device reports its outcome (manual
// network record: 1 registered, 2 refused) and, registered, the new
// network's name.
void Announce(const std::string& code, bool forbidden) {
  std::string name = NetworkName(code);
  sim::After(static_cast<int>(kRegisterTime.count()), [forbidden, name] {
    sim::RunStep({"status", "manual-network", forbidden ? "2" : "1"});
    if (!forbidden) sim::RunStep({"net.register", "LTE", name});
  });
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
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Networks& s = State();
  const auto now = Clock::now();
  if (id == "SCAN_NETWORK") {
    s.scanned = true;
    s.scan_started = now;
    answer = Result(true);
  } else if (cmd == "m_netselect_status") {
    const char* word = !s.scanned                         ? ""
                       : now - s.scan_started < kScanTime ? "manual_selecting"
                                                          : "manual_selected";
    answer = Word("m_netselect_status", word);
  } else if (cmd == "m_netselect_contents") {
    bool done = s.scanned && now - s.scan_started >= kScanTime;
    answer = Word("m_netselect_contents", done ? kNetworks : "");
  } else if (id == "SET_NETWORK") {
    int state = NetworkState(form.Param("NetworkNumber"));
    bool ok = state >= 0 && !form.Param("Rat").empty();
    if (ok) {
      s.registering = true;
      s.forbidden = state == 3;
      s.register_started = now;
      Announce(form.Param("NetworkNumber"), s.forbidden);
    }
    answer = Result(ok);
  } else if (cmd == "m_netselect_result") {
    const char* word = !s.registering                             ? ""
                       : now - s.register_started < kRegisterTime ? "manual_registing"
                       : s.forbidden                              ? "manual_fail"
                                                                  : "manual_success";
    answer = Word("m_netselect_result", word);
  } else if (cmd == "net_select_mode") {
    answer = Word("net_select_mode", s.registering ? "manual_select" : "auto_select");
  } else if (id == "SET_BEARER_PREFERENCE") {
    std::string word = form.Param("BearerPreference");
    bool ok = IsPreference(word);
    if (ok) {
      s.preference = word;
      if (word == "NETWORK_auto") s.registering = false;  // back to automatic selection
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
  sim::SetItem("reject_code", "0");
  sim::SetItem("ps_reject_code", "");
  sim::SetItem("rmcc", "262");
  sim::SetItem("rmnc", "01");
  sim::SetItem("unlock_nck_time", "5");
  sim::SetItem("csp_plmn_mode_bit", "1");
});

sim::WebArea area("network selection", Handle);

}  // namespace
