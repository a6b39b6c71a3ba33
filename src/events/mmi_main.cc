// SPDX-License-Identifier: Apache-2.0
// Start-up of the event service: callback registration, the blocking
// handshake with the device's message daemon, the server thread, and the
// small logging and store entry points of the same module.
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Device_UI_SDK.h"
#include "common/api.h"
#include "events/event_util.h"
#include "mmi_main.h"

namespace {

constexpr const char* kMain = kvd::log::kMain;
constexpr const char* kSdk = kvd::log::kSdk;
constexpr const char* kDaemonClient = "kiv_proc_mmi";
constexpr const char* kDaemonName = "MSG_ID_DAEMON";

// Calls of KVD_RegCallback; only the one that makes it 1 starts the service.
unsigned registrations = 0;
pthread_t server_thread;

void LogAndPrint(const char* line) { kvd::LogAndPrint(kMain, line); }

// The server thread's stack, whatever the process's default for new
// threads: the callback runs on it and may make any call. The sanitizer
// builds give it four times as much, a margin for their own use of it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kServerStack = size_t{KVD_EVENT_THREAD_STACK_SIZE} * 4;
#else
constexpr size_t kServerStack = KVD_EVENT_THREAD_STACK_SIZE;
#endif

}  // namespace

extern "C" {

KVD_Callback gCallback = nullptr;

int KVD_RegCallback(KVD_Callback callback) {
  kvd::Put(gCallback, callback);
  if (__atomic_add_fetch(&registrations, 1u, __ATOMIC_ACQ_REL) == 1u) init_mmi_main();
  return 0;
}

int KVD_Log(const char* text) {
  if (text) KVD_LOG(kSdk, "%.1000s\n", text);
  return 0;
}

void KVD_OutputUIlog(const char* text) {
  if (text) KVD_LOG(kSdk, "KVD_OutputUIlog: %s\n", text);
}

int KVD_cfg_get(void) { return 0; }

// The store's own read, its three arguments passed on unchanged (a size of
// 0 or less included), so it is the one call that does not use kvd::ReadInto.
int KVD_read_nv_item(const char* key, char* buffer, int size) {
  return kiv_nvconfig_read(key, buffer, size) == 1 ? 0 : 1;
}

int init_mmi_main(void) {
  char stars[74];
  std::memset(stars, '*', 72);
  stars[72] = '\n';
  stars[73] = '\0';
  LogAndPrint(stars);
  LogAndPrint("kiv_topsw_lcd start...\n");
  kiv_init_string();
  app_main_entry();
  return 0;
}

void kiv_init_string(void) {
  kvd::SetText(conntcting_string, "Connecting...");
  kvd::SetText(ppp_state_str, "Disconnected");
}

int app_main_entry(void) {
  LogAndPrint("app_main_entry!");
  kiv_mmi_wait_daemon();
  init_sock_msg();
  return 0;
}

void kiv_mmi_wait_daemon(void) {
  unsigned char buffer[sizeof(kiv_daemon_msg)] = {};
  kiv_daemon_msg reg = {};
  reg.type = 0;
  std::snprintf(reg.app_name, sizeof reg.app_name, "%s", "DeviceUI");
  std::snprintf(reg.proc_name, sizeof reg.proc_name, "%s", kDaemonClient);
  std::memcpy(buffer, &reg, sizeof reg);
  KVD_LOG(kMain, "kiv_mmi_wait_daemon start...\n");

  int handle = -1;
  while (kiv_init_msg(kDaemonClient, &handle) < 0) {
    KVD_LOG(kMain, "error: kiv_init_msg failed!\n");
    sleep(1);
  }
  if (kiv_send_msg(kDaemonName, buffer, sizeof buffer, KIV_DAEMON_MSG_ID) == -1)
    KVD_LOG(kMain, "error: kiv_send_msg failed!\n");

  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    if (kiv_recv_msg(handle, buffer, sizeof buffer) < 0) {
      // A failing endpoint must not end the wait, nor spin the processor.
      usleep(10 * 1000);
      continue;
    }
    int32_t type;
    std::memcpy(&type, buffer, sizeof type);
    if (type == KIV_DAEMON_MSG_START) break;
  }
  KVD_LOG(kMain, "recive daemon message to start!!!!\n");
  kiv_close_client_socket(handle);
  KVD_LOG(kMain, "close daemon socket!\n");
}

int init_sock_msg(void) {
  kvd::LogEnter("init_sock_msg", kMain, "");
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    LogAndPrint("error: Create the socket thread fail");
    return -1;
  }
  int rc = pthread_attr_setstacksize(&attr, kServerStack);
  if (rc == 0) rc = pthread_create(&server_thread, &attr, kiv_lcd_socket_server_thread, nullptr);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    LogAndPrint("error: Create the socket thread fail");
    return -1;
  }
  return 0;
}

}  // extern "C"
