/*
 * Watches a list of files for changes and calls one handler once a burst of changes has died down.
 * Watch records the files and the handler, adds their existing folders to the watcher, then has
 * Arm watch each file that exists. Every notification re-arms the file watches and restarts the
 * settle timer, so the handler runs only after the timer has run out with no new notification.
 */
#include "platform/qt/qt_file_watcher.h"

#include <QFileInfo>
#include <QSet>

#include "platform/qt/qt_text.h"

namespace tw {

QtFileWatcher::QtFileWatcher(int settleMilliseconds) {
  settle_.setSingleShot(true);
  settle_.setInterval(settleMilliseconds);
  // Fires once, settleMilliseconds after the last notification of a burst.
  QObject::connect(&settle_, &QTimer::timeout, [this] {
    if (!handler_) return;
    // A copy: the handler may watch other files or stop.
    ChangeHandler handler = handler_;
    handler();
  });
  QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this](const QString&) { OnNotified(); });
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this](const QString&) { OnNotified(); });
}

QtFileWatcher::~QtFileWatcher() {
  settle_.stop();
  // Cuts both objects off from the lambdas, which use this, so that none of them runs while the
  // members are being destroyed.
  QObject::disconnect(&watcher_, nullptr, nullptr, nullptr);
  QObject::disconnect(&settle_, nullptr, nullptr, nullptr);
}

void QtFileWatcher::Watch(const std::vector<std::string>& files, ChangeHandler onChange) {
  // Clears the old files, folders and handler first, so a second Watch replaces the first rather
  // than adding to it.
  Stop();
  files_ = files;
  handler_ = std::move(onChange);
  // The folders tell of files that are created, removed or renamed into place.
  QSet<QString> folders;
  for (const std::string& file : files_) {
    const QString folder = QFileInfo(Q(file)).absolutePath();
    // A file whose folder does not exist is not noticed until Watch is called again.
    if (!folders.contains(folder) && QFileInfo(folder).isDir()) {
      folders.insert(folder);
      watcher_.addPath(folder);
    }
  }
  Arm();
}

void QtFileWatcher::Stop() {
  settle_.stop();
  handler_ = nullptr;
  files_.clear();
  const QStringList watched = watcher_.files() + watcher_.directories();
  if (!watched.isEmpty()) watcher_.removePaths(watched);
}

QStringList QtFileWatcher::WatchedPaths() const { return watcher_.files() + watcher_.directories(); }

void QtFileWatcher::Arm() {
  for (const std::string& file : files_) {
    const QString path = Q(file);
    // Removing and adding again drops a watch on a file that has been replaced.
    if (watcher_.files().contains(path)) watcher_.removePath(path);
    if (QFileInfo(path).isFile()) watcher_.addPath(path);
  }
}

void QtFileWatcher::OnNotified() {
  // After Stop, notifications that are still queued change nothing.
  if (!handler_) return;
  Arm();
  settle_.start();  // restarts the wait: the burst is told once it is over
}

}  // namespace tw
