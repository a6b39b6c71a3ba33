/* SPDX-License-Identifier: Apache-2.0 */
// Store and log helpers of the device, display and data-usage tests.
#ifndef KVD_TESTS_API_STORE_UTIL_H
#define KVD_TESTS_API_STORE_UTIL_H

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace apitest {

// Removes every item (the store starts afresh at its next call).
inline void ClearStore() {
  const std::string db = kvdtest::Root() + "/nvconfig.db";
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db + suffix).c_str());
}

// A folder in the database's place: every read and write of the store fails.
inline void BreakStore() {
  ClearStore();
  mkdir((kvdtest::Root() + "/nvconfig.db").c_str(), 0755);
}

// Makes the platform function `name` give `result`.
inline void Script(const std::string& name, int result) {
  kvdtest::WriteFile(kvdtest::Root() + "/platform/" + name, std::to_string(result));
}

// Every log file of the root, joined.
inline std::string AllLogs() {
  std::string all;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kvdtest::Root() + "/log", ec))
    all += kvdtest::ReadFile(entry.path().string());
  return all;
}

// Log messages (kiv_mmi.log) written since the last call.
class NewLines {
 public:
  std::vector<std::string> Take() {
    auto all = kvdtest::LogMessages();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

 private:
  size_t seen_ = 0;
};

}  // namespace apitest

#endif  // KVD_TESTS_API_STORE_UTIL_H
