/*
 * Drives a scripted browser through a shared FakeBrowserState: each request checks gone first,
 * updates the state, then records an event whose onEvent hook lets the test change the page. The
 * launcher makes a fresh state per Open, runs setUp on it and keeps it in opened, so a test can
 * inspect it after the browser object is dropped.
 */
#include "platform/fake/fake_browser.h"

#include <algorithm>

namespace tw {

std::string KeysText(const KeySequence& keys) {
  std::string text;
  for (const KeyStroke& k : keys) {
    // A stroke with text is written as it is; otherwise the modifiers precede the braced key name,
    // so Shift+Control+Tab becomes "+^{Tab}".
    if (!k.text.empty()) {
      text += k.text;
      continue;
    }
    if (k.shift) text += "+";
    if (k.control) text += "^";
    if (k.alt) text += "%";
    text += "{" + k.key + "}";
  }
  return text;
}

std::vector<std::string> FakeBrowserState::EventsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& e : events)
    if (e.rfind(prefix, 0) == 0) found.push_back(e);
  return found;
}

int FakeBrowserState::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

void FakeBrowser::Record(const std::string& event) {
  state_->events.push_back(event);
  if (state_->onEvent) state_->onEvent(*state_, event);
}

bool FakeBrowser::Navigate(const std::string& url) {
  if (state_->gone) return false;
  state_->url = url;
  // A new page starts with an empty title and no elements; the onEvent hook run by Record is where
  // the test fills them in.
  state_->title = "";
  state_->elements.clear();
  Record("navigate " + url);
  return true;
}

std::optional<std::string> FakeBrowser::Title() {
  if (state_->gone) return std::nullopt;
  Record("title");
  return state_->title;
}

std::optional<std::string> FakeBrowser::CurrentUrl() {
  if (state_->gone) return std::nullopt;
  Record("url");
  return state_->url;
}

std::optional<ScreenSize> FakeBrowser::Screen() {
  if (state_->gone) return std::nullopt;
  return state_->screen;
}

bool FakeBrowser::SetWindowRect(const BrowserRect& r) {
  if (state_->gone) return false;
  Record("rect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height));
  return true;
}

bool FakeBrowser::FocusElement(const std::string& name) {
  if (state_->gone) return false;
  const bool found = state_->elements.count(name) > 0;
  if (found) state_->focused = name;
  // The event is recorded even for a missing element, marked " (none)", and the previous focus is
  // kept.
  Record("focus " + name + (found ? "" : " (none)"));
  return found;
}

bool FakeBrowser::SetElementValue(const std::string& name, const std::string& value) {
  if (state_->gone || state_->elements.count(name) == 0) return false;
  Record("value " + name + "=" + value);
  return true;
}

bool FakeBrowser::SendKeys(const KeySequence& keys) {
  if (state_->gone) return false;
  Record("keys " + KeysText(keys));
  return true;
}

void FakeBrowser::Quit() {
  state_->quit = true;
  Record("quit");
}

void FakeBrowser::Release() {
  state_->released = true;
  Record("release");
}

BrowserOpen FakeBrowserLauncher::Open() {
  if (!error.empty()) return {nullptr, error};
  auto state = std::make_shared<FakeBrowserState>();
  if (setUp) setUp(*state);
  opened.push_back(state);
  return {std::make_unique<FakeBrowser>(state), {}};
}

}  // namespace tw
