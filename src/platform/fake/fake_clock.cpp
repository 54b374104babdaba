/*
 * Implements the fake clock: At builds a UTC time point from calendar fields, Pause logs each
 * request and advances now unless a stop was requested, and every Pause ends by processing events
 * so the test hook runs.
 */
#include "platform/fake/fake_clock.h"

namespace tw {

FakeClock::TimePoint FakeClock::At(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  return TimePoint{date} + hours{hour} + minutes{minute} + seconds{second};
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
  now = At(year, month, day, hour, minute, second);
}

void FakeClock::Pause(int milliseconds) {
  pauses.push_back(milliseconds);
  // Zero or negative pauses are logged but never move the clock; a pause during a stop is logged
  // at its full length.
  if (milliseconds > 0 && !StopRequested()) now += std::chrono::milliseconds{milliseconds};
  ProcessEvents();
}

void FakeClock::ProcessEvents() {
  ++processEventsCount;
  if (onProcessEvents) onProcessEvents();
}

long long FakeClock::TotalPausedMilliseconds() const {
  long long total = 0;
  for (int p : pauses) total += p;
  return total;
}

}  // namespace tw
