// SPDX-License-Identifier: Apache-2.0
// Configuration store: results, size cutting, value length, names, the
// database layout other processes rely on, and concurrent writers.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "kiv_platform.h"
#include "platform/platform_util.h"

namespace {

std::string read_item(const char* key, int* rc = nullptr) {
  char buf[256];
  std::memset(buf, 'X', sizeof buf);
  int r = kiv_nvconfig_read(key, buf, sizeof buf);
  if (rc) *rc = r;
  return r == 1 ? std::string(buf) : std::string("<missing>");
}

bool write_item(const char* key, const std::string& value) {
  return kiv_nvconfig_write(key, value.c_str(), static_cast<int>(value.size())) == 1;
}

TEST(NvconfigTest, ReadCutsValueToBufferSize) {
  ASSERT_TRUE(write_item("SSID1", "hello"));
  struct Case {
    int size;
    const char* expected;  // null: nothing written
  } cases[] = {{-1, nullptr}, {0, nullptr}, {1, ""},      {2, "h"},
               {5, "hell"},   {6, "hello"}, {7, "hello"}, {128, "hello"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    char buf[160];
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(kiv_nvconfig_read("SSID1", buf, c.size), 1);
    if (!c.expected) {
      EXPECT_EQ(buf[0], 'X');
      continue;
    }
    EXPECT_STREQ(buf, c.expected);
    // Nothing past the given size is touched.
    for (int i = c.size; i < static_cast<int>(sizeof buf); ++i) ASSERT_EQ(buf[i], 'X') << i;
  }
}

TEST(NvconfigTest, MissingItemGivesZeroAndLeavesBuffer) {
  char buf[16] = "untouched";
  EXPECT_EQ(kiv_nvconfig_read("no_such_item", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "untouched");
}

TEST(NvconfigTest, WriteStoresLengthBytesStoppingAtNul) {
  EXPECT_EQ(kiv_nvconfig_write("k", "abcdef", 3), 1);
  EXPECT_EQ(read_item("k"), "abc");
  EXPECT_EQ(kiv_nvconfig_write("k", "ab\0cd", 5), 1);
  EXPECT_EQ(read_item("k"), "ab");
  // A 128-byte buffer holding a short text, as the event service passes it.
  char padded[128] = "on";
  EXPECT_EQ(kiv_nvconfig_write("k", padded, sizeof padded), 1);
  EXPECT_EQ(read_item("k"), "on");
  // Length 0 stores the empty text; the item exists.
  int rc = -1;
  EXPECT_EQ(kiv_nvconfig_write("k", "zzz", 0), 1);
  EXPECT_EQ(read_item("k", &rc), "");
  EXPECT_EQ(rc, 1);
}

TEST(NvconfigTest, OverwriteReplacesWholeValue) {
  ASSERT_TRUE(write_item("lcd_brightness", "100"));
  ASSERT_TRUE(write_item("lcd_brightness", "5"));
  EXPECT_EQ(read_item("lcd_brightness"), "5");
}

TEST(NvconfigTest, BadArgumentsFail) {
  char buf[8];
  EXPECT_EQ(kiv_nvconfig_write(nullptr, "v", 1), 0);
  EXPECT_EQ(kiv_nvconfig_write("k", nullptr, 1), 0);
  EXPECT_EQ(kiv_nvconfig_write("k", "v", -1), 0);
  EXPECT_EQ(read_item("k"), "<missing>");
  ASSERT_TRUE(write_item("k", "v"));
  EXPECT_EQ(kiv_nvconfig_read(nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(kiv_nvconfig_read("k", nullptr, 8), 0);
  EXPECT_EQ(kiv_nvconfig_save(), 1);
}

TEST(NvconfigTest, NamesAreExactAndNeverSql) {
  const char* names[] = {"Key",         "key",
                         "KEY",         "a'b",
                         "a\"b",        "x'); DROP TABLE nvconfig; --",
                         "%s%n",        "name with spaces",
                         "caf\xc3\xa9", "k"};
  for (const char* n : names) ASSERT_TRUE(write_item(n, std::string("v:") + n)) << n;
  for (const char* n : names) EXPECT_EQ(read_item(n), std::string("v:") + n) << n;
  EXPECT_EQ(read_item("kEy"), "<missing>");
}

TEST(NvconfigTest, ValuesKeepSqlAndFormatCharacters) {
  const std::string value = "it's \"quoted\" %d %s; -- \\ \xe2\x82\xac";
  ASSERT_TRUE(write_item("wifi_key", value));
  EXPECT_EQ(read_item("wifi_key"), value);
}

TEST(NvconfigTest, DatabaseIsSharedWalFileWithOneTable) {
  ASSERT_TRUE(write_item("ppp_status", "ppp_connected"));
  const std::string path = kivtest::root() + "/nvconfig.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  auto one = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  };
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(one("SELECT value FROM nvconfig WHERE name = 'ppp_status'"), "ppp_connected");
  EXPECT_EQ(one("SELECT group_concat(name) FROM pragma_table_info('nvconfig')"), "name,value");
  // Another service writing the table directly is seen at once.
  ASSERT_EQ(
      sqlite3_exec(db, "INSERT INTO nvconfig VALUES ('modem_main_state', 'modem_init_complete')",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(read_item("modem_main_state"), "modem_init_complete");
}

TEST(NvconfigTest, FollowsRootChangesBetweenCalls) {
  const std::string first = kivtest::root();
  ASSERT_TRUE(write_item("where", "first"));
  const std::string second = first + "/nested/other-root";
  setenv("KIV_ROOT", second.c_str(), 1);
  EXPECT_EQ(read_item("where"), "<missing>");
  EXPECT_TRUE(write_item("where", "second"));
  EXPECT_TRUE(kivtest::exists(second + "/nvconfig.db"));
  setenv("KIV_ROOT", first.c_str(), 1);
  EXPECT_EQ(read_item("where"), "first");
}

// A relative root is made below the working directory, level by level,
// with no folders of its own on the way.
TEST(NvconfigTest, RelativeRootMakesOnlyItsOwnFolders) {
  const std::string first = kivtest::root();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(first.c_str()), 0);
  setenv("KIV_ROOT", "store/root", 1);
  EXPECT_TRUE(write_item("where", "relative"));
  setenv("KIV_ROOT", first.c_str(), 1);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_TRUE(kivtest::exists(first + "/store/root/nvconfig.db"));
  EXPECT_FALSE(kivtest::exists(first + "/s"));
}

// Writers in threads of this process and in a forked child at once; every
// write must land.
TEST(NvconfigTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 6, kWrites = 40;
  auto writer = [](std::string prefix) {
    bool ok = true;
    for (int i = 0; i < kWrites; ++i) {
      std::string key = prefix + std::to_string(i);
      ok &= write_item(key.c_str(), "value-" + key);
      ok &= write_item("shared", key);  // every writer also hits one row
    }
    return ok;
  };
  pid_t child = fork();
  if (child == 0) _exit(writer("child-") ? 0 : 1);
  std::vector<std::thread> threads;
  std::vector<char> ok(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { ok[t] = writer("t" + std::to_string(t) + "-"); });
  for (auto& th : threads) th.join();
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(ok[t]) << t;

  std::vector<std::string> prefixes = {"child-"};
  for (int t = 0; t < kThreads; ++t) prefixes.push_back("t" + std::to_string(t) + "-");
  for (const auto& p : prefixes)
    for (int i = 0; i < kWrites; ++i) {
      std::string key = p + std::to_string(i);
      ASSERT_EQ(read_item(key.c_str()), "value-" + key);
    }
  EXPECT_NE(read_item("shared"), "<missing>");
}

// Runs one statement on its own connection to the store's database.
bool sql(const std::string& statement) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open((kivtest::root() + "/nvconfig.db").c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The store keeps its connection between calls; whatever happens to the
// database file under it, the next call works on the file now at the path.
TEST(NvconfigTest, FollowsDatabaseRemovedReplacedOrEmptied) {
  const std::string db = kivtest::root() + "/nvconfig.db";
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* then_read;  // the item's value after the change
  } cases[] = {
      {"removed",
       [&] {
         for (const char* s : {"", "-wal", "-shm"}) std::remove((db + s).c_str());
       },
       "<missing>"},
      {"replaced",
       [&] {
         const std::string other = kivtest::root() + "/other.db";
         sqlite3* o = nullptr;
         sqlite3_open(other.c_str(), &o);
         sqlite3_exec(o,
                      "PRAGMA journal_mode=WAL; CREATE TABLE nvconfig (name TEXT PRIMARY KEY, "
                      "value TEXT NOT NULL); INSERT INTO nvconfig VALUES ('item', 'other')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(o);
         for (const char* s : {"-wal", "-shm"}) std::remove((db + s).c_str());
         std::rename(other.c_str(), db.c_str());
       },
       "other"},
      {"table dropped", [&] { ASSERT_TRUE(sql("DROP TABLE nvconfig")); }, "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_item("item", "first"));
    ASSERT_EQ(read_item("item"), "first");
    c.change();
    EXPECT_EQ(read_item("item"), c.then_read);
    ASSERT_TRUE(write_item("item", "again"));
    EXPECT_EQ(read_item("item"), "again");
    // The write landed in the file now at the path.
    sqlite3* d = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &d, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d, "SELECT value FROM nvconfig WHERE name = 'item'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "again");
    sqlite3_finalize(st);
    sqlite3_close(d);
  }
}

// A child that uses the store after fork and leaves through exit() (running
// its destructors) must not disturb the parent's connection.
TEST(NvconfigTest, ForkedChildLeavesParentConnectionAlone) {
  ASSERT_TRUE(write_item("item", "parent"));
  pid_t pid = fork();
  if (pid == 0) {
    bool ok = read_item("item") == "parent" && write_item("item", "child") &&
              read_item("item") == "child";
    std::exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_item("item"), "child");
  ASSERT_TRUE(write_item("item", "parent again"));
  EXPECT_EQ(read_item("item"), "parent again");
  EXPECT_TRUE(sql("PRAGMA integrity_check"));
}

// Another process holds the database in exclusive locking mode: a read
// gives up after one busy timeout (5 s), not one per step of opening.
TEST(NvconfigTest, ExclusiveHolderCostsOneBusyTimeout) {
  kvdtest::StoreLockHolder holder("item", "held");
  ASSERT_TRUE(holder.held());

  auto start = std::chrono::steady_clock::now();
  char buf[16] = "untouched";
  EXPECT_EQ(kiv_nvconfig_read("item", buf, sizeof buf), 0);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_STREQ(buf, "untouched");
  // Two busy timeouts would take 10 s at least; one reaches that only on a
  // stalled machine.
  EXPECT_GE(waited, 4.5);
  EXPECT_LT(waited, 9.5);

  ASSERT_TRUE(holder.Release());
  // Once the holder is gone the same thread reads at once.
  EXPECT_EQ(read_item("item"), "held");
}

// A root that cannot be written (here a read-only mount in a child's own
// mount namespace) still serves reads: with the WAL files of an open
// writer present, and with none left behind.
TEST(NvconfigTest, ReadOnlyRootStillReads) {
  const std::string root = kivtest::root();
  auto read_only_child = [&] {
    return kivtest::in_child([&] {
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, root.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return false;
      if (access(root.c_str(), W_OK) == 0) return false;  // the mount must really be read-only
      char buf[32] = "untouched";
      return read_item("item") == "stored" && read_item("absent") == "<missing>" &&
             kiv_nvconfig_write("item", "new", 3) == 0 && read_item("item") == "stored" &&
             kiv_nvconfig_read("absent", buf, sizeof buf) == 0 &&
             std::strcmp(buf, "untouched") == 0;
    });
  };
  // Written from a thread that has ended: its connection is closed, and
  // SQLite removed the -wal and -shm files with the last one.
  std::thread([] { write_item("item", "stored"); }).join();
  ASSERT_FALSE(kivtest::exists(root + "/nvconfig.db-wal"));
  EXPECT_EQ(read_only_child(), 0);
  // With this thread's connection open, the WAL files stay.
  ASSERT_EQ(read_item("item"), "stored");
  ASSERT_TRUE(kivtest::exists(root + "/nvconfig.db-shm"));
  EXPECT_EQ(read_only_child(), 0);
}

}  // namespace
