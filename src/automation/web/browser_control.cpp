/*
 * Owns the driven browser and puts the user's stop check in front of each browser call, so nothing
 * more is sent once the clock reports a stop. OpenBrowser must come first, because every wait,
 * navigation and typing call fails or does nothing without a browser. SetWaitLimit fixes how many
 * polls the waits make. Release hands the window to the user; a browser still held after a failure
 * is quit by the next OpenBrowser.
 */
#include "automation/web/browser_control.h"

#include "automation/keys/key_notation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace tw {

BrowserControl::BrowserControl(const Settings& settings, WebLoginServices services)
    : settings_(settings), services_(std::move(services)) {}

BrowserControl::~BrowserControl() = default;

bool BrowserControl::Stopped() const { return services_.clock.StopRequested(); }

bool BrowserControl::OpenBrowser() {
  // A browser left from a failed command is quit first, so each command starts with a fresh
  // window.
  if (browser_) {
    browser_->Quit();
    browser_.reset();
  }
  services_.clock.Pause(100);
  if (Stopped()) return false;
  BrowserOpen open = services_.launcher.Open();
  if (!open.browser) {
    // When the user stopped during the launch, the failure is left unsaid because the command
    // reports the stop itself at its end.
    if (!Stopped()) Tell(open.error.empty() ? std::string("ブラウザを開けませんでした。") : open.error);
    return false;
  }
  browser_ = std::move(open.browser);
  services_.clock.Pause(2000);
  if (Stopped()) return false;
  // The window's size follows the screen; an unknown screen is taken as a large one.
  const ScreenSize screen = browser_->Screen().value_or(ScreenSize{1024, 768});
  BrowserRect rect;
  // Example: a 1280 by 720 screen gives 840 wide (1280 >= 1024) and 572 high (720 is below 768 but
  // at least 600).
  rect.width = screen.width >= 1024 ? 840 : screen.width >= 800 ? 800 : 640;
  rect.height = screen.height >= 768 ? 620 : screen.height >= 600 ? 572 : 400;
  browser_->SetWindowRect(rect);
  return true;
}

// Example: WaitIE 3 gives 30 polls; 0 or 19 fall back to 10.
int BrowserControl::WaitLimitFor(int waitIE) { return waitIE >= 1 && waitIE <= 18 ? 10 * waitIE : 10; }

void BrowserControl::SetWaitLimit() { waitLimit_ = WaitLimitFor(settings_.WaitIE()); }

int BrowserControl::WaitForTitle(const std::vector<std::string>& titles, const std::string& failureName,
                                 bool secondPause) {
  // counter runs from 0 up to waitLimit_ inclusive, so a limit of 10 allows 11 polls before the
  // failure report.
  for (int counter = 0;; ++counter) {
    services_.clock.Pause(1000);
    if (Stopped()) return -1;
    if (!browser_ || browser_->Gone()) break;
    const std::optional<std::string> title = browser_->Title();
    // An unreadable title on a live browser returns 0, the first title's index, as if it had
    // matched; a browser that is gone instead ends the wait with the failure message.
    if (!title) {
      if (browser_->Gone()) break;
      return 0;
    }
    for (std::size_t i = 0; i < titles.size(); ++i)
      if (*title == titles[i]) return static_cast<int>(i);
    if (counter == waitLimit_) break;
    if (secondPause) services_.clock.Pause(1000);
    if (Stopped()) return -1;
  }
  ReportConnectFailure(failureName);
  return -1;
}

// By default the element is tried at once and each miss is followed by a one-second pause; with
// pauseFirst every try comes after the pause. Either way the counter allows waitLimit_ + 1 tries.
bool BrowserControl::WaitForElement(const std::string& name, const std::string& failureName, bool pauseFirst) {
  for (int counter = 0;; ++counter) {
    if (pauseFirst) services_.clock.Pause(1000);
    // Focus already returns false after a stop, so the Stopped check that follows is what tells a
    // stop apart from an element that is not there yet.
    if (Focus(name)) return true;
    if (Stopped()) return false;
    if (!browser_ || browser_->Gone()) break;
    if (!pauseFirst) services_.clock.Pause(1000);
    if (counter == waitLimit_) break;
  }
  ReportConnectFailure(failureName);
  return false;
}

bool BrowserControl::Focus(const std::string& name) { return !Stopped() && browser_ && browser_->FocusElement(name); }

void BrowserControl::ReportConnectFailure(const std::string& failureName) {
  Tell(failureName + kConnectFailureSuffix);
  services_.clock.ProcessEvents();
  ActivateMainWindow();
}

void BrowserControl::Tell(const std::string& text) {
  services_.dialogs.ShowMessage(text, "", MessageIcon::None, MessageButtons::Ok);
}

void BrowserControl::ActivateMainWindow() {
  if (services_.activateMainWindow) services_.activateMainWindow();
}

bool BrowserControl::Navigate(const std::string& url) { return !Stopped() && browser_ && browser_->Navigate(url); }

void BrowserControl::Type(const std::string& notation) {
  if (!browser_ || Stopped()) return;
  const KeyParse parse = ParseKeyNotation(notation);
  // The sequences are the program's own; a notation error would be a mistake here and sends nothing.
  if (parse.ok()) browser_->SendKeys(parse.keys);
}

bool BrowserControl::OnSite(const SiteAddress& site) {
  if (!browser_) return false;
  const std::optional<std::string> url = browser_->CurrentUrl();
  // The read lets the windows run: the user may have stopped the command meanwhile.
  if (Stopped()) return false;
  if (url && IsOnSite(*url, site)) return true;
  // The message names the configured origin, never the address the page is actually on.
  Tell(browser_->Gone() ? std::string(kBrowserGoneMessage) : kLeftSiteMessage + site.Origin());
  return false;
}

bool BrowserControl::TypeSecret(const std::string& value, const SiteAddress& site) {
  // A number goes whole in one request or not at all.
  if (Stopped() || !OnSite(site)) return false;
  // KeyStroke::Text sends the value as literal text, so braces in a number are not read as key
  // notation. An empty value sends nothing but still counts as success.
  if (!value.empty()) browser_->SendKeys({KeyStroke::Text(value)});
  return true;
}

bool BrowserControl::SetSecretValue(const std::string& element, const std::string& value, const SiteAddress& site) {
  if (Stopped() || !OnSite(site)) return false;
  browser_->SetElementValue(element, value);
  return true;
}

void BrowserControl::Release() {
  if (!browser_) return;
  browser_->Release();
  browser_.reset();
}

}  // namespace tw
