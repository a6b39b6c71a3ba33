// SPDX-License-Identifier: Apache-2.0
// The simulator's core: the registries of sim.h, the web server's answers,
// the reaction thread, and bringing the whole device up and down.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <httplib.h>

#include "kiv_platform.h"
#include "sim.h"
#include "sim_internal.h"

namespace sim {
namespace {

struct Registry {
  std::vector<std::pair<std::string, WebHandler>> web;
  std::vector<std::function<void()>> setups;
  std::vector<std::pair<std::string, std::function<void()>>> services;
  std::vector<std::pair<int, std::function<void()>>> script;
  std::map<std::string, std::string> members;
};

// Never destroyed: the services' detached threads use it until the process
// ends.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

std::string Answer(const Form& form) {
  for (auto& [name, handler] : registry().web) {
    std::string answer;
    if (handler(form, answer)) return answer;
  }
  std::string cmd = form.Param("cmd");
  if (cmd.empty()) return R"({"result":"failure"})";
  // A read: every requested member, the empty text when unknown.
  std::string out = "{";
  size_t start = 0;
  std::lock_guard<std::mutex> lock(StateMutex());
  while (start <= cmd.size()) {
    size_t comma = cmd.find(',', start);
    std::string name =
        cmd.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) {
      if (out.size() > 1) out += ",";
      auto it = registry().members.find(name);
      out += JsonString(name) + ":" + JsonString(it == registry().members.end() ? "" : it->second);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out + "}";
}

// ---- The reaction thread -----------------------------------------------------------

struct Reactions {
  std::mutex mu;
  std::condition_variable cv;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> queue;
  bool started = false;
};

Reactions& reactions() {
  static Reactions* r = new Reactions;  // used by detached threads until the process ends
  return *r;
}

void RunReactions() {
  Reactions& r = reactions();
  std::unique_lock<std::mutex> lock(r.mu);
  for (;;) {
    if (r.queue.empty()) {
      r.cv.wait(lock);
      continue;
    }
    auto first = r.queue.begin();
    if (first->first > std::chrono::steady_clock::now()) {
      r.cv.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> run = std::move(first->second);
    r.queue.erase(first);
    lock.unlock();
    if (Activity busy; busy) run();
    lock.lock();
  }
}

// Whether the device runs, and how many of its threads are inside a step or
// a reaction right now (StopDevice waits for them to come out).
struct Life {
  std::mutex mu;
  std::condition_variable cv;
  bool running = false;
  bool started_once = false;
  int busy = 0;
};

Life& life() {
  static Life* l = new Life;  // used by detached threads until the process ends
  return *l;
}

// ---- Logging ------------------------------------------------------------------------

// Removes the message service's socket files under KIV_ROOT.
void RemoveMessageSockets() {
  std::string dir = Root() + "/msg";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string path = dir + "/" + e->d_name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
    }
    closedir(d);
  }
}

bool IsSocket(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::mutex log_mutex;
bool log_stderr = true;

std::unique_ptr<httplib::Server> web_server;
std::thread web_thread;

}  // namespace

// JSON text of a string value.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Form::Param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? "" : it->second;
}

std::mutex& StateMutex() {
  static std::mutex* mu = new std::mutex;
  return *mu;
}

void SetMember(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lock(StateMutex());
  registry().members[name] = value;
}

std::string GetMember(const std::string& name) {
  std::lock_guard<std::mutex> lock(StateMutex());
  auto it = registry().members.find(name);
  return it == registry().members.end() ? "" : it->second;
}

WebArea::WebArea(const char* name, WebHandler handler) {
  registry().web.emplace_back(name, std::move(handler));
}
Setup::Setup(std::function<void()> run) { registry().setups.push_back(std::move(run)); }
Service::Service(const char* name, std::function<void()> run) {
  registry().services.emplace_back(name, std::move(run));
}
ScriptStep::ScriptStep(int order, std::function<void()> run) {
  registry().script.emplace_back(order, std::move(run));
}

void RunScript() {
  if (RunLoadedScenario()) return;
  auto steps = registry().script;
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, run] : steps) run();
}

void SetItem(const std::string& name, const std::string& value) {
  kiv_nvconfig_write(name.c_str(), value.c_str(), static_cast<int>(value.size()));
}

std::string GetItem(const std::string& name, const std::string& missing) {
  char buf[1024];
  if (kiv_nvconfig_read(name.c_str(), buf, sizeof buf) != 1) return missing;
  return buf;
}

int SendStatus(const void* record, int length) {
  FollowRecord(record, length);  // the device's state, whether or not the library listens
  return kiv_send_msg("KIV_PROC_LCD", record, length, 0);
}

