// SPDX-License-Identifier: Apache-2.0
// Configuration store: one SQLite database, $KIV_ROOT/nvconfig.db, in WAL
// mode so readers never wait for writers.
//
// Each thread keeps one connection with its two statements prepared; the
// schema is set up once, when the connection opens. The connection is
// dropped and opened again when the root has changed since the last call,
// when the database file has been removed or replaced (another inode at the
// path), or after a fork (a child never uses its parent's connection: it
// keeps it aside without using or closing it, as SQLite requires). Every call has one
// deadline of kBusyTimeoutMs for all its waits on other connections' locks.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "host.h"
#include "kiv_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBusyTimeoutMs = 5000;

bool Busy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Runs one statement without results; used for the schema set-up.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// "file:" URI of a path, for opening with URI parameters.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(ch) >> 4];
      uri += kHex[static_cast<unsigned char>(ch) & 0xf];
    } else {
      uri += ch;
    }
  }
  return uri;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The calling thread's connection to the store of the current root.
class Connection {
 public:
  Connection() = default;
  ~Connection() {
    if (pid_ == getpid())
      Close();
    else
      LeaveToParent();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Starts a call: sets its deadline and makes sure the connection belongs
  // to this process, this root and the database file now at its path.
  // False when the store cannot be opened.
  bool Begin() {
    deadline_ = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    if (pid_ != getpid()) LeaveToParent();
    std::string root = kivhost::Root();
    if (db_ && (root != root_ || !SameFile() || (read_only_ && Writable(root)))) Close();
    if (!db_) Open(root);
    return db_ != nullptr;
  }

  // Drops the connection after a statement failed for a reason other than
  // another connection's lock (the table is gone, the file is damaged), so
  // that the next Begin() opens and sets up the store again.
  void ResetAfterError() { Close(); }

  // Why the last Begin() failed: SQLITE_NOMEM when memory ran out.
  int OpenFailure() const { return open_rc_ == SQLITE_NOMEM ? SQLITE_NOMEM : SQLITE_CANTOPEN; }

  bool Expired() const { return Clock::now() >= deadline_; }
  bool read_only() const { return read_only_; }
  sqlite3_stmt* read_stmt() const { return read_; }
  sqlite3_stmt* write_stmt() const { return write_; }

 private:
  static bool Writable(const std::string& dir) { return access(dir.c_str(), W_OK) == 0; }

  // Waits for another connection's lock until the call's deadline.
  static int OnBusy(void* self, int count) {
    auto* c = static_cast<Connection*>(self);
    auto now = Clock::now();
    if (now >= c->deadline_) return 0;
    // 100 us, doubling up to 10 ms, never past the deadline.
    auto pause = std::chrono::microseconds(100 << std::min(count, 7));
    pause = std::min<std::chrono::microseconds>(
        pause, std::chrono::duration_cast<std::chrono::microseconds>(c->deadline_ - now) +
                   std::chrono::microseconds(1));
    usleep(static_cast<useconds_t>(std::min<long long>(pause.count(), 10000)));
    return 1;
  }

  void Open(const std::string& root) {
    root_ = root;
    path_ = root + "/nvconfig.db";
    // A root that cannot be written (a read-only mount, a folder without
    // write permission) is opened read-only. WAL needs its -shm and -wal
    // files next to the database; when they are not there and cannot be
    // made, the database is opened as immutable, which is sound because no
    // writer can make them either.
    int rc;
    open_rc_ = SQLITE_CANTOPEN;
    if (Exists(root) && !Writable(root)) {
      read_only_ = true;
      std::string uri = FileUri(path_);
      if (!Exists(path_ + "-wal") || !Exists(path_ + "-shm")) uri += "?immutable=1";
      rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
      read_only_ = false;
      if (!kivhost::MakeDirs(root)) return;
      rc =
          sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (rc != SQLITE_OK) {
      open_rc_ = rc;
      Close();
      return;
    }
    sqlite3_busy_handler(db_, &Connection::OnBusy, this);
    if ((!read_only_ && !PrepareSchema()) || !PrepareStatements() || !RememberFile()) {
      open_rc_ = sqlite3_errcode(db_);
      Close();
    }
  }

  // Switches a new database to WAL, sets the durability of every commit and
  // creates the table. The first and last steps may meet a concurrent
  // creator and report busy without calling the busy handler, so they are
  // retried until the call's deadline.
  bool PrepareSchema() {
    if (Exec(db_, "PRAGMA synchronous=FULL") != SQLITE_OK) return false;
    for (;;) {
      bool wal = false;
      sqlite3_stmt* st = nullptr;
      int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        int step = sqlite3_step(st);
        if (step == SQLITE_ROW) {
          auto mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          wal = mode && std::strcmp(mode, "wal") == 0;
        }
      }
      rc = sqlite3_finalize(st);
      if (rc == SQLITE_OK && !wal) rc = Exec(db_, "PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK)
        rc = Exec(db_,
                  "CREATE TABLE IF NOT EXISTS nvconfig ("
                  "name TEXT PRIMARY KEY, value TEXT NOT NULL)");
      if (rc == SQLITE_OK) return true;
      if (!Busy(rc) || Expired()) return false;
      usleep(2000);
    }
  }

  bool PrepareStatements() {
    return sqlite3_prepare_v3(db_, "SELECT value FROM nvconfig WHERE name = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &read_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_,
                              "INSERT INTO nvconfig (name, value) VALUES (?1, ?2) "
                              "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &write_, nullptr) == SQLITE_OK;
  }

  // The identity of the file the connection opened.
  bool RememberFile() {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) return false;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
  }

  // True while the path still names the file the connection opened.
  bool SameFile() const {
    struct stat st;
    return stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
  }

  void Close() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_close_v2(db_);
    Forget();
  }

  void Forget() {
    read_ = write_ = nullptr;
    db_ = nullptr;
    pid_ = getpid();
  }

  // In a forked child: a connection of the parent process must be neither
  // used nor closed. It is kept aside, untouched, for the child's life (in
  // a list that is never freed, so that it is not taken for a leak either).
  void LeaveToParent() {
    if (db_) {
      static std::mutex mu;
      static auto* inherited = new std::vector<sqlite3*>;
      std::lock_guard<std::mutex> lock(mu);
      inherited->push_back(db_);
    }
    Forget();
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  pid_t pid_ = getpid();
  bool read_only_ = false;
  std::string root_;
  std::string path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  Clock::time_point deadline_{};
  int open_rc_ = SQLITE_OK;
};

// Runs one statement of the connection (bound by `bind`) to its end or its
// first row, handing the row to `row`. A failure other than a lock drops
// the connection and runs the call once more on a fresh one, which sets the
// store up again. Returns the last step's result.
template <typename Bind, typename Row>
int RunOn(Connection& c, sqlite3_stmt* (Connection::*which)() const, Bind bind, Row row) {
  int rc = SQLITE_ERROR;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!c.Begin()) return c.OpenFailure();
    sqlite3_stmt* st = (c.*which)();
    bind(st);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) row(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || Busy(rc) || c.read_only()) return rc;
    c.ResetAfterError();
  }
  return rc;
}

