// SPDX-License-Identifier: Apache-2.0
#include "harness/public_names.h"

#include <cctype>
#include <fstream>

namespace kvdtest {

std::set<std::string> ExportedNames() {
  std::ifstream in(KVD_SOURCE_DIR "/cmake/Device_UI_SDK.exports");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

namespace {

bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name a declaration line declares ("int KVD_GetSSID(char *buffer, ..."
// gives "KVD_GetSSID"): the line starts with its type, and only words,
// blanks and "*" come before the name and its "(". Empty for other lines.
std::string DeclaredName(const std::string& line) {
  if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') ||
      line.rfind("typedef", 0) == 0)
    return "";
  size_t paren = line.find('(');
  if (paren == std::string::npos) return "";
  size_t end = paren;
  while (end > 0 && line[end - 1] == ' ') --end;
  size_t begin = end;
  while (begin > 0 && IsWord(line[begin - 1])) --begin;
  if (begin == end || begin == 0) return "";  // no name, or no type before it
  for (size_t i = 0; i < begin; ++i)
    if (!IsWord(line[i]) && line[i] != ' ' && line[i] != '*') return "";
  return line.substr(begin, end - begin);
}

}  // namespace

std::set<std::string> DeclaredFunctions(const std::string& header, const std::string& section) {
  std::ifstream in(KVD_SOURCE_DIR "/include/" + header);
  std::set<std::string> names;
  bool inside = section.empty();
  for (std::string line; std::getline(in, line);) {
    // "/** @defgroup <id> <title>": a family, or one of its parts when the
    // title goes on from the family's ("Wi-Fi radio" in "Wi-Fi").
    const std::string group = "/** @defgroup ";
    if (line.rfind(group, 0) == 0) {
      size_t space = line.find(' ', group.size());
      std::string title = space == std::string::npos ? "" : line.substr(space + 1);
      inside = section.empty() || title == section || title.rfind(section + " ", 0) == 0;
      continue;
    }
    std::string name = DeclaredName(line);
    if (inside && !name.empty()) names.insert(name);
  }
  return names;
}

}  // namespace kvdtest
