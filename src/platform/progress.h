#pragma once
// The small progress window that long tasks show.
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
  virtual void Close() = 0;
};

}  // namespace tw
