// SPDX-License-Identifier: Apache-2.0
// Log sink: one record per call, appended to $KIV_ROOT/log/<log file> with a
// single write so that lines of concurrent callers never interleave.
//
// Each thread keeps its log files open between records; the folder is made
// when a file is first opened. A file that was renamed, removed or replaced
// (rotated away) is opened again at the next record, and so are all files
// when the root has changed. A watch on the log folders says whether
// anything there changed; only then is the path checked against the open
// file. Each thread reads that news from a flag in memory shared with the
// kernel (watch_flag.h), so a record in an unchanged folder costs its one
// write; without the flag it asks the watch at every record. The record is
// built on the stack (on the heap only when it is longer than 4 KB), with the
// time stamp's seconds part formatted once per second, and the message
// formatted here when its format uses only the plain conversions (vsnprintf
// formats the others). The settings are read again from the environment
// whenever its list of entries has changed.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "host.h"
#include "kiv_platform.h"
#include "watch_flag.h"

namespace {

constexpr size_t kStampLength = 24;  // "2026-12-22T15:41:02.123Z"

// The UTC time stamp of now, read from the clock at every record; the
// seconds part is formatted again when the second has changed.
class Stamp {
 public:
  // Writes kStampLength characters.
  void Write(char* out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec != second_) {
      tm t{};
      gmtime_r(&ts.tv_sec, &t);
      if (strftime(text_, sizeof text_, "%Y-%m-%dT%H:%M:%S", &t) != 19)
        std::memcpy(text_, "0000-00-00T00:00:00", 19);
      second_ = ts.tv_sec;
    }
    std::memcpy(out, text_, 19);
    const unsigned ms = static_cast<unsigned>(ts.tv_nsec / 1000000L);
    out[19] = '.';
    out[20] = static_cast<char>('0' + ms / 100);
    out[21] = static_cast<char>('0' + ms / 10 % 10);
    out[22] = static_cast<char>('0' + ms % 10);
    out[23] = 'Z';
  }

 private:
  time_t second_ = -1;
  char text_[20];  // "2026-12-22T15:41:02"
};

// The two settings a record reads, found in one walk of the environment
// (each as getenv would find it: the first entry of that name).
struct LogSettings {
  const char* root = nullptr;         // KIV_ROOT
  const char* stderr_copy = nullptr;  // KIV_LOG_STDERR
};

// Walks the entries; *count is how many there are.
LogSettings ReadSettings(char** env, size_t* count) {
  LogSettings s;
  *count = 0;
  if (env == nullptr) return s;  // after clearenv()
  char** e = env;
  for (; *e != nullptr; ++e) {
    const char* v = *e;
    // Most entries differ in their first byte: one test each.
    if (v[0] != 'K' || v[1] != 'I' || v[2] != 'V' || v[3] != '_') continue;
    v += 4;
    if (!s.root && std::strncmp(v, "ROOT=", 5) == 0) {
      s.root = v + 5;
    } else if (!s.stderr_copy && std::strncmp(v, "LOG_STDERR=", 11) == 0) {
      s.stderr_copy = v + 11;
    }
  }
  *count = static_cast<size_t>(e - env);
  return s;
}

// The settings, read again by a walk only when the environment's list of
// entries is not the one of the last walk (the same array holding the same
// entry pointers up to its terminator): setenv, unsetenv, putenv and
// clearenv each leave another entry, array or terminator in it. The same
// entries are the same texts, so they give the same settings; a value
// changed in place is read through its pointer as it now stands.
class SettingsCache {
 public:
  LogSettings Get() {
    char** env = environ;
    if (env != nullptr && env == array_ &&
        std::memcmp(env, entries_.data(), entries_.size() * sizeof(char*)) == 0)
      return settings_;
    size_t count = 0;
    settings_ = ReadSettings(env, &count);
    array_ = nullptr;
    if (env == nullptr) return settings_;
    try {
      entries_.assign(env, env + count + 1);  // with the terminator
      array_ = env;
    } catch (const std::bad_alloc&) {
      entries_.clear();  // walked for at every record
    }
    return settings_;
  }

 private:
  char** array_ = nullptr;      // the list of the last walk
  std::vector<char*> entries_;  // its entries and terminator
  LogSettings settings_;
};

bool StderrCopy(const LogSettings& s) {
  return s.stderr_copy && s.stderr_copy[0] == '1' && s.stderr_copy[1] == '\0';
}

