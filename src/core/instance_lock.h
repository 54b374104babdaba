#pragma once
// At most one running instance per program folder: an exclusive lock on a file there.
#include <filesystem>
#include <optional>

namespace tw {

class InstanceLock {
 public:
  // The lock file's name in the program folder.
  static constexpr const char* kFileName = "Tarnwick.lock";

  enum class Outcome { Acquired, HeldByAnother, Unavailable };
  struct Attempt;

  // Takes the lock without waiting. Creates the program folder when it is missing (the lock
  // must live somewhere). HeldByAnother when another process holds it; Unavailable when the
  // lock file cannot be opened (a read-only or missing folder).
  static Attempt Acquire(const std::filesystem::path& programFolder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct InstanceLock::Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::optional<InstanceLock> lock;  // set when Acquired; the lock holds while it lives
};

}  // namespace tw
