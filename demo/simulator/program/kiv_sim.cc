// SPDX-License-Identifier: Apache-2.0
// kiv-sim: the simulated device.
//
//   kiv-sim [--profile FILE] [--scenario FILE] [--check] [--panel[=PORT]] [--]
//           [PROGRAM [ARGS...]]
//   kiv-sim ctl STEP [ARGS...]
//   kiv-sim steps
//
// Reads the profile and the scenario (a bad line is refused before anything
// starts), enters a private network namespace (so 127.0.0.1:80 is the
// simulated web server's own), brings the device up, and then either runs
// PROGRAM inside the namespace until it ends, or runs until SIGINT or
// SIGTERM. Either way it stops the program and exits with the program's
// status. It removes what it made of the root (see root.cc), unless the
// program was killed by a signal (a crash): then it restores the terminal,
// names the signal and keeps the root with its logs. The program gets
// SIGTERM when kiv-sim ends in any other way (killed).
//
// With --panel it also serves the browser panel (panel.h) on 127.0.0.1 of
// the namespace it was started in: the listening socket is bound before
// kiv-sim enters its private namespace, and stays where it was made.
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "panel.h"
#include "sim.h"
#include "sim_internal.h"

namespace {

bool WriteProc(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

bool EnterNamespace() {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNET) != 0) return false;
  } else {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    WriteProc("/proc/self/setgroups", "deny");
    if (!WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return false;
    if (!WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return false;
  }
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = s >= 0 && ioctl(s, SIOCGIFFLAGS, &ifr) == 0;
  ifr.ifr_flags |= IFF_UP;
  ok = ok && ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
  if (s >= 0) close(s);
  return ok;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kiv-sim [--profile FILE] [--scenario FILE] [--check] [--panel[=PORT]] [--]\n"
               "               [PROGRAM [ARGS...]]\n"
               "       kiv-sim ctl STEP [ARGS...]   (one step to the simulator under KIV_ROOT)\n"
               "       kiv-sim steps                (the steps a scenario can use)\n");
  return 2;
}

// Stops the program: SIGTERM, then SIGKILL after two seconds (`killed`).
int StopChild(pid_t child, bool& killed) {
  kill(child, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  killed = true;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A scenario named without a folder ("sms", "sms.scn") that is not a file
// here is one of the shipped scenarios.
std::string ResolveScenario(const std::string& name) {
  struct stat st;
  if (name.empty() || name.find('/') != std::string::npos || stat(name.c_str(), &st) == 0)
    return name;
  for (const std::string& candidate : {name, name + ".scn"}) {
    std::string path = std::string(KVD_SHIPPED_SCENARIOS) + "/" + candidate;
    if (stat(path.c_str(), &st) == 0) return path;
  }
  return name;
}

// The shipped scenarios' names, for a message.
std::string ShippedScenarios() {
  std::string names;
  if (DIR* d = opendir(KVD_SHIPPED_SCENARIOS)) {
    std::vector<std::string> all;
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".scn") == 0)
        all.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
    std::sort(all.begin(), all.end());
    for (const std::string& n : all) names += (names.empty() ? "" : ", ") + n;
  }
  return names;
}

// "SIGSEGV (Segmentation fault)".
std::string SignalName(int sig) {
  const char* abbrev = sigabbrev_np(sig);
  std::string name = abbrev ? std::string("SIG") + abbrev : "number " + std::to_string(sig);
  const char* text = strsignal(sig);
  return text ? name + " (" + text + ")" : name;
}

