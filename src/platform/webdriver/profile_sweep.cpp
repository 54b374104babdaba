#include "platform/webdriver/profile_sweep.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "tarnwick-browser-";
constexpr std::string_view kUserDataDir = "--user-data-dir=";
// mkdtemp's six letters and digits.
constexpr std::size_t kUniqueLength = 6;

using FileId = std::pair<dev_t, ino_t>;

bool IsProfileName(const std::string& name) {
  return name.size() == kPrefix.size() + kUniqueLength && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         std::all_of(name.begin() + kPrefix.size(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::optional<FileId> IdOf(const fs::path& path, bool followLink) {
  struct stat info {};
  if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// One word of a command line: when it gives a profile folder, that folder's identity is noted. A
// relative folder is the process's own working folder's.
void NoteUserDataDir(std::string_view word, const fs::path& process, std::set<FileId>& inUse) {
  if (word.substr(0, kUserDataDir.size()) != kUserDataDir) return;
  const fs::path folder(std::string(word.substr(kUserDataDir.size())));
  if (folder.empty()) return;
  if (const auto id = IdOf(folder.is_absolute() ? folder : process / "cwd" / folder, true)) inUse.insert(*id);
}

// The folders that running processes were given as "--user-data-dir=". A browser's main process
// keeps its arguments apart; its helpers show theirs as one line of words. Nullopt when the
// processes cannot all be looked at.
std::optional<std::set<FileId>> FoldersInUse() {
  std::set<FileId> inUse;
  std::error_code error;
  fs::directory_iterator it("/proc", error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends meanwhile (or has ended, unreaped) reads as an empty line.
    std::ifstream in(it->path() / "cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t start = 0; start < line.size();) {
      const std::size_t stop = std::min(line.find('\0', start), line.size());
      const std::string_view argument(line.data() + start, stop - start);
      NoteUserDataDir(argument, it->path(), inUse);
      if (argument.find(' ') != std::string_view::npos) {
        for (std::size_t word = 0; word < argument.size();) {
          const std::size_t space = std::min(argument.find(' ', word), argument.size());
          NoteUserDataDir(argument.substr(word, space - word), it->path(), inUse);
          word = space + 1;
        }
      }
      start = stop + 1;
    }
  }
  if (error) return std::nullopt;
  return inUse;
}

}  // namespace

fs::path MakeProfileFolder(const fs::path& root) {
  std::string pattern = (root / (std::string(kPrefix) + std::string(kUniqueLength, 'X'))).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void SweepProfiles(const fs::path& root, const std::vector<fs::path>& started) {
  std::vector<std::pair<fs::path, struct stat>> candidates;
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!IsProfileName(it->path().filename().string())) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    candidates.emplace_back(it->path(), info);
  }
  if (candidates.empty()) return;

  std::set<FileId> seenRunning;
  for (const fs::path& profile : started)
    if (const auto id = IdOf(profile, false)) seenRunning.insert(*id);
  // Without the processes to look at, no browser is known to have ended.
  const std::optional<std::set<FileId>> inUse = FoldersInUse();
  if (!inUse) return;
  const std::time_t now = std::time(nullptr);
  const auto grace = std::chrono::duration_cast<std::chrono::seconds>(kProfileStartGrace).count();
  for (const auto& [path, info] : candidates) {
    const FileId id{info.st_dev, info.st_ino};
    if (inUse->count(id) != 0) continue;
    const bool young = now - info.st_mtime < grace;
    if (young && seenRunning.count(id) == 0) continue;
    std::error_code ignored;
    // remove_all takes a link inside the folder away as a link; it never goes where one points.
    fs::remove_all(path, ignored);
  }
}

}  // namespace tw
