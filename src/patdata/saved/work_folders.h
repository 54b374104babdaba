#pragma once
// The folders of saved odds: the private LZH work folder and the unpack folder SaveDir + "Tmp/".
#include <filesystem>
#include <string>
#include <utility>

namespace tw {

struct SavedOddsFolders {
  std::filesystem::path OddsDir;  // the live PAT files
  std::filesystem::path SaveDir;  // the archives; the unpack folder is SaveDir + "Tmp/"
  std::filesystem::path WorkDir;  // LZH work folder; DefaultLzhWorkFolder() unless a test sets it
};

// <runtime dir or temp dir>/tarnwick-<uid>/Lzh: a folder only this user can enter (mode 0700),
// used instead of a shared system temp folder so that no other user can plant or read files.
std::filesystem::path DefaultLzhWorkFolder();

// SaveDir + "Tmp/": holds the files of the archive opened last.
std::filesystem::path UnpackFolder(const SavedOddsFolders& folders);

// A folder open as a descriptor, closed at the end of its scope.
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The unpack folder, created when missing (SaveDir too) and opened without following a link: the
// program's own folder is never a link to somewhere else, so a link there (or anything else that
// is not a folder) is refused, with the reason in error.
FolderHandle OpenUnpackFolder(const SavedOddsFolders& folders, std::string* error = nullptr);

// Creates the work folder (private: mode 0700, owned by this user, not a link) and the unpack
// folder when missing, then deletes every file in the work folder and every file in the unpack
// folder. False (with error) when a folder cannot be created, the work folder is not private or
// the unpack folder is a link.
bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error = nullptr);

// Removes every file (and, when alsoSubfolders, every sub-folder with all it holds) of a folder. A
// link is removed as a link, never followed: neither the folder itself nor anything in it.
void EmptyFolder(const std::filesystem::path& folder, bool alsoSubfolders);
// The same for a folder open as dir.
void EmptyFolderAt(int dir, bool alsoSubfolders);

}  // namespace tw
