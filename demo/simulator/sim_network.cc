// SPDX-License-Identifier: Apache-2.0
// The simulated SIM, mobile network and data call.
//
// The SIM starts PIN-locked (PIN "1234", PUK "12345678", three PIN and ten
// PUK attempts). A wrong PIN counts down; at zero the SIM waits for the PUK,
// and ten wrong PUKs lock it for good. Every change of the SIM's state
// raises the SIM record the device would send. Once the SIM is ready the
// modem registers on the network (WAN records: type, signal, roaming,
// provider, dial mode); with automatic dialling it then connects.
//
// Connect (accepted only while registered) reports connecting, then
// connected a moment later; disconnect reports disconnecting, then
// disconnected. While connected the traffic grows every second: the store's
// "realtime_" and "monthly_" items, and a WAN traffic record with the
// count of "realtime_tx_bytes" (the item the library shows when a call
// connects, so the figure goes on from there without a jump). The counters
// never go back, not at a reconnect either.
//
// A step that cannot act in the current state is refused with the reason:
// registering without a ready SIM, connecting without service, losing a
// network that is not there. While the device is switched off the modem is
// off: no registration, no call; switched on, the SIM starts again (waiting
// for the PIN when its PIN request is on).
//
// The simulator's raw SIM numbers ("devui_get_sim_info"): 1 ready,
// 2 waiting for the PIN, 3 waiting for the PUK, 0 no SIM, 7 PUK locked.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "mmi_message.h"
#include "sim.h"
#include "sim_internal.h"

namespace {

// The SIM's states, with what the device reports for each.
struct SimWord {
  const char* step;   // name in the "sim.state" step
  const char* raw;    // "devui_get_sim_info"
  const char* modem;  // "modem_main_state"
  int record;         // SIM record mode
};
enum SimLock { kReady, kWaitPin, kWaitPuk, kPukLocked, kAbsent, kBusy, kInvalid };
constexpr SimWord kSimWords[] = {
    {"ready", "1", "modem_init_complete", 1},
    {"pin", "2", "modem_waitpin", 5},
    {"puk", "3", "modem_waitpuk", 6},
    {"puk-locked", "7", "modem_sim_destroy", 8},
    // Busy: raw 4 is the library's SIM state 5, which no other state here gives.
    {"absent", "0", "modem_sim_undetected", 0},
    {"busy", "4", "modem_sim_busy", 3},
    {"invalid", "8", "modem_imsi_waitnck", 7},
};

enum Ppp { kDisconnected, kConnecting, kConnected, kDisconnecting };
constexpr const char* kPppWords[] = {"ppp_disconnected", "ppp_connecting", "ppp_connected",
                                     "ppp_disconnecting"};

struct SimState {
  std::string pin = "1234";
  std::string puk = "12345678";
  int pin_left = 3;
  int puk_left = 10;
  bool pin_enabled = true;
  SimLock lock = kWaitPin;
  bool powered = true;  // false: the device is switched off, the modem with it
  bool registered = false;
  bool service = true;  // false: no network in reach
  std::string net_type = "LTE";
  std::string provider = "Demo Mobile";
  std::string roam = "Home";
  int bars = 4;
  Ppp ppp = kDisconnected;
  std::chrono::steady_clock::time_point connected_at;
  uint64_t tx = 1258291, rx = 8388608;  // the call's counters, from the device's start
  uint64_t rate = 48 * 1024;            // bytes per second while connected
  std::string dial_mode = "manual_dial";
  std::string roam_option = "off";
};

SimState& State() {
  static SimState* s = new SimState;  // used by detached threads until the end
  return *s;
}

SimState Copy() {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  return State();
}

// ---- Records ------------------------------------------------------------------

void SendSim(int mode) { sim::SendRecord(KIV_LCD_LIB_MSG_SIM, {mode}); }

void SendWan(int command, const std::string& value) {
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = KIV_LCD_LIB_MSG_WAN;
  m.module.wan.type = command;
  m.module.wan.length = static_cast<int32_t>(value.size() < 64 ? value.size() : 64);
  std::memcpy(m.module.wan.value, value.data(), static_cast<size_t>(m.module.wan.length));
  sim::SendStatus(&m, sizeof m);
}

// Publishes the read members and store items that follow from the state.
void Publish() {
  SimState s = Copy();
  const SimWord& w = kSimWords[s.lock];
  bool on = s.registered && s.service;
  sim::SetMember("devui_get_sim_info", w.raw);
  sim::SetMember("modem_main_state", w.modem);
  sim::SetMember("pinnumber", std::to_string(s.pin_left));
  sim::SetMember("puknumber", std::to_string(s.puk_left));
  sim::SetMember("pin_status", s.pin_enabled ? "1" : "0");

  sim::SetMember("network_type", on ? s.net_type : s.registered ? "NO_SERVICE" : "LIMITED_SERVICE");
  sim::SetMember("network_provider", on ? s.provider : "");
  sim::SetMember("domain_stat", on ? "CS_PS" : "UnknownState");
  sim::SetMember("simcard_roam", on ? s.roam : "");
  sim::SetMember("signalbar", on ? std::to_string(s.bars) : "0");
  sim::SetMember("wan_csq", on ? std::to_string(6 * s.bars) : "0");
  sim::SetMember("rssi", on ? std::to_string(-113 + 11 * s.bars) : "-113");
  sim::SetMember("rscp", on ? "-75" : "0");
  sim::SetMember("ecio", on ? "-6" : "0");
  sim::SetMember("lte_rssi", on ? std::to_string(-110 + 7 * s.bars) : "0");
  sim::SetMember("lte_rsrq", on ? "-10" : "0");
  sim::SetMember("lte_rsrp", on ? std::to_string(-120 + 6 * s.bars) : "0");
  sim::SetMember("lte_snr", on ? "14" : "0");

  const char* ppp = kPppWords[s.ppp];
  sim::SetMember("ppp_status", ppp);
  sim::SetMember("roam_setting_option", s.roam_option);
  sim::SetItem("ppp_status", ppp);
  sim::SetItem("dial_mode", s.dial_mode);
  sim::SetItem("roam_setting_option", s.roam_option);
}

void PublishTraffic(const SimState& s) {
  uint64_t seconds =
      s.ppp == kConnected
          ? static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - s.connected_at)
                                      .count())
          : 0;
  const std::pair<const char*, uint64_t> values[] = {
      {"realtime_tx_bytes", s.tx},
      {"realtime_rx_bytes", s.rx},
      {"realtime_time", seconds},
      {"realtime_tx_thrpt", s.ppp == kConnected ? s.rate / 4 : 0},
      {"realtime_rx_thrpt", s.ppp == kConnected ? s.rate - s.rate / 4 : 0},
  };
  for (auto& [name, value] : values) {
    sim::SetItem(name, std::to_string(value));
    sim::SetMember(name, std::to_string(value));
  }
}

