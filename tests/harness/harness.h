/* SPDX-License-Identifier: Apache-2.0 */
// Shared test harness.
//
// Every test program enters a private network namespace before anything else
// (so 127.0.0.1:80 belongs to its fake web server) and every test gets a
// fresh KIV_ROOT. The helpers below read and write the host platform's store,
// its log files and its message endpoints as a test needs them.
#ifndef KVD_TESTS_HARNESS_H
#define KVD_TESTS_HARNESS_H

#include <functional>
#include <string>
#include <vector>

namespace kvdtest {

// The KIV_ROOT of the running test (created fresh for it).
std::string Root();

// Configuration store.
void SetItem(const std::string& name, const std::string& value);
// The item's value, or `missing` when it does not exist.
std::string GetItem(const std::string& name, const std::string& missing = "<missing>");
bool HasItem(const std::string& name);

// Log files under $KIV_ROOT/log. A record's message has its final line feed
// removed; embedded line feeds stay.
struct LogRecord {
  int level = 0;
  std::string module;
  int line = 0;
  std::string message;
};
std::vector<LogRecord> ReadLog(const std::string& file = "kiv_mmi.log");
// The records of a text in the log files' form.
std::vector<LogRecord> ParseLog(const std::string& text);
// Messages only, in order.
std::vector<std::string> LogMessages(const std::string& file = "kiv_mmi.log");
// The whole file as it is on disk.
std::string LogText(const std::string& file = "kiv_mmi.log");
// True when some message equals `message` (final line feed not counted).
bool LogHas(const std::string& message, const std::string& file = "kiv_mmi.log");

// Another process holding the store's database in exclusive locking mode
// (write-ahead log) from construction until destruction, with the table made
// and one item written. While it holds, every store call of this process
// waits out its busy timeout and fails.
class StoreLockHolder {
 public:
  StoreLockHolder(const std::string& item, const std::string& value);
  ~StoreLockHolder();  // lets go and waits for the process to end
  StoreLockHolder(const StoreLockHolder&) = delete;
  StoreLockHolder& operator=(const StoreLockHolder&) = delete;

  // True once the holder has written its item and holds the lock.
  bool held() const { return held_; }
  // Lets go of the lock; true when the holder ended cleanly.
  bool Release();

 private:
  int pid_ = -1;
  int done_fd_ = -1;
  bool held_ = false;
};

// Files under the root (platform stand-ins: calls.log, result files, nodes).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Lines of $KIV_ROOT/platform/calls.log.
std::vector<std::string> PlatformCalls();

// A message-service endpoint owned by the test (a device service or the
// message daemon).
class MsgEndpoint {
 public:
  explicit MsgEndpoint(const std::string& name);
  ~MsgEndpoint();
  MsgEndpoint(const MsgEndpoint&) = delete;
  MsgEndpoint& operator=(const MsgEndpoint&) = delete;

  // Waits up to timeout_ms for one message; returns its length or -1.
  int Receive(void* buf, int max_length, int timeout_ms = 5000);
  // Sends one message to `destination`; 0 or -1.
  static int Send(const std::string& destination, const void* buf, int length);
  int handle() const { return handle_; }

 private:
  int handle_ = -1;
};

// A TCP socket listening on 127.0.0.1:port, or -1.
int ListenOnLoopback(int port);

// Polls `done` until it gives true or timeout_ms passes.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace kvdtest

#endif  // KVD_TESTS_HARNESS_H
