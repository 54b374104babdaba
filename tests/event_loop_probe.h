#pragma once
// A window that shows whether its thread keeps processing events: a timer asks it to repaint
// every 10 ms, and it notes when each timer tick and each repaint came. The longest stretch
// between two of them is the longest time the thread left the window without an answer (a
// window that sleeps through a wait shows the whole wait there).
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tw::testing {

class EventLoopProbe : public QWidget {
 public:
  using Steady = std::chrono::steady_clock;

  EventLoopProbe() {
    setWindowTitle("Tarnwick event loop probe");
    // Never takes the keyboard focus from the windows a test types into.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    move(700, 500);
    resize(120, 60);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      ticks_.push_back(Steady::now());
      update();
      if (onTick) onTick();
    });
  }

  // Starts noting (what was noted before is dropped).
  void Start() {
    ticks_.clear();
    paints_.clear();
    started_ = Steady::now();
    timer_.start();
  }
  void Stop() {
    timer_.stop();
    stopped_ = Steady::now();
  }

  // The longest stretch without a timer tick (from Start to Stop).
  std::chrono::milliseconds LongestTickGap() const { return LongestGap(ticks_); }
  // The longest stretch without a repaint (for a shown window).
  std::chrono::milliseconds LongestPaintGap() const { return LongestGap(paints_); }
  std::size_t Ticks() const { return ticks_.size(); }
  std::size_t Paints() const { return paints_.size(); }
  std::chrono::milliseconds Length() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(stopped_ - started_);
  }

  // Runs at every tick, on the window's thread (a test's stand-in for the user's doings).
  std::function<void()> onTick;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (timer_.isActive()) paints_.push_back(Steady::now());
  }

 private:
  std::chrono::milliseconds LongestGap(const std::vector<Steady::time_point>& times) const {
    Steady::duration longest{0};
    Steady::time_point last = started_;
    for (const Steady::time_point t : times) {
      longest = std::max(longest, t - last);
      last = t;
    }
    longest = std::max(longest, stopped_ - last);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
  }

  QTimer timer_;
  Steady::time_point started_{}, stopped_{};
  std::vector<Steady::time_point> ticks_, paints_;
};

// Whether the window answered all along: never half a second without a tick or a repaint (a wait
// that sleeps shows its whole length there, a second or more), and a tick every 50 ms at least on
// average (every turn of a wait is short; a loaded machine may still hold the thread back now and
// then).
inline ::testing::AssertionResult AnsweredAllAlong(const EventLoopProbe& probe) {
  using namespace std::chrono_literals;
  const auto ticks = probe.LongestTickGap();
  const auto paints = probe.LongestPaintGap();
  ::testing::Test::RecordProperty("longest_tick_gap_ms", static_cast<int>(ticks.count()));
  ::testing::Test::RecordProperty("longest_paint_gap_ms", static_cast<int>(paints.count()));
  const auto summary = [&] {
    return " (over " + std::to_string(probe.Length().count()) + " ms: " + std::to_string(probe.Ticks()) +
           " ticks, the longest gap " + std::to_string(ticks.count()) + " ms; " + std::to_string(probe.Paints()) +
           " repaints, the longest gap " + std::to_string(paints.count()) + " ms)";
  };
  if (ticks >= 500ms || paints >= 500ms) return ::testing::AssertionFailure() << "the window froze" << summary();
  if (probe.Ticks() * 50ms < probe.Length())
    return ::testing::AssertionFailure() << "the window answered too seldom" << summary();
  return ::testing::AssertionSuccess() << summary();
}

}  // namespace tw::testing