// ---- Changes and the records they raise ---------------------------------------------

void Connect();

// The modem registers (or finds no network) once the SIM is ready.
void Register() {
  SimState s;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    State().registered = State().lock == kReady && State().powered;
    s = State();
  }
  Publish();
  if (!s.powered) return;  // the modem is off: it reports nothing
  if (!s.registered) {
    // Without a ready SIM the modem has limited service: it reports that.
    sim::After(0, [] {
      SendWan(2, "LIMITED_SERVICE");
      SendWan(1, "0");
    });
    return;
  }
  sim::After(0, [s] {
    if (!s.service) {
      SendWan(2, "NO_SERVICE");
      SendWan(1, "0");
      return;
    }
    SendWan(2, s.net_type);
    SendWan(1, std::to_string(s.bars));
    SendWan(3, s.roam);
    SendWan(4, s.provider);
    SendWan(5, s.dial_mode);
  });
  if (s.service && s.dial_mode == "auto_dial") sim::After(300, Connect);
}

void SetSim(SimLock lock) {
  bool dropped = false;
  {
    std::lock_guard<std::mutex> guard(sim::StateMutex());
    SimState& s = State();
    s.lock = lock;
    if (lock != kReady && s.ppp != kDisconnected) {
      s.ppp = kDisconnected;
      dropped = true;
    }
    if (lock != kReady) s.registered = false;
  }
  int mode = kSimWords[lock].record;
  // Switched off, the SIM reports nothing until the device is on again.
  if (Copy().powered) sim::After(0, [mode] { SendSim(mode); });
  if (dropped) sim::After(0, [] { SendWan(6, "ppp_disconnected"); });
  Register();
}

