/* SPDX-License-Identifier: Apache-2.0 */
// Driving the event service as the device does: the test plays the message
// daemon (answering the start-up handshake on "MSG_ID_DAEMON") and the
// device's services (sending 312-byte status records to "KIV_PROC_LCD"), and
// records the (event, value) pairs its callback receives, in order.
//
// The server thread never stops, so a process can start the service once:
// every test runs in its own process (ctest does that) and registers once.
//
//   TEST_F(EventServiceTest, Something) {   // SetUp has started the service
//     EXPECT_EQ(Exchange(Msg(KIV_LCD_LIB_MSG_SIM, 2)), (Events{{6, "0"}}));
//   }
#ifndef KVD_TESTS_EVENTS_FIXTURE_H
#define KVD_TESTS_EVENTS_FIXTURE_H

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Device_UI_SDK.h"
#include "harness/harness.h"
#include "mmi_main.h"
#include "mmi_message.h"

namespace kvdtest {

struct Event {
  int event;
  std::string value;
  bool operator==(const Event&) const = default;
};
using Events = std::vector<Event>;
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.event << ", \"" << e.value << "\"}";
}

// Reads a word of the exported display state the way another thread must.
template <class T>
T Load(const T& word) {
  return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}

// Everything the registered callback receives, in order.
class EventRecorder {
 public:
  // Never destroyed: the server thread may still deliver while the process
  // exits.
  static EventRecorder& Get() {
    static EventRecorder* r = new EventRecorder;
    return *r;
  }
  // The callback to register.
  static void Callback(int event, const char* value) { Get().Add(event, value); }

  // Runs on the server thread inside the callback, after the event is
  // recorded (set it before the events it should see are sent).
  void SetHook(std::function<void(int, const char*)> hook) {
    std::lock_guard lock(mu_);
    hook_ = std::move(hook);
  }
  Events All() {
    std::lock_guard lock(mu_);
    return events_;
  }
  size_t Count() {
    std::lock_guard lock(mu_);
    return events_.size();
  }
  // Waits until `want` is among the events from index `from` on; returns the
  // index just past it, or 0 after timeout_ms.
  size_t WaitFor(const Event& want, size_t from, int timeout_ms = 5000) {
    std::unique_lock lock(mu_);
    size_t found = 0;
    cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
      for (size_t i = from; i < events_.size(); ++i)
        if (events_[i] == want) return (found = i + 1) != 0;
      return false;
    });
    return found;
  }
  Events Slice(size_t from, size_t to) {
    std::lock_guard lock(mu_);
    return Events(events_.begin() + static_cast<long>(from),
                  events_.begin() + static_cast<long>(to));
  }

 private:
  void Add(int event, const char* value) {
    std::function<void(int, const char*)> hook;
    {
      std::lock_guard lock(mu_);
      events_.push_back({event, value ? value : "<null>"});
      hook = hook_;
      cv_.notify_all();
    }
    if (hook) hook(event, value);
  }
  std::mutex mu_;
  std::condition_variable cv_;
  Events events_;
  std::function<void(int, const char*)> hook_;
};

// The message daemon's side of the start-up handshake.
class FakeDaemon {
 public:
  FakeDaemon() : endpoint_("MSG_ID_DAEMON") {}
  ~FakeDaemon() { Join(); }

  // On its own thread: waits for the registration record, then sends one
  // 100-byte answer of each type to the library's handshake endpoint, with
  // `pause_ms` between them. Called after HoldLast(), the last answer waits
  // for SendLast().
  void Answer(std::vector<int> types, int pause_ms = 0) {
    thread_ = std::thread([this, types, pause_ms] {
      unsigned char buf[512] = {};
      int n = endpoint_.Receive(buf, sizeof buf, 10000);
      {
        std::lock_guard lock(mu_);
        registration_.assign(buf, buf + (n > 0 ? n : 0));
      }
      for (size_t i = 0; i < types.size(); ++i) {
        const int type = types[i];
        if (pause_ms) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        if (i + 1 == types.size()) {
          std::unique_lock lock(mu_);
          cv_.wait(lock, [this] { return !hold_last_; });
        }
        kiv_daemon_msg answer = {};
        answer.type = type;
        MsgEndpoint::Send("kiv_proc_mmi", &answer, sizeof answer);
      }
    });
  }
  void HoldLast() {
    std::lock_guard lock(mu_);
    hold_last_ = true;
  }
  void SendLast() {
    std::lock_guard lock(mu_);
    hold_last_ = false;
    cv_.notify_all();
  }
  void Join() {
    SendLast();
    if (thread_.joinable()) thread_.join();
  }
  // The registration record as received (empty when none came).
  std::vector<unsigned char> Registration() {
    std::lock_guard lock(mu_);
    return registration_;
  }

