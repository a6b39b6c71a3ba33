// Names of form parameters and JSON members whose values are secrets (PINs,
// PUKs, passwords, keys), registered when the library loads (kvd::SecretName
// constants, or the macro below); the HTTP client's log lines show such
// values as one "*" per character. A name is kept once, however often it is
// registered.
#ifndef KVD_WEB_SECRETS_H
#define KVD_WEB_SECRETS_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kvd {

void RegisterSecretName(const char* name);
void RegisterSecretNames(std::initializer_list<const char*> names);

// `text` with the value of every registered form parameter ("name=value" up
// to the next "&") and JSON member ("name": "value" or "name": 123) replaced
// by as many "*" as it has characters.
std::string MaskSecrets(std::string_view text);

// Every name registered so far, in the order of registration.
std::vector<std::string> RegisteredSecretNames();

// Registers at load time:  KVD_SECRET_NAMES(sim, "PinNumber", "PUKNumber");
// New code declares each name as a kvd::SecretName constant (common/body.h),
// which registers the same way and is what kvd::Body::Secret takes.
struct SecretNames {
  SecretNames(std::initializer_list<const char*> names) { RegisterSecretNames(names); }
};

}  // namespace kvd

#define KVD_SECRET_NAMES(tag, ...) \
  static const ::kvd::SecretNames kvd_secret_names_##tag { __VA_ARGS__ }

#endif  // KVD_WEB_SECRETS_H
