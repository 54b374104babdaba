#pragma once
// At most one running instance per program folder: exclusive locks that die with the process.
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

class InstanceLock {
 public:
  // The lock file's name in the program folder.
  static constexpr const char* kFileName = "Tarnwick.lock";

  enum class Outcome { Acquired, HeldByAnother, Unavailable };
  struct Attempt;

  // Takes the lock without waiting. Two locks guard a folder: one in a private per-user folder
  // (under $XDG_RUNTIME_DIR, else the temporary folder), named after the folder's absolute path,
  // which works whatever the folder's permissions; and the lock file in the folder itself (created
  // when missing, with the folder), which also keeps out copies run by other users. A lock file
  // that cannot be written is still locked when it can be read. HeldByAnother when another
  // process holds either; Unavailable, with the reason, when neither could be taken.
  static Attempt Acquire(const std::filesystem::path& programFolder);

  // Where the per-user lock of a folder lives (the folder need not exist).
  static std::filesystem::path PrivateLockFile(const std::filesystem::path& programFolder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  InstanceLock(int privateFd, int folderFd) : privateFd_(privateFd), folderFd_(folderFd) {}
  int privateFd_ = -1;
  int folderFd_ = -1;
};

struct InstanceLock::Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::optional<InstanceLock> lock;  // set when Acquired; the lock holds while it lives
  std::string error;                 // why, when Unavailable
};

}  // namespace tw
