#pragma once
// Top-level windows of other programs: finding one by its exact title, bringing it to the front
// and asking whether it has the focus. Every wait is bounded by the timeout given.
#include <chrono>
#include <cstdint>
#include <string>

namespace tw {

// A window of the desktop; 0 is no window.
using WindowHandle = std::uint64_t;

class WindowService {
 public:
  virtual ~WindowService() = default;

  // The first top-level window whose title is exactly `title` (UTF-8, compared character for
  // character: a full-width blank is not a blank, letter case counts). Minimised windows count,
  // hidden ones do not. 0 when there is none.
  virtual WindowHandle FindWindow(const std::string& title) = 0;

  // FindWindow, asked again until the window appears or the timeout has passed.
  virtual WindowHandle WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) = 0;

  // Brings the window to the front (restoring it when minimised) and gives it the keyboard focus,
  // then waits at most `timeout` until it is the active window. True when it became active.
  virtual bool Activate(WindowHandle window, std::chrono::milliseconds timeout) = 0;

  // Whether the window (or a window inside it) has the keyboard focus.
  virtual bool IsActive(WindowHandle window) = 0;
};

}  // namespace tw
