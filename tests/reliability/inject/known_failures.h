// The rows of the injection loop that fail today, each with its finding.
// A row listed here must still fail (the test says so once it passes, so
// that the entry is removed); every other row must pass.
#ifndef KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H
#define KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H

#include <cstring>
#include <string>

namespace kvdtest {

struct KnownFailure {
  const char* row;
  const char* finding;
};

inline constexpr KnownFailure kKnownFailures[] = {
    {"", ""},
};

inline const KnownFailure* FindKnownFailure(const std::string& row) {
  for (const KnownFailure& k : kKnownFailures)
    if (row == k.row) return &k;
  return nullptr;
}

}  // namespace kvdtest

#endif  // KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H
