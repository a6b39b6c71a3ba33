// SPDX-License-Identifier: Apache-2.0
// Runs every registered section in order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "example.h"

namespace example {
namespace {

// Collects the sections that Section constructors register before main starts, sorts them by order
// and runs them one after another on the main thread. It also gives the sections their log
// helpers, which remember for each file how far it has been read.
struct Entry {
  int order;
  const char* title;
  void (*run)();
};

std::vector<Entry>& sections() {
  // A function-local static is created on first use, so the list exists even when a Section in
  // another file is constructed before this file's globals.
  static std::vector<Entry> s;
  return s;
}

std::map<std::string, size_t>& log_offsets() {
  static std::map<std::string, size_t> m;
  return m;
}

}  // namespace

Section::Section(int order, const char* title, void (*run)()) {
  sections().push_back({order, title, run});
}

std::string ReadLog(const char* file) {
  const char* root = std::getenv("KIV_ROOT");
  // A file that cannot be opened yields an empty text, not an error.
  std::ifstream in(std::string(root ? root : ".") + "/log/" + file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void SkipLogLines(const char* file) { log_offsets()[file] = ReadLog(file).size(); }

void PrintNewLogLines(const char* file, const char* filter) {
  std::string text = ReadLog(file);
  // A reference into the map: assigning to it below stores the new position, and a file not seen
  // before starts at 0.
  size_t& from = log_offsets()[file];
  // A log shorter than the stored position has been cut or replaced, so reading restarts at its
  // beginning.
  if (from > text.size()) from = 0;
  std::istringstream lines(text.substr(from));
  from = text.size();
  for (std::string line; std::getline(lines, line);) {
    if (filter != nullptr && *filter != '\0' && line.find(filter) == std::string::npos) continue;
    // 157 characters plus three dots keep a shortened line at exactly 160.
    if (line.size() > 160) line = line.substr(0, 157) + "...";
    std::printf("    | %s\n", line.c_str());
  }
}

std::string CodeName(int code) {
  switch (code) {
    case 0:
      return "0 (success)";
    case 1001:
      return "1001 (refused or member missing)";
    case 9999:
      return "9999 (post failed or answer not JSON)";
    default:
      return std::to_string(code);
  }
}

}  // namespace example

int main() {
  auto& s = example::sections();
  // Stability matters for equal orders: both the SD card and SMS sections use 60 and keep the
  // sequence in which they registered.
  std::stable_sort(s.begin(), s.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  for (auto& e : s) {
    std::printf("\n== %s ==\n", e.title);
    e.run();
  }
  return 0;
}
