#include "program/instance_lock.h"

#include "base/files/private_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace tw {
namespace {

namespace fs = std::filesystem;

enum class Taken { Locked, Held, Failed };

fs::path PrivateLockFolder() { return UserRuntimeFolder() / "locks"; }

// 64-bit FNV-1a: names the per-user lock of a folder path.
std::uint64_t PathHash(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The folder as one absolute path whatever way it was named (links resolved as far as they exist).
fs::path Canonical(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) absolute = fs::absolute(folder, ec).lexically_normal();
  std::string text = absolute.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Opens (creating when allowed) and locks a lock file; fd is set when Locked.
Taken TakeLock(const fs::path& file, bool mayCreate, int& fd, int& error) {
  fd = ::open(file.c_str(), O_RDWR | (mayCreate ? O_CREAT : 0) | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A lock file that cannot be written (a read-only folder) still takes a lock when it can be read.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = errno;
    return Taken::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    ::close(fd);
    fd = -1;
    return error == EWOULDBLOCK ? Taken::Held : Taken::Failed;
  }
  return Taken::Locked;
}

}  // namespace

fs::path InstanceLock::PrivateLockFile(const fs::path& programFolder) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock",
                static_cast<unsigned long long>(PathHash(Canonical(programFolder).string())));
  return PrivateLockFolder() / name;
}

InstanceLock::Attempt InstanceLock::Acquire(const fs::path& programFolder) {
  std::error_code ec;
  fs::create_directories(programFolder, ec);

  int privateFd = -1, privateError = 0;
  Taken privateLock = Taken::Failed;
  const fs::path privateFile = PrivateLockFile(programFolder);
  if (MakePrivateFolder(privateFile.parent_path().parent_path()) && MakePrivateFolder(privateFile.parent_path()))
    privateLock = TakeLock(privateFile, /*mayCreate=*/true, privateFd, privateError);
  else
    privateError = EACCES;
  if (privateLock == Taken::Held) return {Outcome::HeldByAnother, std::nullopt, {}};

  int folderFd = -1, folderError = 0;
  const Taken folderLock = TakeLock(programFolder / kFileName, /*mayCreate=*/true, folderFd, folderError);
  if (folderLock == Taken::Held) {
    if (privateFd >= 0) ::close(privateFd);
    return {Outcome::HeldByAnother, std::nullopt, {}};
  }
  if (privateLock == Taken::Locked || folderLock == Taken::Locked)
    return {Outcome::Acquired, InstanceLock(privateFd, folderFd), {}};
  return {Outcome::Unavailable, std::nullopt,
          (programFolder / kFileName).string() + ": " + std::strerror(folderError) + "; " + privateFile.string() +
              ": " + std::strerror(privateError)};
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : privateFd_(std::exchange(other.privateFd_, -1)), folderFd_(std::exchange(other.folderFd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (privateFd_ >= 0) ::close(privateFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    privateFd_ = std::exchange(other.privateFd_, -1);
    folderFd_ = std::exchange(other.folderFd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  // Closing the last descriptor of a lock releases it.
  if (privateFd_ >= 0) ::close(privateFd_);
  if (folderFd_ >= 0) ::close(folderFd_);
}

}  // namespace tw
