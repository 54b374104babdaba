#pragma once
// frmNinki, the popularity window: one of the three popularity tables (軸馬, ボックス, 人気順) in a
// nine-column grid with the odds of every pair bet type side by side, the horse steps of the axis
// view (先頭, 前へ, 次へ, 後頭), the win and place toggles 単 and 複 of the axis horse, and
// "買目追加", which turns the toggles and the selected odds cells into bets through the race
// card's host. The desktop draws Grid(), the tool bars, the toggles, the menus and the panels,
// forwards presses and commands here and redraws when the change listener fires.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ranking/popularity_tables.h"
#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"
#include "windows/race_card/race_card_model.h"

namespace tw {

class Dialogs;

// The popularity window's commands.
enum class PopularityCommand {
  FirstHorse,
  PreviousHorse,
  NextHorse,
  LastHorse,
  AddBets,
  Close,
  ShowAxisView,
  ShowPopularityView,
  ToggleGaps,    // 断層 in the 人気順 table on or off
  NextGapRatio,  // the ratio of a gap: 1.5, 2.0, 3.0 in turn
};

// The win and place toggles of the axis horse.
enum class PopularityToggle { Win, Place };

// A check box drawn as a toggle button.
struct ToggleBox {
  std::string name;  // its object name
  std::string caption;
  std::string tip;
  bool checked = false;
  bool enabled = false;
};

class PopularityTableModel {
 public:
  static constexpr int kColumns = PopularityTable::kColumns;
  // Size at creation, in twips; every table sets the height, the box and popularity tables the width.
  static constexpr int kWidthTwips = 4695;
  static constexpr int kHeightTwips = 6305;
  static constexpr int kBoxWidthTwips = 5385;
  static constexpr int kQuinellaWidthTwips = 5630;
  static constexpr int kExactaWidthTwips = 4965;
  // Status panels 1..3 are fixed; panel 4 takes the rest of the window's width.
  static constexpr int kFixedPanelsTwips = 3240;
  static constexpr const char* kCaption = "人気";
  static constexpr Rgb kCurrentHighlight = 0x0000FF;

  enum class Table { None, Axis, Box, Popularity };

  // race is the main window's current race (the same object while its readers are replaced);
  // raceCard the race card, whose column 1 holds each row's horse number and whose marks there
  // choose the horses of the box table. currentHorse is the horse of the race-card row under the
  // pointer. All of them must outlive the window.
  PopularityTableModel(const RaceState& race, RaceCardModel& raceCard, Settings& settings, Dialogs& dialogs,
                       RaceCardHost& host, int currentHorse);

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  int WidthTwips() const { return widthTwips_; }
  int HeightTwips() const { return heightTwips_; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  std::vector<std::vector<ToolBarButton>> ToolBars() const { return commands_.ToolBars(); }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  const ToggleBox& WinCheck() const { return checks_[0]; }    // "単"
  const ToggleBox& PlaceCheck() const { return checks_[1]; }  // "複"
  Table Shown() const { return table_; }
  int CurrentHorse() const { return current_; }
  int RunnerCount() const { return runners_; }

  // Gaps (断層) of the 人気順 table: while on, the rank cell of each row whose odds (of the bet
  // type the table is ranked by) are at least GapRatio() times those of the row above is tinted
  // kGapBack, with the ratio in its tool tip (FindGaps of analysis/history/odds_movement.h).
  static constexpr Rgb kGapBack = 0xFFE0A0;
  bool GapsShown() const { return gaps_; }
  void SetGapsShown(bool on);
  double GapRatio() const { return gapRatio_; }
  void SetGapRatio(double ratio);
  // The data rows flagged as gaps now.
  const std::vector<int>& GapRows() const { return gapRows_; }

  // Told after anything outside the grid changed (caption, size, panels, toggles).
  void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

  // The three tables. Each fills the grid and sets the window up for it and returns true when
  // the window is to be shown; then Reported() follows once it is on the screen. False when
  // there is nothing to show (no race-card rows, the odds not loaded, or too few marked horses:
  // then the message has been shown and the window keeps its table).
  bool ShowAxisView(int n, int axis);
  bool ShowBoxView(int n);
  bool ShowPopularityView(int n);
  // The window is on the screen: a reader error of the last table is reported now, once.
  void Reported();
  // A live reload made fresh readers of the same race current: the table shown is made again from
  // them for the same horses (the box table from the marks it was made of), and the combinations
  // that were selected stay selected wherever the new order puts them. No message.
  void Reload();

  // Run returns true when the window is to close (then Closing follows).
  bool Enabled(PopularityCommand command) const { return commands_.Enabled(command); }
  bool Run(PopularityCommand command) { return commands_.Run(command); }
  void SetChecked(PopularityToggle toggle, bool checked);

  // 先頭, 前へ, 次へ, 後頭: the current horse becomes the given one (wrapping at both ends: 0 is
  // the last horse, n + 1 the first) and its axis view shows.
  void StepHorse(int horse);
  // "買目追加": the toggled win and place bets of the current horse, then the selected odds cells
  // (columns left to right, rows top to bottom) by the labels of their row; UpdateBetTotals once.
  void AddBets();

  // The window closes: in the normal state its frame's top and left are stored (negative as 0).
  void Closing(WindowShowState state, int topTwips, int leftTwips);

 private:
  CommandTable<PopularityCommand> BuildCommands();
  void Build();
  void Fill(const PopularityView& view);
  void ShowBox(int n, const PopularityView& view);
  void SetPanels(const std::vector<std::string>& texts);
  void SetWidth(int twips);
  std::vector<std::string> RaceInfoPanels(bool exactaBased) const;
  void OnPress(const GridPress& press);
  void Notify();
  // Flags (or unflags) the gaps of the 人気順 table shown.
  void ShowGaps();

  const RaceState& race_;
  RaceCardModel& raceCard_;
  Settings& settings_;
  Dialogs& dialogs_;
  RaceCardHost& host_;
  GridModel grid_;
  bool gaps_ = false;
  double gapRatio_ = 1.5;
  bool exactaBased_ = false;
  std::vector<int> gapRows_;
  std::string caption_ = kCaption;
  int widthTwips_ = kWidthTwips;
  int heightTwips_ = kHeightTwips;
  int topTwips_ = 0;
  int leftTwips_ = 0;
  std::vector<StatusPanel> panels_;
  CommandTable<PopularityCommand> commands_;
  ToggleBox checks_[2];
  Table table_ = Table::None;
  int current_ = 1;
  int runners_ = 0;
  std::vector<RaceCardMark> boxMarks_;  // the race-card marks the box table was made of
  std::optional<TableError> error_;
  std::string errorTitle_;
  std::function<void()> changed_;
};

// The horse numbers of the race card's rows in their display order (column 1).
std::vector<std::int16_t> RaceCardHorses(const GridModel& raceCard);

}  // namespace tw
