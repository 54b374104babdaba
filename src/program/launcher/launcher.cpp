/*
 * Starts support programs and opens help pages and web links. LaunchSupportProgram takes a row
 * from SupportProgramFor, makes its path absolute and checks that the file exists. It then looks
 * for a running window with the row's title before starting anything. Web links go from WebLinkFor
 * to OpenAddress, which filters them with IsOpenableAddress before the shell sees them. Refusals
 * and failures are reported through dialogs, and ShownAddress masks credentials and escapes
 * control characters in those messages.
 */
#include "program/launcher/launcher.h"

#include <cctype>
#include <cstdio>

#include "base/settings/settings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/shell.h"
#include "platform/window_service.h"
#include "program/app_state.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 0x7F, which are negative in a signed char, a valid
  // argument for std::tolower.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Case-insensitive, so "MARRO.EXE" also counts as a Windows program.
bool IsWindowsProgram(const fs::path& executable) { return Lower(executable.extension().string()) == ".exe"; }

// The scheme of an address in lower case ("https"), or empty when it does not start with one.
std::string SchemeOf(const std::string& address) {
  const auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  // Scheme grammar of URIs: a letter, then letters, digits, "+", "-" or "."; "1http:x" has none.
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = address[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return Lower(address.substr(0, colon));
}

// Where the authority ("user@host:port") of an address with "scheme://" starts and ends;
// npos when the address has none.
std::pair<std::size_t, std::size_t> AuthorityOf(const std::string& address) {
  const auto colon = address.find(':');
  if (colon == std::string::npos || address.compare(colon + 1, 2, "//") != 0) return {std::string::npos, 0};
  const std::size_t begin = colon + 3;
  std::size_t end = address.find_first_of("/?#", begin);
  if (end == std::string::npos) end = address.size();
  return {begin, end};
}

bool HasBlankOrControl(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::optional<SupportProgram> SupportProgramFor(int index, const fs::path& programFolder, const std::string& patDir) {
  switch (index) {
    case 0:
      return SupportProgram{programFolder / "marro50.exe", "Marro for PAT V50"};
    case 1:
      return SupportProgram{programFolder / "marro.exe", "Marro SecondEdition"};
    case 2:
      // Joined as text, so patDir must already end in a separator; an empty patDir leaves the bare
      // name, which fs::absolute later resolves against the current folder.
      return SupportProgram{fs::path(patDir + "Fw95.exe"), "ふぇんうぃ９５"};
    case 3:
      return SupportProgram{programFolder / "PatLoom.exe", "PAT LOOM for Windows"};
    case 4:
      return SupportProgram{programFolder / "Quillet.exe", "Quillet for Excel"};
    default:
      return std::nullopt;
  }
}

std::string ProgramNotFoundMessage(const fs::path& executable) { return executable.string() + " が見つかりません"; }

std::string WineNeededMessage(const fs::path& executable) {
  return ProgramNotFoundMessage(executable) +
         "\nWindows用のプログラムを動かすには Wine が必要です。Wine をインストールしてください。";
}

LaunchOutcome LaunchSupportProgram(int index, const AppState& state, LauncherServices& services) {
  const std::optional<SupportProgram> row = SupportProgramFor(index, state.programFolder, state.PatDir);
  if (!row) return LaunchOutcome::NoSuchRow;
  // A full path: it is what the message shows, and a bare name is never looked up on the PATH.
  std::error_code error;
  // If making the path absolute fails, the path from the row is kept as it is.
  fs::path executable = fs::absolute(row->executable, error);
  if (error) executable = row->executable;
  // Decided before the existence check so that a missing Windows program without Wine gets the
  // Wine message.
  const bool runnable = !IsWindowsProgram(executable) || services.shell.CanRunWindowsPrograms();

  if (!fs::is_regular_file(executable, error)) {
    services.dialogs.ShowMessage(runnable ? ProgramNotFoundMessage(executable) : WineNeededMessage(executable), "",
                                 MessageIcon::None, MessageButtons::Ok);
    return LaunchOutcome::NotFound;
  }
  services.clock.Pause(20);
  // The window search comes before the Wine check, so a running copy is activated even when Wine
  // is missing.
  if (const WindowHandle running = services.windows.FindWindow(row->windowTitle))
    return services.windows.Activate(running, kActivateTimeout) ? LaunchOutcome::Activated
                                                                : LaunchOutcome::AlreadyShown;
  if (!runnable) {
    services.dialogs.ShowMessage(WineNeededMessage(executable), "", MessageIcon::None, MessageButtons::Ok);
    return LaunchOutcome::NeedsWine;
  }
  // A false return from the shell becomes StartFailed with no message shown.
  return services.shell.StartProgram(executable.string(), {}, WindowState::Minimized) ? LaunchOutcome::Started
                                                                                      : LaunchOutcome::StartFailed;
}

void ShowHelp(int which, HelpViewer& help) {
  // Two separate tests: any value other than 0 or 1 shows nothing.
  if (which == 0) help.ShowContents();
  if (which == 1) help.ShowKeywordIndex();
}

const std::string* WebLinkFor(int index, const Settings& settings) {
  // Indices 1 and 2 name no link. The returned pointer points into settings.Web and lives only as
  // long as settings.
  switch (index) {
    case 0:
      return &settings.Web[kWebJra];
    case 3:
      return &settings.Web[kWebHomePage];
    case 4:
      return &settings.Web[kWebMail];
    default:
      return nullptr;
  }
}

bool IsOpenableAddress(const std::string& address) {
  if (address.empty() || HasBlankOrControl(address)) return false;
  const std::string scheme = SchemeOf(address);
  // The address must have at least one character after "mailto:"; the scheme is compared in lower
  // case, so "MAILTO:x" also passes.
  if (scheme == "mailto") return address.size() > scheme.size() + 1;
  if (scheme != "http" && scheme != "https") return false;
  const auto [begin, end] = AuthorityOf(address);
  // "http:example.com" without "//" has no authority and is refused.
  if (begin == std::string::npos) return false;
  const std::string authority = address.substr(begin, end - begin);
  // No user name or password: "https://www.jra.go.jp@elsewhere/" goes elsewhere.
  if (authority.find('@') != std::string::npos) return false;
  std::string host = authority;
  if (!host.empty() && host[0] == '[') {  // an IPv6 literal
    const auto close = host.find(']');
    // "[::1]:8080" gives host "::1"; a missing "]" leaves the host empty, and the address is
    // refused.
    host = close == std::string::npos ? std::string() : host.substr(1, close - 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty();
}

std::string ShownAddress(const std::string& address) {
  std::string shown = address;
  const auto [begin, end] = AuthorityOf(shown);
  if (begin != std::string::npos) {
    const auto at = shown.substr(begin, end - begin).rfind('@');
    if (at != std::string::npos) shown.replace(begin, at, "***");
  }
  std::string escaped;
  for (unsigned char c : shown) {
    // Space is kept; a newline becomes "\x0A", which with its terminator fits hex[5].
    if (c < 0x20 || c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      escaped += hex;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::string AddressRefusedMessage(const std::string& address) {
  return "次のアドレスは開けません。開けるのは http・https・mailto "
         "のアドレス（ユーザー名やパスワードを含まないもの）だけです。\n" +
         ShownAddress(address);
}

std::string AddressNotOpenedMessage(const std::string& address) {
  const bool mail = SchemeOf(address) == "mailto";
  // The address is shown as given. In OpenAddress this message comes only after IsOpenableAddress
  // has passed, so the address has no blank or control character.
  return std::string("次のアドレスを開けませんでした。") +
         (mail ? "メールソフトが設定されているか確かめてください。" : "ブラウザが設定されているか確かめてください。") +
         "\n" + address;
}

bool OpenAddress(const std::string& address, Shell& shell, Dialogs& dialogs) {
  if (!IsOpenableAddress(address)) {
    dialogs.ShowMessage(AddressRefusedMessage(address), "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  if (shell.OpenUrl(address)) return true;
  dialogs.ShowMessage(AddressNotOpenedMessage(address), "", MessageIcon::Warning, MessageButtons::Ok);
  return false;
}

bool OpenWebLink(int index, const Settings& settings, Shell& shell, Dialogs& dialogs) {
  const std::string* link = WebLinkFor(index, settings);
  // An index that names no link returns false without showing any message.
  return link != nullptr && OpenAddress(*link, shell, dialogs);
}

}  // namespace tw
