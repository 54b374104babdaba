/*
 * Writes files so they survive a crash. Bytes go to a temporary file in the target's folder and
 * are flushed to disk, then moved into place by rename. After the move the folder itself is
 * flushed so the new name is recorded. WriteTemporaryFile must run first; ReplaceWithTemporary
 * overwrites an existing target, while RenameNoReplace refuses one with EEXIST. Each returns 0 or
 * an errno value.
 */
#include "base/files/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tw {
namespace fs = std::filesystem;

namespace {

// Failures to open or sync the folder are ignored; the file's own data was already synced.
void SyncFolderOf(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

int WriteTemporaryFile(const fs::path& folder, std::string_view prefix, std::string_view bytes, mode_t mode,
                       fs::path& temporary) {
  // Example: folder "data" and prefix "log." give "data/log.XXXXXX", whose last six characters
  // mkostemp replaces with a unique suffix. An empty folder means the current one.
  std::string pattern = ((folder.empty() ? fs::path(".") : folder) / (std::string(prefix) + "XXXXXX")).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) return errno;
  // On any later failure the descriptor is closed and the partial file removed, so a failed call
  // leaves no temporary behind.
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  };
  if (::fchmod(fd, mode) != 0) return fail(errno);
  std::size_t done = 0;
  // write may accept fewer bytes than asked, so the loop resumes at done; an interrupted write is
  // retried.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  // A close error also counts as a failure, since delayed write errors can surface there.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(pattern.c_str());
    return error;
  }
  temporary = pattern;
  return 0;
}

int ReplaceWithTemporary(const fs::path& temporary, const fs::path& target) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolderOf(target);
  return 0;
}

int RenameNoReplace(const fs::path& temporary, const fs::path& target) {
  // RENAME_NOREPLACE checks and moves in one step, failing with EEXIST when the target already
  // exists.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolderOf(target);
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // File systems without the no-replace rename: a hard link fails on an existing name too.
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    SyncFolderOf(target);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // No hard links either (for example a Windows share): check, then rename.
  std::error_code ec;
  // On every failure return from this function the temporary stays in place for the caller to
  // handle.
  if (fs::exists(target, ec)) return EEXIST;
  if (::rename(temporary.c_str(), target.c_str()) == 0) return 0;
  return errno;
}

}  // namespace tw
