// SPDX-License-Identifier: Apache-2.0
// Log sink: record layout, line feeds, file names, formatting, long
// messages, standard error copy and concurrent writers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kiv_platform.h"
#include "platform/platform_util.h"

namespace {

using kivtest::lines_of;
using kivtest::slurp;

std::string log_path(const std::string& file = "kiv_mmi.log") {
  return kivtest::root() + "/log/" + file;
}

// One record split into its fields; false when the prefix is malformed.
struct Record {
  tm time{};
  int level = 0;
  std::string module;
  int line = 0;
  std::string message;
};

bool parse_record(const std::string& text, Record* r) {
  // "2026-12-22T15:41:02.123Z": 'd' stands for one digit.
  static const std::string kStamp = "dddd-dd-ddTdd:dd:dd.dddZ ";
  if (text.size() < kStamp.size()) return false;
  for (size_t i = 0; i < kStamp.size(); ++i)
    if (kStamp[i] == 'd' ? !isdigit(static_cast<unsigned char>(text[i])) : text[i] != kStamp[i])
      return false;
  auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
  r->time.tm_year = num(0, 4) - 1900;
  r->time.tm_mon = num(5, 2) - 1;
  r->time.tm_mday = num(8, 2);
  r->time.tm_hour = num(11, 2);
  r->time.tm_min = num(14, 2);
  r->time.tm_sec = num(17, 2);
  // "<level> <module>:<line> <message>"
  size_t sp1 = text.find(' ', kStamp.size());
  size_t colon = text.find(':', sp1 + 1);
  size_t sp2 = text.find(' ', colon + 1);
  if (sp1 == std::string::npos || colon == std::string::npos || sp2 == std::string::npos)
    return false;
  char* end = nullptr;
  r->level = static_cast<int>(strtol(text.c_str() + kStamp.size(), &end, 10));
  if (end != text.c_str() + sp1 || sp1 == kStamp.size()) return false;
  r->module = text.substr(sp1 + 1, colon - sp1 - 1);
  r->line = static_cast<int>(strtol(text.c_str() + colon + 1, &end, 10));
  if (end != text.c_str() + sp2 || sp2 == colon + 1) return false;
  r->message = text.substr(sp2 + 1);
  return true;
}

TEST(SyslogTest, RecordHasUtcTimeLevelModuleLineAndMessage) {
  // A local zone five hours off UTC shows a stamp taken in local time.
  const char* old_tz = getenv("TZ");
  std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "KIV-5", 1);
  tzset();
  // The bounds are read from the clock the stamp is taken from: time()
  // reads a coarse clock that may still show the previous second.
  timespec before{}, after{};
  clock_gettime(CLOCK_REALTIME, &before);
  kiv_syslog_append(6, "mmi_main", 42, "kiv_mmi.log", "value=%d,name=%s\n", 7, "abc");
  clock_gettime(CLOCK_REALTIME, &after);
  if (old_tz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), 1u);
  Record r;
  ASSERT_TRUE(parse_record(lines[0], &r)) << lines[0];
  EXPECT_EQ(r.level, 6);
  EXPECT_EQ(r.module, "mmi_main");
  EXPECT_EQ(r.line, 42);
  EXPECT_EQ(r.message, "value=7,name=abc");
  // The stamp is UTC wall time, not local time.
  time_t stamp = timegm(&r.time);
  EXPECT_GE(stamp, before.tv_sec);
  EXPECT_LE(stamp, after.tv_sec);
}

TEST(SyslogTest, LineFeedAddedOnlyWhenMissing) {
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "with\n");
  kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "without");
  kiv_syslog_append(6, "m", 3, "kiv_mmi.log", "%s", "");
  kiv_syslog_append(6, "m", 4, "kiv_mmi.log", "two\nlines");
  const std::string text = slurp(log_path());
  auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 5u) << text;
  EXPECT_TRUE(lines[0].ends_with(" m:1 with"));
  EXPECT_TRUE(lines[1].ends_with(" m:2 without"));
  EXPECT_TRUE(lines[2].ends_with(" m:3 "));
  EXPECT_TRUE(lines[3].ends_with(" m:4 two"));
  EXPECT_EQ(lines[4], "lines");
  EXPECT_EQ(text.back(), '\n');
}

