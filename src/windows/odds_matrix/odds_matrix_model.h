#pragma once
// The odds matrix windows frmWak (枠連), frmUma (馬連), frmWide (ワイド), frmTan (馬単) and frmFuk3
// (３連複) as one headless window, parameterised by its bet type: a number heads each column and
// each row, and the cell where they meet holds the odds of that combination. The user picks an
// arrangement (the option buttons), the axis horse (frmFuk3), clicks cells and moves them into the
// bet list with "買目追加". The desktop draws Grid(), the option strip, the command buttons, the
// axis list and the panels, forwards presses and commands here and redraws when told.
//
// Value tint: with a value lookup set, the toggle "期待値" tints every data cell by the value of
// its combination, gives each a tool tip (pool odds, fair odds, value) and lists the best
// overlays in a sixth status panel. The model knows nothing of how the values are made.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "program/command_table.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"
#include "windows/odds_matrix/odds_matrix_kind.h"
#include "windows/race_card/race_card_model.h"

namespace tw {

// The value of one combination, for the value tint.
struct CellValue {
  CellValue() = default;
  CellValue(double p, std::optional<double> fair, std::optional<double> value, std::uint32_t tint)
      : p(p), fair(fair), value(value), tint(tint) {}

  double p = 0;                   // the combination's probability, 0..1
  std::optional<double> fair;     // fair odds, 1 / p; none when p is 0
  std::optional<double> value;    // pool odds / fair odds; above 1 an overlay
  std::uint32_t tint = 0xFFFFFF;  // the cell background that shows the value, 0xRRGGBB
  // An overlay's fractional-Kelly stake in yen (a multiple of 100); none without a bankroll, or
  // when the stake rounds down to nothing.
  std::optional<std::int64_t> kellyStake;
};

// The value of a combination by its numbers in bet order: bracket, quinella and wide (column,
// row, 0); exacta (first, second, 0); trio (axis, column, row). None: the cell is not tinted.
using CellValueLookup = std::function<std::optional<CellValue>(int a, int b, int c)>;

// How a combination's odds changed between two snapshots, for the change view.
struct CellChange {
  double percent = 0;         // (after / before - 1) × 100
  std::string before, after;  // "09:00 12.5", "10:03 8.1"
};
// The change of a combination by its numbers, as for CellValueLookup. None: the cell is plain.
using CellChangeLookup = std::function<std::optional<CellChange>(int a, int b, int c)>;

// What the window asks of the program around it. Each hook may be left unset: its command is
// then disabled.
struct OddsMatrixHooks {
  // "印刷": prints the grid, orientation 0 portrait / 1 landscape, zoom in percent.
  std::function<void(int orientation, int zoom)> print;
  // The value tint's data.
  CellValueLookup value;
  // What "fair" is measured against, shown after the overlays in the value panel while the tint is
  // on: the model of the fair odds and the pool's payout rate. Unset: not shown.
  std::function<std::string()> valueBasis;
  // The change view's data: each combination's change between two snapshots.
  CellChangeLookup change;
};

// What a part of the window needs to redraw (the grid tells its own listeners).
enum class OddsMatrixChange { Caption, Size, Status, Commands };

// The odds matrix's commands: the buttons of its command strip.
enum class OddsMatrixCommand { Print, AddBets, Close, ValueTint, ChangeTint };

// One button of the command strip.
struct MatrixCommand {
  OddsMatrixCommand command = OddsMatrixCommand::Close;
  std::string name;     // its object name
  std::string caption;  // "印刷", "買目追加", "閉じる", "期待値"
  bool enabled = false;
  bool checkable = false;  // drawn as a toggle button
  bool checked = false;
  std::string tip;  // why a disabled command is not available
};

class OddsMatrixModel {
 public:
  static constexpr const char* kValueCaption = "期待値";
  static constexpr const char* kAxisCaption = "軸馬";
  // Best overlays listed in the value panel.
  static constexpr int kBestOverlays = 3;
  static constexpr int kValuePanelTwips = 4200;

  // race is the main window's current race (the same object while its readers are replaced);
  // the window reads the mode and its position from settings and stores them there. race,
  // settings and host must outlive the window. Creation fills the matrix once (in frmFuk3 with
  // axis horse 1), then chooses the stored arrangement, which fills it again.
  OddsMatrixModel(OddsMatrixKind kind, const RaceState& race, Settings& settings, RaceCardHost& host,
                  OddsMatrixHooks hooks = {});

  OddsMatrixKind Kind() const { return kind_; }
  // "frmWak", "frmUma", "frmWide", "frmTan", "frmFuk3".
  const char* Name() const;
  // The bet type passed to AddBet: "枠連", "馬連", "ﾜｲﾄﾞ", "馬単", "３連複".
  const char* BetType() const;

  GridModel& Grid() { return grid_; }  // MSFlexGrid1
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  int WidthTwips() const { return widthTwips_; }
  int HeightTwips() const { return heightTwips_; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }
  // Grid top inside the window (below the option strip).
  static constexpr int kGridTopTwips = 360;
  // frmWak has no scroll bars; the others the default ones.
  bool ScrollBarsShown() const { return kind_ != OddsMatrixKind::BracketQuinella; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }

  // Option1(0..): the arrangement captions, and the chosen one.
  const std::vector<std::string>& Options() const { return options_; }
  int Mode() const { return mode_; }
  // Command1(0..) and, with a value lookup, the "期待値" toggle.
  const std::vector<MatrixCommand>& Commands() const { return commands_; }