// Connecting, then connected a moment later (unless cancelled meanwhile).
void Connect() {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    SimState& s = State();
    if (!s.registered || !s.service || s.ppp == kConnected || s.ppp == kConnecting) return;
    s.ppp = kConnecting;
  }
  Publish();
  sim::After(0, [] { SendWan(6, "ppp_connecting"); });
  sim::After(600, [] {
    SimState s;
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      if (State().ppp != kConnecting) return;
      State().ppp = kConnected;
      State().connected_at = std::chrono::steady_clock::now();
      s = State();
    }
    Publish();
    PublishTraffic(s);
    SendWan(6, "ppp_connected");
  });
}

void Disconnect() {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    SimState& s = State();
    if (s.ppp == kDisconnected || s.ppp == kDisconnecting) return;
    s.ppp = kDisconnecting;
  }
  Publish();
  sim::After(0, [] { SendWan(6, "ppp_disconnecting"); });
  sim::After(300, [] {
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      if (State().ppp != kDisconnecting) return;
      State().ppp = kDisconnected;
    }
    Publish();
    PublishTraffic(Copy());
    SendWan(6, "ppp_disconnected");
  });
}

// The month's counters grow with the call's.
void AddMonthly(const char* item, uint64_t bytes) {
  uint64_t now = std::strtoull(sim::GetItem(item, "0").c_str(), nullptr, 10);
  sim::SetItem(item, std::to_string(now + bytes));
}

// The traffic of a live connection, every second.
void TrafficLoop() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SimState s;
    {
      std::lock_guard<std::mutex> lock(sim::StateMutex());
      SimState& st = State();
      if (st.ppp != kConnected || !sim::DeviceRunning()) continue;
      st.tx += st.rate / 4;
      st.rx += st.rate - st.rate / 4;
      s = st;
    }
    PublishTraffic(s);
    AddMonthly("monthly_tx_bytes", s.rate / 4);
    AddMonthly("monthly_rx_bytes", s.rate - s.rate / 4);
    uint64_t tx = s.tx;
    sim::After(0, [tx] { SendWan(8, std::to_string(tx)); });
  }
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

// A PIN check that costs an attempt when wrong; at zero the PUK is needed.
bool CheckPin(SimState& s, const std::string& pin) {
  if (s.lock == kWaitPuk || s.lock == kPukLocked) return false;
  if (pin == s.pin) {
    s.pin_left = 3;
    return true;
  }
  if (--s.pin_left <= 0) {
    s.pin_left = 0;
    s.lock = kWaitPuk;
  }
  return false;
}

// The write commands of this area; false lets other areas answer.
bool Handle(const sim::Form& form, std::string& answer) {
  const std::string id = form.Param("goformId");
  bool ok = false;
  SimLock before, after;
  enum { kNone, kConnect, kDisconnect } call = kNone;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    SimState& s = State();
    before = s.lock;
    if (id == "ENTER_PIN") {
      ok = s.lock == kWaitPin && CheckPin(s, form.Param("PinNumber"));
      if (ok) s.lock = kReady;
    } else if (id == "ENTER_PUK") {
      ok = s.lock == kWaitPuk && s.puk_left > 0 && form.Param("PUKNumber") == s.puk &&
           !form.Param("PinNumber").empty();
      if (ok) {
        s.pin = form.Param("PinNumber");
        s.pin_left = 3;
        s.puk_left = 10;
        s.lock = kReady;
      } else if (s.lock == kWaitPuk && s.puk_left > 0 && --s.puk_left == 0) {
        s.lock = kPukLocked;
      }
    } else if (id == "ENABLE_PIN") {
      // With a new PIN this changes the PIN, else it switches the request on.
      ok = s.lock == kReady && CheckPin(s, form.Param("OldPinNumber"));
      if (ok && form.params.count("NewPinNumber"))
        s.pin = form.Param("NewPinNumber");
      else if (ok)
        s.pin_enabled = true;
    } else if (id == "DISABLE_PIN") {
      ok = s.lock == kReady && CheckPin(s, form.Param("OldPinNumber"));
      if (ok) s.pin_enabled = false;
    } else if (id == "CONNECT_NETWORK") {
      ok = s.powered && s.lock == kReady && s.registered && s.service;
      call = kConnect;
    } else if (id == "DISCONNECT_NETWORK" || id == "CANCEL_CONNECT_NETWORK") {
      ok = true;
      call = kDisconnect;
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
    after = s.lock;
  }
  if (id == "SET_WEB_LANGUAGE" && ok) sim::SetMember("Language", form.Param("Language"));
  Publish();
  if (after != before) SetSim(after);
  if (ok && call == kConnect) Connect();
  if (ok && call == kDisconnect) Disconnect();
  answer = Result(ok);
  return true;
}

