#pragma once
// The iPAT commands: log in to the web voting service page by page (INET-ID, then the notice page
// when there is one, then the main menu) and leave the browser on the page the user asked for:
// the main menu, the information site, or the inquiry menu and one of its items.
#include <string>

#include "automation/web/browser_control.h"

namespace tw {

// Page titles, compared exactly.
inline constexpr const char* kIpatClosedTitle = "JRA IPAT";
inline constexpr const char* kIpatLoginTitle = "IPAT投票ログイン";
inline constexpr const char* kIpatNoticeTitle = "IPATお知らせ";
inline constexpr const char* kIpatMainMenuTitle = "IPAT投票メインメニュー";
inline constexpr const char* kIpatInfoTitle = "IPAT情報";
inline constexpr const char* kIpatInquiryLoginTitle = "IPAT照会ログイン";
inline constexpr const char* kIpatInquiryMenuTitle = "IPAT照会メニュー";
// Paths.
inline constexpr const char* kIpatTopPath = "/";
inline constexpr const char* kIpatInfoLoginPath = "/login.html";
// Shown when the service is not accepting.
inline constexpr const char* kIpatClosedMessage = "受付ていません";

class IpatLogin {
 public:
  explicit IpatLogin(BrowserControl& control) : control_(control) {}

  // The common first part of every iPAT command; the browser then shows the main menu.
  bool LoginIpat();
  void OpenIpat();
  void OpenIpatInfo();
  // n 0: the inquiry menu; 1 to 6: one of its items (another n does nothing).
  void OpenIpatInquiry(int n);
  // Focuses the inquiry menu's form and tabs n + 2 times to item n, then Enter.
  bool PickInquiryItem(int n);

  bool IpatLoggedIn() const { return loggedIn_; }

 private:
  // Checks a site's settings; the reason is shown when they name no usable site.
  std::optional<SiteAddress> Site(SiteIndex index);

  BrowserControl& control_;
  bool loggedIn_ = false;
};

}  // namespace tw