// The signals that stop a program on purpose (the terminal's Ctrl-C, a
// hang-up, kiv-sim's own SIGTERM); any other is a crash or a kill.
bool StopSignal(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

// What a full-screen program leaves to undo when it dies without cleaning
// up: the terminal's modes, the alternate screen, the hidden cursor and the
// keypad mode (the common terminal sequences).
void RestoreTerminal(const termios& saved) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (!isatty(fd)) continue;
    static const char kReset[] = "\033[?1049l\033[?25h\033[?1l\033>\033[0m\r\n";
    ssize_t n = write(fd, kReset, sizeof kReset - 1);
    (void)n;
    break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "ctl") == 0) {
    if (argc < 3) return Usage();
    if (sim::Root().empty()) {
      std::fprintf(stderr, "kiv-sim ctl: KIV_ROOT is not set and there is no default root\n");
      return 1;
    }
    return sim::ControlClient(sim::Words(argv + 2, argv + argc));
  }
  if (argc == 2 && std::strcmp(argv[1], "steps") == 0) {
    std::fputs(sim::StepList().c_str(), stdout);
    return 0;
  }
  sim::DeviceOptions options;
  bool check_only = false;
  bool panel = false;
  sim::PanelOptions panel_options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if ((a == "--profile" || a == "--scenario") && i + 1 < argc) {
      (a == "--profile" ? options.profile : options.scenario) = argv[++i];
    } else if (a == "--check") {
      check_only = true;
    } else if (a == "--panel" || a.rfind("--panel=", 0) == 0) {
      panel = true;
      if (a != "--panel" && !sim::IsInteger(a.substr(8), 0, 65535)) {
        std::fprintf(stderr, "kiv-sim: --panel=PORT takes a port from 0 to 65535, not %s\n",
                     sim::Shown(a.substr(8)).c_str());
        return 2;
      }
      if (a != "--panel") panel_options.port = std::stoi(a.substr(8));
    } else if (a == "-h" || a == "--help") {
      return Usage();
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "kiv-sim: unknown option %s\n", sim::Shown(a).c_str());
      return Usage();
    } else {
      break;
    }
  }
  char** program = i < argc ? argv + i : nullptr;

  // The user's files first: a bad profile or scenario is refused with its
  // own message, whatever runs under the root.
  options.scenario = ResolveScenario(options.scenario);
  {
    sim::Scenario scenario;
    sim::Profile profile;
    std::string error;
    if ((!options.profile.empty() && !sim::LoadProfile(options.profile, profile, error)) ||
        (!options.scenario.empty() && !sim::LoadScenario(options.scenario, scenario, error))) {
      std::fprintf(stderr, "kiv-sim: %s\n", sim::Shown(error).c_str());
      struct stat st;
      if (!options.scenario.empty() && options.scenario.find('/') == std::string::npos &&
          stat(options.scenario.c_str(), &st) != 0)
        std::fprintf(stderr, "kiv-sim: the shipped scenarios (%s): %s\n", KVD_SHIPPED_SCENARIOS,
                     ShippedScenarios().c_str());
      return 1;
    }
    // The model's LOW threshold, for the program: a user interface shows LOW
    // from the low-battery record until a charge above it (or charging).
    int low_percent = sim::Setting("battery_low_percent");
    for (const auto& [key, value] : profile.settings)
      if (key == "battery_low_percent") low_percent = value;
    setenv("KIV_BATTERY_LOW_PERCENT", std::to_string(low_percent).c_str(), 1);
    if (check_only) {
      if (!options.profile.empty())
        std::printf("kiv-sim: %s: %zu store items, %zu web members\n",
                    sim::Shown(options.profile).c_str(), profile.items.size(),
                    profile.members.size());
      if (!options.scenario.empty())
        std::printf("kiv-sim: %s: %zu steps\n", sim::Shown(options.scenario).c_str(),
                    scenario.lines.size());
      return 0;
    }
  }

  // One root for the simulator, the platform and the program.
  const std::string root = sim::AbsoluteRoot(sim::Root());
  if (!root.empty()) setenv("KIV_ROOT", root.c_str(), 1);
  sim::RootClaim claim;
  std::string error = sim::TakeRoot(root, claim);
  if (!error.empty()) {
    std::fprintf(stderr, "kiv-sim: %s\n", sim::Shown(error).c_str());
    return 1;
  }
  if (!claim.note.empty()) std::fprintf(stderr, "kiv-sim: %s\n", sim::Shown(claim.note).c_str());
  // Keeps the root (saying where, and its logs) or removes what the run made.
  auto release = [&claim](const std::string& keep_why) {
    std::string why = keep_why;
    if (why.empty() && std::getenv("KVD_KEEP_ROOT")) why = "KVD_KEEP_ROOT is set";
    if (!why.empty()) {
      std::string logs = sim::KeepRoot(claim, why);
      std::fprintf(stderr, "kiv-sim: the root is kept (%s): %s%s%s\n", why.c_str(),
                   sim::Shown(claim.root).c_str(),
                   logs.empty() ? "" : "; its logs: ", logs.c_str());
      return;
    }
    std::string note = sim::ReleaseRoot(claim);
    if (!note.empty()) std::fprintf(stderr, "kiv-sim: %s\n", note.c_str());
  };

  // Every thread started from here on leaves these signals to main.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // The panel's socket in this namespace, the user's; no thread before the
  // namespace is entered.
  if (panel) {
    const char* dir = std::getenv("KIV_PANEL_DIR");
    panel_options.www = dir && *dir ? dir : KVD_PANEL_WWW;
    panel_options.scenarios = KVD_SHIPPED_SCENARIOS;
    error = sim::PanelBind(panel_options);
    if (!error.empty()) {
      std::fprintf(stderr, "kiv-sim: %s\n", sim::Shown(error).c_str());
      release("");
      return 1;
    }
  }
  if (!EnterNamespace()) {
    std::fprintf(stderr, "kiv-sim: cannot enter a private network namespace: %s\n",
                 std::strerror(errno));
    release("");
    return 1;
  }
  if (program) sim::LogToStderr(false);  // the program owns the terminal
  error = sim::StartDevice(options);
  if (error.empty() && panel) error = sim::PanelStart();
  if (!error.empty()) {
    std::fprintf(stderr, "kiv-sim: %s\n", sim::Shown(error).c_str());
    sim::StopDevice();
    sim::PanelStop();
    release("");
    return 1;
  }

  // The terminal as the program gets it, to restore when the program cannot
  // (killed by a signal with its screen drawn).
  termios terminal{};
  const bool have_terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminal) == 0;

  pid_t child = -1;
  const pid_t parent = getpid();
  if (program) {
    child = fork();
    if (child == 0) {
      // The program ends with the simulator, however the simulator ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
      signal(SIGPIPE, SIG_DFL);
      execvp(program[0], program);
      std::fprintf(stderr, "kiv-sim: cannot run %s: %s\n", sim::Shown(program[0]).c_str(),
                   std::strerror(errno));
      _exit(127);
    }
  }

  int status = 0;
  bool stopped = false;
  bool killed = false;  // stopped with SIGKILL after the grace time
  for (;;) {
    int s = sigwaitinfo(&signals, nullptr);
    if (s < 0) continue;
    if (s == SIGCHLD) {
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) break;
      continue;
    }
    sim::Log(std::string("stopping on ") + strsignal(s));
    stopped = true;
    if (child > 0) status = StopChild(child, killed);
    break;
  }
  std::string keep_why;
  if (child > 0 && WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    if (have_terminal) RestoreTerminal(terminal);
    std::string what = std::string(sim::Shown(program[0])) + " ended by signal " + SignalName(sig);
    if (killed) {
      std::fprintf(stderr, "kiv-sim: %s: it did not stop within 2 s of SIGTERM\n", what.c_str());
    } else if (!StopSignal(sig)) {
      std::fprintf(stderr, "kiv-sim: %s\n", what.c_str());
      keep_why = what;
    }
    sim::Log(what);
  }
  sim::StopDevice();
  sim::PanelStop();
  release(keep_why);
  std::fflush(stdout);
  int code = stopped && child <= 0 ? 0
             : WIFEXITED(status)   ? WEXITSTATUS(status)
                                   : 128 + WTERMSIG(status);
  if (stopped && child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) code = 0;
  // Services never end by themselves: leave without unwinding their threads.
  _exit(code);
}
