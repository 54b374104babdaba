#include "platform/qt/qt_clock.h"

#include <QCoreApplication>
#include <thread>

namespace tw {

std::chrono::system_clock::time_point QtClock::Now() { return std::chrono::system_clock::now(); }

void QtClock::Pause(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  ProcessEvents();
}

void QtClock::ProcessEvents() { QCoreApplication::processEvents(); }

}  // namespace tw
