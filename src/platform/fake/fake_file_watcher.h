#pragma once
#include <utility>

#include "platform/file_watcher.h"

namespace tw {

// Records what it is asked to watch; a test tells it when the files changed.
class FakeFileWatcher : public FileWatcher {
 public:
  int watchCalls = 0;
  int stopCalls = 0;

  void Watch(const std::vector<std::string>& files, ChangeHandler onChange) override {
    ++watchCalls;
    files_ = files;
    handler_ = std::move(onChange);
  }
  void Stop() override {
    ++stopCalls;
    files_.clear();
    handler_ = nullptr;
  }
  std::vector<std::string> Files() const override { return files_; }
  bool Watching() const { return static_cast<bool>(handler_); }

  // The watched files changed and the burst has settled: runs the handler (a copy, so that the
  // handler may watch again or stop). False when nothing is watched.
  bool Change() {
    if (!handler_) return false;
    ChangeHandler handler = handler_;
    handler();
    return true;
  }

 private:
  std::vector<std::string> files_;
  ChangeHandler handler_;
};

}  // namespace tw
