#include "platform/qt/qt_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace tw {

std::chrono::system_clock::time_point QtClock::Now() { return std::chrono::system_clock::now(); }

void QtClock::Pause(int milliseconds) {
  if (milliseconds <= 0 || StopRequested()) {
    ProcessEvents();
    return;
  }
  // The loop sleeps until an event comes (input, repaint, a timer) and handles it at once; the
  // timer ends the pause. Leaving the application's loop (QCoreApplication::exit) ends it too.
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  end.start(milliseconds);
  loops_.push_back(&loop);
  loop.exec();
  loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
}

void QtClock::ProcessEvents() { QCoreApplication::processEvents(); }

void QtClock::Interrupt() {
  // Every pause that runs, the outer ones too: each returns as soon as the inner ones have.
  for (QEventLoop* loop : loops_) loop->quit();
}

}  // namespace tw
