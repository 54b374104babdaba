// Site settings: https by default, plain http only for this machine, hosts of one shape, and the
// test that a page's address is on the configured site.
#include "automation/web/site_address.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(SiteAddress, ChecksSchemeAndHost) {
  struct Case {
    std::string scheme;
    std::string host;
    std::string origin;   // empty: refused
    std::string inError;  // part of the refusal
  };
  const Case cases[] = {
      {"https", "www.ipat.jra.go.jp", "https://www.ipat.jra.go.jp", ""},
      {"HTTPS", "WWW.Example.JP:443", "https://www.example.jp", ""},
      {"https", "a.test:8443", "https://a.test:8443", ""},
      {"http", "127.0.0.1:8080", "http://127.0.0.1:8080", ""},
      {"http", "localhost", "http://localhost", ""},
      {"http", "[::1]:9000", "http://[::1]:9000", ""},
      {"http", "www.ipat.jra.go.jp", "", "IpatScheme="},
      {"http", "128.0.0.1", "", "IpatScheme="},
      {"http", "127.0.0.1.evil.test", "", "IpatScheme="},
      {"ftp", "a.test", "", "IpatScheme="},
      {"", "a.test", "", "IpatScheme="},
      {"https", "", "", "IpatHost="},
      {"https", "user@a.test", "", "IpatHost="},
      {"https", "a.test/path", "", "IpatHost="},
      {"https", "a.test:0", "", "IpatHost="},
      {"https", "a.test:65536", "", "IpatHost="},
      {"https", "a..test", "", "IpatHost="},
      {"https", "-a.test", "", "IpatHost="},
      {"https", "a test", "", "IpatHost="},
      {"https", "a.test:", "", "IpatHost="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme + "://" + c.host);
    Settings settings;
    settings.SiteSchemes[kSiteIpat] = c.scheme;
    settings.SiteHosts[kSiteIpat] = c.host;
    const SiteCheck check = CheckSite(settings, kSiteIpat);
    if (c.origin.empty()) {
      EXPECT_FALSE(check.site);
      EXPECT_NE(check.error.find(c.inError), std::string::npos) << check.error;
    } else {
      ASSERT_TRUE(check.site) << check.error;
      EXPECT_EQ(check.site->Origin(), c.origin);
      EXPECT_EQ(check.site->Url("/login.html"), c.origin + "/login.html");
    }
  }
}

TEST(SiteAddress, DefaultsAreHttpsOnTheirOwnHosts) {
  const Settings settings;
  // Default Settings must give each of the three sites https on the host that kDefaultSiteHosts
  // holds at the same index.
  for (SiteIndex index : {kSiteIpat, kSiteIpatInfo, kSiteAPat}) {
    const SiteCheck check = CheckSite(settings, index);
    ASSERT_TRUE(check.site) << check.error;
    EXPECT_EQ(check.site->Origin(), std::string("https://") + kDefaultSiteHosts[index]);
  }
}

// An address matches only with the same scheme, host and port. Host case does not matter, and an
// https address with no port matches port 443. The table also refuses any address that has a user
// part, even when the host after the '@' is the site's own host. An address that only contains the
// site inside a data: URL is refused too, as are about:blank and the empty string.
TEST(SiteAddress, AnAddressIsOnTheSiteOnlyWithTheSameSchemeHostAndPort) {
  SiteAddress site{"https", "ipat.test", 443};
  const std::pair<const char*, bool> cases[] = {
      {"https://ipat.test/", true},
      {"https://IPAT.test:443/x?y#z", true},
      {"https://ipat.test", true},
      {"http://ipat.test/", false},
      {"https://ipat.test:8443/", false},
      {"https://ipat.test.evil.test/", false},
      {"https://evil.test/ipat.test/", false},
      {"https://ipat.test@evil.test/", false},
      {"https://evil.test@ipat.test/", false},
      {"about:blank", false},
      {"", false},
      {"data:text/html,https://ipat.test/", false},
  };
  for (const auto& [url, on] : cases) EXPECT_EQ(IsOnSite(url, site), on) << url;
  // For an http site on 8080, "localhost" is not taken as 127.0.0.1. An address that leaves out
  // the port does not match port 8080.
  SiteAddress local{"http", "127.0.0.1", 8080};
  EXPECT_TRUE(IsOnSite("http://127.0.0.1:8080/login.html", local));
  EXPECT_FALSE(IsOnSite("http://localhost:8080/login.html", local));
  EXPECT_FALSE(IsOnSite("http://127.0.0.1/login.html", local));
}

}  // namespace
}  // namespace tw