TEST(SyslogTest, EachLogFileIsSeparate) {
  kiv_syslog_append(6, "Device_UI_SDK", 1, "kiv_sdk.log", "usb");
  kiv_syslog_append(6, "Device_UI_SDK", 2, "kiv_mmi.log", "main");
  EXPECT_EQ(lines_of(slurp(log_path("kiv_sdk.log"))).size(), 1u);
  EXPECT_EQ(lines_of(slurp(log_path("kiv_mmi.log"))).size(), 1u);
}

TEST(SyslogTest, LogFileThatIsNoPlainNameWritesNothing) {
  const char* bad[] = {nullptr, "", ".", "..", "a/b", "/tmp/escape.log", "../escape.log", "sub/"};
  for (const char* name : bad) kiv_syslog_append(6, "m", 1, name, "x");
  const std::string dir = kivtest::root() + "/log";
  EXPECT_TRUE(!kivtest::exists(dir) || std::filesystem::is_empty(dir));
  EXPECT_FALSE(kivtest::exists(kivtest::root() + "/escape.log"));
}

TEST(SyslogTest, PercentInArgumentsIsNotReadAsFormat) {
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "%s|%d%%|%5.2f|%c", "50%s %n", -3, 2.5, 'z');
  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" m:1 50%s %n|-3%| 2.50|z")) << lines[0];
}

// The sink formats the plain conversions itself and hands the rest to
// vsnprintf; either way the message is the bytes snprintf makes of the same
// format and arguments, also where a plain start is followed by another
// conversion.
TEST(SyslogTest, MessageIsWhatSnprintfMakes) {
  const char* volatile none = nullptr;
  const char unterminated[3] = {'a', 'b', 'c'};
  std::vector<std::string> wants;
#define KIV_AS_SNPRINTF(...)                                                           \
  do {                                                                                 \
    char want[512];                                                                    \
    const int n = std::snprintf(want, sizeof want, __VA_ARGS__);                       \
    kiv_syslog_append(6, "m", static_cast<int>(wants.size()), "fmt.log", __VA_ARGS__); \
    wants.emplace_back(want, static_cast<size_t>(n));                                  \
  } while (0)
  KIV_AS_SNPRINTF("d=%d i=%i u=%u", INT_MIN, INT_MAX, UINT_MAX);
  KIV_AS_SNPRINTF("ld=%ld lu=%lu li=%li", LONG_MIN, ULONG_MAX, 0L);
  KIV_AS_SNPRINTF("c=%c pct=%% s=%s. empty=%s|", 'x', "text", "");
  KIV_AS_SNPRINTF("%.3s|%.3s|%.0s|%.s|%.3s|", "abcdef", "ab", "abc", "abc", unterminated);
  KIV_AS_SNPRINTF("%.*s|%.*s|%.*s|", 2, "abcdef", -1, "abcdef", 0, "abc");
  KIV_AS_SNPRINTF("%5d|%-4s|%x|%05.1f|%lld|%zu|%.3d|%+d", 42, "ab", 255u, 2.25, -7LL,
                  static_cast<size_t>(9), 5, 3);
  KIV_AS_SNPRINTF("null=%s|%.3s|%.8s", static_cast<const char*>(none),
                  static_cast<const char*>(none), static_cast<const char*>(none));
  KIV_AS_SNPRINTF("%s %d then %5s", "plain", -1, "wide");
  KIV_AS_SNPRINTF("%.*s then %x", 3, "abcdef", 10u);
#undef KIV_AS_SNPRINTF
  auto lines = lines_of(slurp(log_path("fmt.log")));
  ASSERT_EQ(lines.size(), wants.size());
  for (size_t i = 0; i < wants.size(); ++i) {
    Record r;
    ASSERT_TRUE(parse_record(lines[i], &r)) << lines[i];
    EXPECT_EQ(r.line, static_cast<int>(i));
    EXPECT_EQ(r.message, wants[i]) << "case " << i;
  }
}

TEST(SyslogTest, LongMessageIsWrittenWhole) {
  // A whole web answer (about 320 KB) may be logged in one line.
  std::string big(330000, 'a');
  big[0] = '<';
  big.back() = '>';
  kiv_syslog_append(6, "HttpManager", 9, "kiv_mmi.log", "answer=%s,err=%d\n", big.c_str(), 0);
  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" HttpManager:9 answer=" + big + ",err=0"));
}

