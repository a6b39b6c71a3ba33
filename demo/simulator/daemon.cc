// SPDX-License-Identifier: Apache-2.0
// The device's message daemon: answers the user interface's start-up
// registration, waits until the library's message server has opened its
// endpoint, then plays the scripted stream of status records.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kiv_platform.h"
#include "mmi_message.h"
#include "sim.h"

namespace {

bool ServerEndpointOpen() {
  std::string path = sim::Root() + "/msg/KIV_PROC_LCD";
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void RunDaemon() {
  int handle = -1;
  if (kiv_init_msg("MSG_ID_DAEMON", &handle) != 0) {
    std::fprintf(stderr, "kvd_simulator: message daemon: cannot open MSG_ID_DAEMON\n");
    return;
  }
  // The registration record: type 0, application and client names.
  unsigned char reg[100];
  for (;;) {
    std::memset(reg, 0, sizeof reg);
    int n = kiv_recv_msg(handle, reg, sizeof reg);
    int32_t type = -1;
    if (n >= 4) std::memcpy(&type, reg, sizeof type);
    if (n == 100 && type == 0) break;
  }
  char client[33] = {};
  std::memcpy(client, reg + 68, 32);
  unsigned char start[100] = {};
  int32_t start_type = 2;
  std::memcpy(start, &start_type, sizeof start_type);
  kiv_send_msg(client, start, sizeof start, 0);

  for (int i = 0; i < 500 && !ServerEndpointOpen(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  sim::RunScript();
}

sim::Service daemon("message daemon", RunDaemon);

// ---- The scripted status stream ------------------------------------------------

lcd_lib_msg Record(int type, int32_t w0 = 0, int32_t w1 = 0) {
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = type;
  std::memcpy(m.module.raw, &w0, sizeof w0);
  std::memcpy(m.module.raw + 4, &w1, sizeof w1);
  return m;
}

lcd_lib_msg Wan(int command, const char* value) {
  lcd_lib_msg m = Record(KIV_LCD_LIB_MSG_WAN);
  m.module.wan.type = command;
  m.module.wan.length = static_cast<int32_t>(std::strlen(value));
  std::snprintf(m.module.wan.value, sizeof m.module.wan.value, "%s", value);
  return m;
}

void Send(const lcd_lib_msg& m) {
  sim::SendStatus(&m, sizeof m);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

// SIM ready, then the mobile network.
sim::ScriptStep sim_ready(100, [] { Send(Record(KIV_LCD_LIB_MSG_SIM, 1)); });
sim::ScriptStep network(110, [] {
  Send(Wan(2, "LTE"));
  Send(Wan(1, "4"));
  Send(Wan(3, "Home"));
  Send(Wan(4, "Demo Mobile"));
  Send(Wan(5, "auto_dial"));
});
// The data connection comes up and carries some traffic.
sim::ScriptStep data(120, [] {
  Send(Wan(6, "ppp_connecting"));
  Send(Wan(6, "ppp_connected"));
  Send(Wan(8, "1258291"));
});
// A new SMS, and its unread notice.
sim::ScriptStep sms(130, [] {
  Send(Record(KIV_LCD_LIB_MSG_SMS, 2));
  Send(Record(KIV_LCD_LIB_MSG_SMS, 1));
});

}  // namespace
