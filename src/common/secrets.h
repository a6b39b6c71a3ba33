// Names of form parameters and JSON members whose values are secrets (PINs,
// PUKs, passwords, keys), registered when the library loads (kvd::SecretName
// constants, common/body.h); the HTTP client's log lines show such
// values as one "*" per character. A name is kept once, however often it is
// registered.
#ifndef KVD_COMMON_SECRETS_H
#define KVD_COMMON_SECRETS_H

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

}  // namespace kvd

#endif  // KVD_COMMON_SECRETS_H
