#pragma once
// Wall clock and the pause used by every automation sequence.
#include <chrono>

namespace tw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point Now() = 0;
  // Sleeps for the given milliseconds, then processes pending window events once.
  virtual void Pause(int milliseconds) = 0;
  // Processes pending window events once.
  virtual void ProcessEvents() = 0;
};

}  // namespace tw
