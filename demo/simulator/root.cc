// SPDX-License-Identifier: Apache-2.0
// The simulator's root folder: where it is when KIV_ROOT is not set, which
// folders kiv-sim may take, and what it may remove again.
//
// The default is private to the user: $XDG_RUNTIME_DIR/kiv-demo when the
// runtime folder is the user's own, else $HOME/.cache/kiv-demo.
//
// A root that kiv-sim takes holds the marker ".kiv-demo-root", which records
// the run: the user, the process (pid and start time), a random token, the
// folders the run created, the entries that were not the simulator's and,
// once the run kept the root, the manifest of the files it left. The token
// is also kept outside the root, in a file only the user can read (the
// "token store", $HOME/.cache/kiv-sim/roots or $XDG_RUNTIME_DIR/kiv-sim/roots)
// naming the root. A marker counts only when both agree: a marker written by
// hand, copied into another folder or written by another user is refused
// with the folder left as it is.
//
// What a run removes: at its end, what it made (the files of the root but the
// entries that were there before it and are not the simulator's, then every
// folder it created, when empty); at a start on a root kept by an earlier
// run, only the files of that run's manifest that are unchanged. A root left
// by a run that was killed is reported and refused with its files kept.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "sim_internal.h"

namespace sim {
namespace fs = std::filesystem;
namespace {

constexpr const char* kMarker = ".kiv-demo-root";
constexpr const char* kMarkerHead = "kiv-sim root";

// An absolute folder of this user that no one else can write to.
bool PrivateFolder(const char* path) {
  struct stat st;
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

bool OwnFolder(const char* path) {
  struct stat st;
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid();
}

// A regular file (not a link) of this user that no one else can read or write.
bool PrivateFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return PrivateFolder(path.c_str());
}

// The token store: "" when the user has no private place for it.
std::string TokenStore() {
  const char* home = std::getenv("HOME");
  if (OwnFolder(home)) {
    std::string cache = std::string(home) + "/.cache";
    if ((MakePrivateFolder(cache) || OwnFolder(cache.c_str())) &&
        MakePrivateFolder(cache + "/kiv-sim") && MakePrivateFolder(cache + "/kiv-sim/roots"))
      return cache + "/kiv-sim/roots";
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (PrivateFolder(runtime)) {
    std::string dir = std::string(runtime) + "/kiv-sim";
    if (MakePrivateFolder(dir) && MakePrivateFolder(dir + "/roots")) return dir + "/roots";
  }
  return "";
}

bool WritePrivate(const std::string& path, const std::string& text) {
  std::string temporary = path + ".new";
  unlink(temporary.c_str());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

std::string ReadSmall(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in && text.size() < (1u << 20)) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return text;
}

// The start time of a process (clock ticks since boot), "" when none runs
// (an ended one that its parent has not collected yet runs no more).
std::string StartTime(long pid) {
  std::string stat = ReadSmall("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream in(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && in >> field; ++i) {
    if (i == 3 && field == "Z") return "";
    if (i == 22) return field;
  }
  return "";
}

// A run keeps a lock on its root for as long as it lives; the lock goes
// with the process however it ends. It tells a live run apart where a
// process's own start time reads otherwise than from outside (under an
// emulator that answers a program's questions about itself).
bool LockHeld(const std::string& root) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // gives back the lock if this call took it
  return held;
}

void HoldLock(const std::string& root) {
  static int fd = -1;
  if (fd >= 0) close(fd);
  fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    fd = -1;
  }
}

std::string RandomToken() {
  unsigned char bytes[16];
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
  if (fd >= 0) close(fd);
  if (!ok) return "";
  std::string out;
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    out += hex;
  }
  return out;
}

// One entry of a kept root's manifest: its path below the root, its type,
// size and modification time. An entry that differs is not the run's.
struct Entry {
  char type = '?';  // d folder, f file, l link, s socket, o other
  long long size = 0;
  long long mtime = 0;  // nanoseconds
};

