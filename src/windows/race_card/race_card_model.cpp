/*
 * Backs the race card window: a fifteen-column grid with one row per runner, filled from a
 * RaceState's readers and two prediction models, plus a caption, a height and six status panels
 * that are reported to the view through Notify. OpenRace starts a race and clears per-horse marks,
 * sorts and reload count. Reload refills the same field of runners and carries the user's marks,
 * bet selections, sort order and current cell over by horse number. Marks and fill backgrounds are
 * kept per horse in marks_ and fillBacks_ rather than per row, and ShowMark paints them over the
 * grid, so they follow horses through header sorts. After each fill, win-odds movement against the
 * opening fill and, when switched on, percentage changes between odds snapshots colour or replace
 * cells.
 */
#include "windows/race_card/race_card_model.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"
#include "analysis/ranking/sort_table.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "platform/dialogs.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Text the win-odds reader gives for a scratched horse. The fill copies it into the odds, body
// weight and weight change cells, and Reload and ShowOddsMovement compare cells against it to drop
// bet selections and skip movement.
constexpr const char* kScratched = "ﾄﾘｹｼ";

// Columns.
enum : int {
  // Column indices. They must follow the header order in Columns(), because grid cells, marks_ and
  // fillBacks_ are all indexed by these values.
  kBracket = 0,
  kHorse = 1,
  kHonMark = 2,
  kAnaMark = 3,
  kName = 4,
  kJockey = 5,
  kWeightCarried = 6,
  kBodyWeight = 7,
  kWeightChange = 8,
  kWin = 9,
  kPlaceLow = 10,
  kPlaceHigh = 11,
  kPopularity = 12,
  kShare = 13,
  kGap = 14,
};

// Fill uses these for large weight changes and for the top three finishers.
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;

// The win and place columns: their marks are the grid's selection, taken by 買目追加.
bool IsBetColumn(int col) { return col == kWin || col == kPlaceLow || col == kPlaceHigh; }

// Header text, width and alignment of the fifteen columns, in enum order. ShowChangeColumns calls
// it again to restore the 指数 and 差異 headers.
std::vector<GridColumn> Columns() {
  using A = CellAlign;
  return {
      {"枠番", 500, A::CentreCentre}, {"馬番", 500, A::CentreCentre}, {"本紙", 500, A::CentreCentre},
      {"穴党", 500, A::CentreCentre}, {"馬名", 1600, A::LeftCentre},  {"騎手", 900, A::LeftCentre},
      {"斤量", 600, A::CentreCentre}, {"馬体", 600, A::CentreCentre}, {"増減", 600, A::CentreCentre},
      {"単勝", 800, A::RightCentre},  {"複勝L", 800, A::RightCentre}, {"複勝H", 800, A::RightCentre},
      {"人気", 500, A::CentreCentre}, {"指数", 800, A::CentreCentre}, {"差異", 500, A::CentreCentre},
  };
}

std::vector<StatusPanel> BuildPanels() {
  // Four characters per panel width; panels 1-3 centred, 4-6 left-aligned.
  const std::string widths = RaceCardModel::kStatusWidths;
  std::vector<StatusPanel> panels;
  for (int i = 0; i < 6; ++i) {
    StatusPanel panel;
    // Widths sit at a stride of five characters, so panel i reads characters 5i to 5i+3. Panel 2,
    // for example, reads characters 10 to 13.
    panel.widthTwips = static_cast<int>(IntegerValue(widths.substr(static_cast<std::size_t>(i) * 5, 4)));
    panel.alignment = i < 3 ? PanelAlignment::Centre : PanelAlignment::Left;
    panels.push_back(panel);
  }
  return panels;
}

std::string TrimmedText(std::string_view text) { return std::string(Trim(text)); }

// A race card file "De-*.jra" in the odds folder (names compared ignoring ASCII case).
bool HasRaceCardFile(const std::string& folder) {
  // An empty folder name means there is no odds folder to scan.
  if (folder.empty()) return false;
  std::error_code ec;
  // Any error while opening or stepping the directory ends the loop, and the function then reports
  // false.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Only ASCII A-Z are lowered; other bytes, such as those of a multibyte name, stay as they
    // are.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Seven characters is the shortest name holding both "de-" and ".jra". For example, "DE-X.JRA"
    // becomes "de-x.jra" and passes, provided the entry is a regular file.
    if (name.size() >= 7 && name.rfind("de-", 0) == 0 && name.compare(name.size() - 4, 4, ".jra") == 0 &&
        it->is_regular_file(ec))
      return true;
  }
  return false;
}

// A reader the fill needs is not there.
class MissingReader : public std::runtime_error {
 public:
  // Thrown by Fill's need check when a reader it requires is null. Fill's step records it as a
  // FillError with the number 91 and this message.
  MissingReader() : std::runtime_error("オブジェクト変数または With ブロック変数が設定されていません。") {}
};

