#pragma once
// Windows that a test puts on a make-believe desktop; records every search and activation.
#include <functional>
#include <string>
#include <vector>

#include "platform/window_service.h"

namespace tw {

class Clock;

class FakeWindowService : public WindowService {
 public:
  struct Window {
    WindowHandle handle = 0;
    std::string title;
    bool refusesFocus = false;            // Activate fails on it
    std::int64_t process = kFakeProcess;  // the process that made it
  };
  // The process the fake shell reports for what it starts: windows belong to it by default.
  static constexpr std::int64_t kFakeProcess = 4242;

  std::vector<Window> windows;  // later ones are on top
  WindowHandle active = 0;
  std::vector<std::string> searches;  // every title asked for, FindWindow and WaitForWindow alike
  std::vector<WindowHandle> activations;
  std::vector<long long> waitTimeouts;  // milliseconds of every bounded wait asked for
  // Every stroke typed, with the window that received it (only strokes actually sent).
  struct Typed {
    WindowHandle window = 0;
    KeyStroke stroke;
  };
  std::vector<Typed> typed;
  // Runs before each stroke is checked and sent: a test's stand-in for the user switching windows.
  std::function<void(const KeyStroke& stroke)> beforeStroke;
  // When set, SendKeys behaves as the real service does with its clock: no stroke once a stop was
  // asked for, and the window events processed after each stroke.
  Clock* clock = nullptr;
  // Runs once per WaitForWindow before the title is looked up: a test's stand-in for a program
  // that shows its window meanwhile.
  std::function<void(const std::string& title)> onWait;

  // Puts a window on the desktop and returns its handle.
  WindowHandle AddWindow(const std::string& title, bool refusesFocus = false);
  void RemoveWindow(WindowHandle handle);

  WindowHandle FindWindow(const std::string& title) override;
  std::vector<WindowHandle> FindWindows(const std::string& title) override;
  WindowHandle WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) override;
  bool Activate(WindowHandle window, std::chrono::milliseconds timeout) override;
  bool IsActive(WindowHandle window) override { return window != 0 && window == active; }
  bool SendKeys(WindowHandle window, const KeySequence& keys) override;
  bool BelongsToProcess(WindowHandle window, std::int64_t process) override;

 private:
  WindowHandle next_ = 0x1000;
};

}  // namespace tw
