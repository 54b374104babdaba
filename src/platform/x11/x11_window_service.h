#pragma once
// The window service on X11, through Xlib and libxdo. Works with and without a window manager:
// with one that supports _NET_ACTIVE_WINDOW a window is activated through it (which also restores
// a minimised window); without one the window is mapped, raised and given the input focus.
// Every wait (for a window to appear, to take the focus) goes through the clock in short pauses,
// so the program's windows go on answering; a stop request of the clock ends it.
#include <memory>
#include <string>

#include "platform/window_service.h"

namespace tw {

class Clock;

class X11WindowService : public WindowService {
 public:
  // clock: what every wait waits with. displayName: an X display such as ":1"; empty takes
  // $DISPLAY. The connection is opened on first use, and again on a later call when it could not
  // be opened then.
  explicit X11WindowService(Clock& clock, std::string displayName = {});
  ~X11WindowService() override;
  X11WindowService(const X11WindowService&) = delete;
  X11WindowService& operator=(const X11WindowService&) = delete;

  WindowHandle FindWindow(const std::string& title) override;
  std::vector<WindowHandle> FindWindows(const std::string& title) override;
  WindowHandle WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) override;
  bool Activate(WindowHandle window, std::chrono::milliseconds timeout) override;
  bool IsActive(WindowHandle window) override;
  // Strokes go through the XTEST extension to the focused window, one character or key at a
  // time, each only after the target was found to be the active window and no stop was asked
  // for; the window's events are processed between two of them.
  bool SendKeys(WindowHandle window, const KeySequence& keys) override;
  // The window's process is the one the X server names as the owner of its connection (the
  // X-Resource extension); without that extension no window belongs to any process.
  bool BelongsToProcess(WindowHandle window, std::int64_t process) override;

  // Whether the display is reachable (opens the connection when needed).
  bool Connected();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
