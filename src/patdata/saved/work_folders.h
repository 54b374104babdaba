#pragma once
// The folders of saved odds: the private LZH work folders and the unpack folder SaveDir + "Tmp/".
#include <filesystem>
#include <string>
#include <utility>

namespace tw {

struct SavedOddsFolders {
  std::filesystem::path OddsDir;  // the live PAT files
  std::filesystem::path SaveDir;  // the archives; the unpack folder is SaveDir + "Tmp/"
  // Where each save or opening makes an LZH work folder of its own (LzhWorkFolder);
  // DefaultLzhWorkFolder() unless a test sets it.
  std::filesystem::path WorkDir;
};

// <runtime dir or temp dir>/tarnwick-<uid>/Lzh: a folder only this user can enter (mode 0700),
// used instead of a shared system temp folder so that no other user can plant or read files. Every
// run of the user shares it; the work itself happens in a folder of each run's own inside it.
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

// Creates WorkDir and the folder above it (private: mode 0700, owned by this user, not a link) and
// the unpack folder when missing, then deletes every file in the unpack folder. WorkDir's contents
// are left alone: they are the work folders of runs going on now. False (with error) when a folder
// cannot be created, WorkDir is not private or the unpack folder is a link.
bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error = nullptr);

// The LZH work folder of one save or one opening: a new folder "run-XXXXXXXXXX" (mode 0700) inside
// WorkDir, so that runs going on at the same time, in this process or others, never see each
// other's files. It is locked (flock) for as long as it lives and removed, with all it holds, when
// it goes out of scope. The folder of a run that died is no longer locked: the next run that makes
// a work folder removes it.
class LzhWorkFolder {
 public:
  // Makes a work folder inside root, creating root as PrepareWorkFolders does; one that is not
  // ok() (with error) when root is not private or the folder cannot be made.
  static LzhWorkFolder Make(const std::filesystem::path& root, std::string* error = nullptr);

  LzhWorkFolder() = default;
  ~LzhWorkFolder();
  LzhWorkFolder(LzhWorkFolder&& other) noexcept = default;
  LzhWorkFolder& operator=(LzhWorkFolder&& other) noexcept;

  bool ok() const { return folder_.ok(); }
  const std::filesystem::path& path() const { return path_; }
  // Removes everything inside the folder.
  void Empty() const;

 private:
  void Remove();

  FolderHandle root_;
  FolderHandle folder_;  // locked while open
  std::string name_;
  std::filesystem::path path_;
};

// Removes every file (and, when alsoSubfolders, every sub-folder with all it holds) of a folder. A
// link is removed as a link, never followed: neither the folder itself nor anything in it.
void EmptyFolder(const std::filesystem::path& folder, bool alsoSubfolders);
// The same for a folder open as dir.
void EmptyFolderAt(int dir, bool alsoSubfolders);

}  // namespace tw
