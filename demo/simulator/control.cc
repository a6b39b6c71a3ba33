// SPDX-License-Identifier: Apache-2.0
// The control socket: "kiv-sim ctl STEP ARGS..." sends one step to a running
// simulator, which runs it and answers "ok", "error: <what is wrong>", or
// "timeout: <what>" when the step ran but its time limit passed first.
//
// $KIV_ROOT/sim/control is a Unix stream socket in an owner-only folder,
// itself owner-only; a peer of another user is refused.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "sim_internal.h"

namespace sim {
namespace {

// Takes simulator steps over a local socket and answers with their outcome. StartControl binds the
// socket and starts a thread running Loop, which accepts one peer at a time and has Serve check
// its user, read a line, run it through RunStep and reply. ControlClient is the other end and
// turns the reply into an exit code. StopControl wakes the thread through stop_pipe, joins it and
// then closes the descriptors. A long step makes later peers wait.
constexpr size_t kMaxLine = 8192;

int listen_fd = -1;
int stop_pipe[2] = {-1, -1};
std::thread control_thread;

bool Address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The >= leaves room for the terminating zero that memset has already put there.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  return true;
}

// One line from the peer (without its line feed), waiting at most 5 s:
// "" or what is wrong.
std::string ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  while (line.size() < kMaxLine) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return "no step received";
    ssize_t n = read(fd, &c, 1);
    // A peer that closes without a line feed still has its step taken, provided it sent something.
    if (n <= 0) return line.empty() ? "no step received" : "";
    if (c == '\n') return "";
    line += c;
  }
  return "the step line is longer than " + std::to_string(kMaxLine) + " bytes";
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void Serve(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
    WriteAll(fd, "error: refused: not the simulator's user\n");
    return;
  }
  std::string line, error;
  Words words;
  error = ReadLine(fd, line);
  if (!error.empty()) {
    WriteAll(fd, "error: " + error + "\n");
    return;
  }
  if (!SplitWords(line, words, error)) {
    WriteAll(fd, "error: " + Shown(error) + "\n");
    return;
  }
  Log("ctl: " + line);
  bool timed_out = false;
  std::vector<std::string> output;
  error = RunStep(words, &timed_out, &output);
  // What the step said, a line each, then the answer as the last line; every
  // line shown escaped, whatever the step's words held.
  std::string answer;
  for (const std::string& said : output) answer += Shown(said) + "\n";
  WriteAll(fd,
           answer + (error.empty() ? "ok\n"
                                   : (timed_out ? "timeout: " : "error: ") + Shown(error) + "\n"));
}

void Loop() {
  for (;;) {
    pollfd p[2] = {{listen_fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop pipe is looked at first, so a peer waiting to be accepted does not delay the end.
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    close(fd);
  }
}

}  // namespace

std::string ControlPath() { return Root() + "/sim/control"; }

std::string StartControl() {
  std::string path = SimFolder() + "/control";
  sockaddr_un addr;
  if (!Address(path, addr)) return "the control socket's path is too long: " + path;
  // bind fails on a path that exists, and a run that was killed leaves its socket file behind.
  unlink(path.c_str());
  listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd < 0) return std::string("control socket: ") + std::strerror(errno);
  // With this umask the file is owner-only from the moment bind creates it, and chmod sets 0600
  // before listen lets peers in. The umask belongs to the whole process, so it is put back right
  // after bind.
  mode_t old = umask(077);
  int rc = bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (rc != 0 || chmod(path.c_str(), 0600) != 0 || listen(listen_fd, 8) != 0) {
    // The text is built before close, which could change errno.
    std::string e = std::string("control socket ") + path + ": " + std::strerror(errno);
    close(listen_fd);
    listen_fd = -1;
    return e;
  }
  if (pipe2(stop_pipe, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  control_thread = std::thread(Loop);
  return "";
}

void StopControl() {
  if (listen_fd < 0) return;
  char one = 1;
  ssize_t n = write(stop_pipe[1], &one, 1);
  (void)n;
  // Joined before the closes, as Loop still uses these descriptors; a step under way must return
  // first. StopDevice clears the running flag before it calls this, which cuts a Sleep short.
  if (control_thread.joinable()) control_thread.join();
  close(listen_fd);
  close(stop_pipe[0]);
  close(stop_pipe[1]);
  listen_fd = -1;
  unlink(ControlPath().c_str());
}

bool ControlAnswers() {
  sockaddr_un addr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool answers = fd >= 0 && Address(ControlPath(), addr) &&
                 connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) close(fd);
  return answers;
}

int ControlClient(const Words& words) {
  std::string path = ControlPath();
  sockaddr_un addr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || !Address(path, addr) ||
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    std::fprintf(stderr, "kiv-sim ctl: no simulator answers at %s (is KIV_ROOT set as for it?)\n",
                 Shown(path).c_str());
    if (fd >= 0) close(fd);
    return 1;
  }
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + QuoteWord(w);
  WriteAll(fd, line + "\n");
  std::string answer;
  char buf[512];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
  close(fd);
  // The last line is the answer; the lines before it are what the step said.
  size_t last = answer.size() > 1 ? answer.rfind('\n', answer.size() - 2) : std::string::npos;
  std::string said = last == std::string::npos ? "" : answer.substr(0, last + 1);
  answer = last == std::string::npos ? answer : answer.substr(last + 1);
  std::fputs(said.c_str(), stdout);
  if (answer == "ok\n") {
    std::fputs(answer.c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "kiv-sim ctl: %s", answer.empty() ? "no answer\n" : answer.c_str());
  return answer.rfind("timeout: ", 0) == 0 ? kControlTimedOut : 1;
}

}  // namespace sim
