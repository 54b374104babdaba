/*
 * Logs in to the A-PAT member site. It checks both numbers and the site settings, opens a browser
 * and waits for the login page. It sets the subscriber number into the KnyNo field, tabs on and
 * types the A-PAT number, then releases the browser. Any failing step returns with the browser
 * still held.
 */
#include "automation/web/apat_club.h"

#include "platform/clock.h"

namespace tw {

void OpenAPatClub(BrowserControl& control) {
  const Settings& settings = control.settings();
  if (settings.PatNum().empty() || settings.APat().empty()) {
    control.Tell(kAPatBadNumbersMessage);
    return;
  }
  const SiteCheck check = CheckSite(settings, kSiteAPat);
  if (!check.site) {
    control.Tell(check.error);
    return;
  }
  // OpenBrowser shows its own reason on failure, so nothing more is told here.
  if (!control.OpenBrowser()) return;
  control.SetWaitLimit();
  control.Navigate(check.site->Url(kAPatLoginPath));
  // One poll a second here.
  if (control.WaitForTitle({kAPatLoginTitle}, kAPatFailureName, false) < 0) return;
  control.clock().Pause(1000);
  if (!control.WaitForElement("KnyNo", kAPatFailureName)) return;
  if (!control.SetSecretValue("KnyNo", settings.PatNum(), *check.site)) return;
  control.clock().Pause(100);
  control.Type("{TAB}");
  control.clock().Pause(100);
  if (!control.TypeSecret(settings.APat(), *check.site)) return;
  control.Type("{TAB}{ENTER}");
  control.Release();
}

}  // namespace tw
