// SPDX-License-Identifier: Apache-2.0
#include "harness/secrets_audit.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include <gtest/gtest.h>
#include <json-c/json.h>

#include "common/secrets.h"
#include "harness/harness.h"
#include "kiv_platform.h"

// Sanitizer reports must reach the real standard error even while a test's
// standard error is captured (and a dying process never replays it).
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace kvdtest {
namespace {

// The secret names: every name the library registers for masking (each
// kvd::SecretName of a binding, each secret field), so a new one is audited
// without being listed here; and the audit's own list, kept independent of
// the registry, so that a binding that stops registering one of these names
// is still caught.
const char* const kKnownSecrets[] = {
    "PinNumber",      "PUKNumber",        "OldPinNumber",
    "NewPinNumber",   "WPAPSK1",          "m_WPAPSK1",
    "WPAPSK1_encode", "m_WPAPSK1_encode", "Key1Str1",
    "Key2Str1",       "Key3Str1",         "Key4Str1",
    "m_Key1Str1",     "m_Key2Str1",       "m_Key3Str1",
    "m_Key4Str1",     "admin_Password",   "Lock_Screen_PIN_Value",
    "wispr_pwd",      "wps_pin",
};

const std::vector<std::string>& SecretNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = kvd::RegisteredSecretNames();
    for (const char* n : kKnownSecrets)
      if (std::find(all.begin(), all.end(), n) == all.end()) all.emplace_back(n);
    return all;
  }();
  return names;
}

std::mutex mu;
std::set<std::string> secrets;

// The forms a value may take on its way into a line: as given, encoded
// for a form body (with "%20" or "+" for a space), and as JSON text.
std::set<std::string> Forms(const std::string& v) {
  std::set<std::string> out{v};
  std::string pct, plus;
  for (unsigned char c : v) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      pct += static_cast<char>(c);
      plus += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      pct += hex;
      plus += c == ' ' ? std::string("+") : std::string(hex);
    }
  }
  out.insert(pct);
  out.insert(plus);
  if (json_object* s = json_object_new_string_len(v.data(), static_cast<int>(v.size()))) {
    std::string text = json_object_to_json_string(s);
    if (text.size() >= 2) out.insert(text.substr(1, text.size() - 2));
    json_object_put(s);
  }
  return out;
}

// Every scalar value under a secret name is a secret, at any depth below
// it (an array of keys, an object holding one).
void NoteMembers(json_object* o, bool secret = false) {
  if (json_object_is_type(o, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(o); ++i)
      NoteMembers(json_object_array_get_idx(o, i), secret);
    return;
  }
  if (!json_object_is_type(o, json_type_object)) {
    if (secret && o) NoteSecret(json_object_get_string(o));
    return;
  }
  json_object_object_foreach(o, key, value) NoteMembers(value, secret || IsSecretName(key));
}

// Calls line(text, is_record) for each line of a log file or of captured
// standard error; a record's line comes as its message alone (the record
// prefixes hold times and line numbers, which are no leaks).
template <class F>
void EachLine(const std::string& text, F line) {
  size_t at = 0;
  while (at < text.size()) {
    size_t eol = text.find('\n', at);
    std::string l = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at + 1);
    at = eol == std::string::npos ? text.size() : eol + 1;
    std::vector<LogRecord> r = ParseLog(l);
    if (r.empty())
      line(l, false);
    else
      line(r[0].message + "\n", true);
  }
}

std::string Messages(const std::string& text) {
  std::string out;
  EachLine(text, [&](const std::string& l, bool) { out += l; });
  return out;
}

void Search(const std::string& where, const std::string& text, std::vector<std::string>* found) {
  if (text.empty()) return;
  const std::string messages = Messages(text);
  std::lock_guard<std::mutex> lock(mu);
  for (const std::string& secret : secrets) {
    for (const std::string& form : Forms(secret)) {
      size_t at = messages.find(form);
      if (at == std::string::npos) continue;
      size_t from = messages.rfind('\n', at);
      from = from == std::string::npos ? 0 : from + 1;
      size_t to = messages.find('\n', at);
      found->push_back(where + ": a secret (" + std::to_string(secret.size()) +
                       " characters, form \"" + form +
                       "\") in: " + messages.substr(from, std::min<size_t>(to - from, 200)));
      break;
    }
  }
}

// Store items with secret names: values the library may have read or
// written during the test.
void NoteStoredSecrets() {
  if (!std::filesystem::exists(Root() + "/nvconfig.db")) return;
  std::vector<char> buf(4096);
  for (const std::string& name : SecretNames())
    if (kiv_nvconfig_read(name.c_str(), buf.data(), static_cast<int>(buf.size())) == 1)
      NoteSecret(buf.data());
}

std::string capture_path;
char abort_capture_path[64];  // the same, for the abort handler
int saved_stderr = -1;
std::string stderr_copy_before;
bool had_stderr_copy = false;

std::string TakeCapture() {
  if (saved_stderr < 0) return "";
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  std::string text = ReadFile(capture_path);
  std::remove(capture_path.c_str());
  return text;
}

