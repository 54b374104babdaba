#pragma once
// Being told when files change on disk: the odds files that the PAT software rewrites during the
// day. The watcher is driven by the desktop's event loop (file-system notifications, never
// polling); the handler runs on the user-interface thread.
#include <functional>
#include <string>
#include <vector>

namespace tw {

class FileWatcher {
 public:
  using ChangeHandler = std::function<void()>;

  virtual ~FileWatcher() = default;

  // Watches these files (replacing what was watched before). A file that does not exist yet is
  // noticed when it is created; a file replaced by another one (written beside it and renamed
  // over it) stays watched. After a burst of changes has settled the handler runs once; it may
  // call Watch or Stop.
  virtual void Watch(const std::vector<std::string>& files, ChangeHandler onChange) = 0;
  // Watches nothing; a change that has not been told yet is not told.
  virtual void Stop() = 0;
  // The files being watched, as given to Watch; empty after Stop.
  virtual std::vector<std::string> Files() const = 0;
};

}  // namespace tw