void After(int ms, std::function<void()> run) {
  Reactions& r = reactions();
  std::lock_guard<std::mutex> lock(r.mu);
  if (!r.started) {
    r.started = true;
    std::thread(RunReactions).detach();
  }
  r.queue.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), std::move(run));
  r.cv.notify_all();
}

void WriteNode(const std::string& path, const std::string& content) {
  std::string root = Root();
  struct stat st;
  if (stat(root.c_str(), &st) != 0) return;  // the root is gone: the device has stopped
  std::filesystem::path host = root + "/fs" + path;
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  std::ofstream(host, std::ios::binary | std::ios::trunc) << content;
}

std::string SimFolder() {
  std::string dir = Root() + "/sim";
  // Inside an existing root only: a late line must not make a removed root again.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  chmod(dir.c_str(), 0700);
  return dir;
}

bool DeviceRunning() {
  std::lock_guard<std::mutex> lock(life().mu);
  return life().running;
}

Activity::Activity() {
  std::lock_guard<std::mutex> lock(life().mu);
  counted_ = life().running;
  if (counted_) ++life().busy;
}

Activity::~Activity() {
  if (!counted_) return;
  std::lock_guard<std::mutex> lock(life().mu);
  --life().busy;
  life().cv.notify_all();
}

bool Sleep(double seconds) {
  std::unique_lock<std::mutex> lock(life().mu);
  auto until = std::chrono::steady_clock::now() +
               std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  life().cv.wait_until(lock, until, [] { return !life().running; });
  return life().running;
}

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(log_mutex);
  std::string text = "kiv-sim: " + Shown(line) + "\n";
  std::string dir = SimFolder();
  int fd = dir.empty() ? -1
                       : open((dir + "/kiv-sim.log").c_str(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ssize_t n = write(fd, text.data(), text.size());
    (void)n;
    close(fd);
  }
  if (log_stderr) std::fputs(text.c_str(), stderr);
}

void LogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(log_mutex);
  log_stderr = on;
}

std::string StartDevice(const DeviceOptions& options) {
  {
    // The library of this process registers with the first device's daemon
    // once and for ever: a second device would never reach it.
    std::lock_guard<std::mutex> lock(life().mu);
    if (life().started_once)
      return "the simulated device starts once per process (the library here already belongs "
             "to the first one): run one device test per process, as ctest does, or pick one "
             "with --gtest_filter";
    life().started_once = true;
    life().running = true;
  }
  Scenario scenario;
  Profile profile;
  std::string error;
  if (!options.profile.empty() && !LoadProfile(options.profile, profile, error)) return error;
  if (!options.scenario.empty() && !LoadScenario(options.scenario, scenario, error)) return error;

  RemoveMessageSockets();  // left by an earlier run that was killed
  // The profile before the setups, so an area can start its own state from
  // the profile's items, and after them, so the profile's values stand.
  ApplyProfile(profile);
  for (auto& setup : registry().setups) setup();
  ApplyProfile(profile);
  if (!options.scenario.empty()) UseScenario(scenario);

  web_server = std::make_unique<httplib::Server>();
  auto handler = [](const httplib::Request& req, httplib::Response& res) {
    Form form;
    form.path = req.path;
    form.body = req.body;
    for (auto& [k, v] : req.params) form.params[k] = v;
    res.set_content(Answer(form), "application/json");
  };
  web_server->Post(R"(.*)", handler);
  web_server->Get(R"(.*)", handler);
  if (!web_server->bind_to_port("127.0.0.1", 80)) return "cannot listen on 127.0.0.1:80";
  web_thread = std::thread([] { web_server->listen_after_bind(); });

  if (options.control) {
    error = StartControl();
    if (!error.empty()) return error;
  }
  for (auto& [name, run] : registry().services) std::thread(run).detach();
  // The library sends its start-up registration once: the daemon must be
  // listening before a user interface starts.
  std::string daemon = Root() + "/msg/MSG_ID_DAEMON";
  for (int i = 0; i < 300 && !IsSocket(daemon); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Log("device up: web server on 127.0.0.1:80, root " + Root());
  return "";
}

void StopDevice() {
  {
    std::lock_guard<std::mutex> lock(life().mu);
    life().running = false;
    life().cv.notify_all();
  }
  {
    // What was still to come is dropped.
    std::lock_guard<std::mutex> lock(reactions().mu);
    reactions().queue.clear();
  }
  StopControl();
  if (web_server) {
    web_server->stop();
    if (web_thread.joinable()) web_thread.join();
  }
  // Steps and reactions under way end at their next pause (or after 3 s).
  {
    std::unique_lock<std::mutex> lock(life().mu);
    life().cv.wait_for(lock, std::chrono::seconds(3), [] { return life().busy == 0; });
  }
  // The message service's endpoints of this run (the library's included:
  // a user-interface process never closes them).
  RemoveMessageSockets();
}

}  // namespace sim
