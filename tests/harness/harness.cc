#include "harness/harness.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "kiv_platform.h"

namespace kvdtest {

std::string Root() {
  const char* root = std::getenv("KIV_ROOT");
  return root ? root : "";
}

void SetItem(const std::string& name, const std::string& value) {
  kiv_nvconfig_write(name.c_str(), value.c_str(), static_cast<int>(value.size()));
}

std::string GetItem(const std::string& name, const std::string& missing) {
  std::vector<char> buf(1 << 16);
  if (kiv_nvconfig_read(name.c_str(), buf.data(), static_cast<int>(buf.size())) != 1) return missing;
  return buf.data();
}

bool HasItem(const std::string& name) {
  char buf[2];
  return kiv_nvconfig_read(name.c_str(), buf, sizeof buf) == 1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::string dir = path.substr(0, path.rfind('/'));
  std::string cmd = "mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string LogText(const std::string& file) { return ReadFile(Root() + "/log/" + file); }

std::vector<LogRecord> ReadLog(const std::string& file) {
  // A record starts with "<time> <level> <module>:<line> " at the start of a
  // line; anything up to the next record start belongs to its message.
  static const std::regex start(
      R"((^|\n)(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z) (\d+) ([^ :]*):(\d+) )");
  std::string text = LogText(file);
  std::vector<LogRecord> out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), start);
  std::vector<std::smatch> marks(begin, std::sregex_iterator());
  for (size_t i = 0; i < marks.size(); ++i) {
    const auto& m = marks[i];
    size_t msg_begin = m.position(0) + m.length(0);
    size_t msg_end = i + 1 < marks.size() ? marks[i + 1].position(0) : text.size();
    LogRecord r;
    r.level = std::stoi(m[3]);
    r.module = m[4];
    r.line = std::stoi(m[5]);
    r.message = text.substr(msg_begin, msg_end - msg_begin);
    if (i + 1 == marks.size() && !r.message.empty() && r.message.back() == '\n') r.message.pop_back();
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<std::string> LogMessages(const std::string& file) {
  std::vector<std::string> out;
  for (auto& r : ReadLog(file)) out.push_back(r.message);
  return out;
}

bool LogHas(const std::string& message, const std::string& file) {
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

int MsgEndpoint::Receive(void* buf, int max_length, int timeout_ms) {
  if (handle_ < 0) return -1;
  pollfd p{handle_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) != 1) return -1;
  return kiv_recv_msg(handle_, buf, max_length);
}

int MsgEndpoint::Send(const std::string& destination, const void* buf, int length) {
  return kiv_send_msg(destination.c_str(), buf, length, 0);
}

bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace kvdtest
