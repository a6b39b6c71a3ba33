/* SPDX-License-Identifier: Apache-2.0 */
// The library's one registry of the names of form parameters, JSON members
// and store items whose values are secrets (PINs, PUKs, passwords, keys):
// every such name the library knows is in it from the start (secrets.cc),
// and names registered when the library loads (kvd::SecretName constants,
// common/body.h) join it. The HTTP client's log lines show such values as
// one "*" per character, sent or received, whichever exchange carries them.
// A name is kept once, however often it is registered.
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
// to the next "&") and JSON member replaced by as many "*" as it has
// characters. A member is found in every form json-c's default tokener
// reads: its name in double or single quotes, with escapes ("\u0041"), cut
// at an escaped NUL, blanks and comments on either side of the colon. Its
// value is masked whole: a string between its quotes, an array or object
// between its brackets (at any depth), a number or literal up to the next
// "," "}" "]" or blank. Names are ASCII words.
std::string MaskSecrets(std::string_view text);

// Every name registered so far, in the order of registration.
std::vector<std::string> RegisteredSecretNames();

}  // namespace kvd

#endif  // KVD_COMMON_SECRETS_H
