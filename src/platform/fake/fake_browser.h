#pragma once
// A scripted browser: it shows whatever page a test puts in its state, records every request in
// order, and lets the test change the page after each one (a site of make-believe).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace tw {

struct FakeBrowserState {
  // The page shown: title (nullopt: it cannot be read), address, names of its elements.
  std::optional<std::string> title;
  std::string url = "about:blank";
  std::set<std::string> elements;
  std::optional<ScreenSize> screen = ScreenSize{1280, 1024};
  bool gone = false;  // the window was closed or the driver died

  // Every request, in order: "navigate URL", "title", "url", "rect L,T,W,H", "focus NAME",
  // "value NAME=TEXT", "keys KEYS", "quit", "release". Keys are written back in the key notation:
  // text as it is, named keys as "{Tab}", "{Return}", modifiers as "+", "^", "%".
  std::vector<std::string> events;
  std::string focused;  // the element focused last
  bool quit = false;
  bool released = false;

  // Runs after every request is recorded: the test's site moves to its next page here.
  std::function<void(FakeBrowserState&, const std::string& event)> onEvent;

  // The events that start with the prefix ("keys ", "value ", "navigate ").
  std::vector<std::string> EventsStartingWith(const std::string& prefix) const;
  int Count(const std::string& event) const;
};

class FakeBrowser : public Browser {
 public:
  explicit FakeBrowser(std::shared_ptr<FakeBrowserState> state) : state_(std::move(state)) {}

  bool Navigate(const std::string& url) override;
  std::optional<std::string> Title() override;
  std::optional<std::string> CurrentUrl() override;
  std::optional<ScreenSize> Screen() override;
  bool SetWindowRect(const BrowserRect& rect) override;
  bool FocusElement(const std::string& name) override;
  bool SetElementValue(const std::string& name, const std::string& value) override;
  bool SendKeys(const KeySequence& keys) override;
  bool Gone() const override { return state_->gone; }
  void Quit() override;
  void Release() override;

 private:
  void Record(const std::string& event);
  std::shared_ptr<FakeBrowserState> state_;
};

class FakeBrowserLauncher : public BrowserLauncher {
 public:
  // Every browser opened, oldest first; each keeps its state after the browser object is dropped.
  std::vector<std::shared_ptr<FakeBrowserState>> opened;
  // When not empty, Open fails with this error.
  std::string error;
  // Prepares each new browser's state (its site script).
  std::function<void(FakeBrowserState&)> setUp;

  BrowserOpen Open() override;
  FakeBrowserState& Last() { return *opened.back(); }
};

// The strokes written back in the key notation ("abc{Tab}{Return}", "%{F4}").
std::string KeysText(const KeySequence& keys);

}  // namespace tw
