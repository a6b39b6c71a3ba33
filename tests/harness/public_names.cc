#include "harness/public_names.h"

#include <fstream>
#include <regex>

namespace kvdtest {

std::set<std::string> ExportedNames() {
  std::ifstream in(KVD_SOURCE_DIR "/cmake/Device_UI_SDK.exports");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

std::set<std::string> DeclaredFunctions(const std::string& header, const std::string& section) {
  std::ifstream in(KVD_SOURCE_DIR "/include/" + header);
  // A declaration starts its line with its type: "int KVD_GetSSID(char *buffer, ...".
  const std::regex declaration(R"(^[A-Za-z_][\w \*]*?\b([A-Za-z_]\w*)\()");
  std::set<std::string> names;
  bool inside = section.empty();
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("/* ==== ", 0) == 0) {
      inside = section.empty() || line.rfind("/* ==== " + section + " =", 0) == 0;
      continue;
    }
    std::smatch m;
    if (inside && std::regex_search(line, m, declaration) && line.find("typedef") != 0)
      names.insert(m[1]);
  }
  return names;
}

}  // namespace kvdtest