bool EntryOf(const fs::path& path, Entry& e) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  e.type = S_ISDIR(st.st_mode)    ? 'd'
           : S_ISREG(st.st_mode)  ? 'f'
           : S_ISLNK(st.st_mode)  ? 'l'
           : S_ISSOCK(st.st_mode) ? 's'
                                  : 'o';
  e.size = e.type == 'd' ? 0 : static_cast<long long>(st.st_size);
  e.mtime = e.type == 'd'
                ? 0
                : static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

bool SameEntry(const Entry& a, const Entry& b) {
  return a.type == b.type && a.size == b.size && a.mtime == b.mtime;
}

// What a marker records.
struct Marker {
  std::string uid, pid, start, token, state, why;
  std::vector<std::string> made, foreign;
  std::map<std::string, Entry> files;  // the manifest, once kept
};

std::string MarkerText(const Marker& m) {
  std::string t = std::string(kMarkerHead) + "\nuid " + m.uid + "\npid " + m.pid + "\nstart " +
                  m.start + "\ntoken " + m.token + "\nstate " + m.state + "\n";
  if (!m.why.empty()) t += "why " + m.why + "\n";
  for (const std::string& d : m.made) t += "made " + d + "\n";
  for (const std::string& f : m.foreign) t += "foreign " + f + "\n";
  for (auto& [path, e] : m.files)
    t += "file " + std::string(1, e.type) + " " + std::to_string(e.size) + " " +
         std::to_string(e.mtime) + " " + path + "\n";
  return t;
}

bool ParseMarker(const std::string& text, Marker& m) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMarkerHead) return false;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "uid") {
      m.uid = value;
    } else if (key == "pid") {
      m.pid = value;
    } else if (key == "start") {
      m.start = value;
    } else if (key == "token") {
      m.token = value;
    } else if (key == "state") {
      m.state = value;
    } else if (key == "why") {
      m.why = value;
    } else if (key == "made") {
      m.made.push_back(value);
    } else if (key == "foreign") {
      m.foreign.push_back(value);
    } else if (key == "file") {
      std::istringstream f(value);
      Entry e;
      std::string path;
      if (!(f >> e.type >> e.size >> e.mtime) || !std::getline(f, path) || path.size() < 2)
        return false;
      m.files[path.substr(1)] = e;
    } else {
      return false;
    }
  }
  return !m.token.empty() && !m.pid.empty() && !m.uid.empty();
}

bool TokenIsHex(const std::string& token) {
  if (token.size() != 32) return false;
  for (char c : token)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "" when `root` holds a marker that this user's kiv-sim wrote for this very
// folder (read into `m`), else why not ("none" when there is no marker).
std::string CheckMarker(const std::string& root, Marker& m) {
  std::string path = root + "/" + kMarker;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "none";
  if (!PrivateFile(path)) return "it is not a private file of this user";
  if (!ParseMarker(ReadSmall(path), m)) return "it is not one that kiv-sim writes";
  if (m.uid != std::to_string(geteuid())) return "it names another user";
  if (!TokenIsHex(m.token)) return "its token is not one that kiv-sim writes";
  std::string store = TokenStore();
  if (store.empty()) return "this user has no private token store to check it against";
  std::string token_file = store + "/" + m.token;
  if (!PrivateFile(token_file) || ReadSmall(token_file) != "root " + root + "\n")
    return "no run of this user's kiv-sim wrote it for this folder";
  return "";
}

// Drops the tokens of roots that are gone (a killed run's root removed by
// hand, say).
void PruneTokens(const std::string& store) {
  if (store.empty()) return;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(store, ec)) {
    std::string token = entry.path().filename().string();
    if (!TokenIsHex(token)) continue;
    std::string text = ReadSmall(entry.path().string());
    std::string root = text.rfind("root ", 0) == 0 ? text.substr(5) : "";
    if (!root.empty() && root.back() == '\n') root.pop_back();
    if (ReadSmall(root + "/" + kMarker).find("\ntoken " + token + "\n") == std::string::npos)
      unlink(entry.path().c_str());
  }
}

std::string Join(const std::vector<std::string>& names, size_t most = 8) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < most; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > most) out += ", ... (" + std::to_string(names.size()) + " in all)";
  return out;
}

