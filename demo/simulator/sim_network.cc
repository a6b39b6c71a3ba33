// The simulated SIM, mobile network and data call.
//
// The SIM starts PIN-locked (PIN "1234", PUK "12345678", three PIN and ten
// PUK attempts). A wrong PIN counts down; at zero the SIM waits for the PUK.
// Once unlocked the modem registers on an LTE network. Connect (accepted
// only with the SIM unlocked) and disconnect set the store item "ppp_status"
// (read by the library's dial state) to connected or disconnected.
//
// The simulator's raw SIM numbers ("devui_get_sim_info"): 1 ready,
// 2 waiting for the PIN, 3 waiting for the PUK.
#include <string>

#include "sim.h"

namespace {

struct SimState {
  std::string pin = "1234";
  std::string puk = "12345678";
  int pin_left = 3;
  int puk_left = 10;
  bool pin_enabled = true;
  enum { kReady, kWaitPin, kWaitPuk } lock = kWaitPin;
  bool connected = false;
  std::string dial_mode = "manual_dial";
  std::string roam_option = "off";
};

SimState& State() {
  static SimState s;
  return s;
}

// Publishes the read members and store items that follow from the state.
void Publish() {
  SimState s;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    s = State();
  }
  bool ready = s.lock == SimState::kReady;
  const char* raw = ready ? "1" : s.lock == SimState::kWaitPin ? "2" : "3";
  sim::SetMember("devui_get_sim_info", raw);
  sim::SetMember("modem_main_state", ready                           ? "modem_init_complete"
                                     : s.lock == SimState::kWaitPin ? "modem_waitpin"
                                                                     : "modem_waitpuk");
  sim::SetMember("pinnumber", std::to_string(s.pin_left));
  sim::SetMember("puknumber", std::to_string(s.puk_left));
  sim::SetMember("pin_status", s.pin_enabled ? "1" : "0");

  sim::SetMember("network_type", ready ? "LTE" : "LIMITED_SERVICE");
  sim::SetMember("network_provider", ready ? "Demo Mobile" : "");
  sim::SetMember("domain_stat", ready ? "CS_PS" : "UnknownState");
  sim::SetMember("simcard_roam", ready ? "Home" : "");
  sim::SetMember("signalbar", ready ? "4" : "0");
  sim::SetMember("wan_csq", ready ? "24" : "0");
  sim::SetMember("rssi", ready ? "-69" : "-113");
  sim::SetMember("rscp", ready ? "-75" : "0");
  sim::SetMember("ecio", ready ? "-6" : "0");
  sim::SetMember("lte_rssi", ready ? "-83" : "0");
  sim::SetMember("lte_rsrq", ready ? "-10" : "0");
  sim::SetMember("lte_rsrp", ready ? "-97" : "0");
  sim::SetMember("lte_snr", ready ? "14" : "0");

  const char* ppp = s.connected ? "ppp_connected" : "ppp_disconnected";
  sim::SetMember("ppp_status", ppp);
  sim::SetMember("roam_setting_option", s.roam_option);
  sim::SetItem("ppp_status", ppp);
  sim::SetItem("dial_mode", s.dial_mode);
  sim::SetItem("roam_setting_option", s.roam_option);
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

// A PIN check that costs an attempt when wrong; at zero the PUK is needed.
bool CheckPin(SimState& s, const std::string& pin) {
  if (s.lock == SimState::kWaitPuk) return false;
  if (pin == s.pin) {
    s.pin_left = 3;
    return true;
  }
  if (--s.pin_left <= 0) {
    s.pin_left = 0;
    s.lock = SimState::kWaitPuk;
  }
  return false;
}

// The write commands of this area; false lets other areas answer.
bool Handle(const sim::Form& form, std::string& answer) {
  const std::string id = form.Param("goformId");
  bool ok = false;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    SimState& s = State();
    if (id == "ENTER_PIN") {
      ok = s.lock == SimState::kWaitPin && CheckPin(s, form.Param("PinNumber"));
      if (ok) s.lock = SimState::kReady;
    } else if (id == "ENTER_PUK") {
      ok = s.lock == SimState::kWaitPuk && s.puk_left > 0 && form.Param("PUKNumber") == s.puk &&
           !form.Param("PinNumber").empty();
      if (ok) {
        s.pin = form.Param("PinNumber");
        s.pin_left = 3;
        s.puk_left = 10;
        s.lock = SimState::kReady;
      } else if (s.lock == SimState::kWaitPuk && s.puk_left > 0) {
        --s.puk_left;
      }
    } else if (id == "ENABLE_PIN") {
      // With a new PIN this changes the PIN, else it switches the request on.
      ok = s.lock == SimState::kReady && CheckPin(s, form.Param("OldPinNumber"));
      if (ok && form.params.count("NewPinNumber"))
        s.pin = form.Param("NewPinNumber");
      else if (ok)
        s.pin_enabled = true;
    } else if (id == "DISABLE_PIN") {
      ok = s.lock == SimState::kReady && CheckPin(s, form.Param("OldPinNumber"));
      if (ok) s.pin_enabled = false;
    } else if (id == "CONNECT_NETWORK") {
      ok = s.lock == SimState::kReady;
      if (ok) s.connected = true;
    } else if (id == "DISCONNECT_NETWORK" || id == "CANCEL_CONNECT_NETWORK") {
      ok = true;
      s.connected = false;
    } else if (id == "SET_CONNECTION_MODE") {
      std::string option = form.Param("roam_setting_option");
      ok = option == "on" || option == "off";
      if (ok) {
        s.roam_option = option;
        if (form.params.count("ConnectionMode")) s.dial_mode = form.Param("ConnectionMode");
      }
    } else if (id == "SET_WEB_LANGUAGE") {
      ok = !form.Param("Language").empty();
    } else {
      return false;
    }
  }
  if (id == "SET_WEB_LANGUAGE" && ok) sim::SetMember("Language", form.Param("Language"));
  Publish();
  answer = Result(ok);
  return true;
}

sim::Setup setup([] {
  sim::SetMember("Language", "en");
  Publish();
});

sim::WebArea area("SIM and network", Handle);

}  // namespace
