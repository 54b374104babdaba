#pragma once
// The address of a web voting site as the settings give it (scheme and host), checked before use,
// and the test that a page the browser shows is on that site.
#include <optional>
#include <string>

#include "base/settings/settings.h"

namespace tw {

struct SiteAddress {
  std::string scheme;    // "https" or "http"
  std::string hostname;  // lower case; an IPv6 address in brackets
  int port = 0;          // the scheme's own port when the setting names none

  // "https://host" or "http://host:port" (the port only when it is not the scheme's own).
  std::string Origin() const;
  // The origin followed by a path that starts with "/".
  std::string Url(const std::string& path) const;
};

struct SiteCheck {
  std::optional<SiteAddress> site;
  std::string error;  // why the settings do not name a usable site; names the setting
};

// Checks one site's settings. The scheme must be https; plain http is accepted only for a host on
// this machine (localhost, 127.x.x.x, [::1]). The host is a name or an address with an optional
// ":port" and nothing else: no user, path, query or blank.
SiteCheck CheckSite(const Settings& settings, SiteIndex site);

// True for localhost, 127.0.0.0/8 and [::1].
bool IsLoopbackHost(const std::string& hostname);

// Whether an address is on the site: same scheme, host and port, and no user name in it.
bool IsOnSite(const std::string& url, const SiteAddress& site);

// What the user calls each site in messages.
const char* SiteName(SiteIndex site);

}  // namespace tw
