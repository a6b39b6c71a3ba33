// SPDX-License-Identifier: Apache-2.0
// KVD_ functions of the web families (SIM and PIN, network, data call,
// Wi-Fi) against a web server whose answers are the fuzz input: a real HTTP
// exchange on 127.0.0.1:80 (in a private network namespace of this process)
// through the HTTP client, the JSON check, the binding's parser and the
// API's conversion, with caller buffers of a fuzzed exact size.
//
// Input: <function byte> <size byte> <framing byte> <answer>
// The framing byte's top bit sends the answer as it stands (status line and
// headers included); otherwise it is sent as the body of a 200 answer (or a
// 500 one when bit 0 is set).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <thread>

#include "Device_UI_SDK.h"
#include "fuzz_util.h"
#include "harness/netns.h"
#include "ja_dev.h"
#include "ja_polling.h"
#include "ja_wifi.h"

using kvdfuzz::Exact;

namespace {

std::mutex answer_mu;
std::string answer;

// Reads the request (headers and the body its length announces), writes the
// current answer and closes: a short answer ends at once, never at the
// client's time limit.
void Serve(int c) {
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) break;
    ssize_t n = read(c, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    size_t end = got.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    size_t len = 0;
    size_t cl = got.find("Content-Length: ");
    if (cl != std::string::npos && cl < end) len = std::strtoul(got.c_str() + cl + 16, nullptr, 10);
    if (got.size() >= end + 4 + len) break;
  }
  std::string a;
  {
    std::lock_guard<std::mutex> lock(answer_mu);
    a = answer;
  }
  for (size_t at = 0; at < a.size();) {
    ssize_t n = send(c, a.data() + at, a.size() - at, MSG_NOSIGNAL);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  shutdown(c, SHUT_WR);
  close(c);
}

void StartServer() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(80);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) std::abort();
  std::thread([fd] {
    for (;;) {
      int c = accept(fd, nullptr, nullptr);
      if (c >= 0) Serve(c);
    }
  }).detach();
}

void CheckResult(int r) { KVD_FUZZ_CHECK(r == 0 || r == 1); }

// A text output of the fuzzed size: terminated when written.
void TextCall(int size, const std::function<int(char*, int)>& call) {
  Exact out(size);
  CheckResult(call(out.get(), out.size()));
}

template <int N>
void NumberCall(const std::function<int(int*)>& call) {
  auto outs = std::make_unique<int[]>(N);
  CheckResult(call(outs.get()));
}

const std::function<void(int)> kCalls[] = {
    [](int) { NumberCall<1>([](int* o) { return KVD_GetSimSate(o); }); },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetPinEnableSate(o); }); },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetPinLeftTimes(o); }); },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetPukLeftTimes(o); }); },
    [](int) { CheckResult(KVD_VerifyPin("1234")); },
    [](int) { CheckResult(KVD_UnblockPin("12345678", "1234")); },
    [](int) { CheckResult(KVD_ChangePin("1234", "4321")); },
    [](int) { CheckResult(KVD_ChangePinMode(1, "1234")); },
    [](int) { NumberCall<3>([](int* o) { return KVD_GetNetworkStatus(o, o + 1, o + 2); }); },
    [](int n) { TextCall(n, [](char* b, int s) { return KVD_GetNetworkType(b, s); }); },
    [](int n) {
      TextCall(n, [](char* b, int s) {
        int roam = 0;
        return KVD_GetNetworkOriginalStatus(b, s, &roam);
      });
    },
    [](int n) { TextCall(n, [](char* b, int s) { return KVD_GetWanProvider(b, s); }); },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetWanSignal(o); }); },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetSignalStrength(o); }); },
    [](int) { CheckResult(KVD_SetLanguage("en")); },
    [](int n) { TextCall(n, [](char* b, int s) { return KVD_GetLanguage(b, s); }); },
    [](int) { CheckResult(KVD_SetInternationalRoamEnable(1)); },
    [](int) { CheckResult(KVD_Connect()); },
    [](int) { CheckResult(KVD_Disconnect()); },
    [](int) { CheckResult(KVD_SetWifiState(1)); },
    [](int) { CheckResult(KVD_SetWifiBlackList("00:11:22:33:44:55")); },
    [](int n) { TextCall(n, [](char* b, int s) { return KVD_GetConnectedWifiStation(b, s); }); },
    [](int) {
      wifi_station_list* list = nullptr;
      CheckResult(KVD_GetConnectedWifiStationList(&list));
      std::free(list);
    },
    [](int) {
      wifi_black_list* list = nullptr;
      CheckResult(KVD_GetWifiBlackListAddHostname(&list));
      std::free(list);
    },
    [](int) { NumberCall<1>([](int* o) { return KVD_GetCurrentWifiConnectNum(o); }); },
    [](int) {
      auto info = std::make_unique<ja_polling_info>();
      int r = ja_get_polling(info.get());
      KVD_FUZZ_CHECK(r == 0 || r == 1001 || r == 9999);
    },
    [](int) {
      int state = 0;
      int r = ja_dev_rr_get_modem_main_state(&state);
      KVD_FUZZ_CHECK(r == 0 || r == 1001 || r == 9999);
    },
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!kvdtest::EnterNetworkNamespace().empty()) std::abort();
  kvdfuzz::ScratchRoot();
  StartServer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const uint8_t pick = in.Byte();
  const int out_size = in.Byte();
  const uint8_t framing = in.Byte();
  std::string body = in.Rest();
  std::string a;
  if (framing & 0x80) {
    a = body;
  } else {
    a = std::string(framing & 1 ? "HTTP/1.1 500 Internal Server Error" : "HTTP/1.1 200 OK") +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
  }
  {
    std::lock_guard<std::mutex> lock(answer_mu);
    answer = a;
  }
  kCalls[pick % std::size(kCalls)](out_size);
  kvdfuzz::TrimLogs();
  return 0;
}
