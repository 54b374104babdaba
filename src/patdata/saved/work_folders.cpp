#include "patdata/saved/work_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

#include "base/files/private_folder.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Work folders are named kRunPrefix + ten random letters and digits.
constexpr const char* kRunPrefix = "run-";

std::string RandomRunName() {
  static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                            static_cast<std::uint64_t>(::getpid()));
  std::string name = kRunPrefix;
  for (int i = 0; i < 10; ++i) name.push_back(digits[generator() % 36]);
  return name;
}

// True when name in the folder dir is still the folder open as folder (not removed, not replaced).
bool StillNamed(int dir, const std::string& name, int folder) {
  struct stat named {
  }, open{};
  return ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(folder, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino && open.st_nlink > 0;
}

int LockFolder(int folder, int how) {
  int rc;
  do rc = ::flock(folder, how);
  while (rc != 0 && errno == EINTR);
  return rc;
}

// Removes the work folders in root that no run holds locked: those of runs that ended without
// removing theirs. A folder whose lock cannot be taken at once belongs to a run going on now, or
// lies on a file system without locks; either way it stays.
void RemoveAbandonedWorkFolders(int root) {
  std::vector<std::string> names;
  DIR* listing = ::fdopendir(::dup(root));
  if (!listing) return;
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.rfind(kRunPrefix, 0) == 0) names.push_back(name);
  }
  ::closedir(listing);
  for (const auto& name : names) {
    FolderHandle folder(::openat(root, name.c_str(), kFolderFlags));
    if (!folder.ok() || LockFolder(folder.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!StillNamed(root, name, folder.get())) continue;
    EmptyFolderAt(folder.get(), true);
    ::unlinkat(root, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

fs::path DefaultLzhWorkFolder() { return UserRuntimeFolder() / "Lzh"; }

fs::path UnpackFolder(const SavedOddsFolders& folders) { return folders.SaveDir / "Tmp"; }

FolderHandle OpenUnpackFolder(const SavedOddsFolders& folders, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return FolderHandle();
  };
  const fs::path unpack = UnpackFolder(folders);
  std::error_code ec;
  fs::create_directories(folders.SaveDir, ec);
  if (::mkdir(unpack.c_str(), 0755) != 0 && errno != EEXIST)
    return fail("cannot create folder " + unpack.string() + ": " + std::generic_category().message(errno));
  FolderHandle dir(::open(unpack.c_str(), kFolderFlags));
  if (dir.ok()) return dir;
  const int openError = errno;
  struct stat st {};
  if (::lstat(unpack.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return fail("the unpack folder " + unpack.string() +
                " is a symbolic link; the program's own folders are never followed through links");
  if (openError == ENOTDIR) return fail("the unpack folder " + unpack.string() + " is not a folder");
  return fail("cannot open folder " + unpack.string() + ": " + std::generic_category().message(openError));
}

void EmptyFolderAt(int dir, bool alsoSubfolders) {
  DIR* listing = ::fdopendir(::dup(dir));
  if (!listing) return;
  // The copy shares its reading position with dir, which an earlier listing left at the end.
  ::rewinddir(listing);
  std::vector<std::string> files, folders;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    (S_ISDIR(st.st_mode) ? folders : files).push_back(name);
  }
  ::closedir(listing);
  for (const auto& name : files) ::unlinkat(dir, name.c_str(), 0);
  if (!alsoSubfolders) return;
  for (const auto& name : folders) {
    FolderHandle sub(::openat(dir, name.c_str(), kFolderFlags));
    if (!sub.ok()) continue;
    EmptyFolderAt(sub.get(), true);
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

void EmptyFolder(const fs::path& folder, bool alsoSubfolders) {
  FolderHandle dir(::open(folder.c_str(), kFolderFlags));
  if (dir.ok()) EmptyFolderAt(dir.get(), alsoSubfolders);
}

namespace {

// Creates root and the folder above it when missing and opens root; false when either is not a
// private folder of ours.
bool OpenPrivateRoot(const fs::path& root, FolderHandle& handle) {
  // The parent is made private too, so nobody can swap the folder for a link.
  if (!MakePrivateFolder(root.parent_path()) || !MakePrivateFolder(root)) return false;
  handle = FolderHandle(::open(root.c_str(), kFolderFlags));
  struct stat st {};
  return handle.ok() && ::fstat(handle.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string NotPrivate(const fs::path& root) { return "LZH work folder is not a private folder: " + root.string(); }

}  // namespace

bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  FolderHandle root;
  if (!OpenPrivateRoot(folders.WorkDir, root)) return fail(NotPrivate(folders.WorkDir));
  std::string why;
  FolderHandle unpack = OpenUnpackFolder(folders, &why);
  if (!unpack.ok()) return fail(why);
  EmptyFolderAt(unpack.get(), false);
  return true;
}

LzhWorkFolder LzhWorkFolder::Make(const fs::path& root, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return LzhWorkFolder();
  };
  LzhWorkFolder work;
  if (!OpenPrivateRoot(root, work.root_)) return fail(NotPrivate(root));
  RemoveAbandonedWorkFolders(work.root_.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = RandomRunName();
    if (::mkdirat(work.root_.get(), name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return fail("cannot create an LZH work folder in " + root.string() + ": " +
                  std::generic_category().message(errno));
    }
    FolderHandle folder(::openat(work.root_.get(), name.c_str(), kFolderFlags));
    if (!folder.ok()) continue;
    // Until the lock is held, another run may take the new folder for an abandoned one and remove
    // it; then a new one is made. A file system without locks leaves the folder unlocked, which
    // also keeps other runs from removing it.
    LockFolder(folder.get(), LOCK_EX);
    if (!StillNamed(work.root_.get(), name, folder.get())) continue;
    work.folder_ = std::move(folder);
    work.name_ = name;
    work.path_ = root / name;
    return work;
  }
  return fail("cannot create an LZH work folder in " + root.string());
}

LzhWorkFolder::~LzhWorkFolder() { Remove(); }

LzhWorkFolder& LzhWorkFolder::operator=(LzhWorkFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    root_ = std::move(other.root_);
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
  }
  return *this;
}

void LzhWorkFolder::Empty() const {
  if (folder_.ok()) EmptyFolderAt(folder_.get(), true);
}

void LzhWorkFolder::Remove() {
  if (!folder_.ok()) return;
  // Removed while still locked, so that no other run takes it for an abandoned one meanwhile.
  EmptyFolderAt(folder_.get(), true);
  ::unlinkat(root_.get(), name_.c_str(), AT_REMOVEDIR);
  folder_ = FolderHandle();
}

}  // namespace tw