  // frmFuk3's Combo1: "軸馬", then one entry per horse 1..n; the entry shown; the axis horse.
  // Other windows have no entries.
  bool HasAxisList() const { return kind_ == OddsMatrixKind::Trio; }
  const std::vector<std::string>& AxisEntries() const { return axisEntries_; }
  int AxisEntry() const { return axisEntry_; }
  int Axis() const { return axis_; }

  void SetChangeListener(std::function<void(OddsMatrixChange)> listener) { changed_ = std::move(listener); }

  // Option1(i) clicked: the mode setting becomes i and the matrix is refilled (i outside the
  // window's options does nothing).
  void ChooseOption(int i);
  // Combo1 chosen: entry k >= 1 makes horse k the axis and refills in the arrangement the shared
  // setting holds now (another horse window may have changed it); entry 0 ("軸馬") only shows
  // the caption entry: the matrix and the axis horse stay as they were.
  void ChooseAxisEntry(int entry);
  // Fills the matrix from the loaded odds in the current mode (nothing when the window's odds are
  // not loaded). Every refill loses the selection.
  void Fill();
  // A live reload made fresh readers of the same race current: the matrix is filled again from
  // them in its arrangement (value tint included), and the combinations that were selected stay
  // selected wherever the new order puts them.
  void Reload();

  // Whether a command can run now, and runs it. Run returns true when the window is to close
  // (then Closing has to follow).
  bool Enabled(OddsMatrixCommand command) const { return table_.Enabled(command); }
  bool Run(OddsMatrixCommand command) { return table_.Run(command); }
  // "買目追加": every selected cell, columns left to right and rows top to bottom, becomes one
  // AddBet; then UpdateBetTotals once.
  void AddSelectedBets();
  // "印刷": the print hook with the window's orientation and zoom; false when there is none.
  bool Print();
  // The print arguments: frmWak portrait 100, the others landscape 75.
  int PrintOrientation() const { return kind_ == OddsMatrixKind::BracketQuinella ? 0 : 1; }
  int PrintZoom() const { return kind_ == OddsMatrixKind::BracketQuinella ? 100 : 75; }

  // The value tint ("期待値"): available with a value lookup; switching tints or untints every
  // data cell (a selected cell stays selected).
  bool ValueTintAvailable() const { return static_cast<bool>(hooks_.value); }
  bool ValueTint() const { return valueTint_; }
  void SetValueTint(bool on);

  // The change view ("変化"): available with a change lookup; each data cell with a change is
  // tinted on a scale, warm for a fall of its odds and cool for a rise, full at ±50 %,
  // with both odds in its tool tip. It and the value tint are shown one at a time.
  static constexpr const char* kChangeCaption = "変化";
  bool ChangeTintAvailable() const { return static_cast<bool>(hooks_.change); }
  bool ChangeTint() const { return changeTint_; }
  void SetChangeTint(bool on);

  // The window closes: in the normal state its frame's top and left are stored in its settings
  // (a negative value as 0).
  void Closing(WindowShowState state, int topTwips, int leftTwips);

  // The numbers heading columns 1..n and rows 1..n as the last fill put them (before any sort).
  const std::vector<int>& ColumnNumbers() const { return columns_; }
  const std::vector<int>& RowNumbers() const { return rows_; }

 private:
  bool Loaded() const;
  int Size() const;  // matrix numbers: 8 brackets or n horses
  void BuildCommands();
  void RefreshCommands();
  void Notify(OddsMatrixChange change);
  void Order(std::vector<int>& columns, std::vector<int>& rows);
  std::string CellText(int a, int b) const;
  // The lookup key of a data cell (by its headers) and its label in the overlay list.
  std::optional<CellValue> ValueOf(int row, int col) const;
  std::string Label(int a, int b) const;
  // The numbers heading a data cell's column and row (0 where a header is not a number).
  std::pair<int, int> NumbersOf(int row, int col) const;
  std::optional<CellChange> ChangeOf(int row, int col) const;
  // The grid's look: a cell with a value shows its tint (under the selection colour).
  void ShowTint(int row, int col, GridCell& shown) const;
  // Makes the tints, tool tips and overlays of the cells (none while the tint is off).
  void ApplyTint();
  void SetStatus();
  void OnPress(const GridPress& press);

  OddsMatrixKind kind_;
  const RaceState& race_;
  Settings& settings_;
  RaceCardHost& host_;
  OddsMatrixHooks hooks_;
  GridModel grid_;
  std::string caption_;
  int widthTwips_ = 0;
  int heightTwips_ = 0;
  int topTwips_ = 0;
  int leftTwips_ = 0;
  std::vector<StatusPanel> panels_;
  std::vector<std::string> options_;
  CommandTable<OddsMatrixCommand> table_;
  std::vector<MatrixCommand> commands_;
  std::vector<std::string> axisEntries_;
  int mode_ = 0;
  int axisEntry_ = 0;
  int axis_ = 1;
  bool valueTint_ = false;
  bool changeTint_ = false;
  std::vector<int> columns_;
  std::vector<int> rows_;
  // The value tints while the tint is on, by the numbers heading a cell's column and row: the
  // cells keep theirs through a header sort.
  std::map<std::pair<int, int>, Rgb> tints_;
  // The overlays of the last tint, best first.
  struct Overlay {
    std::string label;
    double value = 0;
  };
  std::vector<Overlay> overlays_;
  std::function<void(OddsMatrixChange)> changed_;
};

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count);

}  // namespace tw
