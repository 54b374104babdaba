/*
 * Runs the popularity table window for the current race in one of three tables: one axis horse
 * against the others, a box of the race card's marked horses, or the popularity order. Each is
 * built by a tw::Show*View call over a RaceOddsSource and copied into the grid by Fill. Each Show
 * method then sets its own caption, height, width, status panels and win/place check boxes.
 * table_, runners_, current_ and boxMarks_ remember what was last shown, so Reload can rebuild it
 * and reselect odds cells by key. Errors from a view wait in error_ until Reported shows them.
 * AddBets hands the checked boxes and selected cells to the host.
 */
#include "windows/popularity/popularity_table_model.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "analysis/history/odds_movement.h"
#include "analysis/ranking/race_odds_source.h"
#include "base/text/numbers.h"
#include "base/text/width.h"
#include "patdata/combination/combination.h"
#include "platform/dialogs.h"
#include "windows/grid/selection_keys.h"

namespace tw {
namespace {

// Columns 1 to 5 hold odds and are tested as one range. Columns 6 to 8 hold the combination labels
// that bets and selection keys are read from.
enum Col {
  kNumber = 0,
  kBracketOdds = 1,
  kQuinellaOdds = 2,
  kExactaOdds = 3,
  kWideLow = 4,
  kWideHigh = 5,
  kBracketLabel = 6,
  kQuinellaLabel = 7,
  kExactaLabel = 8,
};

// The race card column holding each row's horse number.
constexpr int kRaceCardHorseColumn = 1;
// Runner counts and axis horses are clamped to this.
constexpr int kMaxRunners = 18;

// The header captions come from row 0 of a default-built PopularityTable. Odds columns are
// right-aligned, all others centred.
std::vector<GridColumn> Columns() {
  using A = CellAlign;
  const std::array<int, PopularityTableModel::kColumns> widths = {500, 800, 800, 800, 800, 800, 700, 800, 800};
  std::vector<GridColumn> columns;
  PopularityTable headers;
  for (int c = 0; c < PopularityTableModel::kColumns; ++c) {
    const bool odds = c >= kBracketOdds && c <= kWideHigh;
    columns.push_back(
        {headers.Text(0, c), widths[static_cast<std::size_t>(c)], odds ? A::RightBottom : A::CentreBottom});
  }
  return columns;
}

// Window height for a grid of `rows` rows (header row included, or data rows: as each table says).
int HeightFor(int rows, int base, int tall) { return rows >= 1 && rows <= 17 ? 255 * rows + base : tall; }

// Drops the surrounding spaces that the grid texts and race fields may carry.
std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// FirstOf and LastOf split a bet label into its two ends. With width 2, a four-character label
// gives its first two and last two characters.
std::string FirstOf(const std::string& text, std::size_t width) { return text.substr(0, std::min(width, text.size())); }
std::string LastOf(const std::string& text, std::size_t width) {
  // Text no longer than the width is returned whole from both ends.
  return text.size() <= width ? text : text.substr(text.size() - width);
}

}  // namespace

// Returns one parsed horse number per race card data row, or an empty list when the card has no
// horse column.
std::vector<std::int16_t> RaceCardHorses(const GridModel& raceCard) {
  std::vector<std::int16_t> horses;
  if (raceCard.ColumnCount() <= kRaceCardHorseColumn) return horses;
  for (int row = raceCard.FixedRows(); row < raceCard.RowCount(); ++row)
    horses.push_back(Int16Value(raceCard.Text(row, kRaceCardHorseColumn)));
  return horses;
}

PopularityTableModel::PopularityTableModel(const RaceState& race, RaceCardModel& raceCard, Settings& settings,
                                           Dialogs& dialogs, RaceCardHost& host, int currentHorse)
    : race_(race), raceCard_(raceCard), settings_(settings), dialogs_(dialogs), host_(host) {
  // current_ is at least 1, so the stepping commands start from a real horse number.
  current_ = std::max(currentHorse, 1);
  topTwips_ = settings_.frmNinkiTop;
  leftTwips_ = settings_.frmNinkiLeft;
  commands_ = BuildCommands();
  checks_[0] = ToggleBox{"winToggle", "単", "単勝の買目チェック", false, false};
  checks_[1] = ToggleBox{"placeToggle", "複", "複勝の買目チェック", false, false};
  // There are four status panels. The first three add up to kFixedPanelsTwips: 800 + 1000 +
  // (kFixedPanelsTwips − 1800).
  panels_.assign(4, StatusPanel{});
  panels_[0].widthTwips = 800;
  panels_[1].widthTwips = 1000;
  panels_[2].widthTwips = kFixedPanelsTwips - 1800;
  // This must follow the assign, because SetWidth writes panels_[3].
  SetWidth(kWidthTwips);
  panels_[0].text = "人気";
  panels_[1].text = "単勝";
  panels_[2].text = "複勝";
  Build();
  // Header presses sort the grid; data presses select odds cells.
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
}

void PopularityTableModel::Build() {
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  grid_.SetCurrentHighlight(kCurrentHighlight);
}

void PopularityTableModel::SetWidth(int twips) {
  widthTwips_ = twips;
  // The last panel takes the remaining width and never goes negative.
  panels_[3].widthTwips = std::max(widthTwips_ - kFixedPanelsTwips, 0);
}

void PopularityTableModel::SetPanels(const std::vector<std::string>& texts) {
  // Missing texts blank their panels, so no text from an earlier table is left behind.
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i].text = i < texts.size() ? texts[i] : std::string();
}

