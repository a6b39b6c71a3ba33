// SPDX-License-Identifier: Apache-2.0
// Configuration store: a read and a write through the platform, against the
// same statement on an open SQLite connection with a prepared statement.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_util.h"
#include "kiv_platform.h"

namespace {

// An open connection to the store's database with the statements prepared,
// set up the way the store sets up its own (WAL, same synchronous mode).
class Floor {
 public:
  // Needs KIV_ROOT set and the database already present, since the open flags do not include
  // creation. Both benchmarks therefore write a key through the platform before they construct
  // one.
  Floor() {
    std::string path = std::string(std::getenv("KIV_ROOT")) + "/nvconfig.db";
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db_, 5000);
    // The synchronous setting belongs to a connection and has to be set here, while WAL mode is
    // recorded in the database file.
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM nvconfig WHERE name = ?1", -1, &read_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO nvconfig (name, value) VALUES (?1, ?2) "
                       "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                       -1, &write_, nullptr);
  }
  ~Floor() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones. Finalizing null does nothing.
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_close(db_);
  }
  // A failed open or prepare leaves a statement null, so this one test covers both.
  bool ok() const { return read_ && write_; }
  void Read(const char* key, char* buf, int size) {
    // SQLITE_STATIC makes no copy, so the key must outlive the step below.
    sqlite3_bind_text(read_, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(read_) == SQLITE_ROW) {
      // Leaves room for the terminator: "80" gives n = 2, and a 128-byte buffer takes at most 127
      // characters. Without a row, buf stays unchanged.
      int n = std::min(sqlite3_column_bytes(read_, 0), size - 1);
      std::memcpy(buf, sqlite3_column_text(read_, 0), static_cast<size_t>(n));
      buf[n] = '\0';
    }
    // Ends the read and lets the statement be bound again.
    sqlite3_reset(read_);
  }
  void Write(const char* key, const char* value) {
    sqlite3_bind_text(write_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(write_, 2, value, -1, SQLITE_STATIC);
    sqlite3_step(write_);
    sqlite3_reset(write_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
};

void BM_StoreRead(benchmark::State& state) {
  kiv_nvconfig_write("lcd_brightness", "80", 2);
  Floor floor;
  if (!floor.ok()) {
    state.SkipWithError("cannot open the store's database");
    return;
  }
  char buf[128];
  kvdbench::Paired(
      state,
      [&] { benchmark::DoNotOptimize(kiv_nvconfig_read("lcd_brightness", buf, sizeof buf)); },
      [&] { floor.Read("lcd_brightness", buf, sizeof buf); }, 2.0);
}
BENCHMARK(BM_StoreRead)->UseManualTime();

void BM_StoreWrite(benchmark::State& state) {
  kiv_nvconfig_write("lcd_brightness", "80", 2);
  Floor floor;
  if (!floor.ok()) {
    state.SkipWithError("cannot open the store's database");
    return;
  }
  // Both lambdas advance this one counter, so consecutive writes store different values: "0", "1",
  // up to "99", then "0" again.
  int i = 0;
  kvdbench::Paired(
      state,
      [&] {
        std::string v = std::to_string(i++ % 100);
        kiv_nvconfig_write("lcd_brightness", v.c_str(), static_cast<int>(v.size()));
      },
      [&] { floor.Write("lcd_brightness", std::to_string(i++ % 100).c_str()); }, 2.0);
}
BENCHMARK(BM_StoreWrite)->UseManualTime();

}  // namespace