sim::Setup setup([] {
  sim::SetMember("Language", "en");
  Publish();
  PublishTraffic(Copy());
});

sim::WebArea area("SIM and network", Handle);
sim::Service traffic("traffic", TrafficLoop);

// What the modem's steps need: the device on and the SIM ready.
void NeedModem() {
  std::string why = sim::PowerRefusal();
  if (!why.empty()) sim::Refuse(why);
  SimState s = Copy();
  if (s.lock != kReady)
    sim::Refuse(std::string("the SIM is not ready (") + kSimWords[s.lock].step +
                "): the modem cannot register");
}

// Switched off, the modem stops: the call ends, the registration with it.
// Switched on, the SIM starts again and the modem registers when it can.
sim::PowerWatch power([](bool on) {
  SimLock lock;
  bool dropped = false;
  {
    std::lock_guard<std::mutex> guard(sim::StateMutex());
    SimState& s = State();
    s.powered = on;
    if (!on) {
      dropped = s.ppp != kDisconnected;
      s.ppp = kDisconnected;
      s.registered = false;
    } else if (s.lock == kReady && s.pin_enabled) {
      s.lock = kWaitPin;
    }
    lock = s.lock;
  }
  if (dropped) sim::After(0, [] { SendWan(6, "ppp_disconnected"); });
  if (on)
    SetSim(lock);
  else
    Register();
});

const char* YesNo(bool b) { return b ? "yes" : "no"; }

sim::StateReport report(20, [] {
  SimState s = Copy();
  return std::vector<std::string>{
      std::string("sim.state ") + kSimWords[s.lock].step,
      "sim.pin_left " + std::to_string(s.pin_left),
      "sim.puk_left " + std::to_string(s.puk_left),
      std::string("sim.pin_request ") + (s.pin_enabled ? "on" : "off"),
      std::string("modem ") + (s.powered ? "on" : "off"),
      std::string("net.registered ") + YesNo(s.registered && s.service),
      std::string("net.service ") + YesNo(s.service),
      "net.type " + s.net_type,
      "net.provider " + s.provider,
      "net.bars " + std::to_string(s.bars),
      "net.roam " + s.roam,
      std::string("ppp.state ") + kPppWords[s.ppp],
      "ppp.dial_mode " + s.dial_mode,
      "traffic.tx " + std::to_string(s.tx),
      "traffic.rx " + std::to_string(s.rx),
      "traffic.rate " + std::to_string(s.rate),
  };
});

// ---- Steps ------------------------------------------------------------------------------

std::vector<std::string> SimStepWords() {
  std::vector<std::string> w;
  for (const SimWord& s : kSimWords) w.push_back(s.step);
  return w;
}

sim::Step sim_state("sim.state", "sim.state ready|pin|puk|puk-locked|absent|busy|invalid",
                    "Sets the SIM's state (its PIN and PUK attempts follow).",
                    {sim::WordArg("STATE", SimStepWords(), "the SIM state")}, nullptr,
                    [](const sim::Words& a) {
                      for (size_t i = 0; i < std::size(kSimWords); ++i)
                        if (a[0] == kSimWords[i].step) {
                          {
                            // The counters follow the state: a SIM that waits for its PUK
                            // has no PIN attempts left, one locked for good no PUK
                            // attempts; ready or waiting for the PIN it has them all.
                            std::lock_guard<std::mutex> lock(sim::StateMutex());
                            SimState& s = State();
                            if (i == kWaitPin || i == kReady) {
                              s.pin_left = 3;
                              s.puk_left = 10;
                            } else if (i == kWaitPuk) {
                              s.pin_left = 0;
                              if (s.puk_left == 0) s.puk_left = 10;
                            } else if (i == kPukLocked) {
                              s.pin_left = 0;
                              s.puk_left = 0;
                            }
                          }
                          SetSim(static_cast<SimLock>(i));
                        }
                    });

// The technology words the device reports for a registration: each one the
// screen's network type and the getters read alike.
const std::vector<std::string> kNetTypes = {"GSM",   "GPRS", "EDGE",  "UMTS",     "HSDPA",
                                            "HSUPA", "HSPA", "HSPA+", "DC-HSPA+", "LTE"};

