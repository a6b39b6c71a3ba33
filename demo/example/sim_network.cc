// SPDX-License-Identifier: Apache-2.0
// SIM, PIN, network status and the data call, as the touch screen uses them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Device_UI_SDK.h"
#include "example.h"

namespace {

// Prints the library's own lines and the write commands it posted since the
// last call (the reads' HTTP lines are left out to keep the output short);
// print false only moves past them.
void PrintApiLogLines(bool print = true) {
  // This position is separate from the one behind example::PrintNewLogLines, so reading here does
  // not move that one, nor the other way round.
  static size_t from = 0;
  const char* root = std::getenv("KIV_ROOT");
  std::ifstream in(std::string(root ? root : ".") + "/log/kiv_mmi.log", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // A log shorter than the stored position has been replaced, so it is read from the start.
  if (from > text.size()) from = 0;
  std::istringstream lines(text.substr(from));
  // Moved before the print test, which is what makes a call with false skip the lines.
  from = text.size();
  if (!print) return;
  for (std::string line; std::getline(lines, line);) {
    // Finds where the library's tag starts so that the prefix can be dropped. The search text
    // begins with a space, hence at + 1 below: "x Device_UI_SDK: y" prints as "Device_UI_SDK: y".
    size_t at = line.find(" Device_UI_SDK:");
    if (at == std::string::npos) at = line.find(" HttpManager:");
    if (at == std::string::npos) continue;
    // Of the HTTP manager's lines only those sending a goformId command pass, which filters out
    // the reads.
    if (line.find("HttpManager:") != std::string::npos &&
        line.find("HTTP Send::goformId=") == std::string::npos)
      continue;
    std::printf("    | %s\n", line.substr(at + 1).c_str());
  }
}

void ShowSim() {
  int state = -1, pin_state = -1, pin_left = -1, puk_left = -1;
  KVD_GetSimSate(&state);
  KVD_GetPinEnableSate(&pin_state);
  KVD_GetPinLeftTimes(&pin_left);
  KVD_GetPukLeftTimes(&puk_left);
  std::printf("SIM state %d, PIN request %s, PIN attempts left %d, PUK attempts left %d\n", state,
              pin_state == 1 ? "on" : "off", pin_left, puk_left);
}

void ShowDial() {
  int state = -1, mode = -1;
  KVD_GetDialStatus(&state);
  KVD_GetDialMode(&mode);
  // Indexed by dial state, so the order must follow the library's numbering; states outside 0 to
  // 5, such as an unread -1, print as "?".
  const char* names[] = {"connecting",   "connected", "disconnecting",
                         "disconnected", "?",         "unknown"};
  std::printf("dial state %d (%s), dial mode %d\n", state,
              state >= 0 && state <= 5 ? names[state] : "?", mode);
}

void Run() {
  PrintApiLogLines(false);
  ShowSim();

  // ShowSim has just logged its own reads; skipping them leaves only the PIN check for the print
  // below.
  PrintApiLogLines(false);
  std::printf("\nKVD_VerifyPin(wrong PIN) -> %d\n", KVD_VerifyPin("0000"));
  std::printf("  log lines (the PIN shows only as stars):\n");
  PrintApiLogLines();
  // Shown again after the wrong PIN so that the attempt counters can be compared with those before
  // it.
  ShowSim();
  std::printf("KVD_VerifyPin(right PIN) -> %d\n", KVD_VerifyPin("1234"));
  ShowSim();

  char type[32] = "", provider[40] = "", language[16] = "";
  int itype = -1, domain = -1, roam = -1, bars = -1, rssi = 0, intl = -1;
  KVD_GetNetworkType(type, sizeof type);
  KVD_GetNetworkStatus(&itype, &domain, &roam);
  KVD_GetWanProvider(provider, sizeof provider);
  KVD_GetWanSignal(&bars);
  KVD_GetSignalStrength(&rssi);
  KVD_GetInternationalRoamEnable(&intl);
  KVD_GetLanguage(language, sizeof language);
  std::printf("\nnetwork %s (type %d, domain %d, roaming %d), provider \"%s\"\n", type, itype,
              domain, roam, provider);
  std::printf("signal %d bars, %d dBm; international roaming %s; web language \"%s\"\n", bars, rssi,
              intl == 1 ? "on" : "off", language);

  // Skips what the getters above logged, so the next print shows the write alone.
  PrintApiLogLines(false);
  std::printf("\nKVD_SetInternationalRoamEnable(1) -> %d\n", KVD_SetInternationalRoamEnable(1));
  PrintApiLogLines();
  // Reads the setting back into the same variable; the line below then shows what the library
  // reports, not what was requested.
  KVD_GetInternationalRoamEnable(&intl);
  std::printf("international roaming now %s\n", intl == 1 ? "on" : "off");

  std::printf("\n");
  ShowDial();
  PrintApiLogLines(false);
  std::printf("KVD_Connect() -> %d\n", KVD_Connect());
  PrintApiLogLines();
  // There is no wait after connecting, so this shows the state at that moment, which may still be
  // a transitional one.
  ShowDial();
  std::printf("KVD_Disconnect() -> %d\n", KVD_Disconnect());
  ShowDial();
  // The network type has already been printed, so itype can serve as scratch space here.
  std::printf("KVD_GetModemMainState() -> %d (not supported)\n", KVD_GetModemMainState(&itype));
  PrintApiLogLines(false);
}

example::Section section(40, "SIM, PIN, network and data call", Run);

}  // namespace