void PopularityTableModel::Fill(const PopularityView& view) {
  const PopularityTable& table = view.table;
  GridUpdate update(grid_);
  // Build sets the grid up again, so any gap tint is gone and the rows that remembered it must go
  // too.
  gapRows_.clear();  // the grid is made anew: no flag stays
  Build();
  for (int c = 0; c < kColumns; ++c) grid_.SetText(0, c, table.Text(0, c));
  grid_.SetDataRows(table.DataRows());
  for (int r = 1; r <= table.DataRows(); ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const PopularityCell& cell = table.Cell(r, c);
      GridCell& out = grid_.EditCell(r, c);
      out.text = cell.text;
      out.back = cell.back;
      out.fore = cell.fore;
    }
  }
  // The error is only stored here. Reported shows it later, so a Reload can drop it unseen.
  error_ = view.lastError;
}

// Panel texts are place and race, start time, odds time and condition. An exacta-based table takes
// its condition from the race card data, and leaves the panel empty when there is none.
std::vector<std::string> PopularityTableModel::RaceInfoPanels(bool exactaBased) const {
  std::vector<std::string> texts(4);
  if (race_.CurWak) {
    const pWak& wak = *race_.CurWak;
    texts[0] = Trimmed(wak.Baba()) + Trimmed(wak.Race()) + "R";
    texts[2] = "取得 " + wak.GetOddsTime();
    texts[3] = wak.Joken();
  }
  if (race_.CurDen) {
    texts[1] = "発走 " + race_.CurDen->StartTime();
    if (exactaBased) texts[3] = Trimmed(race_.CurDen->Joken());
  } else if (exactaBased) {
    texts[3].clear();
  }
  return texts;
}