TEST(SyslogTest, StderrCopyOnlyWhenAsked) {
  unsetenv("KIV_LOG_STDERR");  // the suite's secrets audit turns it on for every test
  testing::internal::CaptureStderr();
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "quiet");
  setenv("KIV_LOG_STDERR", "1", 1);
  kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "loud");
  unsetenv("KIV_LOG_STDERR");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("quiet"), std::string::npos) << err;
  auto lines = lines_of(err);
  ASSERT_EQ(lines.size(), 1u) << err;
  Record r;
  EXPECT_TRUE(parse_record(lines[0], &r));
  EXPECT_TRUE(lines[0].ends_with(" m:2 loud"));
  EXPECT_EQ(lines_of(slurp(log_path())).size(), 2u);
}

// The settings are taken exactly by name, the first of each name winning,
// and an emptied environment (no KIV_ROOT at all) logs to the default root.
TEST(SyslogTest, SettingsAreReadByTheirWholeNames) {
  const std::string root_entry = "KIV_ROOT=" + kivtest::root();
  const std::string name = "settings_" + std::to_string(getpid()) + ".log";
  const std::string fallback = "/tmp/kiv-root-" + std::to_string(getuid()) + "/log/" + name;
  std::fflush(nullptr);
  testing::internal::CaptureStderr();
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> env = {const_cast<char*>("KIV_ROOTS=/nonexistent"),
                              const_cast<char*>("KIV_LOG_STDERRS=1"),
                              const_cast<char*>(root_entry.c_str()),
                              const_cast<char*>("KIV_ROOT=/nonexistent"),
                              const_cast<char*>("KIV_LOG_STDERR=0"),
                              const_cast<char*>("KIV_LOG_STDERR=1"),
                              nullptr};
    environ = env.data();
    kiv_syslog_append(6, "m", 1, name.c_str(), "named");
    clearenv();
    kiv_syslog_append(6, "m", 2, name.c_str(), "no environment");
    _exit(0);
  }
  int status = 0;
  const pid_t waited = child > 0 ? waitpid(child, &status, 0) : -1;
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(waited, child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(err, "");
  auto lines = lines_of(slurp(log_path(name)));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" m:1 named")) << lines[0];
  lines = lines_of(slurp(fallback));
  unlink(fallback.c_str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" m:2 no environment")) << lines[0];
}

// The sink reads its settings again only when the environment changed:
// every way of changing it moves the next record (a new entry for the
// root, its own text changed in place, another entry removed before it,
// setenv), and the standard error copy follows as well.
TEST(SyslogTest, SettingsFollowEveryChangeOfTheEnvironment) {
  const std::string base = kivtest::root();
  const int status = kivtest::in_child([&] {
    const std::string name = "follow.log";
    auto logged_in = [&](const std::string& dir, const char* text) {
      const auto lines = lines_of(slurp(dir + "/log/" + name));
      return !lines.empty() && lines.back().ends_with(text);
    };
    setenv("KIV_FIRST", "x", 1);  // an entry before the root's
    kiv_syslog_append(6, "m", 1, name.c_str(), "first");
    std::string entry = "KIV_ROOT=" + base + "/b";  // the child's own text
    putenv(entry.data());
    kiv_syslog_append(6, "m", 2, name.c_str(), "put");
    entry.back() = 'c';  // the same entry now names another root
    kiv_syslog_append(6, "m", 3, name.c_str(), "changed in place");
    unsetenv("KIV_FIRST");
    setenv("KIV_ROOT", (base + "/d").c_str(), 1);
    kiv_syslog_append(6, "m", 4, name.c_str(), "set");
    std::fflush(nullptr);
    int err[2];
    if (pipe(err) != 0 || dup2(err[1], STDERR_FILENO) < 0) return false;
    setenv("KIV_LOG_STDERR", "1", 1);
    kiv_syslog_append(6, "m", 5, name.c_str(), "copied");
    char copy[200] = {};
    const ssize_t n = read(err[0], copy, sizeof copy - 1);
    return logged_in(base, "first") && logged_in(base + "/b", "put") &&
           logged_in(base + "/c", "changed in place") && logged_in(base + "/d", "copied") &&
           n > 0 && std::string(copy).ends_with(" m:5 copied\n");
  });
  EXPECT_EQ(status, 0);
}

