// SPDX-License-Identifier: Apache-2.0
// kiv-sim: the simulated device.
//
//   kiv-sim [--profile FILE] [--scenario FILE] [--check] [--] [PROGRAM [ARGS...]]
//   kiv-sim ctl STEP [ARGS...]
//   kiv-sim steps
//
// Reads the profile and the scenario (a bad line is refused before anything
// starts), enters a private network namespace (so 127.0.0.1:80 is the
// simulated web server's own), brings the device up, and then either runs
// PROGRAM inside the namespace until it ends, or runs until SIGINT or
// SIGTERM. Either way it stops the program, removes the root it took (see
// root.cc) and exits with the program's status. The program gets SIGTERM
// when kiv-sim ends in any other way (killed).
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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
  std::fprintf(
      stderr,
      "usage: kiv-sim [--profile FILE] [--scenario FILE] [--check] [--] [PROGRAM [ARGS...]]\n"
      "       kiv-sim ctl STEP [ARGS...]   (one step to the simulator under KIV_ROOT)\n"
      "       kiv-sim steps                (the steps a scenario can use)\n");
  return 2;
}

// Stops the program: SIGTERM, then SIGKILL after two seconds.
int StopChild(pid_t child) {
  kill(child, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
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
    } else if (a == "-h" || a == "--help") {
      return Usage();
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "kiv-sim: unknown option %s\n", a.c_str());
      return Usage();
    } else {
      break;
    }
  }
  char** program = i < argc ? argv + i : nullptr;

  if (check_only) {
    sim::Scenario scenario;
    sim::Profile profile;
    std::string error;
    if ((!options.profile.empty() && !sim::LoadProfile(options.profile, profile, error)) ||
        (!options.scenario.empty() && !sim::LoadScenario(options.scenario, scenario, error))) {
      std::fprintf(stderr, "kiv-sim: %s\n", error.c_str());
      return 1;
    }
    if (!options.profile.empty())
      std::printf("kiv-sim: %s: %zu store items, %zu web members\n", options.profile.c_str(),
                  profile.items.size(), profile.members.size());
    if (!options.scenario.empty())
      std::printf("kiv-sim: %s: %zu steps\n", options.scenario.c_str(), scenario.lines.size());
    return 0;
  }

  // One root for the simulator, the platform and the program.
  const std::string root = sim::Root();
  if (!root.empty()) setenv("KIV_ROOT", root.c_str(), 1);
  std::string error = sim::TakeRoot(root);
  if (!error.empty()) {
    std::fprintf(stderr, "kiv-sim: %s\n", error.c_str());
    return 1;
  }
  auto release = [&root] {
    if (std::getenv("KVD_KEEP_ROOT"))
      std::fprintf(stderr, "kiv-sim: KIV_ROOT kept at %s\n", root.c_str());
    else
      sim::ReleaseRoot(root);
  };

  // Every thread started from here on leaves these signals to main.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  if (!EnterNamespace()) {
    std::fprintf(stderr, "kiv-sim: cannot enter a private network namespace: %s\n",
                 std::strerror(errno));
    release();
    return 1;
  }
  if (program) sim::LogToStderr(false);  // the program owns the terminal
  error = sim::StartDevice(options);
  if (!error.empty()) {
    std::fprintf(stderr, "kiv-sim: %s\n", error.c_str());
    sim::StopDevice();
    release();
    return 1;
  }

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
      std::fprintf(stderr, "kiv-sim: cannot run %s: %s\n", program[0], std::strerror(errno));
      _exit(127);
    }
  }

  int status = 0;
  bool stopped = false;
  for (;;) {
    int s = sigwaitinfo(&signals, nullptr);
    if (s < 0) continue;
    if (s == SIGCHLD) {
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) break;
      continue;
    }
    sim::Log(std::string("stopping on ") + strsignal(s));
    stopped = true;
    if (child > 0) status = StopChild(child);
    break;
  }
  sim::StopDevice();
  release();
  std::fflush(stdout);
  int code = stopped && child <= 0 ? 0
             : WIFEXITED(status)   ? WEXITSTATUS(status)
                                   : 128 + WTERMSIG(status);
  if (stopped && child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) code = 0;
  // Services never end by themselves: leave without unwinding their threads.
  _exit(code);
}
