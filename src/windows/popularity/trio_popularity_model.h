#pragma once
// frmNinki3, the trio popularity window ("３連複"): the list of the race's horses with a check box
// each, and a three-column grid with one of three trio tables: the axis table of the first two
// chosen horses (軸馬), the box table of all chosen horses (ボックス) and the popularity list of
// every trio ranked by its odds (人気, shown when the window opens). "買目追加" turns the selected
// cells into trio bets through the race card's host. The desktop draws the list, Grid(), the tool
// bars and menus, forwards checks, presses and commands here and redraws when told.
#include <functional>
#include <string>
#include <vector>

#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "windows/grid/grid_model.h"
#include "windows/race_card/race_card_model.h"

namespace tw {

class Dialogs;

// One entry of List1: the horse number right-aligned in two characters, and its check box.
struct HorseEntry {
  int horse = 0;
  std::string text;
  bool checked = false;
  bool operator==(const HorseEntry&) const = default;
};

// The trio popularity window's commands.
enum class TrioPopularityCommand { ShowAxisTable, ShowBoxTable, ShowPopularityList, UncheckAll, AddBets, Close };

class TrioPopularityModel {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kWidthTwips = 3760;  // kept whatever the user does
  static constexpr int kHeightTwips = 5025;
  static constexpr const char* kCaption = "３連複";
  static constexpr const char* kTrioScratched = "ﾄﾘｹｼ";
  static constexpr Rgb kCurrentHighlight = 0x0000FF;

  enum class Table { None, Axis, Box, Popularity };

  // Made for the race loaded now (race loading closes the window): the horses of its field, the
  // position from frmUf3Top / frmUf3Left, then the popularity list. race, settings, dialogs and
  // host must outlive the window.
  TrioPopularityModel(const RaceState& race, Settings& settings, Dialogs& dialogs, RaceCardHost& host);

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return kHeightTwips; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }
  std::vector<std::vector<ToolBarButton>> ToolBars() const { return commands_.ToolBars(); }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  const std::vector<HorseEntry>& Horses() const { return horses_; }  // the horse list, horses 1..n
  Table Shown() const { return table_; }
  int RunnerCount() const { return runners_; }

  // Told after the horse list changed from here (チェック解除).
  void SetListListener(std::function<void()> listener) { listChanged_ = std::move(listener); }

  // The horse list's check box of entry `index` (0-based, list order).
  void SetChecked(int index, bool checked);
  // The checked horses, in list order.
  std::vector<int> ChosenHorses() const;
  void UncheckAll();

  // The three trio tables; each needs the trio odds (else nothing happens) and starts from an
  // empty grid. The axis and box tables need two chosen horses, else a message and the table
  // stays as it was.
  void ShowAxisTable();
  void ShowBoxTable();
  void ShowPopularityList();
  // A live reload made fresh readers of the same race current: the table shown is made again from
  // them for the horses it was made of, and the trios that were selected stay selected wherever
  // the new order puts them.
  void Reload();
  // "買目追加": every selected cell of columns 1 and 2 becomes one ３連複 bet of its row's trio and
  // odds and is unselected; UpdateBetTotals once.
  void AddBets();

  // Runs a command; true when the window is to close (then Closing follows).
  bool Run(TrioPopularityCommand command) { return commands_.Run(command); }
  // The window closes: in the normal state its frame's top and left are stored as they are.
  void Closing(WindowShowState state, int topTwips, int leftTwips);

 private:
  CommandTable<TrioPopularityCommand> BuildCommands();
  void Build();
  bool TrioLoaded() const;
  void FillAxisTable(const std::vector<int>& chosen);
  void FillBoxTable(const std::vector<int>& chosen);
  void AddRow(int number, int trioIndex);
  void OnPress(const GridPress& press);

  const RaceState& race_;
  Settings& settings_;
  Dialogs& dialogs_;
  RaceCardHost& host_;
  GridModel grid_;
  std::string caption_ = kCaption;
  int topTwips_ = 0;
  int leftTwips_ = 0;
  int runners_ = 0;
  std::vector<HorseEntry> horses_;
  CommandTable<TrioPopularityCommand> commands_;
  Table table_ = Table::None;
  std::vector<int> tableHorses_;  // the chosen horses the axis or box table was made of
  std::function<void()> listChanged_;
};

}  // namespace tw
