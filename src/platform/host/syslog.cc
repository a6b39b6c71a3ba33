// Log sink: one record per call, appended to $KIV_ROOT/log/<log file> with a
// single write so that lines of concurrent callers never interleave.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host.h"
#include "kiv_platform.h"

namespace {

// "2026-12-22T15:41:02.123Z"
std::string utc_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  char out[40];
  size_t n = strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S", &t);
  snprintf(out + n, sizeof out - n, ".%03ldZ", ts.tv_nsec / 1000000L);
  return out;
}

bool stderr_copy() {
  const char* v = std::getenv("KIV_LOG_STDERR");
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace

extern "C" void kiv_syslog_append(int level, const char* module, int line,
                                  const char* log_file, const char* format, ...) {
  if (!kivhost::plain_name(log_file) || !format) return;

  std::string rec = utc_now();
  rec += ' ' + std::to_string(level) + ' ' + (module ? module : "-") + ':' +
         std::to_string(line) + ' ';

  // Measure first, then format into the record itself: no fixed limit.
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int len = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (len < 0) {
    rec += "(unformattable message)";
  } else {
    size_t at = rec.size();
    rec.resize(at + static_cast<size_t>(len) + 1);
    vsnprintf(rec.data() + at, static_cast<size_t>(len) + 1, format, again);
    rec.resize(at + static_cast<size_t>(len));
  }
  va_end(again);
  if (rec.back() != '\n') rec += '\n';

  std::string dir = kivhost::subdir("log");
  if (!dir.empty()) kivhost::append_record(dir + "/" + log_file, rec);
  if (stderr_copy()) {
    // Best effort, also one write per record.
    ssize_t ignored = write(STDERR_FILENO, rec.data(), rec.size());
    (void)ignored;
  }
}
