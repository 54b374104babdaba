#pragma once
// A browser window driven by automation: open one, go to an address, read the page's title and
// address, place the window, focus and fill page elements by name, type keys into the page, and
// either close it or leave it to the user.
#include <memory>
#include <optional>
#include <string>

#include "platform/window_service.h"

namespace tw {

struct BrowserRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BrowserRect&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;

  // Starts loading an address and returns without waiting for the page.
  virtual bool Navigate(const std::string& url) = 0;
  // The current page's title; nullopt when it cannot be read.
  virtual std::optional<std::string> Title() = 0;
  // The address of the current page (after any redirect); nullopt when it cannot be read.
  virtual std::optional<std::string> CurrentUrl() = 0;
  // The screen the window is on, in pixels; nullopt when unknown.
  virtual std::optional<ScreenSize> Screen() = 0;
  virtual bool SetWindowRect(const BrowserRect& rect) = 0;
  // Finds the element with this name attribute in the current page and gives it the input focus;
  // false when there is no such element (yet).
  virtual bool FocusElement(const std::string& name) = 0;
  // Sets the value of the element with this name; false when there is none.
  virtual bool SetElementValue(const std::string& name, const std::string& value) = 0;
  // Types the strokes into the page, starting at the focused element; false when they could not be
  // delivered (a key the browser has no code for is refused before anything is sent).
  virtual bool SendKeys(const KeySequence& keys) = 0;
  // True once the browser is known to be gone: its window was closed, its driver ended or stopped
  // answering. Every later call fails at once.
  virtual bool Gone() const = 0;
  // Closes the window and ends everything started for it (failures are ignored).
  virtual void Quit() = 0;
  // Stops driving the browser and leaves its window open for the user.
  virtual void Release() = 0;
};

struct BrowserOpen {
  std::unique_ptr<Browser> browser;
  std::string error;  // why no browser could be opened (names what is missing)
};

class BrowserLauncher {
 public:
  virtual ~BrowserLauncher() = default;
  // Opens a new, visible browser window (or a headless one where the launcher was made for tests).
  virtual BrowserOpen Open() = 0;
};

}  // namespace tw
