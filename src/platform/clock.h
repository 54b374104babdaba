#pragma once
// Wall clock and the waits of every automation sequence and of the platform services' polls.
//
// A wait never freezes the program's windows: they go on processing their events (repaint, move,
// answer the user) for the whole wait. The user may ask the task that waits to stop (the 中止
// button of its progress window, Escape, closing the main window): from then on every pause ends
// at once, the one running included, until the stop is cleared for the next task.
#include <chrono>

namespace tw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point Now() = 0;
  // Waits the given milliseconds while window events are processed; returns early once a stop
  // is requested (at once while one is).
  virtual void Pause(int milliseconds) = 0;
  // Processes pending window events once (a wait of its own stays below one frame, ~16 ms,
  // between two calls).
  virtual void ProcessEvents() = 0;

  // The user's request to stop the running task. Automation steps and the services' polls ask
  // StopRequested before each key and each wait, and give up when it is set.
  void RequestStop() {
    stopRequested_ = true;
    Interrupt();
  }
  void ClearStop() { stopRequested_ = false; }
  bool StopRequested() const { return stopRequested_; }

 protected:
  // Ends the pauses that run now (a clock that waits in an event loop leaves it).
  virtual void Interrupt() {}

 private:
  bool stopRequested_ = false;
};

}  // namespace tw
