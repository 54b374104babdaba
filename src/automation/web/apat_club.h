#pragma once
// The A-PAT member site: open its login page in a driven browser, fill in the subscriber number and
// the A-PAT number, and leave the browser to the user.
#include "automation/web/browser_control.h"

namespace tw {

inline constexpr const char* kAPatLoginPath = "/member/Login.jsp";
inline constexpr const char* kAPatLoginTitle = "ログイン";
inline constexpr const char* kAPatFailureName = "A-PAT Club ";
inline constexpr const char* kAPatBadNumbersMessage = "A-PAT の番号が不正です";

// Needs both numbers (only emptiness is tested); checks the site's settings before a browser opens.
void OpenAPatClub(BrowserControl& control);

}  // namespace tw
