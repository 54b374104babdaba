#pragma once
#include "platform/clock.h"

namespace tw {

// The wall clock; Pause sleeps, then lets the event loop handle what is pending once.
class QtClock : public Clock {
 public:
  std::chrono::system_clock::time_point Now() override;
  void Pause(int milliseconds) override;
  void ProcessEvents() override;
};

}  // namespace tw
