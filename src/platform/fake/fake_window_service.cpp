/*
 * Simulates a desktop of titled windows in a vector whose later entries are on top: searches scan
 * from the top down, Activate sets the single active handle, and SendKeys types stroke by stroke
 * while the target stays active. The onWait and beforeStroke hooks let a test change the desktop
 * mid-call, and an optional clock lets a stop cut typing short.
 */
#include "platform/fake/fake_window_service.h"

#include <algorithm>

#include "platform/clock.h"

namespace tw {

WindowHandle FakeWindowService::AddWindow(const std::string& title, bool refusesFocus) {
  // Handles count up from 0x1000, so the first window gets 0x1001 and none is ever 0, the value
  // meaning no window.
  windows.push_back({++next_, title, refusesFocus});
  return next_;
}

void FakeWindowService::RemoveWindow(WindowHandle handle) {
  windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const Window& w) { return w.handle == handle; }),
                windows.end());
  if (active == handle) active = 0;
}

WindowHandle FakeWindowService::FindWindow(const std::string& title) {
  searches.push_back(title);
  // Walks from the back so that, of several windows with one title, the topmost is found.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->title == title) return it->handle;
  return 0;
}

std::vector<WindowHandle> FakeWindowService::FindWindows(const std::string& title) {
  searches.push_back(title);
  std::vector<WindowHandle> found;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->title == title) found.push_back(it->handle);
  return found;
}

WindowHandle FakeWindowService::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  waitTimeouts.push_back(timeout.count());
  if (onWait) onWait(title);
  // The timeout is only logged; the lookup runs once, after onWait had its chance to add the
  // window.
  return FindWindow(title);
}

bool FakeWindowService::Activate(WindowHandle window, std::chrono::milliseconds timeout) {
  activations.push_back(window);
  waitTimeouts.push_back(timeout.count());
  auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.handle == window; });
  if (it == windows.end() || it->refusesFocus) return false;
  active = window;
  return true;
}

bool FakeWindowService::SendKeys(WindowHandle window, const KeySequence& keys) {
  for (const KeyStroke& stroke : keys) {
    if (beforeStroke) beforeStroke(stroke);
    if (clock != nullptr && clock->StopRequested()) return false;
    const bool exists =
        std::any_of(windows.begin(), windows.end(), [&](const Window& w) { return w.handle == window; });
    // Checked again for every stroke, since beforeStroke may remove or deactivate the window;
    // strokes sent before the failure stay in typed.
    if (!exists || !IsActive(window)) return false;
    typed.push_back({window, stroke});
    if (clock != nullptr) clock->ProcessEvents();
  }
  return true;
}

bool FakeWindowService::BelongsToProcess(WindowHandle window, std::int64_t process) {
  if (process == 0) return false;
  for (const Window& w : windows)
    if (w.handle == window) return w.process == process;
  return false;
}

}  // namespace tw
