/*
 * Acquire opens a lock file in the program folder and takes a non-blocking exclusive flock on it;
 * the object then owns the descriptor, a move hands it on, and the destructor closes it.
 */
#include "core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tw {

InstanceLock::Attempt InstanceLock::Acquire(const std::filesystem::path& programFolder) {
  std::error_code ec;
  std::filesystem::create_directories(programFolder, ec);
  const std::filesystem::path file = programFolder / kFileName;
  // O_NOFOLLOW refuses a symbolic link at the lock path; O_CLOEXEC keeps started programs from
  // inheriting the descriptor.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return {Outcome::Unavailable, std::nullopt};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return {held ? Outcome::HeldByAnother : Outcome::Unavailable, std::nullopt};
  }
  return {Outcome::Acquired, InstanceLock(fd)};
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace tw
