#include "patdata/readers/find_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {
namespace {

// A change made this long before a listing has surely moved the folder's time stamp before the
// listing, whatever the file system's granularity (FAT keeps two seconds) or the coarse clock
// the kernel stamps with.
constexpr long long kSettledNanoseconds = 2'000'000'000LL;
// More folders than this and the kept listings are dropped together: a program reads a handful.
constexpr std::size_t kMaxFolders = 64;

std::string FoldedCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

struct Entry {
  std::string name;
  unsigned char type = DT_UNKNOWN;  // as the listing gave it
};

struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  long long modified = 0;  // the folder's st_mtim when the listing was made
  bool settled = false;    // modified lies kSettledNanoseconds or more before the listing
  std::unordered_map<std::string, std::vector<Entry>> byFoldedName;  // each vector in name order
};

// Lists folder (whose stat is st, taken before the listing, so that a change during it leaves
// the listing out of date rather than wrong); false when it cannot be read.
bool MakeListing(const std::string& folder, const struct stat& st, long long now, Listing& listing) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  listing = Listing();
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.modified = Nanoseconds(st.st_mtim);
  listing.settled = now - listing.modified >= kSettledNanoseconds;
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    listing.byFoldedName[FoldedCase(name)].push_back({std::string(name), d->d_type});
  }
  ::closedir(dir);
  for (auto& [folded, entries] : listing.byFoldedName)
    if (entries.size() > 1)
      std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A regular file by the listing's type; links (followed, as opening does) and file systems
// that give no type are asked.
bool IsRegular(const std::string& folder, const Entry& entry) {
  if (entry.type == DT_REG) return true;
  if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::stat(InFolder(folder, entry.name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name to open among the listing's entries: the wanted name itself when it is a regular
// file, else the first regular one in name order; empty when none is.
std::string Pick(const std::string& folder, const Listing& listing, const std::string& name) {
  const auto it = listing.byFoldedName.find(FoldedCase(name));
  if (it == listing.byFoldedName.end()) return {};
  const std::vector<Entry>& entries = it->second;
  for (const Entry& e : entries)
    if (e.name == name && IsRegular(folder, e)) return e.name;
  for (const Entry& e : entries)
    if (IsRegular(folder, e)) return e.name;
  return {};
}

class Listings {
 public:
  std::string Find(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock is read before the folder's stat, so that any change after the stat happens
    // after now.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      kept_.erase(folder);
      return {};
    }
    auto it = kept_.find(folder);
    const bool current = it != kept_.end() && it->second.device == st.st_dev && it->second.inode == st.st_ino &&
                         it->second.modified == Nanoseconds(st.st_mtim);
    if (current) {
      std::string found = Pick(folder, it->second, name);
      // A listing that no change of the same tick can have escaped is believed; from any other, a
      // miss lists the folder again and a name found is looked at first.
      if (it->second.settled) return found;
      struct stat there {};
      if (!found.empty() && ::stat(InFolder(folder, found).c_str(), &there) == 0 && S_ISREG(there.st_mode))
        return found;
    }
    if (it == kept_.end()) {
      if (kept_.size() >= kMaxFolders) kept_.clear();
      it = kept_.emplace(folder, Listing()).first;
    }
    if (!MakeListing(folder, st, Nanoseconds(now), it->second)) {
      kept_.erase(it);
      return {};
    }
    return Pick(folder, it->second, name);
  }

  void Forget(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.erase(folder);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, Listing> kept_;
};

Listings& KeptListings() {
  static Listings listings;
  return listings;
}

// Splits path into its folder ("." when it names none, "/" for the root) and its file name.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const auto [folder, name] = FolderAndName(path);
  if (name.empty()) return std::nullopt;
  const std::string found = KeptListings().Find(folder, name);
  if (found.empty()) return std::nullopt;
  if (found == name) return path;
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(path).parent_path();
  return ((parent.empty() ? fs::path(".") : parent) / found).string();
}

void ForgetFolderListing(const std::string& path) { KeptListings().Forget(FolderAndName(path).first); }

}  // namespace tw
