// SPDX-License-Identifier: Apache-2.0
#include "harness/harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kiv_platform.h"

namespace kvdtest {

// Gives tests access to the platform's state: store items, log records, message endpoints, a
// loopback listener and a lock on the store held by another process. Paths are built from Root(),
// which reads KIV_ROOT anew on each call and so follows the running test; when it is unset the
// root is empty and "/log/..." would be a path from the file system's top. Log text goes from
// ReadFile through ParseLog into records, which LogMessages and LogHas reduce to messages.
// Failures come back as return values or empty results, not as test failures.
std::string Root() {
  const char* root = std::getenv("KIV_ROOT");
  return root ? root : "";
}

void SetItem(const std::string& name, const std::string& value) {
  kiv_nvconfig_write(name.c_str(), value.c_str(), static_cast<int>(value.size()));
}

// The buffer holds 65536 bytes, and the result ends at the first zero byte. Any read result other
// than 1 gives `missing`, so a failed read looks the same as an absent item.
std::string GetItem(const std::string& name, const std::string& missing) {
  std::vector<char> buf(1 << 16);
  if (kiv_nvconfig_read(name.c_str(), buf.data(), static_cast<int>(buf.size())) != 1)
    return missing;
  return buf.data();
}

bool HasItem(const std::string& name) {
  char buf[2];
  return kiv_nvconfig_read(name.c_str(), buf, sizeof buf) == 1;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string LogText(const std::string& file) { return ReadFile(Root() + "/log/" + file); }

namespace {

// The bounds check comes first, so callers may probe at or past the end of the text and simply get
// false.
bool IsDigits(const std::string& s, size_t from, size_t n) {
  if (from + n > s.size()) return false;
  for (size_t i = from; i < from + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Parses "<time> <level> <module>:<line> " at `at`; on success fills the
// record's prefix fields and returns where the message begins, else npos.
size_t ParsePrefix(const std::string& t, size_t at, LogRecord* r) {
  // 2026-12-22T15:41:02.123Z
  static const char kShape[] = "dddd-dd-ddTdd:dd:dd.dddZ ";
  for (size_t i = 0; kShape[i]; ++i) {
    if (at + i >= t.size()) return std::string::npos;
    char c = t[at + i];
    if (kShape[i] == 'd' ? !(c >= '0' && c <= '9') : c != kShape[i]) return std::string::npos;
  }
  // The shape is 25 characters long; sizeof also counts its terminating zero, hence the -1. A
  // record at 0 has its level at 25.
  size_t p = at + sizeof kShape - 1;
  size_t q = p;
  while (IsDigits(t, q, 1)) ++q;
  if (q == p || q >= t.size() || t[q] != ' ') return std::string::npos;
  r->level = std::stoi(t.substr(p, q - p));
  size_t colon = t.find(':', q + 1);
  // The colon must lie on the same line; otherwise a colon in some later line could complete a
  // broken prefix.
  size_t nl = t.find('\n', q + 1);
  if (colon == std::string::npos || (nl != std::string::npos && nl < colon))
    return std::string::npos;
  r->module = t.substr(q + 1, colon - q - 1);
  size_t d = colon + 1;
  while (IsDigits(t, d, 1)) ++d;
  if (d == colon + 1 || d >= t.size() || t[d] != ' ') return std::string::npos;
  r->line = std::stoi(t.substr(colon + 1, d - colon - 1));
  return d + 1;
}

}  // namespace

std::vector<LogRecord> ReadLog(const std::string& file) { return ParseLog(LogText(file)); }

// Works in two nested scans: the outer one finds a record start, the inner one extends its message
// over following lines until ParsePrefix accepts one. With P standing for a valid prefix, "P
// a\nb\nP c\n" gives the messages "a\nb" and "c". Lines ahead of the first record are dropped.
std::vector<LogRecord> ParseLog(const std::string& text) {
  // A record starts with its prefix at the start of a line; anything up to
  // the next record start belongs to its message.
  std::vector<LogRecord> out;
  size_t at = 0;
  while (at < text.size()) {
    LogRecord r;
    size_t msg = ParsePrefix(text, at, &r);
    size_t next = text.find('\n', at);
    if (msg == std::string::npos) {  // not a record start: skip the line
      at = next == std::string::npos ? text.size() : next + 1;
      continue;
    }
    // The message runs to the next line that starts a record.
    size_t end = text.find('\n', msg);
    // Takes the fields of the looked-ahead line so that r keeps its own; the outer loop parses
    // that line again as a new record.
    LogRecord probe;
    while (end != std::string::npos && end + 1 < text.size() &&
           ParsePrefix(text, end + 1, &probe) == std::string::npos)
      end = text.find('\n', end + 1);
    // Leaves out the line feed that ends the record. A text cut off without one keeps everything
    // up to its end.
    size_t stop = end == std::string::npos ? text.size() : end;
    r.message = text.substr(msg, stop - msg);
    out.push_back(std::move(r));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

std::vector<std::string> LogMessages(const std::string& file) {
  std::vector<std::string> out;
  for (auto& r : ReadLog(file)) out.push_back(r.message);
  return out;
}

bool LogHas(const std::string& message, const std::string& file) {
  // Parsed messages come without their final line feed, so one is taken off here too. The rest
  // must match in full; a substring is not enough.
  std::string want = message;
  if (!want.empty() && want.back() == '\n') want.pop_back();
  for (auto& m : LogMessages(file))
    if (m == want) return true;
  return false;
}

std::vector<std::string> PlatformCalls() {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(Root() + "/platform/calls.log"));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

MsgEndpoint::MsgEndpoint(const std::string& name) { kiv_init_msg(name.c_str(), &handle_); }

MsgEndpoint::~MsgEndpoint() {
  if (handle_ >= 0) kiv_close_client_socket(handle_);
}

// Polling first bounds the wait, since the receive call is only made once the handle reports an
// event. A timeout (poll gives 0) and a poll error (-1) both return -1.
int MsgEndpoint::Receive(void* buf, int max_length, int timeout_ms) {
  if (handle_ < 0) return -1;
  pollfd p{handle_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) != 1) return -1;
  return kiv_recv_msg(handle_, buf, max_length);
}

int MsgEndpoint::Send(const std::string& destination, const void* buf, int length) {
  return kiv_send_msg(destination.c_str(), buf, length, 0);
}

int ListenOnLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Like the fake web server's own listener, so that either can take the
  // port while the other's closed connections linger.
  setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// The steady clock keeps changes of the system time from stretching or cutting the wait.
bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Forks a child that takes the database lock, and uses two pipes to keep in step: the child
// reports 'y' or 'n' on `ready`, then blocks on `done` until the parent closes its end. The
// constructor returns only after that report, so held() is settled by then. If a pipe or the fork
// fails, pid_ stays -1 and held() is false.
StoreLockHolder::StoreLockHolder(const std::string& item, const std::string& value) {
  int ready[2], done[2];
  if (pipe(ready) != 0) return;
  if (pipe(done) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  const std::string path = Root() + "/nvconfig.db";
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    // The child must drop its own copy of the write end; while that stayed open, its read on
    // `done` would never see end of file.
    close(done[1]);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* insert = nullptr;
    // Exclusive locking mode makes the connection keep its lock after the statement that took it,
    // so the lock lasts until the child exits.
    int rc = sqlite3_exec(db,
                          "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;"
                          "CREATE TABLE IF NOT EXISTS nvconfig "
                          "(name TEXT PRIMARY KEY, value TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO nvconfig VALUES (?, ?)", -1, &insert,
                              nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(insert, 1, item.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    char c = rc == SQLITE_OK ? 'y' : 'n';
    // Holds the lock until the parent writes or closes its end.
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) < 0) _exit(1);
    // _exit skips the exit handlers and stream flushes inherited from the test program, which must
    // run in the parent alone.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before reporting makes the read below
  // return 0 instead of blocking.
  close(ready[1]);
  close(done[0]);
  if (pid < 0) {
    close(ready[0]);
    close(done[1]);
    return;
  }
  pid_ = pid;
  done_fd_ = done[1];
  char c = 0;
  held_ = read(ready[0], &c, 1) == 1 && c == 'y';
  close(ready[0]);
}

// Closing the pipe ends the child's blocking read, and waitpid then makes sure the process, and
// its lock with it, is gone before this returns. Setting pid_ to -1 makes a second call, such as
// the destructor's after an explicit release, return false without touching the descriptor again.
bool StoreLockHolder::Release() {
  if (pid_ < 0) return false;
  close(done_fd_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  held_ = false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

StoreLockHolder::~StoreLockHolder() { Release(); }

}  // namespace kvdtest
