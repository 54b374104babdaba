#pragma once
// One automation at a time. Starting or closing the PAT software and the browser logins type into
// other programs' windows, with waits between their steps during which this program's windows go
// on processing events. Meanwhile a menu command must not start a second automation, and the user
// can stop the one that runs: the 中止 button of its progress window, Escape, or closing the main
// window. A stopped automation types nothing more and says that it stopped.
#include <functional>
#include <string>
#include <vector>

namespace tw {

class Clock;
class Progress;

class AutomationGate {
 public:
  // clock: the waits of the automations (a stop is asked of it); progress: the window that shows
  // a running automation (null: none is shown).
  AutomationGate(Clock& clock, Progress* progress);
  AutomationGate(const AutomationGate&) = delete;
  AutomationGate& operator=(const AutomationGate&) = delete;

  bool Running() const { return running_; }
  // Tells the user that the running automation must end first (empty when none runs).
  const std::string& BusyMessage() const { return busyMessage_; }
  // Asks the running automation to stop; nothing when none runs.
  void RequestStop();
  bool StopRequested() const;
  // Runs `then` once no automation runs: at once when none does, else when the running one has
  // ended.
  void WhenIdle(std::function<void()> then);

 private:
  friend class AutomationRun;

  Clock& clock_;
  Progress* progress_;
  bool running_ = false;
  std::string busyMessage_;
  std::vector<std::function<void()>> whenIdle_;
};

// One automation holding the gate from its making to its end: its progress window shows `label`
// with a busy bar and offers the stop. Refused (Acquired() false) while another one runs.
class AutomationRun {
 public:
  // busyMessage: what a command given meanwhile is told.
  AutomationRun(AutomationGate& gate, const std::string& label, std::string busyMessage);
  ~AutomationRun();
  AutomationRun(const AutomationRun&) = delete;
  AutomationRun& operator=(const AutomationRun&) = delete;

  bool Acquired() const { return acquired_; }

 private:
  AutomationGate& gate_;
  bool acquired_ = false;
};

}  // namespace tw
