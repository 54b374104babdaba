#pragma once
// The driven browser shared by the iPAT and A-PAT logins: the browser held from its creation until
// a command succeeds (then released, its window left to the user) or, after a failure, until the
// next command closes it; the waits for a page title and for a page element; the failure message;
// and the typing of keys and of the user's numbers.
//
// Safety: a number (INET-ID, subscriber number, PIN, P-ARS, A-PAT) is typed or set only after the
// browser's current address was found on the configured site, with its scheme; otherwise nothing
// is typed and the command stops with a message. Numbers are typed as literal text (never read as
// key notation) and appear in no message.
//
// The user may stop a command during any of its waits (the clock's stop): from then on nothing is
// navigated, typed or set, every wait gives up without a message of its own, and the command
// says once, at its end, that it stopped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/web/site_address.h"
#include "base/settings/settings.h"
#include "platform/browser.h"

namespace tw {

class AutomationGate;
class Clock;
class Dialogs;

struct WebLoginServices {
  BrowserLauncher& launcher;
  Clock& clock;
  Dialogs& dialogs;
  // Brings the program's main window to the front.
  std::function<void()> activateMainWindow;
  // The gate of every automation of the run (the PAT software's too), when there is one: a
  // command holds it while it runs, which shows the progress window with its 中止 button.
  AutomationGate* automations = nullptr;
};

// Messages.
inline constexpr const char* kConnectFailureSuffix = "の接続に失敗しました";
inline constexpr const char* kLeftSiteMessage =
    "ページが設定のサイトのものではない（または確かめられない）ため、番号を入力せずに中止しました。\n設定のサイト: ";

inline constexpr const char* kBrowserGoneMessage = "ブラウザが閉じられたため、番号を入力せずに中止しました。";
inline constexpr const char* kWebStoppedMessage = "ブラウザの操作を中止しました。";
// What the progress window says while a command runs.
inline constexpr const char* kWebRunLabel = "ブラウザを操作しています";

class BrowserControl {
 public:
  BrowserControl(const Settings& settings, WebLoginServices services);
  ~BrowserControl();

  // Closes a browser still held (a failure is ignored), opens a new one and places it at the top
  // left, sized for the screen. False, with the reason shown, when no browser could be opened.
  bool OpenBrowser();
  // 10 x WaitIE when that is 1 to 18, otherwise 10.
  static int WaitLimitFor(int waitIE);
  // Sets BrowserWaitLimit from the settings.
  void SetWaitLimit();
  int BrowserWaitLimit() const { return waitLimit_; }

  // Waits for one of the titles, tested in order in every poll: pause 1000 ms, test, and (with
  // secondPause) pause another 1000 ms before the next poll; at most BrowserWaitLimit + 1 polls.
  // Returns the index of the title found. A title that cannot be read counts as the first one.
  // -1 after ReportConnectFailure(failureName): the limit was reached or the browser is gone;
  // -1 without a message when the user stopped the command.
  int WaitForTitle(const std::vector<std::string>& titles, const std::string& failureName, bool secondPause = true);
  // Waits until the element can be focused: try, then pause 1000 ms (pauseFirst: pause, then try);
  // false after ReportConnectFailure(failureName), or without a message when stopped.
  bool WaitForElement(const std::string& name, const std::string& failureName, bool pauseFirst = false);
  // One try to focus an element.
  bool Focus(const std::string& name);

  // Shows failureName + "の接続に失敗しました", processes pending events, activates the main window.
  void ReportConnectFailure(const std::string& failureName);
  // Shows a message (OK button).
  void Tell(const std::string& text);
  void ActivateMainWindow();

  bool Navigate(const std::string& url);
  // Types keys written in the key notation (the program's own fixed sequences).
  void Type(const std::string& notation);
  // Types a number as literal text, or sets it as an element's value, only while the browser
  // shows a page of the site. False (message shown, nothing typed) otherwise.
  bool TypeSecret(const std::string& value, const SiteAddress& site);
  bool SetSecretValue(const std::string& element, const std::string& value, const SiteAddress& site);
  // Stops driving the browser; its window stays with the user.
  void Release();
  bool Holding() const { return browser_ != nullptr; }

  const Settings& settings() const { return settings_; }
  Clock& clock() { return services_.clock; }
  AutomationGate* automations() const { return services_.automations; }
  // Whether the user asked the command to stop.
  bool Stopped() const;

 private:
  bool OnSite(const SiteAddress& site);

  const Settings& settings_;
  WebLoginServices services_;
  std::unique_ptr<Browser> browser_;
  int waitLimit_ = 10;
};

}  // namespace tw
