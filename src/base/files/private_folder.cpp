/*
 * Creates the per-user working folder (under the runtime or temporary folder, named with the
 * effective uid) and checks that it is a private folder.
 */
#include "base/files/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace tw {

bool MakePrivateFolder(const std::filesystem::path& dir) {
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // The mkdir result is not checked, because an existing folder is fine. lstat does not follow a
  // link, so a link or another user's folder fails here. Group or other bits, such as mode 0755,
  // are narrowed to 0700 rather than refused.
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

std::filesystem::path UserRuntimeFolder() {
  std::filesystem::path base;
  std::error_code ec;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && *runtime && std::filesystem::is_directory(runtime, ec))
    base = runtime;
  else
    base = std::filesystem::temp_directory_path(ec);
  return base / ("tarnwick-" + std::to_string(::geteuid()));
}

}  // namespace tw
