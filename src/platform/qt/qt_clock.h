#pragma once
#include <vector>

#include "platform/clock.h"

class QEventLoop;

namespace tw {

// The wall clock. A pause runs a local event loop until its time is up, so the program's windows
// repaint, move and answer during the whole wait; a stop request ends it at once. Made after the
// application object, on the thread of the windows.
class QtClock : public Clock {
 public:
  std::chrono::system_clock::time_point Now() override;
  void Pause(int milliseconds) override;
  void ProcessEvents() override;

 protected:
  void Interrupt() override;

 private:
  std::vector<QEventLoop*> loops_;  // the pauses that run now, innermost last
};

}  // namespace tw
