#pragma once
// FileWatcher on QFileSystemWatcher (inotify on Linux): the files and their folders are watched,
// so a file that is created, written in place or replaced by a rename is noticed. A burst of
// notifications is told once, when a single-shot timer has run out without a new one.
#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/file_watcher.h"

namespace tw {

class QtFileWatcher : public FileWatcher {
 public:
  static constexpr int kSettleMilliseconds = 200;

  explicit QtFileWatcher(int settleMilliseconds = kSettleMilliseconds);
  ~QtFileWatcher() override;
  QtFileWatcher(const QtFileWatcher&) = delete;
  QtFileWatcher& operator=(const QtFileWatcher&) = delete;

  void Watch(const std::vector<std::string>& files, ChangeHandler onChange) override;
  void Stop() override;
  std::vector<std::string> Files() const override { return files_; }

  // What QFileSystemWatcher watches now (files and folders), for tests.
  QStringList WatchedPaths() const;

 private:
  // Watches every wanted file that exists now, afresh: a file renamed over a watched one is
  // another file, and the watch on the old one is gone with it.
  void Arm();
  void OnNotified();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  std::vector<std::string> files_;
  ChangeHandler handler_;
};

}  // namespace tw
