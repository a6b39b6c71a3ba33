// Configuration store: one SQLite database, $KIV_ROOT/nvconfig.db, in WAL
// mode so readers never wait for writers. A connection is opened per call:
// nothing is cached against a root that tests may have moved, and a forked
// child never shares a connection with its parent.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "host.h"
#include "kiv_platform.h"

namespace {

constexpr int kBusyTimeoutMs = 5000;

bool busy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Runs one statement without results; used for the schema set-up.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Switches a new database to WAL and creates the table. Both steps may meet
// a concurrent creator and report busy without calling the busy handler,
// so they are retried until the busy timeout has passed.
bool prepare_schema(sqlite3* db) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    int rc = SQLITE_OK;
    bool wal = false;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      auto mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      wal = mode && std::strcmp(mode, "wal") == 0;
    }
    rc = sqlite3_finalize(st);
    if (rc == SQLITE_OK && !wal) rc = exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
      rc = exec(db,
                "CREATE TABLE IF NOT EXISTS nvconfig ("
                "name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    if (rc == SQLITE_OK) return true;
    if (!busy(rc) || std::chrono::steady_clock::now() > deadline) return false;
    usleep(2000);
  }
}

// An open connection to the store of the current root, or null.
class Store {
 public:
  Store() {
    std::string dir = kivhost::root();
    if (!kivhost::make_dirs(dir)) return;
    std::string path = dir + "/nvconfig.db";
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      close();
      return;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!prepare_schema(db_)) close();
  }
  ~Store() { close(); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  sqlite3* db() const { return db_; }

 private:
  void close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  sqlite3* db_ = nullptr;
};

}  // namespace

extern "C" int kiv_nvconfig_read(const char* key, char* buf, int size) {
  if (!key || !buf) return 0;
  Store store;
  if (!store.db()) return 0;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(store.db(), "SELECT value FROM nvconfig WHERE name = ?1", -1, &st,
                         nullptr) != SQLITE_OK)
    return 0;
  int found = 0;
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  if (sqlite3_step(st) == SQLITE_ROW) {
    found = 1;
    if (size > 0) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      size_t len = static_cast<size_t>(sqlite3_column_bytes(st, 0));
      size_t n = std::min(len, static_cast<size_t>(size) - 1);
      if (text && n) std::memcpy(buf, text, n);
      buf[n] = '\0';
    }
  }
  sqlite3_finalize(st);
  return found;
}

extern "C" int kiv_nvconfig_write(const char* key, const char* value, int length) {
  if (!key || !value || length < 0) return 0;
  Store store;
  if (!store.db()) return 0;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(store.db(),
                         "INSERT INTO nvconfig (name, value) VALUES (?1, ?2) "
                         "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                         -1, &st, nullptr) != SQLITE_OK)
    return 0;
  // The value ends at `length` bytes or at its first NUL, whichever is first.
  size_t n = strnlen(value, static_cast<size_t>(length));
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, value, static_cast<int>(n), SQLITE_STATIC);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? 1 : 0;
}

// Every write is committed when it returns, so there is nothing left to do.
extern "C" int kiv_nvconfig_save(void) { return 1; }
