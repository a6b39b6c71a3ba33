// Configuration store: results, size cutting, value length, names, the
// database layout other processes rely on, and concurrent writers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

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
  } cases[] = {{-1, nullptr}, {0, nullptr}, {1, ""},       {2, "h"},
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
  const char* names[] = {"Key", "key", "KEY", "a'b", "a\"b", "x'); DROP TABLE nvconfig; --",
                         "%s%n", "name with spaces", "caf\xc3\xa9", "k"};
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
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  };
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(one("SELECT value FROM nvconfig WHERE name = 'ppp_status'"), "ppp_connected");
  EXPECT_EQ(one("SELECT group_concat(name) FROM pragma_table_info('nvconfig')"), "name,value");
  // Another service writing the table directly is seen at once.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO nvconfig VALUES ('modem_main_state', 'modem_init_complete')",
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

}  // namespace
