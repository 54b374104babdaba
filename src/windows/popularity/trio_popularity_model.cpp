/*
 * Holds the trio popularity window's state: the horse list with its check boxes, a three-column
 * grid and the kind of table shown. The constructor fills the list with horses 1..n and shows the
 * popularity list. The axis and box commands read the checked horses, rebuild the grid from the
 * trio reader's odds and keep those horses in tableHorses_, so Reload can rebuild the same table.
 * Presses select label and odds cells, AddBets turns each selected cell into a bet through the
 * host, and Closing writes the frame position back to settings.
 */
#include "windows/popularity/trio_popularity_model.h"

#include <algorithm>

#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "platform/dialogs.h"
#include "windows/grid/selection_keys.h"

namespace tw {
namespace {

// The grid's columns are the row's running number, the trio label and its odds; OnPress and
// AddBets act only on kLabel and kOdds.
enum Col { kNumber = 0, kLabel = 1, kOdds = 2 };
// The field is clamped to this, so the horse list and every trio index stay within an
// eighteen-runner race.
constexpr int kMaxRunners = 18;

std::vector<GridColumn> Columns() {
  using A = CellAlign;
  return {{"番号", 500, A::CentreBottom}, {"馬番", 1000, A::CentreBottom}, {"オッズ", 900, A::RightBottom}};
}

// " 7", "12": a horse number right-aligned in two characters.
std::string EntryText(int horse) { return horse < 10 ? " " + std::to_string(horse) : std::to_string(horse); }

// Characters `from`..`from + 1` of a trio label ("03-07-12").
std::string PartOf(const std::string& label, std::size_t from) {
  // Returns empty when from is past the end, and substr shortens the piece near the end; for
  // "03-07-12", from 0, 3 and 6 give "03", "07" and "12".
  return from >= label.size() ? std::string() : label.substr(from, 2);
}

}  // namespace

TrioPopularityModel::TrioPopularityModel(const RaceState& race, Settings& settings, Dialogs& dialogs,
                                         RaceCardHost& host)
    : race_(race), settings_(settings), dialogs_(dialogs), host_(host) {
  topTwips_ = settings_.frmUf3Top;
  leftTwips_ = settings_.frmUf3Left;
  // A negative count gives an empty list and no popularity rows; a count above kMaxRunners is cut
  // to it.
  runners_ = std::clamp(race_.RunnerCount, 0, kMaxRunners);
  // Entry h - 1 holds horse h, so SetChecked's 0-based index is horse number minus one.
  for (int h = 1; h <= runners_; ++h) horses_.push_back({h, EntryText(h), false});
  commands_ = BuildCommands();
  Build();
  // The press handler is set after Build has set the grid up; the popularity list then fills the
  // grid only if the trio odds are loaded, else it stays empty with Table::None.
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
  ShowPopularityList();
}

void TrioPopularityModel::Build() {
  // Each table calls Build again first, so each one starts from the same three columns.
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  grid_.SetCurrentHighlight(kCurrentHighlight);
}

// Both the loaded flag and a current reader are needed; each table and Reload return quietly when
// either is missing.
bool TrioPopularityModel::TrioLoaded() const { return race_.Fuk3Loaded && race_.CurFuk3; }

void TrioPopularityModel::SetChecked(int index, bool checked) {
  // Indexes outside the list are ignored, not reported.
  if (index < 0 || index >= static_cast<int>(horses_.size())) return;
  horses_[static_cast<std::size_t>(index)].checked = checked;
}

std::vector<int> TrioPopularityModel::ChosenHorses() const {
  std::vector<int> chosen;
  for (const HorseEntry& entry : horses_)
    if (entry.checked) chosen.push_back(entry.horse);
  return chosen;
}

void TrioPopularityModel::UncheckAll() {
  for (HorseEntry& entry : horses_) entry.checked = false;
  // Only this path notifies the listener; SetChecked does not.
  if (listChanged_) listChanged_();
}

void TrioPopularityModel::AddRow(int number, int trioIndex) {
  const int row = grid_.AddDataRow();
  grid_.SetText(row, kNumber, std::to_string(number));
  // The label and odds are copied as the reader gives them, so a scratched trio carries
  // kTrioScratched in its odds cell, which OnPress and Reload test for.
  grid_.SetText(row, kLabel, race_.CurFuk3->UmaRen(trioIndex));
  grid_.SetText(row, kOdds, race_.CurFuk3->Odds(trioIndex));
}

void TrioPopularityModel::ShowPopularityList() {
  if (!TrioLoaded() || runners_ == 0) return;
  GridUpdate update(grid_);
  Build();
  // This is n choose 3: 18 runners give 18 * 17 * 16 / 6 = 816 rows, and fewer than three runners
  // give none.
  const int trios = runners_ * (runners_ - 1) * (runners_ - 2) / 6;
  for (int k = 1; k <= trios; ++k) AddRow(k, k);
  // Rows are added in reader order and numbered by that position, then sorted on the odds column;
  // the axis and box tables are not sorted.
  grid_.SortDataRows(kOdds);
  table_ = Table::Popularity;
}

void TrioPopularityModel::ShowAxisTable() {
  if (!TrioLoaded()) return;
  const std::vector<int> chosen = ChosenHorses();
  // Only the first two checked horses become the axis, and because the list runs 1..n these are
  // the lowest numbers; any further checks are ignored.
  if (chosen.size() < 2) {
    dialogs_.ShowMessage("馬番を２頭指定してください", "", MessageIcon::Error, MessageButtons::Ok);
    return;
  }
  FillAxisTable(chosen);
}

void TrioPopularityModel::FillAxisTable(const std::vector<int>& chosen) {
  GridUpdate update(grid_);
  Build();
  const TrioOffsets& offsets = race_.CurFuk3->TrioOffsets();
  int number = 0;
  for (int j = 1; j <= runners_; ++j) {
    // The two axis horses are skipped, so n runners give n - 2 rows: with 5 runners and axis
    // horses 2 and 4, rows 1..3 hold the trios of 2 and 4 with 1, 3 and 5.
    if (j == chosen[0] || j == chosen[1]) continue;
    AddRow(++number, TrioIndex(offsets, chosen[0], chosen[1], j, runners_));
  }
  table_ = Table::Axis;
  // Stored so that Reload can remake this table for the same horses after the checks have changed.
  tableHorses_ = chosen;
}

void TrioPopularityModel::ShowBoxTable() {
  if (!TrioLoaded()) return;
  const std::vector<int> chosen = ChosenHorses();
  // Two chosen horses pass this check but form no trio, so the box table then comes out with no
  // rows.
  if (chosen.size() < 2) {
    dialogs_.ShowMessage("馬番を２以上指定してください", "", MessageIcon::Error, MessageButtons::Ok);
    return;
  }
  FillBoxTable(chosen);
}

void TrioPopularityModel::FillBoxTable(const std::vector<int>& chosen) {
  GridUpdate update(grid_);
  Build();
  const TrioOffsets& offsets = race_.CurFuk3->TrioOffsets();
  const std::size_t f = chosen.size();
  int number = 0;
  // Every three-horse subset is taken in list order, with i < j < k: f chosen horses give
  // f(f-1)(f-2)/6 rows, so 4 horses give 4 and 6 give 20.
  for (std::size_t i = 0; i < f; ++i)
    for (std::size_t j = i + 1; j < f; ++j)
      for (std::size_t k = j + 1; k < f; ++k)
        AddRow(++number, TrioIndex(offsets, chosen[i], chosen[j], chosen[k], runners_));
  table_ = Table::Box;
  tableHorses_ = chosen;
}

void TrioPopularityModel::Reload() {
  if (!TrioLoaded()) return;
  // A cell stands for its column and the trio of its row.
  const CellKey trio = [](const GridModel& grid, CellPos cell) {
    if (cell.col != kLabel && cell.col != kOdds) return std::string();
    if (Trim(grid.Text(cell.row, kOdds)) == kTrioScratched || Trim(grid.Text(cell.row, cell.col)).empty())
      return std::string();
    return std::to_string(cell.col) + "/" + grid.Text(cell.row, kLabel);
  };
  // The keys are read before the table is remade, since the rows can come back in new positions.
  const std::vector<std::string> selected = SelectedKeys(grid_, trio);
  switch (table_) {
    case Table::None:
      return;
    case Table::Axis:
      FillAxisTable(tableHorses_);
      break;
    case Table::Box:
      FillBoxTable(tableHorses_);
      break;
    case Table::Popularity:
      // The popularity list needs no stored horses; it is remade from all runners and sorted again
      // on the new odds.
      ShowPopularityList();
      break;
  }
  SelectKeys(grid_, selected, trio);
}

void TrioPopularityModel::OnPress(const GridPress& press) {
  // A press on a header row only sorts and never selects.
  if (press.row < grid_.FixedRows()) {
    grid_.SortOnHeaderPress(press.row, press.col);
    return;
  }
  // The number column, blank cells and scratched trios cannot be selected by a press.
  if (press.col == kNumber || !grid_.IsDataCell(press.row, press.col)) return;
  if (Trim(grid_.Text(press.row, press.col)).empty()) return;
  if (Trim(grid_.Text(press.row, kOdds)) == kTrioScratched) return;
  // A left press toggles the cell and a right press only clears it; since kNumber was rejected
  // above, the column test here always passes.
  if (press.button == MouseButton::Left) {
    if (grid_.IsSelected(press.row, press.col))
      grid_.SetSelected(press.row, press.col, false);
    else if (press.col == kLabel || press.col == kOdds)
      grid_.SetSelected(press.row, press.col, true);
  } else if (press.button == MouseButton::Right) {
    grid_.SetSelected(press.row, press.col, false);
  }
}

void TrioPopularityModel::AddBets() {
  GridUpdate update(grid_);
  // One bet is added per selected cell, not per row: a row with both its label and its odds
  // selected adds the same trio twice.
  for (const CellPos& cell : grid_.SelectedCells()) {
    if (cell.col != kLabel && cell.col != kOdds) continue;
    const std::string label = grid_.Text(cell.row, kLabel);
    // The three horse numbers are cut from the label at positions 0, 3 and 6.
    host_.AddBet("３連複", PartOf(label, 0), PartOf(label, 3), PartOf(label, 6), grid_.Text(cell.row, kOdds));
    grid_.SetSelected(cell.row, cell.col, false);
  }
  // Called once after the loop, even when nothing was selected.
  host_.UpdateBetTotals();
}

CommandTable<TrioPopularityCommand> TrioPopularityModel::BuildCommands() {
  using C = TrioPopularityCommand;
  CommandTable<C> table;
  table.AddMenu("OddsMenu", "ｵｯｽﾞ(&O)");
  table.AddMenu("BetsMenu", "買目(&K)");
  // Each run lambda returns false so the window stays open; only Close returns true, and then
  // Closing follows.
  table.Add({.command = C::ShowAxisTable,
             .name = "ShowAxisTable",
             .menu = "OddsMenu",
             .caption = "軸馬",
             .toolBar = 1,
             .tip = "軸馬",
             .icon = "axis-view",
             .run = [this] { return ShowAxisTable(), false; }});
  table.Add({.command = C::ShowBoxTable,
             .name = "ShowBoxTable",
             .menu = "OddsMenu",
             .caption = "ﾎﾞｯｸｽ",
             .toolBar = 1,
             .tip = "ボックス",
             .icon = "box-view",
             .run = [this] { return ShowBoxTable(), false; }});
  table.Add({.command = C::ShowPopularityList,
             .name = "ShowPopularityList",
             .menu = "OddsMenu",
             .caption = "人気",
             .toolBar = 1,
             .tip = "人気",
             .icon = "popularity-view",
             .run = [this] { return ShowPopularityList(), false; }});
  // This command sits on tool bar 2 only, with no menu entry, like Close.
  table.Add({.command = C::UncheckAll,
             .name = "UncheckAll",
             .toolBar = 2,
             .tip = "チェック解除",
             .icon = "check-clear",
             .run = [this] { return UncheckAll(), false; }});
  table.Add({.command = C::AddBets,
             .name = "AddBets",
             .menu = "BetsMenu",
             .caption = "買目追加",
             .toolBar = 2,
             .tip = "買目追加",
             .icon = "bet-add",
             .run = [this] { return AddBets(), false; }});
  table.Add({.command = C::Close, .name = "Close", .toolBar = 2, .tip = "閉じる", .icon = "window-close", .run = [] {
               return true;
             }});
  return table;
}

void TrioPopularityModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  if (state != WindowShowState::Normal) return;
  // Positions are clamped to the 16-bit range before being narrowed into settings: a top of 40000
  // is stored as 32767, and negative positions are kept.
  topTwips_ = std::clamp(topTwips, -32768, 32767);
  leftTwips_ = std::clamp(leftTwips, -32768, 32767);
  settings_.frmUf3Top = static_cast<std::int16_t>(topTwips_);
  settings_.frmUf3Left = static_cast<std::int16_t>(leftTwips_);
}

}  // namespace tw