 private:
  MsgEndpoint endpoint_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool hold_last_ = false;
  std::vector<unsigned char> registration_;
};

// Status records.
inline lcd_lib_msg Msg(int type) {
  lcd_lib_msg m;
  std::memset(&m, 0, sizeof m);
  m.type = type;
  return m;
}
// With payload words at offsets 8, 12, 16.
inline lcd_lib_msg Msg(int type, int32_t w0, int32_t w1 = 0, int32_t w2 = 0) {
  lcd_lib_msg m = Msg(type);
  int32_t words[3] = {w0, w1, w2};
  std::memcpy(m.module.raw, words, sizeof words);
  return m;
}
// A WAN command; length -2 means the value's length.
inline lcd_lib_msg Wan(int command, const std::string& value, int32_t length = -2) {
  lcd_lib_msg m = Msg(KIV_LCD_LIB_MSG_WAN);
  m.module.wan.type = command;
  m.module.wan.length = length == -2 ? static_cast<int32_t>(value.size()) : length;
  std::memcpy(m.module.wan.value, value.data(), std::min(value.size(), sizeof m.module.wan.value));
  return m;
}

// Helpers for tests that start the service themselves.
class EventHarness : public ::testing::Test {
 protected:
  // Registers `callback` as the first registration of the process, answers
  // the handshake and waits until the server's endpoint exists.
  static void StartService(KVD_Callback callback) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    FakeDaemon daemon;
    daemon.Answer({KIV_DAEMON_MSG_START});
    ASSERT_EQ(KVD_RegCallback(callback), 0);
    daemon.Join();
    ASSERT_TRUE(kvdtest::WaitFor([] { return ServerListening(); })) << "no KIV_PROC_LCD endpoint";
  }
  // Fails when this process has started the service before.
  static void FirstStart() {
    static bool started = false;
    ASSERT_FALSE(started) << "the event service starts once per process: run each test in its "
                             "own process (ctest, or --gtest_filter for one test)";
    started = true;
  }
  static bool ServerListening() {
    return access((Root() + "/msg/KIV_PROC_LCD").c_str(), F_OK) == 0;
  }

  static void Send(const lcd_lib_msg& m) {
    ASSERT_EQ(MsgEndpoint::Send("KIV_PROC_LCD", &m, sizeof m), 0);
  }

  // Sends the record, then a marker record, and returns the events raised
  // in between: exactly what the record raised.
  Events Exchange(const lcd_lib_msg& m) {
    auto& rec = EventRecorder::Get();
    size_t from = rec.Count();
    Send(m);
    Event marker{UI_EVENT_SPN, std::to_string(-700000 - ++markers_)};
    Send(Msg(KIV_LCD_LIB_SPN, std::stoi(marker.value)));
    size_t end = rec.WaitFor(marker, from);
    EXPECT_NE(end, 0u) << "the marker record was not delivered";
    if (end == 0) return {{-1, "timeout"}};
    return rec.Slice(from, end - 1);
  }

  // Log messages from index `from` on (records as the sink wrote them).
  static std::vector<std::string> LogFrom(size_t from) {
    auto all = LogMessages();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())),
                                    all.end());
  }

  int markers_ = 0;
};

// A test with a running event service whose events go to the recorder.
class EventServiceTest : public EventHarness {
 protected:
  void SetUp() override { StartService(EventRecorder::Callback); }
};

}  // namespace kvdtest

#endif  // KVD_TESTS_EVENTS_FIXTURE_H