// Writes all bytes, finishing short writes; false on an error.
bool WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The standard error copy. Standard error may be a pipe whose reader has
// gone: SIGPIPE is blocked in this thread for the write, and a SIGPIPE the
// write raised is taken back before the mask is restored, so the caller
// sees neither the signal nor a changed disposition or mask. A SIGPIPE that
// was already pending stays pending.
void WriteStderr(const char* rec, size_t size) {
  sigset_t pipe_only, old_mask, pending;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  if (pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask) != 0) return;
  bool was_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  int saved_errno = errno;
  if (!WriteAll(STDERR_FILENO, rec, size) && errno == EPIPE && !was_pending) {
    timespec zero{};
    while (sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  errno = saved_errno;
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

// One record being built: on the stack while it fits, on the heap when a
// message is longer.
class Record {
 public:
  void Append(char ch) { Append(&ch, 1); }
  void Append(const char* p, size_t n) {
    if (!on_heap_ && size_ + n <= sizeof stack_) {
      std::memcpy(stack_ + size_, p, n);
      size_ += n;
      return;
    }
    ToHeap();
    heap_.append(p, n);
    size_ = heap_.size();
  }
  template <typename Int>
  void AppendInt(Int v) {
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, v);
    Append(digits, static_cast<size_t>(r.ptr - digits));
  }
  // Drops what was appended after the first `size` bytes.
  void Truncate(size_t size) {
    if (size >= size_) return;
    if (on_heap_) heap_.resize(size);
    size_ = size;
  }
  // Appends the formatted message; `again` is a copy of `args` for a second
  // pass when the first did not fit. False when it cannot be formatted.
  bool VFormat(const char* format, va_list args, va_list again) {
    int len;
    if (!on_heap_) {
      size_t room = sizeof stack_ - size_;
      len = vsnprintf(stack_ + size_, room, format, args);
      if (len < 0) return false;
      if (static_cast<size_t>(len) < room) {
        size_ += static_cast<size_t>(len);
        return true;
      }
      ToHeap();
    } else {
      len = vsnprintf(nullptr, 0, format, args);
      if (len < 0) return false;
    }
    heap_.resize(size_ + static_cast<size_t>(len));
    vsnprintf(heap_.data() + size_, static_cast<size_t>(len) + 1, format, again);
    size_ = heap_.size();
    return true;
  }
  const char* Data() const { return on_heap_ ? heap_.data() : stack_; }
  size_t size() const { return size_; }
  char Back() const { return size_ ? Data()[size_ - 1] : '\0'; }

 private:
  void ToHeap() {
    if (on_heap_) return;
    heap_.assign(stack_, size_);
    on_heap_ = true;
  }
  char stack_[4096];
  std::string heap_;
  bool on_heap_ = false;
  size_t size_ = 0;
};

// Appends the message as vsnprintf formats it, for a format whose every
// conversion is a plain one: %%, %c, %d, %i, %u, %ld, %li, %lu, and %s with
// no precision, a precision in digits or one taken from the arguments (%.*s).
// False, with the record as it was, for any other format (flags, widths,
// other conversions), a null string, or a message longer than vsnprintf
// can report: vsnprintf formats those. `args` itself is not advanced.
bool AppendPlain(Record& rec, const char* format, va_list args) {
  const size_t start = rec.size();
  va_list ap;
  va_copy(ap, args);
  bool plain = true;
  for (const char* p = format; plain;) {
    const char* text = p;
    p = strchrnul(p, '%');
    if (p != text) rec.Append(text, static_cast<size_t>(p - text));
    if (*p == '\0') break;
    ++p;                       // the '%'
    long long precision = -1;  // none
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        const int taken = va_arg(ap, int);
        precision = taken < 0 ? -1 : taken;  // a negative one is none
      } else {
        precision = 0;
        for (; *p >= '0' && *p <= '9' && plain; ++p) {
          precision = precision * 10 + (*p - '0');
          plain = precision <= INT_MAX;
        }
      }
      if (*p != 's') plain = false;
      if (!plain) break;
    }
    const bool is_long = *p == 'l';
    if (is_long) ++p;
    switch (*p) {
      case '%':
        rec.Append('%');
        plain = !is_long;
        break;
      case 'c':
        if (!is_long) rec.Append(static_cast<char>(va_arg(ap, int)));
        plain = !is_long;
        break;
      case 'd':
      case 'i':
        if (is_long) {
          rec.AppendInt(va_arg(ap, long));
        } else {
          rec.AppendInt(va_arg(ap, int));
        }
        break;
      case 'u':
        if (is_long) {
          rec.AppendInt(va_arg(ap, unsigned long));
        } else {
          rec.AppendInt(va_arg(ap, unsigned));
        }
        break;
      case 's':
        if (const char* arg = is_long ? nullptr : va_arg(ap, const char*)) {
          rec.Append(
              arg, precision < 0 ? std::strlen(arg) : strnlen(arg, static_cast<size_t>(precision)));
        } else {
          plain = false;  // a wide string, or vsnprintf's text for a null one
        }
        break;
      default:
        plain = false;
        break;
    }
    ++p;
  }
  va_end(ap);
  if (plain && rec.size() - start > static_cast<size_t>(INT_MAX)) plain = false;
  if (!plain) rec.Truncate(start);
  return plain;
}

