/*
 * Folder-path helpers that add a trailing separator, find the root of a Unix, drive-letter or
 * network path, test for and create folders, and wrap the folder-choice dialog. CreateFolderPath
 * builds on the first two: the root tells its loop where to start, and the trailing separator
 * makes the last level end at a separator too.
 */
#include "program/folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "base/text/numbers.h"

namespace tw {
namespace {

// ASCII only: bytes outside A–Z, including those of multibyte characters, are left as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '/' || text.back() == '\\'); }

}  // namespace

void EnsureTrailingSeparator(std::string& path) {
  // Trimming first means "dir/  " becomes "dir/" rather than "dir/  /".
  path = std::string(TrimRight(path));
  if (!EndsInSeparator(path)) path.push_back(kPathSeparator);
}

bool PathRoot(const std::string& path, std::string& root) {
  if (!path.empty() && path[0] == '/') {
    root = "/";
    return true;
  }
  const std::size_t first = path.find('\\');
  // From the first backslash: "D:\x" gives 3, "\\srv\share" gives 1, "D:" and "e" give 0.
  const std::size_t p = first == std::string::npos ? 0 : first + 1;  // 1-based, 0 when none
  if (p == 3) {
    if (path[1] != ':') return false;
    root = Lower(path.substr(0, 3));
    return true;
  }
  if (p == 2) return false;
  if (p == 1) {
    if (path.size() < 2 || path[1] != '\\') return false;
    const std::size_t qi = path.find('\\', 2);
    if (qi == std::string::npos) return false;
    const std::size_t q = qi + 1;
    // q < 4 rejects an empty server ("\\\x"); q at the end rejects "\\srv\" with nothing after the
    // server.
    if (q < 4 || q >= path.size()) return false;
    const std::size_t ri = path.find('\\', qi + 1);
    if (ri == std::string::npos) {
      // "\\srv\share" has no third backslash, so the whole path plus "\" is the root.
      root = Lower(path + "\\");
      return true;
    }
    const std::size_t r = ri + 1;
    // An empty share name, as in "\\srv\\x", has no root.
    if (r == q + 1) return false;
    root = Lower(path.substr(0, r));
    return true;
  }
  if (path.size() == 1) {
    root = Lower(path + ":\\");
    return true;
  }
  if (path.size() >= 2 && path[1] == ':') {
    root = Lower(path.substr(0, 2) + "\\");
    return true;
  }
  return false;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool CreateFolderPath(const std::string& path) {
  std::string full = path;
  EnsureTrailingSeparator(full);
  std::string root;
  // A path without a known root is treated as relative, so the search below starts at character 0.
  if (!PathRoot(full, root)) root.clear();
  // For "/a/b" the text is "/a/b/", the root "/" is skipped, and levels "/a" then "/a/b" are
  // visited.
  for (std::size_t at = full.find(kPathSeparator, root.size()); at != std::string::npos;
       at = full.find(kPathSeparator, at + 1)) {
    const std::string level = full.substr(0, at);
    if (level.empty() || FolderExists(level)) continue;
    ::mkdir(level.c_str(), 0777);  // failures are skipped; the levels below then fail too
  }
  return true;
}

std::string BrowseForFolder(Dialogs& dialogs, const std::string& prompt, const std::string& startFolder) {
  // An empty prompt falls back to kBrowseForFolderPrompt; an empty result means the user
  // cancelled.
  std::string chosen = dialogs.ChooseFolder(prompt.empty() ? kBrowseForFolderPrompt : prompt, startFolder);
  if (chosen.empty()) return {};
  if (!EndsInSeparator(chosen)) chosen.push_back(kPathSeparator);
  return chosen;
}

}  // namespace tw
