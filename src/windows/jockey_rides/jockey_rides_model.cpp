/*
 * Backs the jockey rides window. The constructor lays out an eight-column grid, three status
 * panels and the saved position, and routes grid presses and double clicks to private handlers.
 * ShowJockeyRides fills the grid for one name from the shared JockeyTable, then sets the panels
 * and height and notifies the listener. A double click passes the row's race number to
 * chooseRace_, and Closing writes the position back to Settings.
 */
#include "windows/jockey_rides/jockey_rides_model.h"

#include <algorithm>
#include <limits>

#include "base/text/numbers.h"
#include "base/text/width.h"

namespace tw {
namespace {

// These are the grid column indexes 0..7, in the same order as the headings that Columns()
// returns.
enum : int { kColRace = 0, kColCaption, kSurface, kDistance, kBracket, kHorse, kName, kWeight };

std::vector<GridColumn> Columns() {
  using A = CellAlign;
  return {{"発走", 500, A::CentreBottom}, {"レース", 2500, A::LeftBottom}, {"芝ダ", 500, A::CentreBottom},
          {"距離", 600, A::CentreBottom}, {"枠", 500, A::CentreBottom},    {"馬", 500, A::CentreBottom},
          {"馬名", 1500, A::LeftBottom},  {"斤量", 600, A::CentreBottom}};
}

std::vector<StatusPanel> BuildPanels() {
  // The first three widths of the text, in steps of five characters; panel 2 raised.
  const std::string widths = JockeyRidesModel::kStatusWidths;
  std::vector<StatusPanel> panels;
  for (int i = 0; i < 3; ++i) {
    StatusPanel panel;
    // Each field is four characters at offset 5 × i, so "1200", "1600" and "0800" give panels of
    // 1200, 1600 and 800 twips. The last two fields are not read.
    panel.widthTwips = static_cast<int>(IntegerValue(widths.substr(static_cast<std::size_t>(i) * 5, 4)));
    panel.alignment = PanelAlignment::Centre;
    panel.bevel = i == 1 ? PanelBevel::Raised : PanelBevel::Inset;
    panels.push_back(panel);
  }
  return panels;
}

std::string Trimmed(const std::string& text) { return std::string(Trim(text)); }

std::int16_t ClampPosition(int twips) {
  // This keeps positions inside the int16 settings fields: for example, -120 becomes 0 and 40000
  // becomes 32767.
  return static_cast<std::int16_t>(std::clamp(twips, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

JockeyRidesModel::JockeyRidesModel(Settings& settings, const JockeyTable& table,
                                   std::function<void(int race)> chooseRace)
    : settings_(settings), table_(table), chooseRace_(std::move(chooseRace)) {
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  grid_.SetScrollBars(ScrollBars::None);
  grid_.SetCurrentHighlight(0x0000FF);
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
  grid_.SetDoubleClickHandler([this](CellPos cell) { OnDoubleClick(cell); });
  panels_ = BuildPanels();
  topTwips_ = settings_.frmKisiTop;
  leftTwips_ = settings_.frmKisiLeft;
}

void JockeyRidesModel::ShowJockeyRides(const std::string& name) {
  const Jockey* found = nullptr;
  {
    GridUpdate update(grid_);
    // The grid is emptied first, so an unknown name leaves only the header row.
    grid_.SetDataRows(0);
    const int count = std::min(static_cast<int>(table_.Jockeys.size()), JockeyTable::kMaxJockeys);
    for (int j = 1; j <= count; ++j) {
      const Jockey& jockey = table_.Jockeys[static_cast<std::size_t>(j - 1)];
      // A jockey with no rides, or with an empty name on its first ride, is taken as the end of
      // the filled entries and stops the search.
      if (jockey.Rides.empty() || jockey.Rides.front().Kisi.empty()) break;
      // Jockeys are matched by the name of their first ride.
      if (jockey.Rides.front().Kisi != name) continue;
      found = &jockey;
      grid_.SetDataRows(static_cast<int>(jockey.Rides.size()));
      for (int r = 1; r <= static_cast<int>(jockey.Rides.size()); ++r) {
        const JockeyRide& ride = jockey.Rides[static_cast<std::size_t>(r - 1)];
        grid_.SetText(r, kColRace, Trimmed(ride.Race));
        grid_.SetText(r, kColCaption, ride.RaceCaption);
        grid_.SetFontSize(r, kColCaption, 10);
        grid_.SetText(r, kSurface, ride.SibaDirt);
        grid_.SetFontSize(r, kSurface, 10);
        grid_.SetText(r, kDistance, ride.Kyori);
        grid_.SetText(r, kBracket, Trimmed(ride.Wak));
        grid_.SetText(r, kHorse, Trimmed(ride.Uma));
        grid_.SetText(r, kName, ride.Bamei);
        grid_.SetText(r, kWeight, ride.Kinryou);
      }
    }
    grid_.SetCurrent(0, 0);
    // Rows are filled in index order and then reordered by the text of the race column.
    grid_.SortDataRows(kColRace);
  }
  const int rides = found != nullptr ? static_cast<int>(found->Rides.size()) : 0;
  panels_[0].text = (found != nullptr ? found->Baba : std::string()) + " コース";
  panels_[1].text = "今日の " + (found != nullptr ? found->Rides.front().Kisi : std::string());
  panels_[2].text = DigitsToFullWidth(std::to_string(rides)) + " 鞍";
  // Three rides give 255 × 3 + 1035 = 1800 twips. With no matching jockey the panels hold only
  // their fixed words and a count of zero, and the height is 1035.
  heightTwips_ = 255 * rides + 1035;
  // Status is sent before Size, so the listener has the new panel texts when it resizes.
  Notify(JockeyWindowChange::Status);
  Notify(JockeyWindowChange::Size);
}

void JockeyRidesModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  // In any other show state nothing is stored, and the previous position stays.
  if (state != WindowShowState::Normal) return;
  topTwips_ = ClampPosition(topTwips);
  leftTwips_ = ClampPosition(leftTwips);
  settings_.frmKisiTop = static_cast<std::int16_t>(topTwips_);
  settings_.frmKisiLeft = static_cast<std::int16_t>(leftTwips_);
}

void JockeyRidesModel::OnPress(const GridPress& press) {
  // Every press makes its cell current (the grid does so for the left button).
  if (press.button != MouseButton::Left) grid_.SetCurrent(press.row, press.col);
  // A header press sorts only when the grid has more than one row, that is, at least one ride
  // besides the header.
  if (grid_.RowCount() >= 2 && press.row == 0) grid_.SortOnHeaderPress(press.row, press.col);
}

void JockeyRidesModel::OnDoubleClick(CellPos cell) {
  // The double-clicked cell is the current one (its first press made it so).
  grid_.SetCurrent(cell.row, cell.col);
  const int row = grid_.Current().row;
  if (row < 0 || row >= grid_.RowCount()) return;
  // The race column holds the trimmed race number. Only values 1..12 are passed on, and nothing is
  // called when chooseRace_ is empty.
  const long long n = IntegerValue(grid_.Text(row, kColRace));
  if (n >= 1 && n <= 12 && chooseRace_) chooseRace_(static_cast<int>(n));
}

void JockeyRidesModel::Notify(JockeyWindowChange change) {
  // Without a listener, changes are not reported to anyone.
  if (changed_) changed_(change);
}

}  // namespace tw
