// Log sink: record layout, line feeds, file names, formatting, long
// messages, standard error copy and concurrent writers.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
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

// The record prefix; the message is what follows it. (Matching the message
// itself with std::regex would recurse once per character.)
const std::regex kPrefix(
    R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.\d{3}Z (-?\d+) (\S+):(-?\d+) )");

bool parse_record(const std::string& line, std::smatch* m, std::string* message) {
  if (!std::regex_search(line, *m, kPrefix, std::regex_constants::match_continuous)) return false;
  *message = m->suffix();
  return true;
}

TEST(SyslogTest, RecordHasUtcTimeLevelModuleLineAndMessage) {
  // A local zone five hours off UTC shows a stamp taken in local time.
  const char* old_tz = getenv("TZ");
  std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "KIV-5", 1);
  tzset();
  time_t before = time(nullptr);
  kiv_syslog_append(6, "mmi_main", 42, "kiv_mmi.log", "value=%d,name=%s\n", 7, "abc");
  time_t after = time(nullptr);
  if (old_tz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  auto lines = lines_of(slurp(log_path()));
  ASSERT_EQ(lines.size(), 1u);
  std::smatch m;
  std::string message;
  ASSERT_TRUE(parse_record(lines[0], &m, &message)) << lines[0];
  EXPECT_EQ(m[7], "6");
  EXPECT_EQ(m[8], "mmi_main");
  EXPECT_EQ(m[9], "42");
  EXPECT_EQ(message, "value=7,name=abc");
  // The stamp is UTC wall time, not local time.
  tm t{};
  t.tm_year = std::stoi(m[1]) - 1900;
  t.tm_mon = std::stoi(m[2]) - 1;
  t.tm_mday = std::stoi(m[3]);
  t.tm_hour = std::stoi(m[4]);
  t.tm_min = std::stoi(m[5]);
  t.tm_sec = std::stoi(m[6]);
  time_t stamp = timegm(&t);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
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
  testing::internal::CaptureStderr();
  kiv_syslog_append(6, "m", 1, "kiv_mmi.log", "quiet");
  setenv("KIV_LOG_STDERR", "1", 1);
  kiv_syslog_append(6, "m", 2, "kiv_mmi.log", "loud");
  unsetenv("KIV_LOG_STDERR");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("quiet"), std::string::npos) << err;
  auto lines = lines_of(err);
  ASSERT_EQ(lines.size(), 1u) << err;
  std::smatch m;
  std::string message;
  EXPECT_TRUE(parse_record(lines[0], &m, &message));
  EXPECT_TRUE(lines[0].ends_with(" m:2 loud"));
  EXPECT_EQ(lines_of(slurp(log_path())).size(), 2u);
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
    std::smatch m;
    std::string message;
    ASSERT_TRUE(parse_record(l, &m, &message)) << l.substr(0, 80);
    int id = std::stoi(m[9]);
    ASSERT_EQ(message, std::string(kLen, static_cast<char>('a' + id)));
    ++per_writer[id];
  }
  for (int id = 0; id <= kWriters; ++id) EXPECT_EQ(per_writer[id], kRecords) << id;
}

}  // namespace