sim::Step net_register(
    "net.register",
    "net.register [GSM|GPRS|EDGE|UMTS|HSDPA|HSUPA|HSPA|HSPA+|DC-HSPA+|LTE [PROVIDER [BARS "
    "[Home|Internal|International]]]] (what is left out: LTE \"Demo Mobile\" 4 Home)",
    "The modem registers on a network.",
    {sim::Optional(sim::WordArg("TYPE", kNetTypes, "the network type")),
     sim::Optional(sim::TextArg("PROVIDER", 64, "the provider has 1 to 64 characters")),
     sim::Optional(sim::IntArg("BARS", 0, 5, "the signal bars must be 0 to 5")),
     sim::Optional(sim::WordArg("ROAM", {"Home", "Internal", "International"},
                                "the roaming word"))},
    [](const sim::Words& a) -> std::string {
      return a.size() > 1 && a[1].empty() ? "the provider has 1 to 64 characters" : "";
    },
    [](const sim::Words& a) {
      NeedModem();
      {
        // Every word left out is the home network's, never the last one's.
        std::lock_guard<std::mutex> lock(sim::StateMutex());
        SimState& s = State();
        s.service = true;
        s.net_type = a.size() > 0 ? a[0] : "LTE";
        s.provider = a.size() > 1 ? a[1] : "Demo Mobile";
        s.bars = a.size() > 2 ? std::stoi(a[2]) : 4;
        s.roam = a.size() > 3 ? a[3] : "Home";
      }
      Register();
    });

sim::Step net_lose("net.lose", "net.lose", "The modem loses the network.", {}, nullptr,
                   [](const sim::Words&) {
                     NeedModem();
                     if (!Copy().service)
                       sim::Refuse("there is no network to lose (no service already)");
                     {
                       std::lock_guard<std::mutex> lock(sim::StateMutex());
                       State().service = false;
                       if (State().ppp != kDisconnected) {
                         State().ppp = kDisconnected;
                         sim::After(0, [] { SendWan(6, "ppp_disconnected"); });
                       }
                     }
                     Register();
                   });

sim::Step net_signal("net.signal", "net.signal BARS", "Sets the signal bars.",
                     {sim::IntArg("BARS", 0, 5, "the signal bars must be 0 to 5")}, nullptr,
                     [](const sim::Words& a) {
                       NeedModem();
                       SimState now = Copy();
                       if (!now.registered || !now.service)
                         sim::Refuse("the modem is not registered on a network");
                       {
                         std::lock_guard<std::mutex> lock(sim::StateMutex());
                         State().bars = std::stoi(a[0]);
                       }
                       Publish();
                       std::string bars = a[0];
                       sim::After(0, [bars] { SendWan(1, bars); });
                     });

sim::Step dial_mode("dial.mode", "dial.mode auto|manual", "Sets how the data call is dialled.",
                    {sim::WordArg("MODE", {"auto", "manual"}, "the dial mode")}, nullptr,
                    [](const sim::Words& a) {
                      std::string mode = a[0] + "_dial";
                      {
                        std::lock_guard<std::mutex> lock(sim::StateMutex());
                        State().dial_mode = mode;
                      }
                      Publish();
                      sim::After(0, [mode] { SendWan(5, mode); });
                    });

sim::Step ppp_connect("ppp.connect", "ppp.connect", "Starts the data call.", {}, nullptr,
                      [](const sim::Words&) {
                        NeedModem();
                        SimState s = Copy();
                        if (!s.service)
                          sim::Refuse("no service: there is no network to connect through");
                        if (s.ppp == kConnected || s.ppp == kConnecting)
                          sim::Refuse("the data call is up already");
                        Connect();
                      });
sim::Step ppp_disconnect("ppp.disconnect", "ppp.disconnect", "Ends the data call.", {}, nullptr,
                         [](const sim::Words&) {
                           SimState s = Copy();
                           if (s.ppp == kDisconnected || s.ppp == kDisconnecting)
                             sim::Refuse("there is no data call to end");
                           Disconnect();
                         });
sim::Step traffic_rate("traffic.rate", "traffic.rate BYTES_PER_SECOND",
                       "Sets the data call's traffic rate.",
                       {sim::IntArg("BYTES_PER_SECOND", 0, 1LL << 40,
                                    "the rate must be a byte count")},
                       nullptr, [](const sim::Words& a) {
                         std::lock_guard<std::mutex> lock(sim::StateMutex());
                         State().rate = std::stoull(a[0]);
                       });

}  // namespace
