#pragma once
// The commands of frmMain: its tool bars, which commands exist, which wait for a window of a
// later release, the amount-menu captions and the enabled state of every item.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "program/main_window_state.h"

namespace tw {

// Toolbar1 (bet file), Toolbar2 (PAT software), Toolbar3 (saved odds, meetings), Toolbar4
// (report, help, close), three buttons each, with their tool tips and pictures.
std::vector<std::vector<ToolBarButton>> MainToolBars();

// True for a command that frmMain runs itself.
bool IsMainWindowCommand(const std::string& id);

// The tool-bar button and menu items that start a voting-support program or Quillet.
bool IsSupportProgramCommand(const std::string& id);

// The commands that drive other programs: the PAT software's start and close (tool bar and menu),
// the iPAT menu and A-PAT CLUB. One of them runs at a time.
bool IsAutomationCommand(const std::string& id);

// True for a command whose window or driver is not part of this release; its item stays
// disabled and LaterCommandTip says why.
bool IsLaterCommand(const std::string& id);
std::string LaterCommandTip(const std::string& id);

// Menu_M1(0..4) follow the amount box; an item whose amount is not sold is disabled.
void SetAmountMenuCaptions(std::vector<MenuItem>& menus, const std::array<std::string, 11>& captions);

// Sets every menu item's and tool-bar button's enabled state (and the tip of those waiting for a
// later release) from the rule given.
void ApplyEnabledState(MainWindowState& model, const std::function<bool(const std::string&)>& enabled);

// "De-" + anything + ".jra", letters in any case (the PAT files come from Windows).
bool MatchesPatFilePattern(std::string_view name, std::string_view prefix);

}  // namespace tw
