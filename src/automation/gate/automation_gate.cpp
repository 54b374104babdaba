#include "automation/gate/automation_gate.h"

#include <utility>

#include "platform/clock.h"
#include "platform/progress.h"

namespace tw {

AutomationGate::AutomationGate(Clock& clock, Progress* progress) : clock_(clock), progress_(progress) {}

void AutomationGate::RequestStop() {
  if (running_) clock_.RequestStop();
}

bool AutomationGate::StopRequested() const { return running_ && clock_.StopRequested(); }

void AutomationGate::WhenIdle(std::function<void()> then) {
  if (!then) return;
  if (!running_) {
    then();
    return;
  }
  whenIdle_.push_back(std::move(then));
}

AutomationRun::AutomationRun(AutomationGate& gate, const std::string& label, std::string busyMessage)
    : gate_(gate), acquired_(!gate.running_) {
  if (!acquired_) return;
  gate_.running_ = true;
  gate_.busyMessage_ = std::move(busyMessage);
  // A stop asked of an automation that has ended does not reach this one.
  gate_.clock_.ClearStop();
  if (Progress* progress = gate_.progress_) {
    progress->Open();
    progress->SetLabel(label);
    progress->SetMaximum(0);
    progress->OfferCancel([&gate = gate_] { gate.RequestStop(); });
  }
}

AutomationRun::~AutomationRun() {
  if (!acquired_) return;
  if (Progress* progress = gate_.progress_) progress->Close();
  gate_.running_ = false;
  gate_.busyMessage_.clear();
  gate_.clock_.ClearStop();
  // Whatever waited for the end (closing the main window) runs now, in the order asked.
  std::vector<std::function<void()>> then = std::move(gate_.whenIdle_);
  gate_.whenIdle_.clear();
  for (const auto& run : then) run();
}

}  // namespace tw
