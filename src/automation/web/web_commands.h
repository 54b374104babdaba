#pragma once
// The main window's iPAT menu (Menu_L1) and "A-PAT CLUB" (Menu_O1(0)) as command ids with what
// each runs. One browser command runs at a time: another one asked for while it runs (the window
// keeps processing events during its pauses) is refused with a message, and so is one asked for
// while the run's automation gate is held by the PAT software's driver. A command the user stopped
// says so at its end.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "automation/web/apat_club.h"
#include "automation/web/browser_control.h"
#include "automation/web/ipat_login.h"

namespace tw {

inline constexpr const char* kWebBusyMessage = "ブラウザの操作を実行中です。終わってからもう一度操作してください。";

// The browser handling and both logins of one run.
class WebLogins {
 public:
  WebLogins(const Settings& settings, WebLoginServices services)
      : control_(settings, std::move(services)), ipat_(control_) {}

  BrowserControl& Control() { return control_; }
  IpatLogin& Ipat() { return ipat_; }

  // "Menu_L1(0)" ... "Menu_L1(11)" (not the separators 3, 7, 9) and "Menu_O1(0)".
  std::vector<std::pair<std::string, std::function<void()>>> Commands();

 private:
  void RunOne(const std::function<void()>& command);

  BrowserControl control_;
  IpatLogin ipat_;
  bool busy_ = false;
};

// The OpenIpatInquiry argument of a Menu_L1 item: 2 -> 0, 4 -> 1, 5 -> 2, 6 -> 3, 8 -> 4, 10 -> 5,
// 11 -> 6; -1 for the other items.
int InquiryItemOf(int menuIndex);

}  // namespace tw
