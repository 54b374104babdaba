#pragma once
// A clock that a test sets; Pause advances it at once instead of sleeping (by nothing once a stop
// was requested: such a pause ends at once).
#include <chrono>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace tw {

class FakeClock : public Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint now{};             // what Now answers; Pause moves it forward
  std::vector<int> pauses;     // every Pause, in milliseconds (those cut short by a stop too)
  int processEventsCount = 0;  // ProcessEvents calls, including the one inside each Pause
  // Runs whenever events are processed (inside Pause too): a test's stand-in for window events.
  std::function<void()> onProcessEvents;

  FakeClock() = default;
  explicit FakeClock(TimePoint start) : now(start) {}

  // A local date and time (the clock's time zone is taken as UTC).
  static TimePoint At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  TimePoint Now() override { return now; }
  void Pause(int milliseconds) override;
  void ProcessEvents() override;

  // Sum of all pauses so far.
  long long TotalPausedMilliseconds() const;
};

}  // namespace tw
