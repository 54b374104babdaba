#pragma once
// The small progress window that long tasks show. A maximum of 0 shows a busy bar (a task that
// cannot say how far it is).
#include <functional>
#include <string>

namespace tw {

class Progress {
 public:
  virtual ~Progress() = default;
  // Opens the window with range 0..100, value 0.
  virtual void Open() = 0;
  virtual void SetLabel(const std::string& text) = 0;
  virtual void SetMaximum(int maximum) = 0;
  // Sets the value and lets the window redraw.
  virtual void SetValue(int value) = 0;
  // Lets the user stop the task of the open window: a 中止 button on it, and the Escape key in
  // any window of the program; onCancel runs when they do. Close takes the offer back.
  virtual void OfferCancel(std::function<void()> onCancel) = 0;
  virtual void Close() = 0;
};

}  // namespace tw
