#pragma once
// The main window as data: caption, size, position, state, the two selectors, the status panels
// and the menu bar. The desktop layer draws it and reports the window's position and state back.
#include <string>
#include <vector>

#include "program/command_table.h"
#include "program/status_bar.h"

namespace tw {

enum class WindowShowState { Normal, Minimized, Maximized };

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

// "発走", then "１ " .. "９ " (full-width digit and one half-width blank), "１０", "１１", "１２".
std::vector<std::string> Combo2Items();

// Pixels for twips (15 twips are one pixel), rounded.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

}  // namespace tw