// Tells cheaply whether a log file may have been rotated away. One inotify
// instance per process watches the log folders in use for entries renamed,
// removed or replaced; every event moves a generation counter on. Taking in
// the events costs one query of the queued count (and a read only when
// there are some), where checking a path costs a stat with its whole
// lookup. A forked child gets its own Instance (an inherited one would take
// events away from the parent).
class RotationWatch {
 public:
  static constexpr uint64_t kNone = ~uint64_t{0};

  // Never destroyed: threads may log while the process exits.
  static RotationWatch& Get() {
    static RotationWatch* w = new RotationWatch;
    return *w;
  }

  // The generation after the events so far; kNone when there is no watch.
  // An empty queue is seen without the lock: whoever takes events moves
  // the generation on before it reads them, so a thread that finds the
  // queue empty also finds the generation moved for every event taken.
  uint64_t Generation() {
    const int fd = Descriptor();
    if (fd < 0) return kNone;
    // Asking for the count is cheaper than a read that finds nothing.
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) == 0 && queued == 0) return generation_.load();
    std::lock_guard<std::mutex> lock(mu_);
    generation_.fetch_add(1);
    alignas(inotify_event) char events[4096];
    for (;;) {
      ssize_t n = read(fd, events, sizeof events);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
    return generation_.load();
  }

  // The inotify descriptor (made at the first call); below 0 when there is none.
  int Descriptor() {
    int fd = fd_.load(std::memory_order_acquire);
    if (fd != kUntried) return fd;
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_.load() == kUntried) fd_.store(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    return fd_.load();
  }

  // Watches a folder (again); false when it cannot be watched.
  bool Add(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mu_);
    int fd = fd_.load();
    return fd >= 0 && inotify_add_watch(fd, dir.c_str(),
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF |
                                            IN_MOVE_SELF | IN_ONLYDIR) >= 0;
  }

 private:
  static constexpr int kUntried = -2;

  RotationWatch() { pthread_atfork(&Prepare, &Parent, &Child); }
  static void Prepare() { Get().mu_.lock(); }
  static void Parent() { Get().mu_.unlock(); }
  // Leaves the parent's instance to the parent; every file of the child is
  // checked again at its next record.
  static void Child() {
    RotationWatch& w = Get();
    int fd = w.fd_.load();
    if (fd >= 0) close(fd);
    w.fd_.store(kUntried);
    w.generation_.fetch_add(1);
    kivhost::WatchFlag::Forked();
    w.mu_.unlock();
  }

  std::mutex mu_;  // taking events, adding watches
  std::atomic<int> fd_{kUntried};
  std::atomic<uint64_t> generation_{0};
};

// The calling thread's open log files, all below one root.
class LogFiles {
 public:
  // A thread's files use its watch flag; files kept for one record do not
  // (making the flag costs more than the check it saves).
  explicit LogFiles(bool use_flag = true) : use_flag_(use_flag) {}

  // The thread's time stamp and settings, kept with its files.
  Stamp stamp;
  SettingsCache settings;
  ~LogFiles() { CloseAll(); }
  LogFiles(const LogFiles&) = delete;
  LogFiles& operator=(const LogFiles&) = delete;

  // Appends the record to the named log file of the current root. While
  // the thread's watch flag stays down since the file was last found in
  // place, nothing in the watched folders changed: the record is written
  // straight away.
  void Append(const char* name, const char* rec, size_t size, const char* root_env) {
    FollowRoot(root_env);
    File* f = Find(name);
    if (!f) {
      files_.push_back(File{name, dir_ + "/" + name, -1, 0, 0, RotationWatch::kNone, 0});
      f = &files_.back();
    }
    if (f->fd >= 0 && f->lowered == lowered_ && lowered_ != 0 && !flag_.Up()) {
      if (!WriteAll(f->fd, rec, size)) CloseFile(*f);
      return;
    }
    RotationWatch& watch = RotationWatch::Get();
    const int watch_fd = watch.Descriptor();
    // The flag is lowered before the watch's events are taken in and the
    // path checked: whatever changes afterwards raises it again.
    const bool flagged = use_flag_ && flag_.Lower(watch_fd);
    if (flagged) ++lowered_;
    uint64_t generation = watch.Generation();
    if (f->fd < 0 || generation == RotationWatch::kNone || generation != f->checked) {
      // Something in a watched folder changed (or nothing is watched): the
      // path decides. The watch is set before the path is checked, so a
      // change after the check moves the generation on again.
      bool watched = generation != RotationWatch::kNone && watch.Add(dir_);
      if (f->fd >= 0 && !StillAt(*f)) CloseFile(*f);
      if (f->fd < 0) {
        if (!OpenFile(*f)) return;
        if (!watched && generation != RotationWatch::kNone) watched = watch.Add(dir_);
      }
      f->checked = watched ? generation : RotationWatch::kNone;
    }
    // Every file found in place at this generation is still in place now
    // that the flag is down.
    if (flagged)
      for (auto& other : files_)
        if (other.fd >= 0 && generation != RotationWatch::kNone && other.checked == generation)
          other.lowered = lowered_;
    if (!WriteAll(f->fd, rec, size)) CloseFile(*f);
  }