// Threads and a forked child write long records at once; every record must
// come out whole on its own line.
TEST(SyslogTest, ConcurrentRecordsNeverInterleave) {
  constexpr int kWriters = 6, kRecords = 100, kLen = 6000;
  auto writer = [](int id) {
    std::string payload(kLen, static_cast<char>('a' + id));
    for (int i = 0; i < kRecords; ++i)
      kiv_syslog_append(6, "mmi_message", id, "kiv_mmi.log", "%s", payload.c_str());
    return true;
  };
  pid_t child = fork();
  if (child == 0) _exit(writer(kWriters) ? 0 : 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kWriters; ++t) threads.emplace_back(writer, t);
  for (auto& th : threads) th.join();
  int status = 0;
  waitpid(child, &status, 0);

  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), static_cast<size_t>((kWriters + 1) * kRecords));
  std::vector<int> per_writer(kWriters + 1, 0);
  for (const auto& l : lines) {
    Record r;
    ASSERT_TRUE(parse_record(l, &r)) << l.substr(0, 80);
    int id = r.line;
    ASSERT_EQ(r.message, std::string(kLen, static_cast<char>('a' + id)));
    ++per_writer[id];
  }
  for (int id = 0; id <= kWriters; ++id) EXPECT_EQ(per_writer[id], kRecords) << id;
}

// The sink keeps its files open; a file rotated away under it (renamed,
// removed, replaced) or a whole folder removed is left behind, and the next
// record goes to a file at the path again.
TEST(SyslogTest, RecordAfterRotationGoesToFileAtPath) {
  const std::string path = log_path();
  struct Case {
    const char* what;
    std::function<void()> rotate;
    const char* kept;  // where the first record is afterwards ("" for nowhere)
  } cases[] = {
      {"renamed", [&] { std::rename(path.c_str(), (path + ".1").c_str()); }, ".1"},
      {"removed", [&] { std::remove(path.c_str()); }, ""},
      {"replaced",
       [&] {
         kivtest::put(path + ".new", "");
         std::rename((path + ".1").c_str(), (path + ".2").c_str());
         std::rename(path.c_str(), (path + ".1").c_str());
         std::rename((path + ".new").c_str(), path.c_str());
       },
       ".1"},
      {"folder removed", [&] { std::filesystem::remove_all(kivtest::root() + "/log"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "before");
    c.rotate();
    kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "after");
    auto now = lines_of(slurp(path));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_TRUE(now[0].ends_with(" m:2 after")) << now[0];
    if (*c.kept) {
      auto old = lines_of(slurp(path + c.kept));
      ASSERT_FALSE(old.empty());
      EXPECT_TRUE(old.back().ends_with(" m:1 before"));
    }
    std::remove(path.c_str());
  }
}

// The file is renamed away again and again while threads of this process
// and of two children write: every record is somewhere, once, and none
// that was begun after a rename had returned (as the rotator's counter in
// shared memory tells the writer) is in a file renamed by then. The writers
// go on until the rotator is done, so every rename falls in the flood.
TEST(SyslogTest, RotationUnderFloodLosesNothingAndLeavesNothingBehind) {
  constexpr int kProcesses = 3, kThreads = 3, kWriters = kProcesses * kThreads;
  constexpr int kRecords = 1000, kMostRecords = 200000, kRotations = 20;
  const std::string path = log_path();
  struct Shared {
    std::atomic<int> rotations;
    std::atomic<bool> rotated;  // the rotator is done
    std::atomic<int> written[kWriters];
  };
  void* mem =
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* shared = new (mem) Shared{};
  kiv_syslog_append(6, "m", 0, "kiv_mmi.log", "start");  // the folder exists
  auto flood = [&](int process) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        const int w = process * kThreads + t;
        int i = 0;
        for (; i < kMostRecords && (i < kRecords || !shared->rotated.load()); ++i) {
          const int seen = shared->rotations.load(std::memory_order_acquire);
          kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "w=%d s=%d r=%d", w, i, seen);
        }
        shared->written[w].store(i);
      });
    for (auto& th : threads) th.join();
  };
  std::vector<pid_t> children;
  for (int p = 1; p < kProcesses; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      flood(p);
      _exit(0);
    }
    children.push_back(pid);
  }
  std::thread rotator([&] {
    // A rename finds no file until a writer's next record has made it again.
    for (int k = 1, tries = 0; k <= kRotations && tries < 5000; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (std::rename(path.c_str(), (path + "." + std::to_string(k)).c_str()) != 0) continue;
      shared->rotations.store(k, std::memory_order_release);
      ++k;
    }
    shared->rotated.store(true);
  });
  flood(0);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  rotator.join();

  const int done = shared->rotations.load();
  EXPECT_EQ(done, kRotations);
  std::vector<std::vector<char>> seen(kWriters);
  for (int w = 0; w < kWriters; ++w) seen[w].resize(static_cast<size_t>(shared->written[w].load()));
  // File k was renamed away by rotation k; the file at the path by none.
  for (int k = 1; k <= done + 1; ++k) {
    const std::string file = k <= done ? path + "." + std::to_string(k) : path;
    for (const auto& l : lines_of(slurp(file))) {
      Record r;
      ASSERT_TRUE(parse_record(l, &r)) << l;
      int w, i, at;
      if (std::sscanf(r.message.c_str(), "w=%d s=%d r=%d", &w, &i, &at) != 3) continue;
      ASSERT_TRUE(w >= 0 && w < kWriters && i >= 0 && i < static_cast<int>(seen[w].size())) << l;
      EXPECT_EQ(seen[w][i]++, 0) << "twice: " << l;
      if (k <= done) {
        EXPECT_LT(at, k) << "written after rotation " << k << ": " << l;
      }
    }
  }
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_GE(seen[w].size(), static_cast<size_t>(kRecords)) << w;
    for (size_t i = 0; i < seen[w].size(); ++i)
      ASSERT_EQ(seen[w][i], 1) << "lost: w=" << w << " s=" << i;
  }
  for (int k = 1; k <= done; ++k) std::remove((path + "." + std::to_string(k)).c_str());
  munmap(mem, sizeof(Shared));
}

