#pragma once
// frmSei, the results of the current race ("成績表"), as a headless window: the first five
// finishers with margins and win and place payouts (MSFlexGrid1), the payouts of the pair and
// trio bets (MSFlexGrid2), four status panels and the one menu item "閉じる(&C)". It reads the
// current results reader through the shared results interface, whichever PAT version wrote the
// file, and the win odds for the race's name. The desktop draws it and forwards the commands.
#include <optional>
#include <string>
#include <vector>

#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"

namespace tw {

class Dialogs;

// The results window's one command.
enum class ResultsCommand { Close };

class ResultsModel {
 public:
  // Fixed size, in twips.
  static constexpr int kWidthTwips = 6415;
  static constexpr int kHeightTwips = 4960;
  static constexpr const char* kCaption = "勝馬投票券";
  static constexpr const char* kResultsCaption = "成績表";
  static constexpr const char* kStatusWidths = "1000,2500,1000,2000";
  static constexpr int kFinishRows = 5;
  static constexpr int kPayoutRows = 7;

  // The load of the window: position from settings.frmSeiTop / frmSeiLeft, both grids, the status
  // panels and the caption from the race. A failing fill step does not stop the fill; afterwards
  // "Seiseki Err <number> <description>" is shown once. settings and dialogs must outlive it.
  ResultsModel(Settings& settings, Dialogs& dialogs, const RaceState& race);

  GridModel& Finish() { return finish_; }
  const GridModel& Finish() const { return finish_; }
  GridModel& Payouts() { return payouts_; }
  const GridModel& Payouts() const { return payouts_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return kHeightTwips; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }

  // 閉じる returns true, meaning the window hides (it stays loaded with the same content).
  bool Run(ResultsCommand command) { return commands_.Run(command); }
  // Closing: in the normal state the top and left are stored as they are (negative included).
  void Closing(WindowShowState state, int topTwips, int leftTwips);

 private:
  void Build();
  void Fill(const RaceState& race);

  Settings& settings_;
  Dialogs& dialogs_;
  GridModel finish_;
  GridModel payouts_;
  std::string caption_ = kCaption;
  std::vector<StatusPanel> panels_;
  CommandTable<ResultsCommand> commands_;
  int topTwips_ = 0;
  int leftTwips_ = 0;
};

// A payout as the grids show it: the number with thousands separators, no decimals; empty when the
// text holds no number. "12,340" and "12340" both give "12,340".
std::string FormatPayout(const std::string& text);

}  // namespace tw
