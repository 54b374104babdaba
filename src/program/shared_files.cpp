/*
 * Locates shared data folders next to the installed program, falling back to a folder the caller
 * gives.
 */
#include "program/shared_files.h"

#include <system_error>

namespace tw {

namespace fs = std::filesystem;

fs::path SharedFilesFolder(const fs::path& programFile) {
  // "/usr/bin/tarnwick" gives "/usr/share/tarnwick"; lexically_normal folds the ".." without
  // looking at the filesystem.
  return (programFile.parent_path() / ".." / "share" / "tarnwick").lexically_normal();
}

fs::path FindSharedFolder(const fs::path& programFile, std::string_view name, const fs::path& fallback) {
  std::error_code ec;
  if (!programFile.empty()) {
    const fs::path installed = SharedFilesFolder(programFile) / fs::path(name);
    if (fs::is_directory(installed, ec)) return installed;
  }
  // When neither place is a folder the result is empty; an empty programFile skips the installed
  // place.
  if (!fallback.empty() && fs::is_directory(fallback, ec)) return fallback;
  return {};
}

fs::path RunningProgramFile() {
  std::error_code ec;
  // On any error the result is empty, which FindSharedFolder treats as having no installed place.
  fs::path file = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : file;
}

}  // namespace tw
