#include "common/secrets.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace kvd {
namespace {

// Every form parameter, JSON member and store item whose value is a secret:
// the PIN and PUK parameters, the Wi-Fi pre-shared keys (plain and in the
// web server's encoded form) and WEP keys of both access points, the web
// interface's login key, the lock-screen PIN and the portal password. An
// answer or a body is masked for these whichever binding sent it.
constexpr const char* kSecretNames[] = {
    "PinNumber",
    "PUKNumber",
    "OldPinNumber",
    "NewPinNumber",
    "WPAPSK1",
    "m_WPAPSK1",
    "WPAPSK1_encode",
    "m_WPAPSK1_encode",
    "Key1Str1",
    "Key2Str1",
    "Key3Str1",
    "Key4Str1",
    "m_Key1Str1",
    "m_Key2Str1",
    "m_Key3Str1",
    "m_Key4Str1",
    "admin_Password",
    "wispr_pwd",
    "Lock_Screen_PIN_Value",
    "wps_pin",
};

struct Registry {
  std::mutex mu;
  std::vector<std::string> names{std::begin(kSecretNames), std::end(kSecretNames)};
};

Registry& TheRegistry() {
  static Registry r;  // built on first use: registrations run at load time
  return r;
}

void Star(std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) s[i] = '*';
}

// name=value form parameters: the name starts the text or follows "&".
void MaskForm(std::string& s, const std::string& name) {
  for (size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + 1)) {
    if (at > 0 && s[at - 1] != '&') continue;
    size_t eq = at + name.size();
    if (eq >= s.size() || s[eq] != '=') continue;
    size_t end = s.find('&', eq + 1);
    if (end == std::string::npos) end = s.size();
    Star(s, eq + 1, end);
  }
}

// "name" : value members of a JSON text.
void MaskJson(std::string& s, const std::string& name) {
  std::string quoted = "\"" + name + "\"";
  for (size_t at = s.find(quoted); at != std::string::npos; at = s.find(quoted, at + 1)) {
    size_t i = at + quoted.size();
    while (i < s.size() && std::strchr(" \t\r\n", s[i])) ++i;
    if (i >= s.size() || s[i] != ':') continue;
    ++i;
    while (i < s.size() && std::strchr(" \t\r\n", s[i])) ++i;
    if (i >= s.size()) break;
    if (s[i] == '"') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += (s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
      Star(s, i + 1, j < s.size() ? j : s.size());
    } else {
      size_t j = i;
      while (j < s.size() && !std::strchr(",}] \t\r\n", s[j])) ++j;
      Star(s, i, j);
    }
  }
}

}  // namespace

void RegisterSecretName(const char* name) {
  if (name == nullptr || *name == '\0') return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  for (const std::string& known : r.names)
    if (known == name) return;
  r.names.emplace_back(name);
}

void RegisterSecretNames(std::initializer_list<const char*> names) {
  for (const char* n : names) RegisterSecretName(n);
}

std::string MaskSecrets(std::string_view text) {
  std::string out(text);
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  for (const std::string& name : r.names) {
    if (out.find(name) == std::string::npos) continue;
    MaskForm(out, name);
    MaskJson(out, name);
  }
  return out;
}

std::vector<std::string> RegisteredSecretNames() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  return r.names;
}

}  // namespace kvd