 private:
  struct File {
    std::string name;
    std::string path;
    int fd;
    dev_t dev;
    ino_t ino;
    uint64_t checked;  // the watch's generation when the path was last checked
    uint64_t lowered;  // lowered_ when it was last known in place
  };

  // Closes everything when KIV_ROOT is not what it was at the last record.
  // The new texts are made before anything changes, so that a failed
  // allocation leaves the files as they were.
  void FollowRoot(const char* env) {
    bool set = env != nullptr;
    if (known_ && set == env_set_ && (!set || std::strcmp(env_.c_str(), env) == 0)) return;
    std::string new_env = set ? env : "";
    std::string new_dir = kivhost::Root() + "/log";
    CloseAll();
    known_ = true;
    env_set_ = set;
    env_.swap(new_env);
    dir_.swap(new_dir);
  }

  File* Find(const char* name) {
    for (auto& f : files_)
      if (std::strcmp(f.name.c_str(), name) == 0) return &f;
    return nullptr;
  }

  static bool StillAt(const File& f) {
    struct stat st;
    return stat(f.path.c_str(), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
  }

  bool OpenFile(File& f) {
    int fd = open(f.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT && kivhost::MakeDirs(dir_))
      fd = open(f.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
      close(fd);
      return false;
    }
    f.fd = fd;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    return true;
  }

  static void CloseFile(File& f) {
    if (f.fd >= 0) close(f.fd);
    f.fd = -1;
  }

  void CloseAll() {
    for (auto& f : files_) CloseFile(f);
    files_.clear();
  }

  bool known_ = false;
  bool env_set_ = false;
  std::string env_;
  std::string dir_;
  std::vector<File> files_;
  bool use_flag_;
  kivhost::WatchFlag flag_;
  uint64_t lowered_ = 0;  // how often flag_ was lowered
};

// Builds one record and writes it through `files`; `own` tells the
// thread's files from files kept for this record only. A failed allocation
// on the way throws, and the record is dropped.
void WriteRecord(LogFiles& files, bool own, int level, const char* module, int line,
                 const char* log_file, const char* format, va_list args, va_list again) {
  Record rec;
  char head[kStampLength + 13];  // the stamp, " <level> "
  files.stamp.Write(head);
  char* end = head + kStampLength;
  *end++ = ' ';
  end = std::to_chars(end, head + sizeof head - 1, level).ptr;
  *end++ = ' ';
  rec.Append(head, static_cast<size_t>(end - head));
  const char* shown = module ? module : "-";
  rec.Append(shown, std::strlen(shown));
  char at[13];  // ":<line> "
  at[0] = ':';
  end = std::to_chars(at + 1, at + sizeof at - 1, line).ptr;
  *end++ = ' ';
  rec.Append(at, static_cast<size_t>(end - at));
  if (!AppendPlain(rec, format, args) && !rec.VFormat(format, args, again)) {
    const char kFailed[] = "(unformattable message)";
    rec.Append(kFailed, sizeof kFailed - 1);
  }
  if (rec.Back() != '\n') rec.Append('\n');

  size_t entries = 0;
  const LogSettings settings = own ? files.settings.Get() : ReadSettings(environ, &entries);
  files.Append(log_file, rec.Data(), rec.size(), settings.root);
  if (StderrCopy(settings)) WriteStderr(rec.Data(), rec.size());
}

}  // namespace

// A record that cannot be built or written for want of memory is dropped.
extern "C" void kiv_syslog_append(int level, const char* module, int line, const char* log_file,
                                  const char* format, ...) {
  if (!kivhost::PlainName(log_file) || !format) return;
  int saved_errno = errno;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  kivhost::Exported(0, [&] {
    if (LogFiles* own = kivhost::ThreadOwned<LogFiles>::Get()) {
      WriteRecord(*own, true, level, module, line, log_file, format, args, again);
    } else {
      LogFiles once(false);  // opened and closed for this record
      WriteRecord(once, false, level, module, line, log_file, format, args, again);
    }
    return 0;
  });
  va_end(again);
  va_end(args);
  errno = saved_errno;
}
