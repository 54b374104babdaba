#pragma once
// What the browser is asked to do from the main window's iPAT menu and "A-PAT CLUB". One browser command runs at a
// time: another one asked for while it runs (the window keeps processing events during its pauses) is refused with a
// message, and so is one asked for while the run's automation gate is held by the PAT software's driver. A command the
// user stopped says so at its end.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "automation/web/apat_club.h"
#include "automation/web/browser_control.h"
#include "automation/web/ipat_login.h"

namespace tw {

inline constexpr const char* kWebBusyMessage = "ブラウザの操作を実行中です。終わってからもう一度操作してください。";

// The iPAT menu's pages (the inquiry items in the menu's order) and A-PAT CLUB.
enum class WebCommand {
  IpatLogin,
  IpatInfo,
  IpatInquiryMenu,
  IpatLatestVotes,
  IpatVoteByReceipt,
  IpatReceiptInquiry,
  IpatBalance,
  IpatPreviousDayVotes,
  IpatPreviousDayReceipts,
  APatClub,
};

// The browser handling and both logins of one run.
class WebLogins {
 public:
  WebLogins(const Settings& settings, WebLoginServices services)
      : control_(settings, std::move(services)), ipat_(control_) {}

  BrowserControl& Control() { return control_; }
  IpatLogin& Ipat() { return ipat_; }

  // Runs a command, one at a time (see above).
  void Run(WebCommand command);

 private:
  void RunOne(const std::function<void()>& command);

  BrowserControl control_;
  IpatLogin ipat_;
  bool busy_ = false;
};

}  // namespace tw
