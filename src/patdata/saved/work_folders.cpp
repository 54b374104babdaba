#include "patdata/saved/work_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tw {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Creates dir with mode 0700 when missing; true when it is then a real folder of ours that no
// one else can enter.
bool MakePrivateFolder(const fs::path& dir) {
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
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

fs::path DefaultLzhWorkFolder() {
  fs::path base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fs::is_directory(runtime))
    base = runtime;
  else
    base = fs::temp_directory_path();
  return base / ("tarnwick-" + std::to_string(::geteuid())) / "Lzh";
}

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

bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The work folder's parent is made private too, so nobody can swap the folder for a link.
  if (!MakePrivateFolder(folders.WorkDir.parent_path()) || !MakePrivateFolder(folders.WorkDir))
    return fail("LZH work folder is not a private folder: " + folders.WorkDir.string());
  std::string why;
  FolderHandle unpack = OpenUnpackFolder(folders, &why);
  if (!unpack.ok()) return fail(why);
  EmptyFolder(folders.WorkDir, true);
  EmptyFolderAt(unpack.get(), false);
  return true;
}

}  // namespace tw
