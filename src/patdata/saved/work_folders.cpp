#include "patdata/saved/work_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace tw {
namespace {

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

fs::path DefaultLzhWorkFolder() {
  fs::path base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fs::is_directory(runtime))
    base = runtime;
  else
    base = fs::temp_directory_path();
  return base / ("tarnwick-" + std::to_string(::geteuid())) / "Lzh";
}

fs::path UnpackFolder(const SavedOddsFolders& folders) { return folders.SaveDir / "Tmp"; }

void EmptyFolder(const fs::path& folder, bool alsoSubfolders) {
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (item.is_directory(ignored) && !item.is_symlink(ignored)) {
      if (alsoSubfolders) fs::remove_all(item.path(), ignored);
    } else {
      fs::remove(item.path(), ignored);
    }
  }
}

bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The work folder's parent is made private too, so nobody can swap the folder for a link.
  if (!MakePrivateFolder(folders.WorkDir.parent_path()) || !MakePrivateFolder(folders.WorkDir))
    return fail("LZH work folder is not a private folder: " + folders.WorkDir.string());
  std::error_code ec;
  fs::create_directories(UnpackFolder(folders), ec);
  if (!fs::is_directory(UnpackFolder(folders), ec))
    return fail("cannot create folder: " + UnpackFolder(folders).string());
  EmptyFolder(folders.WorkDir, true);
  EmptyFolder(UnpackFolder(folders), false);
  return true;
}

}  // namespace tw
