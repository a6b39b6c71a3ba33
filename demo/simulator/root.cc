// SPDX-License-Identifier: Apache-2.0
// The simulator's root folder: where it is when KIV_ROOT is not set, and
// which folders kiv-sim may take and remove again.
//
// The default is private to the user: $XDG_RUNTIME_DIR/kiv-demo when the
// runtime folder is the user's own, else $HOME/.cache/kiv-demo. A root that
// kiv-sim takes holds the marker file ".kiv-demo-root": "made" when kiv-sim
// created the folder (the whole folder is removed at the end), "adopted"
// when it was an empty folder already (only its contents are removed).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim_internal.h"

namespace sim {
namespace {

constexpr const char* kMarker = ".kiv-demo-root";

// An absolute folder of this user that no one else can write to.
bool PrivateFolder(const char* path) {
  struct stat st;
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

std::string MarkerOf(const std::string& root) {
  std::ifstream in(root + "/" + kMarker);
  std::string word;
  in >> word;
  return word;
}

bool WriteMarker(const std::string& root, const char* word) {
  int fd = open((root + "/" + kMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, word, std::strlen(word)) == static_cast<ssize_t>(std::strlen(word));
  close(fd);
  return ok;
}

// Removes everything inside `root` but the marker.
void ClearContents(const std::string& root) {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(root, ec))
    if (entry.path().filename() != kMarker) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

std::string DefaultRoot() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (PrivateFolder(runtime)) return std::string(runtime) + "/kiv-demo";
  const char* home = std::getenv("HOME");
  struct stat st;
  if (home && home[0] == '/' && stat(home, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == geteuid())
    return std::string(home) + "/.cache/kiv-demo";
  return "";
}

std::string Root() {
  const char* root = std::getenv("KIV_ROOT");
  if (root && *root) return root;
  return DefaultRoot();
}

std::string TakeRoot(const std::string& root) {
  if (root.empty())
    return "no private folder for the simulator's root (neither $XDG_RUNTIME_DIR nor $HOME is "
           "the user's own): set KIV_ROOT to a new or empty folder";
  struct stat st;
  if (lstat(root.c_str(), &st) != 0) {
    if (errno != ENOENT) return "KIV_ROOT=" + root + ": " + std::strerror(errno);
    std::filesystem::path parent = std::filesystem::path(root).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (mkdir(root.c_str(), 0700) != 0)
      return "cannot create the root KIV_ROOT=" + root + ": " + std::strerror(errno);
    if (!WriteMarker(root, "made")) return "cannot write in KIV_ROOT=" + root;
    return "";
  }
  if (!S_ISDIR(st.st_mode)) return "KIV_ROOT=" + root + " is not a folder";
  if (st.st_uid != geteuid()) return "KIV_ROOT=" + root + " belongs to another user";
  if (!MarkerOf(root).empty()) {
    if (ControlAnswers())
      return "a simulator already runs under KIV_ROOT=" + root +
             " (quit it first, or set KIV_ROOT to another folder)";
    ClearContents(root);  // left by a run that was killed
    return "";
  }
  std::error_code ec;
  if (!std::filesystem::is_empty(root, ec))
    return "KIV_ROOT=" + root +
           " is not empty and was not made by the simulator: refusing to use it (its files "
           "would be removed at the end); name a new or empty folder";
  if (!WriteMarker(root, "adopted")) return "cannot write in KIV_ROOT=" + root;
  return "";
}

void ReleaseRoot(const std::string& root) {
  std::string marker = MarkerOf(root);
  std::error_code ec;
  if (marker == "made") {
    std::filesystem::remove_all(root, ec);
  } else if (marker == "adopted") {
    ClearContents(root);
    std::filesystem::remove(root + "/" + kMarker, ec);
  }
}

}  // namespace sim
