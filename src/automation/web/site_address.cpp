#include "automation/web/site_address.h"

#include <algorithm>
#include <cctype>

namespace tw {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Gives 0 for any other scheme; CheckSite lets only https and http reach SplitHost.
int DefaultPort(const std::string& scheme) { return scheme == "https" ? 443 : scheme == "http" ? 80 : 0; }

// A value shown in a message: one line, at most 60 bytes.
std::string Shown(const std::string& value) {
  std::string shown;
  // Example: a tab becomes '?'. Bytes at or above 0x80 pass unchanged, so the cut at 60 bytes may
  // split a multibyte character.
  for (char c : value) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown.size() > 60 ? shown.substr(0, 60) + "…" : shown;
}

bool IsNameCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '.';
}

bool ValidHostname(const std::string& name) {
  // A bracketed name is accepted when its inside is non-empty and made only of hex digits, colons
  // and dots; no further IPv6 structure is checked.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    const std::string inside = name.substr(1, name.size() - 2);
    return !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
  }
  if (name.empty() || name.size() > 253 || !std::all_of(name.begin(), name.end(), IsNameCharacter)) return false;
  // No empty label, none that starts or ends with a hyphen.
  std::size_t start = 0;
  // Because the loop runs while start <= size, a trailing dot yields a final empty label, which is
  // rejected. "a..b" fails on its empty middle label.
  while (start <= name.size()) {
    std::size_t end = name.find('.', start);
    if (end == std::string::npos) end = name.size();
    const std::string label = name.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    start = end + 1;
  }
  return true;
}

// Splits "host[:port]"; false when it is not of that shape.
bool SplitHost(const std::string& authority, const std::string& scheme, std::string& hostname, int& port) {
  std::string host = authority;
  port = DefaultPort(scheme);
  std::size_t colon = std::string::npos;
  // For a bracketed host the port colon must follow the closing bracket at once; colons inside the
  // brackets belong to the address.
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') return false;
      colon = close + 1;
    }
  } else {
    // An unbracketed host takes its first colon as the port separator, so a bare IPv6 address
    // without brackets fails the digit check below.
    colon = host.find(':');
  }
  if (colon != std::string::npos) {
    const std::string digits = host.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    port = std::stoi(digits);
    if (port < 1 || port > 65535) return false;
    host = host.substr(0, colon);
  }
  hostname = Lower(host);
  return ValidHostname(hostname);
}

}  // namespace

// Any index other than the two iPAT sites is named as the A-PAT site.
const char* SiteName(SiteIndex site) {
  switch (site) {
    case kSiteIpat:
      return "iPAT投票サイト";
    case kSiteIpatInfo:
      return "iPAT情報サイト";
    default:
      return "A-PATサイト";
  }
}

std::string SiteAddress::Origin() const {
  std::string origin = scheme + "://" + hostname;
  if (port != DefaultPort(scheme)) origin += ":" + std::to_string(port);
  return origin;
}

std::string SiteAddress::Url(const std::string& path) const { return Origin() + path; }

bool IsLoopbackHost(const std::string& hostname) {
  const std::string name = Lower(hostname);
  // The bracketed form is compared because SplitHost keeps the brackets in hostname.
  if (name == "localhost" || name == "[::1]") return true;
  // 127.a.b.c with four decimal parts.
  int parts = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('.', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoi(part) > 255)
      return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    start = end + 1;
  }
  return parts == 4;
}

SiteCheck CheckSite(const Settings& settings, SiteIndex index) {
  const std::string schemeKey = kSiteSchemeKeys[index];
  const std::string hostKey = kSiteHostKeys[index];
  const std::string scheme = Lower(settings.SiteSchemes[index]);
  const std::string& host = settings.SiteHosts[index];
  const std::string where = std::string(SiteName(index)) + "の設定 ";
  SiteCheck check;
  // The checks run in order: empty host, scheme, host shape, then http only on loopback. The first
  // failure's message is returned with site left empty.
  if (host.empty()) {
    check.error = where + hostKey + " （ホスト名）がありません。";
    return check;
  }
  if (scheme != "https" && scheme != "http") {
    check.error = where + schemeKey + Shown(settings.SiteSchemes[index]) + " は使えません（https か http）。";
    return check;
  }
  SiteAddress site;
  site.scheme = scheme;
  if (!SplitHost(host, scheme, site.hostname, site.port)) {
    check.error =
        where + hostKey + Shown(host) + " はホスト名として正しくありません（例: www.example.jp や 127.0.0.1:8080）。";
    return check;
  }
  // Plain http is refused for any host but this machine, so numbers never go unencrypted to
  // another host.
  if (scheme == "http" && !IsLoopbackHost(site.hostname)) {
    check.error = where + schemeKey + "http は、暗号化されない通信で番号を送らないよう、この機械のホスト" +
                  "（localhost, 127.0.0.1）にだけ使えます。https にしてください。";
    return check;
  }
  check.site = site;
  return check;
}

bool IsOnSite(const std::string& url, const SiteAddress& site) {
  const std::size_t sep = url.find("://");
  if (sep == std::string::npos) return false;
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme != site.scheme) return false;
  const std::size_t start = sep + 3;
  // The authority ends at the first "/", "?" or "#", or at the end of the address.
  const std::size_t end = url.find_first_of("/?#", start);
  const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.find('@') != std::string::npos) return false;
  std::string hostname;
  int port = 0;
  if (!SplitHost(authority, scheme, hostname, port)) return false;
  return hostname == site.hostname && port == site.port;
}

}  // namespace tw