// What the test itself wrote to standard error goes on to the real one;
// the copies of log records stay in the log files.
void Replay(const std::string& text) {
  std::string rest;
  EachLine(text, [&](const std::string& l, bool record) {
    if (!record) rest += l;
  });
  if (!rest.empty()) {
    ssize_t ignored = write(STDERR_FILENO, rest.data(), rest.size());
    (void)ignored;
  }
}

}  // namespace

bool IsSecretName(const std::string& name) {
  for (const std::string& n : SecretNames())
    if (name == n) return true;
  return false;
}

void NoteSecret(const std::string& value) {
  if (value.size() < 4) return;
  std::lock_guard<std::mutex> lock(mu);
  secrets.insert(value);
}

void NoteSecretParams(const std::string& body) {
  auto decode = [](const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '+') {
        out += ' ';
      } else if (v[i] == '%' && i + 2 < v.size() &&
                 std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
        out += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += v[i];
      }
    }
    return out;
  };
  size_t at = 0;
  while (at <= body.size()) {
    size_t amp = body.find('&', at);
    std::string pair = body.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    size_t eq = pair.find('=');
    if (eq != std::string::npos && IsSecretName(decode(pair.substr(0, eq))))
      NoteSecret(decode(pair.substr(eq + 1)));
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
}

namespace {
std::atomic<long> audit_parses{0};
}  // namespace

long AuditParses() { return audit_parses.load(std::memory_order_relaxed); }

void NoteSecretMembers(const std::string& json) {
  json_tokener* tokener = json_tokener_new();
  if (!tokener) return;
  // Counted before the parse, so a count of the library's parses that
  // subtracts it never sees this one as the library's.
  audit_parses.fetch_add(1, std::memory_order_relaxed);
  json_object* root = json_tokener_parse_ex(tokener, json.c_str(), static_cast<int>(json.size()));
  json_tokener_free(tokener);
  if (!root) return;
  NoteMembers(root);
  json_object_put(root);
}

void ForgetSecrets() {
  {
    std::lock_guard<std::mutex> lock(mu);
    secrets.clear();
  }
  if (saved_stderr >= 0 && !capture_path.empty()) {
    std::fflush(stderr);
    if (ftruncate(STDERR_FILENO, 0) != 0) return;
  }
}

std::vector<std::string> AuditFindings() {
  NoteStoredSecrets();
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Root() + "/log", ec))
    Search(e.path().filename().string(), ReadFile(e.path().string()), &found);
  if (saved_stderr >= 0 && !capture_path.empty()) {
    std::fflush(stderr);
    Search("stderr", ReadFile(capture_path), &found);
  }
  return found;
}

class SecretsAudit : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    const char* copy = std::getenv("KIV_LOG_STDERR");
    had_stderr_copy = copy != nullptr;
    stderr_copy_before = copy ? copy : "";
    setenv("KIV_LOG_STDERR", "1", 1);
    char tmpl[] = "/tmp/kvd-stderr-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return;
    capture_path = tmpl;
    std::snprintf(abort_capture_path, sizeof abort_capture_path, "%s", tmpl);
    fcntl(fd, F_SETFL, O_APPEND);  // so that ForgetSecrets can empty it
    std::fflush(stderr);
    dup2(fd, STDERR_FILENO);
    close(fd);
    ForgetSecrets();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    std::vector<std::string> found = AuditFindings();
    Replay(TakeCapture());
    capture_path.clear();
    if (had_stderr_copy)
      setenv("KIV_LOG_STDERR", stderr_copy_before.c_str(), 1);
    else
      unsetenv("KIV_LOG_STDERR");
    ForgetSecrets();
    for (const std::string& f : found)
      std::fprintf(stderr, "SECRETS AUDIT of %s.%s: %s\n", info.test_suite_name(), info.name(),
                   f.c_str());
    if (!found.empty()) {
      std::fflush(stderr);
      // The test itself has ended: fail the program.
      leaked_ = true;
    }
  }
  void OnTestProgramEnd(const testing::UnitTest&) override {
    if (leaked_) {
      std::fprintf(stderr, "SECRETS AUDIT: secret values reached the log or standard error\n");
      std::fflush(stderr);
      _exit(1);
    }
  }
  bool leaked_ = false;
};

// An abort (a failed check of the harness, std::terminate) ends the process
// before the test's end replays what it wrote: copy the capture to the real
// standard error first.
void ReplayOnAbort(int sig) {
  int fd = open(abort_capture_path, O_RDONLY);
  if (fd >= 0) {
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
      if (write(saved_stderr, buf, static_cast<size_t>(n)) != n) break;
    close(fd);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallSecretsAudit() {
  signal(SIGABRT, ReplayOnAbort);
  saved_stderr = dup(STDERR_FILENO);
  if (saved_stderr >= 0 && __sanitizer_set_report_fd)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(saved_stderr)));
  testing::UnitTest::GetInstance()->listeners().Append(new SecretsAudit);
}

}  // namespace kvdtest