bool PopularityTableModel::ShowAxisView(int n, int axis) {
  const RaceOddsSource odds(race_);
  // The axis horse is clamped to 0..18 before use.
  std::int16_t x = static_cast<std::int16_t>(std::clamp(axis, 0, kMaxRunners));
  const std::vector<std::int16_t> horses = RaceCardHorses(raceCard_.Grid());
  const PopularityView view = tw::ShowAxisView(odds, n, x, horses);
  // When the view is not shown, nothing in the model changes and false is returned.
  if (view.outcome != PopularityView::Outcome::Shown) return false;
  runners_ = std::clamp(n, 0, kMaxRunners);
  current_ = x;
  table_ = Table::Axis;
  errorTitle_ = "軸馬 Err ";
  Fill(view);

  std::string name;
  if (race_.CurDen && race_.DenLoaded) name = race_.CurDen->Bamei(x);
  caption_ = ToFullWidth(std::to_string(BracketOf(x, runners_)) + "枠 " + std::to_string(x) + "番 " + name);
  // HeightFor gives 255 twips a row plus the base for 1..17 rows, otherwise the tall height. 10
  // runners gives 255 × 10 + 2225 = 4775.
  heightTwips_ = HeightFor(runners_, 2225, 6815);
  std::vector<std::string> texts(4);
  if (race_.CurWak) {
    const pWak& wak = *race_.CurWak;
    texts[0] = DigitsToFullWidth(std::to_string(wak.Ninki(x))) + "人気";
    texts[1] = "単勝 " + wak.Tan(x);
    texts[2] = "複勝 " + wak.FukL(x) + "-" + wak.FukH(x);
    if (race_.WakLoaded) texts[3] = wak.GetOddsTime() + " 現在";
  }
  SetPanels(texts);
  // Only the axis table enables the win and place check boxes, since they bet on current_.
  checks_[0].enabled = checks_[1].enabled = true;
  Notify();
  return true;
}

