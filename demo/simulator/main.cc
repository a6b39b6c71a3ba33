// kvd_simulator PROGRAM [ARGS...]
//
// Enters a private network namespace (so 127.0.0.1:80 is the simulated web
// server's own), seeds the store, starts the web server and the device
// services, then runs PROGRAM inside the namespace and exits with its status.
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "kiv_platform.h"
#include "sim.h"

namespace sim {
namespace {

// Other source files hand in their setups, services, web handlers and script steps through
// constructors of static objects, and this registry collects them before main runs. Main then runs
// the setups, starts the web server and one detached thread per service, and only then forks the
// program. Web requests go through Answer, which falls back to the member table that SetMember
// fills. The script runs only when a service calls RunScript.
struct Registry {
  std::vector<std::pair<std::string, WebHandler>> web;
  std::vector<std::function<void()>> setups;
  std::vector<std::pair<std::string, std::function<void()>>> services;
  std::vector<std::pair<int, std::function<void()>>> script;
  std::map<std::string, std::string> members;
};

// A function-local static is built on first use, so constructors of static objects in other files
// can register whatever order the files are initialised in.
Registry& registry() {
  static Registry r;
  return r;
}

bool WriteProc(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Must run while the process has a single thread: unshare refuses a new user namespace otherwise,
// and threads started later inherit the network namespace.
bool EnterNamespace() {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNET) != 0) return false;
  } else {
    // Read before unshare, because afterwards the ids appear unmapped until the map files are
    // written.
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    // The kernel accepts an unprivileged gid_map write only once setgroups is denied.
    WriteProc("/proc/self/setgroups", "deny");
    // Maps one id: for uid 1000 the line is "0 1000 1", so the caller is root inside the namespace
    // and may bind port 80.
    if (!WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return false;
    if (!WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return false;
  }
  // A new network namespace starts with its loopback interface down; the flags are read first so
  // that only IFF_UP is added.
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = s >= 0 && ioctl(s, SIOCGIFFLAGS, &ifr) == 0;
  ifr.ifr_flags |= IFF_UP;
  ok = ok && ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
  if (s >= 0) close(s);
  return ok;
}

std::string Answer(const Form& form) {
  // Handlers are tried in registration order and the first to return true wins. StateMutex is not
  // held yet, since a handler may lock it itself.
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
  // For "a,,b" the names are "a", "" and "b", and the empty one is skipped. With "a," start
  // reaches cmd.size(), which substr still accepts, yielding a last empty name.
  while (start <= cmd.size()) {
    size_t comma = cmd.find(',', start);
    std::string name = cmd.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) {
      if (out.size() > 1) out += ",";
      auto it = registry().members.find(name);
      out += "\"" + name + "\":\"" + (it == registry().members.end() ? "" : it->second) + "\"";
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out + "}";
}

}  // namespace

std::string Form::Param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? "" : it->second;
}

// Guards the member table and state kept by other areas, such as the network selection. It is not
// recursive, so SetMember and GetMember must not be called with it held.
std::mutex& StateMutex() {
  static std::mutex mu;
  return mu;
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

// Sorts a copy, keeping registration order for equal numbers, and runs the steps one after another
// on the caller's thread: a step that waits delays those behind it, so 9000 finishes before 9500
// starts.
void RunScript() {
  auto steps = registry().script;
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, run] : steps) run();
}

void SetItem(const std::string& name, const std::string& value) {
  kiv_nvconfig_write(name.c_str(), value.c_str(), static_cast<int>(value.size()));
}

int SendStatus(const void* record, int length) {
  return kiv_send_msg("KIV_PROC_LCD", record, length, 0);
}

}  // namespace sim

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  if (!sim::EnterNamespace()) {
    std::fprintf(stderr, "kvd_simulator: cannot enter a private network namespace: %s\n",
                 std::strerror(errno));
    return 1;
  }
  for (auto& setup : sim::registry().setups) setup();

  httplib::Server server;
  auto handler = [](const httplib::Request& req, httplib::Response& res) {
    sim::Form form;
    form.path = req.path;
    form.body = req.body;
    // A parameter that occurs more than once keeps its last value.
    for (auto& [k, v] : req.params) form.params[k] = v;
    res.set_content(sim::Answer(form), "application/json");
  };
  server.Post(R"(.*)", handler);
  server.Get(R"(.*)", handler);
  if (!server.bind_to_port("127.0.0.1", 80)) {
    std::fprintf(stderr, "kvd_simulator: cannot listen on 127.0.0.1:80\n");
    return 1;
  }
  std::thread([&server] { server.listen_after_bind(); }).detach();
  for (auto& [name, run] : sim::registry().services) std::thread(run).detach();

  // Only the calling thread exists in the child, so it goes straight to exec; on failure _exit
  // skips the parent's exit handlers, with 127 as shells use for a command not found.
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror("kvd_simulator: exec");
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  server.stop();
  // _exit does not flush stdio buffers. A program ended by a signal gives status 1.
  std::fflush(stdout);
  // Services never end by themselves: leave without unwinding their threads.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}