std::int16_t ClampPosition(int twips) {
  // Settings store positions as 16-bit values, so a position is forced into 0..32767: -120 twips
  // becomes 0 and 40000 becomes 32767.
  return static_cast<std::int16_t>(std::clamp(twips, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

Rgb LightBracketColor(int bracket) {
  static constexpr std::array<Rgb, 9> kShades = {0,        0xFFFFFF, 0x808080, 0xFF8080, 0xC0FFFF,
                                                 0xFFFF80, 0x80FF80, 0xFFC080, 0xFFC0C0};
  // Shades are indexed by bracket number 1 to 8. Slot 0 is never looked up, and any bracket
  // outside 1..8 yields 0.
  return bracket >= 1 && bracket <= 8 ? kShades[static_cast<std::size_t>(bracket)] : 0;
}

// Gives the colour a user mark takes in each column. The bet columns share the selection colour.
// kBracket and kPopularity have no entry and get none, so OnPress never marks them.
std::optional<Rgb> MarkColour(int col) {
  switch (col) {
    case kHorse:
      return 0xFFFF00;
    case kHonMark:
    case kAnaMark:
    case kName:
      return 0xC0FFC0;
    case kJockey:
    case kShare:
      return 0xFFC0C0;
    case kWeightCarried:
    case kGap:
      return 0xC0FFFF;
    case kBodyWeight:
      return 0xFFFFC0;
    case kWeightChange:
      return 0xE0E0E0;
    case kWin:
    case kPlaceLow:
    case kPlaceHigh:
      return colour::kSelected;
    default:
      return std::nullopt;
  }
}

// A file whose record names another venue or race than the win odds is not this race's file:
// the card shows the race without it rather than a mix of two races.
template <typename Reader>
bool NamesRaceOf(const Reader* reader, const pWak& wak) {
  // A null reader counts as not naming the race, so the flag of an absent reader is cleared as
  // well.
  return reader != nullptr && reader->Baba() == wak.Baba() && reader->Race() == wak.Race();
}

PatFlags ThisRaceFlags(const RaceState& race) {
  // Starts from a copy of every flag in the race. Only the six reader flags below can change, and
  // only when win odds are loaded to compare against.
  PatFlags flags = static_cast<const PatFlags&>(race);
  if (!race.WakLoaded || !race.CurWak) return flags;
  const pWak& wak = *race.CurWak;
  flags.DenLoaded = flags.DenLoaded && NamesRaceOf(race.CurDen.get(), wak);
  flags.TkgLoaded = flags.TkgLoaded && NamesRaceOf(race.CurTkg.get(), wak);
  flags.UmaLoaded = flags.UmaLoaded && NamesRaceOf(race.CurUma.get(), wak);
  flags.TanLoaded = flags.TanLoaded && NamesRaceOf(race.CurTan.get(), wak);
  flags.Fuk3Loaded = flags.Fuk3Loaded && NamesRaceOf(race.CurFuk3.get(), wak);
  flags.SeiLoaded = flags.SeiLoaded && NamesRaceOf(race.CurSei.get(), wak);
  return flags;
}

bool IsMarkColour(Rgb back) {
  // Fill backgrounds that a left press treats as marks. A rank-1 popularity back of 0xFFC0C0 is in
  // this list; a rank-3 back of 0xFFFF80 is not.
  static constexpr Rgb kMarks[] = {0x00FFFF, 0xFFFF00, 0xC0FFC0, 0xFFC0C0, 0xC0FFFF, 0xFFFFC0, 0xE0E0E0};
  return std::find(std::begin(kMarks), std::end(kMarks), back) != std::end(kMarks);
}

RaceCardModel::RaceCardModel(Settings& settings, const std::string& oddsDir, Dialogs& dialogs, RaceCardHost& host,
                             RaceCardViews views)
    : settings_(settings), dialogs_(dialogs), host_(host), views_(std::move(views)) {
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  grid_.SetScrollBars(ScrollBars::None);
  grid_.SetCurrentHighlight(0x0000FF);
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
  grid_.SetDoubleClickHandler([this](CellPos cell) { OnDoubleClick(cell); });
  // Every cell's look passes through ShowMark, so marks are drawn over whatever back the fill set.
  grid_.SetCellLook([this](int row, int col, GridCell& shown) { ShowMark(row, col, shown); });
  // The position comes from the settings that Closing writes.
  topTwips_ = settings_.frmDenTop;
  leftTwips_ = settings_.frmDenLeft;
  panels_ = BuildPanels();
  commands_ = BuildCommands();
  // Entry 0 of the saved-race list is a fixed label, not a race; savedIndex_ 0 means the live race
  // is on show.
  savedRaces_ = {"保存オッズ"};
  // The odds folder is scanned here once for a race card file.
  jockeyFilesFound_ = HasRaceCardFile(oddsDir);
  // Toolbars and menus are read from commands_, so they must be built after it.
  RefreshCommands();
}

// --- Commands -------------------------------------------------------------------------------

void RaceCardModel::RefreshCommands() {
  // Toolbars and menus are rebuilt from the command set, so a change in flags or showChanges_
  // shows only after this call. Callers then send Notify(RaceCardChange::Commands).
  toolbars_ = commands_.ToolBars();
  menus_ = commands_.Menus();
}

bool RaceCardModel::Run(RaceCardCommand command) { return commands_.Run(command); }

void RaceCardModel::ShowJockeyRidesOfCurrentRow() {
  // The jockey of the current row (of row 1 when the header is current), live races only.
  if (grid_.DataRowCount() < 1 || savedIndex_ != 0) return;
  const int row = std::max(grid_.Current().row, 1);
  views_.ShowJockeyMounts(grid_.Text(row, kJockey));
}

void RaceCardModel::PreviousRace() {
  const int entry = host_.RaceEntry();
  const int last = host_.RaceEntryCount() - 1;
  // Entry 0 of the host's list is not a race, so races are entries 1 to count-1. With no race
  // chosen, or no race in the list, nothing happens.
  if (entry < 1 || last < 1) return;
  // Going back wraps: with five entries (last is 4), going back from entry 1 chooses 4.
  host_.ChooseRaceEntry(entry == 1 ? last : entry - 1);
}

void RaceCardModel::NextRace() {
  const int entry = host_.RaceEntry();
  const int last = host_.RaceEntryCount() - 1;
  if (entry < 1 || last < 1) return;
  // Going forward from the last entry, or from any entry beyond it, wraps to 1.
  host_.ChooseRaceEntry(entry >= last ? 1 : entry + 1);
}

void RaceCardModel::SetSavedRaces(const std::vector<std::string>& races) {
  // The list is rebuilt with the label first, so entry k names races[k-1], and the live race
  // becomes current again.
  savedRaces_ = {"保存オッズ"};
  savedIndex_ = 0;
  savedRaces_.insert(savedRaces_.end(), races.begin(), races.end());
  Notify(RaceCardChange::Commands);
}

void RaceCardModel::ChooseSavedRace(int entry) {
  // The label entry, out-of-range entries and a missing view callback are all refused. savedIndex_
  // changes only when the view is asked to open the race.
  if (entry < 1 || entry >= static_cast<int>(savedRaces_.size()) || !views_.OpenSavedRace) return;
  savedIndex_ = entry;
  views_.OpenSavedRace(savedRaces_[static_cast<std::size_t>(entry)]);
}

void RaceCardModel::AddBets() {
  GridUpdate update(grid_);
  // Columns are walked win first, then low and high place, each from top to bottom. Both place
  // columns are added as the same bet type with the cell's odds text, and each selection is
  // cleared once its bet has gone to the host.
  for (int col : {kWin, kPlaceLow, kPlaceHigh}) {
    for (int row = 1; row < grid_.RowCount(); ++row) {
      if (!grid_.IsSelected(row, col)) continue;
      host_.AddBet(col == kWin ? "単勝" : "複勝", grid_.Text(row, kHorse), "", "", grid_.Text(row, col));
      grid_.SetSelected(row, col, false);
    }
  }
  // Totals are updated once, after all the bets are added.
  host_.UpdateBetTotals();
}

// --- Marks ----------------------------------------------------------------------------------

RaceCardModel::CellMark RaceCardModel::MarkOf(int row, int col) const {
  const int horse = HorseOfRow(row);
  // Marks are indexed by the horse number shown in the row, not by row, so they stay with the
  // horse after a sort. Rows without a horse and columns outside the grid read as Fill, which
  // means no override.
  if (horse < 1 || horse >= static_cast<int>(marks_.size()) || col < 0 || col >= kColumns) return CellMark::Fill;
  return marks_[static_cast<std::size_t>(horse)][static_cast<std::size_t>(col)];
}

void RaceCardModel::SetMark(int row, int col, CellMark mark) {
  const int horse = HorseOfRow(row);
  // Out-of-range rows and columns are ignored without notice. LookChanged lets the grid repaint
  // through ShowMark.
  if (horse < 1 || horse >= static_cast<int>(marks_.size()) || col < 0 || col >= kColumns) return;
  marks_[static_cast<std::size_t>(horse)][static_cast<std::size_t>(col)] = mark;
  grid_.LookChanged();
}

Rgb RaceCardModel::FillBackOf(int row, int col) const {
  const int horse = HorseOfRow(row);
  // Rows without a horse and columns outside the grid get white, the back every fill row starts
  // from.
  if (horse < 1 || horse >= static_cast<int>(fillBacks_.size()) || col < 0 || col >= kColumns) return colour::kWhite;
  return fillBacks_[static_cast<std::size_t>(horse)][static_cast<std::size_t>(col)];
}

void RaceCardModel::ShowMark(int row, int col, GridCell& shown) const {
  // Header rows are never restyled.
  if (row < grid_.FixedRows()) return;
  switch (MarkOf(row, col)) {
    case CellMark::Fill:
      break;
    case CellMark::Marked:
      // A Marked cell in a column without a mark colour keeps its fill back.
      if (const auto mark = MarkColour(col)) shown.back = *mark;
      break;
    case CellMark::Cleared:
      // Cleared forces white and hides even a fill back such as a popularity or bracket shade.
      shown.back = colour::kWhite;
      break;
  }
}

bool RaceCardModel::IsMarked(int row, int col) const {
  if (!grid_.IsDataCell(row, col)) return false;
  // Bet columns answer from the grid selection. Other columns count only explicit marks, not fill
  // backs in mark colours.
  return IsBetColumn(col) ? grid_.IsSelected(row, col) : MarkOf(row, col) == CellMark::Marked;
}

void RaceCardModel::ClearMark(int row, int col) {
  if (!grid_.IsDataCell(row, col)) return;
  if (IsBetColumn(col))
    grid_.SetSelected(row, col, false);
  else
    SetMark(row, col, CellMark::Cleared);
}

void RaceCardModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  // Other windows are closed whatever the show state.
  if (views_.CloseOtherWindows) views_.CloseOtherWindows();
  // The coordinates of a minimised or maximised window are not saved, so the last normal position
  // stays in settings.
  if (state != WindowShowState::Normal) return;
  topTwips_ = ClampPosition(topTwips);
  leftTwips_ = ClampPosition(leftTwips);
  settings_.frmDenTop = static_cast<std::int16_t>(topTwips_);
  settings_.frmDenLeft = static_cast<std::int16_t>(leftTwips_);
}

int RaceCardModel::HorseOfRow(int row) const {
  if (row < grid_.FixedRows() || row >= grid_.RowCount()) return 0;
  // The horse number is read back from the kHorse cell text. Header rows and rows past the end
  // give 0.
  return static_cast<int>(IntegerValue(grid_.Text(row, kHorse)));
}

int RaceCardModel::RowOfHorse(int horse) const {
  // A linear scan. It returns 0 when no row matches, which is also the answer for a horse of 0 or
  // less.
  for (int row = grid_.FixedRows(); row < grid_.RowCount(); ++row)
    if (horse > 0 && HorseOfRow(row) == horse) return row;
  return 0;
}

// --- Mouse ----------------------------------------------------------------------------------

void RaceCardModel::OnPress(const GridPress& press) {
  // Every press makes its cell current (the grid does so for the left button).
  if (press.button != MouseButton::Left) grid_.SetCurrent(press.row, press.col);
  // With no data rows, a press does nothing beyond making its cell current.
  if (grid_.DataRowCount() < 1) return;
  if (press.row < grid_.FixedRows()) {
    // The column recorded is the one that starts the pressed header's span, and Reload replays it.
    if (grid_.SortOnHeaderPress(press.row, press.col)) RememberSort(grid_.SpanAt(press.row, press.col).col);
    return;
  }
  // Blank cells are ignored, so cells left empty by a failed step cannot be marked or selected.
  if (Trim(grid_.Text(press.row, press.col)).empty()) return;
  if (press.button == MouseButton::Left) {
    if (IsBetColumn(press.col)) {
      grid_.ToggleSelected(press.row, press.col);
      return;
    }
    // A press clears a mark, and a fill background in one of the mark colours as if it were a
    // mark (columns 1..14); otherwise it marks the cell in its column's colour (columns 0 and 12
    // have none).
    const CellMark mark = MarkOf(press.row, press.col);
    // A fill back counts as a mark only while the cell has no explicit mark. A left press on a
    // rank-1 popularity cell (back 0xFFC0C0) sets Cleared and turns it white. A second press finds
    // Cleared, and since kPopularity has no mark colour the cell stays white.
    const bool fillLooksMarked = mark == CellMark::Fill && IsMarkColour(FillBackOf(press.row, press.col));
    // The col >= 1 test keeps kBracket cells out of clearing whatever their back. kBracket also
    // has no mark colour, so presses there change nothing.
    if ((mark == CellMark::Marked || fillLooksMarked) && press.col >= 1) {
      SetMark(press.row, press.col, CellMark::Cleared);
    } else if (MarkColour(press.col)) {
      SetMark(press.row, press.col, CellMark::Marked);
    }
  } else if (press.button == MouseButton::Right) {
    // A right press goes to the popup callback, if one is set, with the pressed cell.
    if (popup_) popup_(CellPos{press.row, press.col});
  }
}

void RaceCardModel::OnDoubleClick(CellPos cell) {
  if (cell.row < grid_.FixedRows() || cell.row >= grid_.RowCount()) return;
  // Only the popularity, 指数 and 差異 columns open the axis view, and only for a data row with win
  // odds loaded. The view receives the runner count and the row's horse.
  if (cell.col != kPopularity && cell.col != kShare && cell.col != kGap) return;
  if (!views_.ShowAxisView || !flags_.WakLoaded) return;
  views_.ShowAxisView(runners_, HorseOfRow(cell.row));
}

// --- Fill -----------------------------------------------------------------------------------

void RaceCardModel::OpenRace(const RaceState& race, int patType) {
  // The flags leave out readers that name another race (see ThisRaceFlags).
  flags_ = ThisRaceFlags(race);
  patType_ = patType;
  RefreshCommands();
  Notify(RaceCardChange::Commands);
  // Sorts and the reload count belong to one race and start over.
  sortColumns_.clear();
  reloads_ = 0;
  if (!race.WakLoaded) {
    // Nothing of the race shown before stays: no rows, the plain caption, empty panels.
    {
      GridUpdate update(grid_);
      // The update scope closes before the rest of the state is cleared.
      grid_.SetDataRows(0);
    }
    runners_ = 0;
    fillBacks_.clear();
    marks_.clear();
    shape_ = RaceShape{};
    caption_ = kCaption;
    raceCaption_.clear();
    for (StatusPanel& panel : panels_) panel.text.clear();
    panelTip_.clear();
    // With runners_ at 0, RememberFill sizes shownOdds_ and moves_ to one unused slot each.
    RememberFill(race);
    Notify(RaceCardChange::Caption);
    Notify(RaceCardChange::Status);
    return;
  }
  // Fill sets runners_, which RememberFill sizes from. The odds shown now become the opening odds
  // that later reloads measure movement against.
  Fill(race, false);
  RememberFill(race);
  openingOdds_ = shownOdds_;
}

bool RaceCardModel::Reload(const RaceState& race) {
  if (!flags_.WakLoaded || !race.WakLoaded || !race.CurWak || runners_ < 1) return false;
  // A reload only refills the same field of runners. If the clamped runner count differs from
  // runners_, it returns false and nothing changes.
  if (std::clamp(race.RunnerCount, 0, 18) != runners_) return false;

  // What the user made of the grid: the marks stay with their horses; the bet selections are
  // taken by horse and given back after the fill.
  struct BetPick {
    int horse;
    int col;
  };
  std::vector<BetPick> picks;
  for (const CellPos& cell : grid_.SelectedCells())
    if (const int horse = HorseOfRow(cell.row); horse >= 1 && IsBetColumn(cell.col)) picks.push_back({horse, cell.col});
  for (auto& horse : marks_) horse[kPopularity] = CellMark::Fill;  // the rank colour follows the new ranks
  const CellPos current = grid_.Current();
  // The current cell follows its horse when it is on a data row; otherwise it keeps its position.
  const int currentHorse = current.row >= grid_.FixedRows() ? HorseOfRow(current.row) : 0;
  // Taken before RememberFill overwrites shownOdds_, so the tooltips can show the previous odds.
  const std::vector<std::string> before = shownOdds_;

  // The flags are copied from the race unfiltered; Fill filters its own copy through
  // ThisRaceFlags.
  flags_ = static_cast<const PatFlags&>(race);
  RefreshCommands();
  Notify(RaceCardChange::Commands);

  // One update scope covers the fill, the restored selections, the movement colours and the
  // replayed sorts.
  GridUpdate update(grid_);
  // With reloading set, Fill keeps marks_ and skips both the size notice and the error dialog.
  Fill(race, true);
  RememberFill(race);
  // Right after the fill row h is horse h; a horse scratched now loses its bet selection.
  for (const BetPick& pick : picks)
    if (grid_.Text(pick.horse, pick.col) != kScratched) grid_.SetSelected(pick.horse, pick.col, true);
  // Must run before sorting, while row h is still horse h.
  ShowOddsMovement(before);
  // Sorts are replayed in the order in which they were made.
  for (int col : sortColumns_) grid_.SortDataRows(col);
  // RowOfHorse runs after the sorts, so the current cell lands on the horse's new row.
  grid_.SetCurrent(currentHorse > 0 ? RowOfHorse(currentHorse) : current.row, current.col);
  ++reloads_;
  return true;
}

OddsMove RaceCardModel::WinOddsMove(int horse) const {
  // Index 0 and horses beyond the last fill give None.
  if (horse < 1 || horse >= static_cast<int>(moves_.size())) return OddsMove::None;
  return moves_[static_cast<std::size_t>(horse)];
}

std::string RaceCardModel::OpeningWinOdds(int horse) const {
  // Horses outside the opening fill give empty text.
  if (horse < 1 || horse >= static_cast<int>(openingOdds_.size())) return {};
  return openingOdds_[static_cast<std::size_t>(horse)];
}

void RaceCardModel::RememberFill(const RaceState& race) {
  const int n = runners_;
  // Both vectors hold runners+1 slots so horse h uses slot h. The h < RowCount guard stops at the
  // rows the grid has.
  shownOdds_.assign(static_cast<std::size_t>(n + 1), std::string());
  moves_.assign(static_cast<std::size_t>(n + 1), OddsMove::None);
  for (int h = 1; h <= n && h < grid_.RowCount(); ++h)
    if (race.CurWak) shownOdds_[static_cast<std::size_t>(h)] = TrimmedText(race.CurWak->Tan(h));
}

void RaceCardModel::ShowOddsMovement(const std::vector<std::string>& before) {
  // Right after the fill: row h is horse h.
  auto shown = [](const std::string& odds) { return odds.empty() ? std::string("なし") : odds; };
  for (int h = 1; h <= runners_ && h < grid_.RowCount(); ++h) {
    const auto i = static_cast<std::size_t>(h);
    const std::string& now = shownOdds_[i];
    const std::string opening = i < openingOdds_.size() ? openingOdds_[i] : std::string();
    const std::string previous = i < before.size() ? before[i] : std::string();
    OddsMove move = OddsMove::None;
    const double from = NumericValue(opening);
    const double to = NumericValue(now);
    // Movement is measured from the opening odds, not from the previous reload. Opening 5.2 and
    // now 4.8 give Shortening, a down arrow and kShorteningFore. If either side is scratched or
    // does not parse to a positive number, the result is None in black.
    if (opening != kScratched && now != kScratched && from > 0 && to > 0)
      move = to < from ? OddsMove::Shortening : to > from ? OddsMove::Drifting : OddsMove::None;
    moves_[i] = move;
    grid_.SetFore(h, kWin,
                  move == OddsMove::Shortening ? kShorteningFore
                  : move == OddsMove::Drifting ? kDriftingFore
                                               : colour::kBlack);
    const char* arrow = move == OddsMove::Shortening ? " ↓" : move == OddsMove::Drifting ? " ↑" : "";
    // The tooltip lists the opening, previous and current odds, with the arrow only after the
    // current.
    grid_.SetToolTip(h, kWin,
                     "開いた時 " + shown(opening) + "\n前回 " + shown(previous) + "\n今回 " + shown(now) + arrow);
  }
}

void RaceCardModel::SetPastOdds(std::string caption) {
  // An unchanged caption sends no notice.
  if (caption == pastOdds_) return;
  pastOdds_ = std::move(caption);
  // Before any race is filled there is no race caption to prefix, so only pastOdds_ is stored;
  // Fill applies it later.
  if (!raceCaption_.empty()) {
    caption_ = pastOdds_.empty() ? raceCaption_ : pastOdds_ + "  " + raceCaption_;
    Notify(RaceCardChange::Caption);
  }
}

void RaceCardModel::SetOddsHistory(std::vector<OddsPicture> series) {
  history_ = std::move(series);
  // New history redraws the change columns only while they are shown.
  if (showChanges_) ShowChangeColumns();
}

void RaceCardModel::SetShowOddsChanges(bool on) {
  if (showChanges_ == on) return;
  showChanges_ = on;
  // Switching swaps the 指数/差異 cells between the fill's figures and the snapshot changes.
  ShowChangeColumns();
  RefreshCommands();
  Notify(RaceCardChange::Commands);
}

const OddsPicture* RaceCardModel::PreviousPicture() const {
  const OddsPicture* previous = nullptr;
  for (const OddsPicture& picture : history_)
    if (picture.time < shownPicture_.time) previous = &picture;
  return previous;
}

const OddsPicture* RaceCardModel::FirstPicture() const {
  // The first picture is used only if it is not later than the shown one. An empty history gives
  // null.
  return history_.empty() || history_.front().time > shownPicture_.time ? nullptr : &history_.front();
}

std::string RaceCardModel::PreviousSnapshotTime() const {
  const OddsPicture* p = PreviousPicture();
  // Empty text means there is no snapshot to compare with.
  return p != nullptr ? p->time : std::string();
}

std::string RaceCardModel::FirstSnapshotTime() const {
  const OddsPicture* p = FirstPicture();
  return p != nullptr ? p->time : std::string();
}

std::optional<WinChange> RaceCardModel::WinOddsChange(int horse) const {
  if (horse < 1 || horse > runners_ || history_.empty()) return std::nullopt;
  // Changes are computed afresh on each call and indexed from zero, so horse h is element h-1.
  const std::vector<WinChange> changes = WinChanges(shownPicture_, PreviousPicture(), FirstPicture());
  if (horse > static_cast<int>(changes.size())) return std::nullopt;
  return changes[static_cast<std::size_t>(horse - 1)];
}

void RaceCardModel::ShowChangeColumns() {
  // Needs the full column layout and a header row; otherwise nothing is drawn.
  if (grid_.ColumnCount() != kColumns || grid_.RowCount() < 1) return;
  GridUpdate update(grid_);
  const std::vector<GridColumn> columns = Columns();
  // Header row 0 switches between the change titles and the titles from Columns().
  grid_.SetText(0, kShare, showChanges_ ? "前回比" : columns[kShare].header);
  grid_.SetText(0, kGap, showChanges_ ? "初回比" : columns[kGap].header);
  const std::vector<WinChange> changes = WinChanges(shownPicture_, PreviousPicture(), FirstPicture());
  const std::string previousTime = PreviousSnapshotTime(), firstTime = FirstSnapshotTime();
  auto odds = [](std::optional<double> value) { return value ? OddsText(*value) : std::string("なし"); };
  for (int row = grid_.FixedRows(); row < grid_.RowCount(); ++row) {
    const int h = HorseOfRow(row);
    // figureCells_ is indexed by horse, so this still works after sorting. Rows whose horse lies
    // outside the last fill are skipped.
    if (h < 1 || h >= static_cast<int>(figureCells_.size())) continue;
    const auto& figures = figureCells_[static_cast<std::size_t>(h)];
    for (int i = 0; i < 2; ++i) {
      const int col = i == 0 ? kShare : kGap;
      if (!showChanges_) {
        // Switching off restores the text, colour and tooltip saved by fill step 6.
        grid_.SetText(row, col, figures[static_cast<std::size_t>(i)].text);
        grid_.SetFore(row, col, figures[static_cast<std::size_t>(i)].fore);
        grid_.SetToolTip(row, col, figures[static_cast<std::size_t>(i)].toolTip);
        continue;
      }
      const WinChange* change =
          h <= static_cast<int>(changes.size()) ? &changes[static_cast<std::size_t>(h - 1)] : nullptr;
      const std::optional<double> percent =
          change ? (i == 0 ? change->sincePrevious : change->sinceFirst) : std::nullopt;
      grid_.SetText(row, col, ChangeText(percent));
      // The colour follows the rounded text: a change that prints as 0.0% stays black even when
      // the raw percent is slightly above or below zero. Below zero shows shortening, above zero
      // drifting.
      grid_.SetFore(row, col,
                    !percent || ChangeText(percent) == "0.0%" ? colour::kBlack
                    : *percent < 0                            ? kShorteningFore
                                                              : kDriftingFore);
      const std::string& time = i == 0 ? previousTime : firstTime;
      // Without a snapshot time or a change for the horse, the tooltip says there is nothing to
      // compare.
      grid_.SetToolTip(row, col,
                       time.empty() || !change ? std::string("比べるスナップショットがありません")
                                               : time + " " + odds(i == 0 ? change->previous : change->first) + " → " +
                                                     shownPicture_.time + " " + odds(change->now));
    }
  }
}

void RaceCardModel::RememberSort(int col) {
  // Sorting by a column again makes the earlier sort by it count for nothing: the rows end the
  // same with or without it.
  sortColumns_.erase(std::remove(sortColumns_.begin(), sortColumns_.end(), col), sortColumns_.end());
  // The latest sort goes last: sorting by 9, then 12, then 9 again leaves [12, 9].
  sortColumns_.push_back(col);
}

void RaceCardModel::Fill(const RaceState& race, bool reloading) {
  // Reset so that error_ describes only this fill.
  error_.reset();
  // A failing step is remembered (the first failure is the one reported) and the fill goes on.
  auto step = [this](auto&& body) {
    try {
      body();
    } catch (const PatternKeyError& e) {
      // PatternKeyError carries its own number and text; the other two kinds get fixed numbers.
      if (!error_) error_ = FillError{e.Number(), e.Description()};
    } catch (const MissingReader& e) {
      if (!error_) error_ = FillError{91, e.what()};
    } catch (const std::exception& e) {
      if (!error_) error_ = FillError{5, e.what()};
    }
  };
  auto need = [](const auto& reader) {
    if (!reader) throw MissingReader();
  };

  // More than 18 runners are cut to 18 rows, and a negative count gives none.
  const int n = std::clamp(race.RunnerCount, 0, 18);
  runners_ = n;
  // The filtered flags leave the columns of a reader from another race blank.
  const PatFlags loaded = ThisRaceFlags(race);
  GridUpdate update(grid_);

  // 1. Fresh models, an empty grid with one row per runner, both predictions.
  auto hon = std::make_unique<YosouHon>();
  auto ana = std::make_unique<YosouAna>();
  // Rows are dropped to zero before the new count is set, rather than just resized.
  grid_.SetDataRows(0);
  grid_.SetDataRows(n);
  std::array<Rgb, kColumns> white;
  white.fill(colour::kWhite);
  // Every horse starts with white backs, and SetFillBack records what the fill changes.
  fillBacks_.assign(static_cast<std::size_t>(n + 1), white);
  // A fresh race starts unmarked; a reload keeps the marks of the same horses.
  if (!reloading) marks_.clear();
  // After a reload of the same count, the resize keeps each horse's marks.
  marks_.resize(static_cast<std::size_t>(n + 1));
  RaceModelInput input(race);
  SortTable table;
  bool honReady = false;
  bool anaReady = false;
  // Each prediction runs in its own step. The ready flags let later steps skip work that depends
  // on a model that failed.
  step([&] {
    need(race.CurWak);
    hon->Yosou(input, table, static_cast<std::int16_t>(n));
    honReady = true;
  });
  step([&] {
    need(race.CurWak);
    ana->Yosou(input, table, static_cast<std::int16_t>(n));
    anaReady = true;
  });

  // The race shape comes from the main model only; if that model failed, an empty shape is kept.
  shape_ = honReady ? RaceShapeOf(*hon, n) : RaceShape{};

  // 2. Longshot marks, when the combination odds it reads were there to read.
  step([&] {
    need(race.CurWak);
    if (!anaReady || !(race.UmaLoaded || !race.CurWak->UmaFile(n))) return;
    for (int k = 1; k <= 6; ++k) {
      const int horse = ana->Uma(k);
      // Marks go to the row equal to the horse number because the rows are not yet sorted. Ranks 1
      // to 6 get PredictionModel::Mark(k), and horses outside 1..n are skipped.
      if (horse >= 1 && horse <= n) grid_.SetText(horse, kAnaMark, PredictionModel::Mark(k));
    }
  });
  // 3. Main marks.
  step([&] {
    if (!honReady) return;
    for (int k = 1; k <= 6; ++k) {
      const int horse = hon->Uma(k);
      if (horse >= 1 && horse <= n) grid_.SetText(horse, kHonMark, PredictionModel::Mark(k));
    }
  });

  // 4. One row per horse.
  for (int h = 1; h <= n; ++h) {
    // Each horse's columns are split into separate steps, so a failing reader leaves the row's
    // other columns and the other rows filled.
    step([&] {
      grid_.SetText(h, kBracket, std::to_string(BracketOf(h, n)));
      SetFillBack(h, kBracket, HorseBackColor(h, n));
      grid_.SetFore(h, kBracket, HorseForeColor(h, n));
      grid_.SetText(h, kHorse, std::to_string(h));
      // 指数 gets the main model's value here, and step 6 saves it for the change columns.
      if (honReady) grid_.SetText(h, kShare, hon->Tan(h));
    });
    step([&] {
      if (!loaded.DenLoaded) return;
      need(race.CurDen);
      grid_.SetText(h, kName, race.CurDen->Bamei(h));
      grid_.SetText(h, kJockey, race.CurDen->Kisi(h));
      grid_.SetFontSize(h, kJockey, 9);
      grid_.SetText(h, kWeightCarried, race.CurDen->Kinryou(h));
    });
    step([&] {
      need(race.CurWak);
      const pWak& wak = *race.CurWak;
      // A scratched horse shows the marker in all three odds columns and gets no 差異 value.
      if (Trim(wak.Tan(h)) == kScratched) {
        for (int col : {kWin, kPlaceLow, kPlaceHigh}) grid_.SetText(h, col, kScratched);
      } else {
        if (anaReady) grid_.SetText(h, kGap, std::to_string(ana->AtPoint(h)));
        grid_.SetText(h, kWin, wak.Tan(h));
        grid_.SetText(h, kPlaceLow, wak.FukL(h));
        grid_.SetText(h, kPlaceHigh, wak.FukH(h));
      }
      const int rank = wak.Ninki(h);
      grid_.SetText(h, kPopularity, std::to_string(rank));
      // Ranks 1, 2 and 3 each get their own back, and 4 and 5 share one; other ranks stay white.
      // SetFillBack records these backs for OnPress.
      if (rank == 1)
        SetFillBack(h, kPopularity, 0xFFC0C0);
      else if (rank == 2)
        SetFillBack(h, kPopularity, 0x80FFFF);
      else if (rank == 3)
        SetFillBack(h, kPopularity, 0xFFFF80);
      else if (rank == 4 || rank == 5)
        SetFillBack(h, kPopularity, 0xE0E0E0);
    });
    step([&] {
      if (!loaded.TkgLoaded) return;
      need(race.CurTkg);
      const pTkg& tkg = *race.CurTkg;
      // Sign and amount are joined before parsing. "+" and "12" give 12, shown in blue; "-" and
      // "14" give -14, shown in red; changes under 10 either way keep the default colour.
      const std::string change = tkg.PlsMns(h) + tkg.Zogen(h);
      const double v = NumericValue(change);
      if (v >= 10 && v <= 99) grid_.SetFore(h, kWeightChange, kBlue);
      if (v >= -99 && v <= -10) grid_.SetFore(h, kWeightChange, kRed);
      grid_.SetText(h, kWeightChange, tkg.PlsMns(h) == "初" ? std::string("初") : change);
      // Reads the kWin cell that the odds step above wrote for this horse, so that step must run
      // first.
      if (grid_.Text(h, kWin) == kScratched) {
        grid_.SetText(h, kBodyWeight, kScratched);
        grid_.SetText(h, kWeightChange, kScratched);
      } else {
        grid_.SetText(h, kBodyWeight, tkg.Batai(h));
      }
    });
  }

  // 5. Finishing positions.
  step([&] {
    if (!loaded.SeiLoaded) return;
    need(race.CurSei);
    const SeiReader& sei = *race.CurSei;
    // At most five finishers are read, also bounded by FinishCount. An empty horse entry ends the
    // list, and a number outside 1..n is skipped.
    for (int k = 1; k <= 5 && k <= sei.FinishCount(); ++k) {
      const std::string horseText = TrimmedText(sei.ChakUma(k));
      if (horseText.empty()) break;
      const int m = static_cast<int>(IntegerValue(horseText));
      if (m < 1 || m > n) continue;
      // The place is appended to the main mark already written in step 3.
      grid_.SetText(m, kHonMark, grid_.Text(m, kHonMark) + TrimmedText(sei.Chakjun(k)));
      if (k <= 3)
        for (int col : {kHonMark, kAnaMark, kGap}) grid_.SetFore(m, col, k <= 2 ? kRed : kBlue);
    }
  });

  // 6. The cells of 指数 and 差異 as written, for the switch to the change columns and back.
  figureCells_.assign(static_cast<std::size_t>(n + 1), {});
  for (int h = 1; h <= n && h < grid_.RowCount(); ++h)
    for (int i = 0; i < 2; ++i)
      figureCells_[static_cast<std::size_t>(h)][static_cast<std::size_t>(i)] = grid_.Cell(h, i == 0 ? kShare : kGap);
  // The snapshot at the odds reader's time becomes the reference for the change columns.
  shownPicture_ = race.CurWak ? PictureOfRace(race, race.CurWak->GetOddsTime()) : OddsPicture{};
  // Runs only after the snapshot, because ShowChangeColumns overwrites those cells.
  if (showChanges_) ShowChangeColumns();

  // 7. Caption and height.
  step([&] {
    need(race.CurWak);
    raceCaption_ = race.CurWak->DateCaption();
    caption_ = pastOdds_.empty() ? raceCaption_ : pastOdds_ + "  " + raceCaption_;
  });
  // Height grows by 265 twips per runner: 10 runners give 265*10 + 1540 = 4190, while 0 or 18
  // runners give 6540.
  heightTwips_ = n >= 1 && n <= 17 ? 265 * n + 1540 : 6540;

  // 8. Status panels.
  for (StatusPanel& panel : panels_) panel.text.clear();
  // Panels are cleared first, so a failed step leaves its panel empty rather than showing the
  // previous race.
  panelTip_.clear();
  step([&] {
    need(race.CurWak);
    const pWak& wak = *race.CurWak;
    // Venue and race number are trimmed and joined, then followed by R.
    panels_[0].text = TrimmedText(wak.Baba()) + TrimmedText(wak.Race()) + "R";
    panels_[2].text = "取得 " + wak.GetOddsTime();
    panels_[3].text = wak.Joken();
    panels_[4].text = wak.Racemei();
  });
  step([&] {
    need(race.CurDen);
    panels_[1].text = "発走 " + race.CurDen->StartTime();
  });
  step([&] {
    if (!honReady) return;
    // Panel 5 and the panel tooltip both come from the main model and stay empty if it failed.
    panels_[5].text = hon->Caption() + "  " + hon->TanStd();
    panelTip_ = hon->Caption() + " 標準値" + hon->TanStd();
  });

  // 9. Bracket shading.
  if (settings_.DenColor == 1) step([&] { ShadeBrackets(); });

  Notify(RaceCardChange::Caption);
  if (!reloading) Notify(RaceCardChange::Size);  // same runners, same height: the user's size stays
  Notify(RaceCardChange::Status);
  // Only a fresh open shows the first error; a reload leaves it in error_ without a dialog.
  if (error_ && !reloading)
    dialogs_.ShowMessage("出馬表 Err" + std::to_string(error_->number) + error_->description, "", MessageIcon::Error,
                         MessageButtons::Ok);
}

void RaceCardModel::ShadeBrackets() {
  if (!flags_.WakLoaded) return;
  // Row r is horse r: the shading directly follows the fill.
  for (int r = 1; r <= runners_ && r < grid_.RowCount(); ++r) {
    const int bracket = BracketOf(r, runners_);
    for (int col : {kHorse, kName, kJockey}) {
      // Horse, name and jockey cells take the bracket's light shade through SetFillBack, so a
      // later press sees it as a fill back. Bracket 2 gets white text and the others black.
      SetFillBack(r, col, LightBracketColor(bracket));
      grid_.SetFore(r, col, bracket == 2 ? colour::kWhite : colour::kBlack);
    }
  }
}

void RaceCardModel::SetFillBack(int h, int col, Rgb back) {
  // The grid back is always set. fillBacks_ records it only for rows inside the last fill, indexed
  // by row, which during the fill equals the horse.
  grid_.SetBack(h, col, back);
  if (h >= 1 && h < static_cast<int>(fillBacks_.size()) && col >= 0 && col < kColumns)
    fillBacks_[static_cast<std::size_t>(h)][static_cast<std::size_t>(col)] = back;
}

void RaceCardModel::Notify(RaceCardChange change) {
  // With no change handler set, notices are dropped.
  if (changed_) changed_(change);
}

}  // namespace tw