// A forked child that logs while the parent rotates the file must not take
// the news of the rotation away from the parent.
TEST(SyslogTest, ForkedChildLeavesParentRotationAlone) {
  const std::string path = log_path();
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "parent");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(go[1]);
    char c;
    if (read(go[0], &c, 1) < 0) _exit(1);
    kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "child");
    _exit(0);
  }
  close(go[0]);
  std::rename(path.c_str(), (path + ".1").c_str());
  close(go[1]);  // the child logs now
  waitpid(pid, nullptr, 0);
  kiv_syslog_append(6, "m", 3, "kiv_mmi.log", "parent again");
  auto now = lines_of(slurp(path));
  ASSERT_FALSE(now.empty());
  EXPECT_TRUE(now.back().ends_with(" m:3 parent again")) << now.back();
  for (const auto& l : lines_of(slurp(path + ".1"))) EXPECT_FALSE(l.ends_with("parent again"));
}

// Standard error is a pipe whose reader has gone: the record still reaches
// the file, the process lives on, and neither the SIGPIPE disposition nor the
// signal mask changes; a SIGPIPE the caller already had pending stays.
TEST(SyslogTest, StderrCopyToBrokenPipeNeverSignals) {
  for (bool caller_pending : {false, true}) {
    SCOPED_TRACE(caller_pending ? "caller's SIGPIPE pending" : "nothing pending");
    int status = kivtest::in_child([&] {
      int p[2];
      if (pipe(p) != 0 || dup2(p[1], STDERR_FILENO) < 0) return false;
      close(p[0]);
      close(p[1]);
      setenv("KIV_LOG_STDERR", "1", 1);
      sigset_t before, after, pending, pipe_only;
      sigemptyset(&pipe_only);
      sigaddset(&pipe_only, SIGPIPE);
      if (caller_pending) {
        pthread_sigmask(SIG_BLOCK, &pipe_only, nullptr);
        raise(SIGPIPE);
      }
      pthread_sigmask(SIG_SETMASK, nullptr, &before);
      kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "to a broken pipe");
      kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "again");
      struct sigaction sa {};
      sigaction(SIGPIPE, nullptr, &sa);
      pthread_sigmask(SIG_SETMASK, nullptr, &after);
      sigpending(&pending);
      return sa.sa_handler == SIG_DFL &&
             sigismember(&before, SIGPIPE) == sigismember(&after, SIGPIPE) &&
             sigismember(&pending, SIGPIPE) == (caller_pending ? 1 : 0) &&
             lines_of(slurp(log_path())).size() == 2;
    });
    EXPECT_EQ(status, 0);
    std::remove(log_path().c_str());
  }
}

// A thread-local object made before the platform's own ends after them;
// its destructor may still log and use the store.
TEST(SyslogTest, CallsAfterThreadStorageEndsStillWork) {
  struct LateCaller {
    ~LateCaller() {
      kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "late");
      kiv_nvconfig_write("late", "1", 1);
    }
  };
  std::thread([] {
    thread_local LateCaller late;
    (void)&late;
    kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "early");
    kiv_nvconfig_write("early", "1", 1);
  }).join();
  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with(" m:2 late"));
  char buf[4];
  EXPECT_EQ(kiv_nvconfig_read("late", buf, sizeof buf), 1);
}

}  // namespace
