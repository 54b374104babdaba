#pragma once
// The main window as data: caption, size, position, state, the two selectors, the status panels
// and the menu bar. The desktop layer draws it and reports the window's position and state back.
#include <string>
#include <vector>

#include "program/status_bar.h"

namespace tw {

enum class WindowShowState { Normal, Minimized, Maximized };

struct MenuItem {
  std::string id;       // the command name, for example "Menu_H1(8)"; empty for a separator
  std::string caption;  // "-" for a separator
  bool enabled = false;
  std::vector<MenuItem> items;  // a sub-menu
  std::string tip;              // why a disabled item is not available yet
  bool IsSeparator() const { return caption == "-"; }
};

// A tool-bar button: its command ("Toolbar2(1)"), tool tip, picture and state.
struct ToolBarButton {
  std::string id;
  std::string tip;
  std::string icon;  // the name of the picture in the program's icon set
  bool enabled = false;
  std::string disabledTip;  // why it is not available yet
};

struct MainWindowState {
  // Fixed size in the normal state, in twips (15 twips are one pixel).
  static constexpr int kWidthTwips = 7365;
  static constexpr int kHeightTwips = 4960;
  static constexpr bool kMaximizeButton = false;

  std::string caption;
  int topTwips = 0;
  int leftTwips = 0;
  WindowShowState state = WindowShowState::Normal;
  bool visible = false;

  std::vector<std::string> combo1Items{"開催馬場"};
  int combo1Index = 0;
  std::vector<std::string> combo2Items;
  int combo2Index = -1;

  std::vector<StatusPanel> statusPanels;
  std::string raceText;  // the race loaded last: its key and runner count
  // The files of the race loaded last that were incomplete and not read (IncompleteFilesText);
  // empty when every file there was read.
  std::string raceNotice;
  std::vector<MenuItem> menus;
  std::vector<std::vector<ToolBarButton>> toolbars;  // Toolbar1 .. Toolbar4
};

inline constexpr const char* kMeetingSelectorFirstItem = "開催馬場";
// The 予想 menu's シーズン集計: the season backtest window, enabled by the desktop that has one.
inline constexpr const char* kSeasonWindowCommand = "Menu_Y4";

// "発走", then "１ " .. "９ " (full-width digit and one half-width blank), "１０", "１１", "１２".
std::vector<std::string> Combo2Items();

// The menu bar in order, with the commands that work today enabled.
std::vector<MenuItem> MainMenus();

// Finds a menu item by id anywhere in the menus; null when there is none.
const MenuItem* FindMenuItem(const std::vector<MenuItem>& menus, const std::string& id);
MenuItem* FindMenuItem(std::vector<MenuItem>& menus, const std::string& id);

// Pixels for twips (15 twips are one pixel), rounded.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

}  // namespace tw