template <typename Bind, typename Row>
int Run(sqlite3_stmt* (Connection::*which)() const, Bind bind, Row row) {
  if (Connection* own = kivhost::ThreadOwned<Connection>::Get())
    return RunOn(*own, which, bind, row);
  Connection once;
  return RunOn(once, which, bind, row);
}

// The result of a call that may run out of memory on the way: a thrown
// allocation failure is SQLite's SQLITE_NOMEM; either sets errno to ENOMEM,
// so that the caller can tell it from a missing item.
template <typename Call>
int Guarded(Call call) {
  int rc = kivhost::Exported(SQLITE_NOMEM, call);
  if ((rc & 0xff) == SQLITE_NOMEM) errno = ENOMEM;
  return rc;
}

}  // namespace

extern "C" int kiv_nvconfig_read(const char* key, char* buf, int size) {
  if (!key || !buf) return 0;
  int rc = Guarded([&] {
    return Run(
        &Connection::read_stmt,
        [&](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC); },
        [&](sqlite3_stmt* st) {
          if (size <= 0) return;
          auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          size_t len = static_cast<size_t>(sqlite3_column_bytes(st, 0));
          size_t n = std::min(len, static_cast<size_t>(size) - 1);
          if (text && n) std::memcpy(buf, text, n);
          buf[n] = '\0';
        });
  });
  return rc == SQLITE_ROW ? 1 : 0;
}

extern "C" int kiv_nvconfig_write(const char* key, const char* value, int length) {
  if (!key || !value || length < 0) return 0;
  // The value ends at `length` bytes or at its first NUL, whichever is first.
  size_t n = strnlen(value, static_cast<size_t>(length));
  int rc = Guarded([&] {
    return Run(
        &Connection::write_stmt,
        [&](sqlite3_stmt* st) {
          sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
          sqlite3_bind_text(st, 2, value, static_cast<int>(n), SQLITE_STATIC);
        },
        [](sqlite3_stmt*) {});
  });
  return rc == SQLITE_DONE ? 1 : 0;
}

// Every write is committed (and synced) when it returns, so there is nothing
// left to do.
extern "C" int kiv_nvconfig_save(void) { return 1; }