bool PopularityTableModel::ShowBoxView(int n) {
  const RaceOddsSource odds(race_);
  // The marks of race-card rows 1..n, consumed by the table whatever it shows.
  const GridModel& card = raceCard_.Grid();
  std::vector<RaceCardMark> marks;
  for (int row = card.FixedRows(); row < card.RowCount(); ++row)
    marks.push_back({Int16Value(card.Text(row, kRaceCardHorseColumn)), raceCard_.IsMarked(row, kRaceCardHorseColumn)});
  // The copy is taken before the call, because the call consumes the marks it reads, and Reload
  // needs them whole.
  const std::vector<RaceCardMark> shownMarks = marks;  // the table consumes the marks it reads
  const PopularityView view = tw::ShowBoxView(odds, n, marks);
  // NotShown leaves the race card marks untouched. Both other outcomes go on to clear them.
  if (view.outcome == PopularityView::Outcome::NotShown) return false;
  {
    GridUpdate update(raceCard_.Grid());
    // Marks are cleared on the first n card rows, capped by the card's rows. A negative n clears
    // none.
    const int rows = std::min(card.DataRowCount(), std::max(n, 0));
    for (int r = 0; r < rows; ++r) raceCard_.ClearMark(card.FixedRows() + r, kRaceCardHorseColumn);
  }
  // Too few marked horses: the marks are still cleared, and the user is told.
  if (view.outcome == PopularityView::Outcome::TooFewMarked) {
    dialogs_.ShowMessage("馬番を２以上指定してください", "", MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  // Only a shown box stores its marks for Reload.
  boxMarks_ = shownMarks;
  ShowBox(n, view);
  return true;
}

void PopularityTableModel::ShowBox(int n, const PopularityView& view) {
  runners_ = std::clamp(n, 0, kMaxRunners);
  table_ = Table::Box;
  errorTitle_ = "ボックス Err ";
  Fill(view);
  caption_ = race_.CurWak ? race_.CurWak->DateCaption() : std::string();
  // Box height counts every grid row, header included, unlike the other two tables, which count
  // runners or data rows.
  heightTwips_ = HeightFor(grid_.RowCount(), 2225, 6815);
  SetWidth(kBoxWidthTwips);
  SetPanels(RaceInfoPanels(false));
  checks_[0].enabled = checks_[1].enabled = false;
  Notify();
}

bool PopularityTableModel::ShowPopularityView(int n) {
  const RaceOddsSource odds(race_);
  const PopularityView view = tw::ShowPopularityView(odds, n);
  if (view.outcome != PopularityView::Outcome::Shown) return false;
  runners_ = std::clamp(n, 0, kMaxRunners);
  table_ = Table::Popularity;
  errorTitle_ = "人気オッズ Err ";
  Fill(view);
  caption_ = race_.CurWak ? race_.CurWak->DateCaption() : std::string();
  const int b = view.table.DataRows();
  // An exacta-based table uses a smaller base height and its own width. 5 rows gives 255 × 5 +
  // 1970 = 3245.
  if (view.exactaBased) {
    heightTwips_ = HeightFor(b, 1970, 6560);
    SetWidth(kExactaWidthTwips);
  } else {
    heightTwips_ = HeightFor(b, 2225, 6815);
    SetWidth(kQuinellaWidthTwips);
  }
  SetPanels(RaceInfoPanels(view.exactaBased));
  checks_[0].enabled = checks_[1].enabled = false;
  // exactaBased_ must be set before ShowGaps, which picks the ranked column from it.
  exactaBased_ = view.exactaBased;
  ShowGaps();
  Notify();
  return true;
}

void PopularityTableModel::SetGapsShown(bool on) {
  if (gaps_ == on) return;
  gaps_ = on;
  ShowGaps();
  Notify();
}

void PopularityTableModel::SetGapRatio(double ratio) {
  gapRatio_ = ratio;
  ShowGaps();
  Notify();
}

void PopularityTableModel::ShowGaps() {
  GridUpdate update(grid_);
  // Earlier flags are cleared first. Rows beyond the current grid are skipped, because the grid
  // may have shrunk since.
  for (int row : gapRows_) {
    if (row >= grid_.RowCount()) continue;
    grid_.SetBack(row, 0, colour::kWhite);
    grid_.SetToolTip(row, 0, {});
  }
  gapRows_.clear();
  // Gaps are flagged only on the popularity table, and only while shown.
  if (!gaps_ || table_ != Table::Popularity) return;
  // The column the table is ranked by: 馬単 when exacta-based, else 馬連, else 枠連.
  int column = exactaBased_ ? 3 : 2;
  // In a quinella-ranked table whose first data row has a blank 馬連 cell, the 枠連 column is used
  // instead.
  if (!exactaBased_ && grid_.DataRowCount() > 0 && Trim(grid_.Text(1, column)).empty()) column = 1;
  std::vector<double> odds;
  // Values are read in grid row order, so index r is grid row r + 1. Sorting by a header changes
  // that order.
  for (int row = 1; row < grid_.RowCount(); ++row) odds.push_back(NumericValue(grid_.Text(row, column)));
  for (std::size_t r : FindGaps(odds, gapRatio_)) {
    const int row = static_cast<int>(r) + 1;
    char tip[64];
    std::snprintf(tip, sizeof tip, "断層: 上の人気の %.2f 倍", odds[r] / odds[r - 1]);
    grid_.SetBack(row, 0, kGapBack);
    grid_.SetToolTip(row, 0, tip);
    gapRows_.push_back(row);
  }
}

void PopularityTableModel::Reported() {
  if (!error_) return;
  const TableError error = *error_;
  // The error is cleared before the message box, so each error is shown once.
  error_.reset();
  dialogs_.ShowMessage(errorTitle_ + std::to_string(error.number) + " " + error.description, "", MessageIcon::Warning,
                       MessageButtons::Ok);
}

void PopularityTableModel::Reload() {
  // An odds cell stands for its column and the combinations its row shows (one exacta row and its
  // reverse share their quinella).
  const CellKey combination = [](const GridModel& grid, CellPos cell) {
    if (cell.col < kBracketOdds || cell.col > kWideHigh || Trim(grid.Text(cell.row, cell.col)).empty())
      return std::string();
    return std::to_string(cell.col) + "/" + Trimmed(grid.Text(cell.row, kBracketLabel)) + "/" +
           Trimmed(grid.Text(cell.row, kQuinellaLabel)) + "/" + Trimmed(grid.Text(cell.row, kExactaLabel));
  };
  // The selection is read before the rebuild, which sets the grid up anew.
  const std::vector<std::string> selected = SelectedKeys(grid_, combination);
  switch (table_) {
    case Table::None:
      return;
    case Table::Axis:
      ShowAxisView(runners_, current_);
      break;
    case Table::Popularity:
      ShowPopularityView(runners_);
      break;
    // The box is rebuilt from the stored marks on a copy, not from the race card. No card marks
    // are cleared and no message is shown.
    case Table::Box: {
      std::vector<RaceCardMark> marks = boxMarks_;
      const PopularityView view = tw::ShowBoxView(RaceOddsSource(race_), runners_, marks);
      if (view.outcome == PopularityView::Outcome::Shown) ShowBox(runners_, view);
      break;
    }
  }
  // An error raised by reloading is dropped without being shown.
  error_.reset();
  // Cells whose key matches a key taken before the rebuild are selected again.
  SelectKeys(grid_, selected, combination);
}

CommandTable<PopularityCommand> PopularityTableModel::BuildCommands() {
  using C = PopularityCommand;
  CommandTable<C> table;
  table.AddMenu("OddsMenu", "オッズ(&O)");
  // Horse stepping and the axis view need a shown table with at least one runner.
  auto stepping = [this] { return table_ != Table::None && runners_ > 0; };
  struct Step {
    C command;
    const char* name;
    const char* tip;
    const char* icon;
    std::function<int()> horse;
  };
  // The previous and next targets may fall outside 1..runners_; StepHorse wraps them.
  const Step steps[] = {
      {C::FirstHorse, "FirstHorse", "先頭", "horse-first", [] { return 1; }},
      {C::PreviousHorse, "PreviousHorse", "前へ", "horse-previous", [this] { return current_ - 1; }},
      {C::NextHorse, "NextHorse", "次へ", "horse-next", [this] { return current_ + 1; }},
      {C::LastHorse, "LastHorse", "後頭", "horse-last", [this] { return runners_; }},
  };
  for (const Step& step : steps)
    table.Add({.command = step.command,
               .name = step.name,
               .toolBar = 1,
               .tip = step.tip,
               .icon = step.icon,
               .enabled = stepping,
               .run = [this, horse = step.horse] { return StepHorse(horse()), false; }});
  table.Add(
      {.command = C::AddBets, .name = "AddBets", .toolBar = 2, .tip = "買目追加", .icon = "bet-add", .run = [this] {
         return AddBets(), false;
       }});
  table.Add({.command = C::Close,
             .name = "Close",
             .caption = "閉じる(&C)",
             .toolBar = 2,
             .tip = "閉じる",
             .icon = "window-close",
             .run = [] { return true; }});
  table.Add({.command = C::ShowAxisView,
             .name = "ShowAxisView",
             .menu = "OddsMenu",
             .caption = "軸馬",
             .enabled = stepping,
             .run = [this] {
               // The error is reported only when the axis view was shown.
               if (ShowAxisView(runners_, current_)) Reported();
               return false;
             }});
  table.Add({.command = C::ShowPopularityView,
             .name = "ShowPopularityView",
             .menu = "OddsMenu",
             .caption = "人気",
             .enabled = [this] { return table_ != Table::None; },
             .run =
                 [this] {
                   if (ShowPopularityView(runners_)) Reported();
                   return false;
                 }});
  table.Add({.command = C::ToggleGaps,
             .name = "ToggleGaps",
             .menu = "OddsMenu",
             .captionNow = [this] { return std::string(gaps_ ? "断層を隠す" : "断層を表示"); },
             .separatorBefore = true,
             .enabled = [this] { return table_ == Table::Popularity; },
             .run = [this] { return SetGapsShown(!gaps_), false; }});
  table.Add({.command = C::NextGapRatio,
             .name = "NextGapRatio",
             .menu = "OddsMenu",
             .captionNow =
                 [this] {
                   char text[32];
                   std::snprintf(text, sizeof text, "断層の比 %.1f 倍", gapRatio_);
                   return std::string(text);
                 },
             .enabled = [this] { return table_ == Table::Popularity; },
             .run =
                 [this] {
                   // Cycles 1.5 → 2.0 → 3.0 → 1.5, with thresholds between steps, e.g. 2.2 goes to
                   // 3.0.
                   SetGapRatio(gapRatio_ < 1.75 ? 2.0 : gapRatio_ < 2.5 ? 3.0 : 1.5);
                   return false;
                 }});
  return table;
}

void PopularityTableModel::SetChecked(PopularityToggle toggle, bool checked) {
  ToggleBox& box = checks_[toggle == PopularityToggle::Win ? 0 : 1];
  // An unchanged state neither writes nor notifies.
  if (box.checked == checked) return;
  box.checked = checked;
  Notify();
}

void PopularityTableModel::StepHorse(int horse) {
  const int n = runners_;
  if (n < 1) return;
  // Stepping wraps around. With 16 runners, next from 16 gives 1, and previous from 1 gives 0,
  // which becomes 16.
  if (horse > n) horse = 1;
  if (horse < 1) horse = n;
  // current_ moves even if the view then cannot be shown.
  current_ = horse;
  if (ShowAxisView(n, horse)) Reported();
}

void PopularityTableModel::OnPress(const GridPress& press) {
  // A header press sorts, and touches no selection.
  if (press.row < grid_.FixedRows()) {
    grid_.SortOnHeaderPress(press.row, press.col);
    return;
  }
  // The number column and blank cells are never selectable.
  if (press.col == kNumber || !grid_.IsDataCell(press.row, press.col)) return;
  if (Trim(grid_.Text(press.row, press.col)).empty()) return;
  if (press.button != MouseButton::Left) return;
  // Any selected cell toggles off. Only odds columns can be selected.
  if (grid_.IsSelected(press.row, press.col))
    grid_.SetSelected(press.row, press.col, false);
  else if (press.col >= kBracketOdds && press.col <= kWideHigh)
    grid_.SetSelected(press.row, press.col, true);
}

void PopularityTableModel::AddBets() {
  GridUpdate update(grid_);
  const std::string horse = std::to_string(current_);
  if (checks_[0].checked) {
    // The win bet takes the 単勝 odds, and the place bet takes the low end, FukL. Each checked box
    // is unchecked once sent.
    host_.AddBet("単勝", horse, "", "", race_.CurWak ? race_.CurWak->Tan(current_) : std::string());
    checks_[0].checked = false;
  }
  if (checks_[1].checked) {
    host_.AddBet("複勝", horse, "", "", race_.CurWak ? race_.CurWak->FukL(current_) : std::string());
    checks_[1].checked = false;
  }
  for (const CellPos& cell : grid_.SelectedCells()) {
    std::string type;
    std::string label;
    // Labels split in halves of two characters, except 枠連, which splits into single characters.
    std::size_t width = 2;
    switch (cell.col) {
      case kBracketOdds:
        type = "枠連";
        label = Trimmed(grid_.Text(cell.row, kBracketLabel));
        width = 1;
        break;
      case kQuinellaOdds:
        type = "馬連";
        label = Trimmed(grid_.Text(cell.row, kQuinellaLabel));
        break;
      case kExactaOdds:
        type = "馬単";
        label = Trimmed(grid_.Text(cell.row, kExactaLabel));
        break;
      case kWideLow:
      case kWideHigh:
        type = "ﾜｲﾄﾞ";
        label = Trimmed(grid_.Text(cell.row, kQuinellaLabel));
        break;
      default:
        continue;
    }
    // The label's two ends become the bet's two horses, and the cell's odds text goes with it. The
    // cell is then deselected.
    host_.AddBet(type, FirstOf(label, width), LastOf(label, width), "", grid_.Text(cell.row, cell.col));
    grid_.SetSelected(cell.row, cell.col, false);
  }
  // Totals are updated once, after all bets have been added.
  host_.UpdateBetTotals();
  Notify();
}

void PopularityTableModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  // Only a normal window's position is saved, so a minimised or maximised window leaves the
  // settings as they were.
  if (state != WindowShowState::Normal) return;
  // Values are clamped to 0..32767, so they fit the int16 settings fields they are cast into.
  topTwips_ = std::clamp(topTwips, 0, 32767);
  leftTwips_ = std::clamp(leftTwips, 0, 32767);
  settings_.frmNinkiTop = static_cast<std::int16_t>(topTwips_);
  settings_.frmNinkiLeft = static_cast<std::int16_t>(leftTwips_);
}

void PopularityTableModel::Notify() {
  if (changed_) changed_();
}

}  // namespace tw
