#pragma once
// Top-level windows of other programs: finding one by its exact title, bringing it to the front
// and asking whether it has the focus. Every wait is bounded by the timeout given.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// A window of the desktop; 0 is no window.
using WindowHandle = std::uint64_t;

// One keystroke: either characters typed as they are (text, UTF-8), or one named key (an X keysym
// name such as "Tab", "Return", "F4" or "y") pressed with the given modifiers.
struct KeyStroke {
  std::string text;
  std::string key;
  bool shift = false;
  bool control = false;
  bool alt = false;

  static KeyStroke Text(std::string characters) { return KeyStroke{std::move(characters), {}, false, false, false}; }
  static KeyStroke Key(std::string keysym, bool shift = false, bool control = false, bool alt = false) {
    return KeyStroke{{}, std::move(keysym), shift, control, alt};
  }
  bool operator==(const KeyStroke&) const = default;
};
using KeySequence = std::vector<KeyStroke>;

class WindowService {
 public:
  virtual ~WindowService() = default;

  // The first top-level window whose title is exactly `title` (UTF-8, compared character for
  // character: a full-width blank is not a blank, letter case counts). Minimised windows count,
  // hidden ones do not. 0 when there is none.
  virtual WindowHandle FindWindow(const std::string& title) = 0;

  // Every such window, the top of the stack first (several programs may show the same title).
  virtual std::vector<WindowHandle> FindWindows(const std::string& title) = 0;

  // FindWindow, asked again until the window appears or the timeout has passed.
  virtual WindowHandle WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) = 0;

  // Brings the window to the front (restoring it when minimised) and gives it the keyboard focus,
  // then waits at most `timeout` until it is the active window. True when it became active.
  virtual bool Activate(WindowHandle window, std::chrono::milliseconds timeout) = 0;

  // Whether the window (or a window inside it) has the keyboard focus.
  virtual bool IsActive(WindowHandle window) = 0;

  // Types the strokes into `window`, in order, waiting until each is processed. Before every
  // stroke the window must be the active window; when it is not (or is gone) nothing more is sent.
  // True when every stroke was sent.
  virtual bool SendKeys(WindowHandle window, const KeySequence& keys) = 0;
  // Whether the window was made by the process or by one of its descendants, as the display
  // server itself knows the window's owner (never what the window says of itself: any program can
  // claim another's process id). False for an unknown process (0) or when the server cannot say.
  virtual bool BelongsToProcess(WindowHandle window, std::int64_t process) = 0;
};

}  // namespace tw