// Every entry below `root` (paths relative to it, parents before their
// contents) but the marker and the entries named in `skip`.
std::vector<std::string> EntriesBelow(const std::string& root, const std::set<std::string>& skip) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string rel = fs::relative(it->path(), root, ec).string();
    std::string top = rel.substr(0, rel.find('/'));
    if (top == kMarker || skip.count(top)) {
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    if (rel.find('\n') != std::string::npos) continue;  // never recorded, so never removed
    out.push_back(rel);
  }
  return out;
}

// Removes the files of `rel` (children before folders); a folder only when
// it is empty afterwards.
void RemoveEntries(const std::string& root, std::vector<std::string> rel) {
  for (auto it = rel.rbegin(); it != rel.rend(); ++it) {
    fs::path p = fs::path(root) / *it;
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      rmdir(p.c_str());
    else
      unlink(p.c_str());
  }
}

}  // namespace

std::string DefaultRoot() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (PrivateFolder(runtime)) return std::string(runtime) + "/kiv-demo";
  const char* home = std::getenv("HOME");
  if (OwnFolder(home)) return std::string(home) + "/.cache/kiv-demo";
  return "";
}

std::string Root() {
  const char* root = std::getenv("KIV_ROOT");
  if (root && *root) return root;
  return DefaultRoot();
}

std::string AbsoluteRoot(const std::string& root) {
  if (root.empty()) return root;
  std::error_code ec;
  fs::path abs = fs::absolute(root, ec);
  if (ec) return root;
  std::string text = abs.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string TakeRoot(const std::string& root, RootClaim& claim) {
  claim = RootClaim{};
  claim.root = root;
  if (root.empty())
    return "no private folder for the simulator's root (neither $XDG_RUNTIME_DIR nor $HOME is "
           "the user's own): set KIV_ROOT to a new or empty folder";
  const std::string shown = "KIV_ROOT=" + Shown(root);
  for (char c : root)
    if (static_cast<unsigned char>(c) < 0x20)
      return shown + ": a folder name with a control character";
  std::string store = TokenStore();
  Marker m;
  struct stat st;
  if (lstat(root.c_str(), &st) != 0) {
    if (errno != ENOENT) return shown + ": " + std::strerror(errno);
    // Every missing folder up to the root, outermost first.
    std::vector<std::string> missing;
    for (fs::path p = root; !p.empty() && lstat(p.c_str(), &st) != 0 && errno == ENOENT;
         p = p.parent_path()) {
      missing.insert(missing.begin(), p.string());
      if (p == p.parent_path()) break;
    }
    for (const std::string& d : missing) {
      if (mkdir(d.c_str(), 0700) != 0) {
        std::string e = "cannot create " + Shown(d) + " for " + shown + ": " + std::strerror(errno);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) rmdir(it->c_str());
        return e;
      }
    }
    claim.made = missing;
  } else {
    if (!S_ISDIR(st.st_mode)) return shown + " is not a folder";
    if (st.st_uid != geteuid()) return shown + " belongs to another user";
    std::string why = CheckMarker(root, m);
    std::error_code ec;
    if (why == "none") {
      if (!fs::is_empty(root, ec))
        return shown +
               " is not empty and was not made by the simulator: refusing to use it (its files "
               "would be removed at the end); name a new or empty folder";
    } else if (!why.empty()) {
      return shown + " holds a marker " + kMarker + " that does not count (" + why +
             "): refusing to use the folder, whose files are left as they are; name a new or "
             "empty folder";
    } else {
      std::string pid = m.pid;
      std::string now = m.start.empty() ? "" : StartTime(std::atol(pid.c_str()));
      if (!now.empty() && (now == m.start || LockHeld(root)))
        return "a simulator already runs under " + shown + " (pid " + pid +
               "; quit it first, or set KIV_ROOT to another folder)";
      std::set<std::string> foreign(m.foreign.begin(), m.foreign.end());
      if (m.state != "kept") {
        std::vector<std::string> logs;
        for (const std::string& rel : EntriesBelow(root, foreign))
          if (rel.size() > 4 && (rel.compare(rel.size() - 4, 4, ".log") == 0 ||
                                 rel.compare(rel.size() - 4, 4, ".out") == 0))
            logs.push_back(rel);
        return shown + " was left by a kiv-sim that did not end (pid " + pid +
               ", killed?): its files are kept as they are" +
               (logs.empty() ? "" : " (logs: " + Join(logs) + ")") +
               "; look at them, then remove the folder (rm -r " + Shown(root) +
               ") or set KIV_ROOT to another folder";
      }
      // Kept by an earlier run: its unchanged files go, anything else stays.
      std::vector<std::string> removed;
      for (const std::string& rel : EntriesBelow(root, foreign)) {
        Entry now;
        auto it = m.files.find(rel);
        if (it != m.files.end() && EntryOf(fs::path(root) / rel, now) && SameEntry(now, it->second))
          removed.push_back(rel);
      }
      RemoveEntries(root, removed);
      std::vector<std::string> others;
      for (const std::string& rel : EntriesBelow(root, foreign))
        if (rel.find('/') == std::string::npos) others.push_back(rel);
      claim.note = shown + " was kept by an earlier run (pid " + pid +
                   (m.why.empty() ? "" : ", " + m.why) + "): using it again; " +
                   std::to_string(removed.size()) + " files of that run removed";
      if (!others.empty()) claim.note += "; kept, as they are not that run's: " + Join(others);
      for (const std::string& f : others) foreign.insert(f);
      claim.foreign.assign(foreign.begin(), foreign.end());
      claim.made = m.made;
      unlink((store + "/" + m.token).c_str());
    }
  }
  chmod(root.c_str(), 0700);
  PruneTokens(store);
  claim.token = RandomToken();
  Marker mine;
  mine.uid = std::to_string(geteuid());
  mine.pid = std::to_string(getpid());
  mine.start = StartTime(getpid());
  mine.token = claim.token.empty() ? std::string(32, '0') : claim.token;
  mine.state = "running";
  mine.made = claim.made;
  mine.foreign = claim.foreign;
  if (!store.empty() && !claim.token.empty())
    WritePrivate(store + "/" + claim.token, "root " + root + "\n");
  if (!WritePrivate(root + "/" + kMarker, MarkerText(mine))) {
    std::string e = "cannot write in " + shown + ": " + std::strerror(errno);
    ReleaseRoot(claim);
    return e;
  }
  HoldLock(root);
  claim.taken = true;
  return "";
}

