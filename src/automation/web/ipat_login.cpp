/*
 * Drives the iPAT login through fixed page titles and form fields. LoginIpat is the shared first
 * stage and leaves the main menu focused. OpenIpat releases the browser right after it, while
 * OpenIpatInfo and OpenIpatInquiry carry on from that menu and release only when every later step
 * succeeds. Each failure returns with the browser held, so the next command's OpenBrowser closes
 * it. loggedIn_ is set once the login page shows and is cleared on several of the later failures.
 */
#include "automation/web/ipat_login.h"

#include "platform/clock.h"

namespace tw {

std::optional<SiteAddress> IpatLogin::Site(SiteIndex index) {
  SiteCheck check = CheckSite(control_.settings(), index);
  if (!check.site) control_.Tell(check.error);
  return check.site;
}

bool IpatLogin::LoginIpat() {
  loggedIn_ = false;
  const std::optional<SiteAddress> site = Site(kSiteIpat);
  if (!site || !control_.OpenBrowser()) return false;
  control_.SetWaitLimit();
  Clock& clock = control_.clock();
  const Settings& settings = control_.settings();

  control_.Navigate(site->Url(kIpatTopPath));
  clock.Pause(1000);
  // Index 0 is the closed-service page and index 1 the login page. An unreadable title also gives
  // 0, so that case is reported as the service not accepting.
  const int top = control_.WaitForTitle({kIpatClosedTitle, kIpatLoginTitle}, "ログイン");
  if (top < 0) return false;
  if (top == 0) {
    control_.ActivateMainWindow();
    control_.Tell(kIpatClosedMessage);
    return false;
  }
  // Set as soon as the login page is showing; a failure of the INET-ID step or of the menu waits
  // below clears it again.
  loggedIn_ = true;
  if (!control_.WaitForElement("InetID", "ログイン") || !control_.SetSecretValue("InetID", settings.InetId(), *site)) {
    loggedIn_ = false;
    return false;
  }
  clock.Pause(200);
  control_.Type("{TAB}");
  clock.Pause(200);
  control_.Type("{ENTER}");
  clock.Pause(200);

  // Index 0 means the notice page came before the main menu; 1 means the main menu itself.
  const int menu = control_.WaitForTitle({kIpatNoticeTitle, kIpatMainMenuTitle}, "投票メニュー");
  if (menu < 0 || !control_.WaitForElement("Form1", "ログイン", true)) {
    loggedIn_ = false;
    return false;
  }
  clock.Pause(100);
  control_.Type("{TAB}");
  if (menu == 0) {
    // The notice page: Enter on it, then the main menu.
    clock.Pause(100);
    control_.Type("{ENTER}");
    if (control_.WaitForTitle({kIpatMainMenuTitle}, "投票メニュー") < 0) {
      loggedIn_ = false;
      return false;
    }
    clock.Pause(500);
    // A second focus try two seconds later covers a menu form that is not ready yet; its result is
    // not checked.
    if (!control_.Focus("Form1")) {
      clock.Pause(2000);
      control_.Focus("Form1");
    }
    clock.Pause(100);
    control_.Type("{TAB}");
  }
  return true;
}

void IpatLogin::OpenIpat() {
  if (LoginIpat()) control_.Release();
}

void IpatLogin::OpenIpatInfo() {
  // Both sites are checked before a browser opens.
  if (!Site(kSiteIpatInfo)) return;
  if (!LoginIpat()) return;
  const std::optional<SiteAddress> info = Site(kSiteIpatInfo);
  Clock& clock = control_.clock();
  control_.Navigate(info->Url(kIpatInfoLoginPath));
  if (control_.WaitForTitle({kIpatInfoTitle}, "情報ログイン") < 0) return;
  if (!control_.WaitForElement("za", "情報ログイン")) {
    loggedIn_ = false;
    return;
  }
  if (!control_.SetSecretValue("za", control_.settings().InetId(), *info)) return;
  clock.Pause(100);
  control_.Type("{TAB}");
  clock.Pause(100);
  control_.Type("{ENTER}");
  control_.Release();
}

void IpatLogin::OpenIpatInquiry(int n) {
  // An n outside 0 to 6 returns before any browser is opened.
  if (n < 0 || n > 6) return;
  if (!LoginIpat()) return;
  const std::optional<SiteAddress> site = CheckSite(control_.settings(), kSiteIpat).site;
  const Settings& settings = control_.settings();
  Clock& clock = control_.clock();
  // Two tabs from the focus LoginIpat leaves, then Enter, are what bring up the inquiry login page
  // that the next wait expects.
  control_.Type("{TAB 2}");
  control_.Type("{ENTER}");
  if (control_.WaitForTitle({kIpatInquiryLoginTitle}, "照会ログイン") < 0) return;
  if (!control_.WaitForElement("i", "照会ログイン")) {
    loggedIn_ = false;
    return;
  }
  // The three numbers go into consecutive fields. Each goes through TypeSecret's site check, and a
  // failure stops the command before the remaining numbers are typed.
  if (!control_.TypeSecret(settings.PatNum(), *site)) return;
  clock.Pause(10);
  control_.Type("{TAB}");
  if (!control_.TypeSecret(settings.PassWord(), *site)) return;
  clock.Pause(10);
  control_.Type("{TAB}");
  if (!control_.TypeSecret(settings.PArs(), *site)) return;
  control_.Type("{TAB}");
  clock.Pause(10);
  control_.Type("{ENTER}");
  if (control_.WaitForTitle({kIpatInquiryMenuTitle}, "照会メニュー") < 0) return;
  if (n != 0) {
    clock.Pause(500);
    // Retries once after three seconds when the menu's form cannot be focused yet; the browser is
    // released either way.
    if (!PickInquiryItem(n)) {
      clock.Pause(3000);
      PickInquiryItem(n);
    }
  }
  control_.Release();
}

bool IpatLogin::PickInquiryItem(int n) {
  if (!control_.Focus("Form3")) return false;
  // Example: n 1 sends {TAB 3} and n 6 sends {TAB 8}.
  control_.Type("{TAB " + std::to_string(n + 2) + "}");
  control_.clock().Pause(10);
  control_.Type("{ENTER}");
  return true;
}

}  // namespace tw
