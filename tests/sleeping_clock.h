#pragma once
// The clock of a test without windows: a pause sleeps (there are no window events to process),
// and ends at once once a stop was asked for, as every clock's does.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/clock.h"

namespace tw::testing {

class SleepingClock : public Clock {
 public:
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
  void Pause(int milliseconds) override {
    ++pauses;
    longestPause = std::max(longestPause, milliseconds);
    if (milliseconds > 0 && !StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void ProcessEvents() override {
    ++eventTurns;
    if (onEvents) onEvents();
  }

  int pauses = 0;        // Pause calls
  int longestPause = 0;  // milliseconds
  int eventTurns = 0;    // ProcessEvents calls
  // Runs at every ProcessEvents: a test's stand-in for the user's doings in the windows.
  std::function<void()> onEvents;
};

}  // namespace tw::testing