std::string KeepRoot(const RootClaim& claim, const std::string& why) {
  if (!claim.taken) return "";
  Marker m;
  m.uid = std::to_string(geteuid());
  m.pid = std::to_string(getpid());
  m.start = StartTime(getpid());
  m.token = claim.token.empty() ? std::string(32, '0') : claim.token;
  m.state = "kept";
  m.why = why;
  m.made = claim.made;
  m.foreign = claim.foreign;
  std::set<std::string> foreign(claim.foreign.begin(), claim.foreign.end());
  std::vector<std::string> logs;
  for (const std::string& rel : EntriesBelow(claim.root, foreign)) {
    Entry e;
    if (EntryOf(fs::path(claim.root) / rel, e)) m.files[rel] = e;
    if (e.type == 'f' && rel.size() > 4 &&
        (rel.compare(rel.size() - 4, 4, ".log") == 0 ||
         rel.compare(rel.size() - 4, 4, ".out") == 0))
      logs.push_back(rel);
  }
  WritePrivate(claim.root + "/" + kMarker, MarkerText(m));
  return logs.empty() ? "" : Join(logs, 12);
}

std::string ReleaseRoot(const RootClaim& claim) {
  if (!claim.taken && claim.made.empty()) return "";
  std::set<std::string> foreign(claim.foreign.begin(), claim.foreign.end());
  RemoveEntries(claim.root, EntriesBelow(claim.root, foreign));
  unlink((claim.root + "/" + kMarker).c_str());
  std::string store = TokenStore();
  if (!store.empty() && !claim.token.empty()) unlink((store + "/" + claim.token).c_str());
  for (auto it = claim.made.rbegin(); it != claim.made.rend(); ++it)
    if (rmdir(it->c_str()) != 0) break;
  if (!claim.foreign.empty())
    return "KIV_ROOT=" + Shown(claim.root) +
           " stays: it holds entries that are not the simulator's: " + Join(claim.foreign);
  return "";
}

}  // namespace sim
