/*
 * Keeps the alert window's state without a real window. Add appends each alert to alerts_ and to a
 * grid row, and sends one desktop notification per batch. The commands, built in a CommandTable,
 * read the grid's current row and the list. OpenRaceOfRow maps a grid row back to its alert and
 * opens the race through the host. Each change of rows or of command state is reported through the
 * change listener, which may be unset.
 */
#include "windows/alerts/alert_list_model.h"

#include "platform/notifier.h"

namespace tw {
namespace {

// These column indexes follow the order in which Columns() lists them.
enum : int { kRace = 0, kTime = 1, kWhat = 2, kBefore = 3, kAfter = 4 };

std::vector<GridColumn> Columns() {
  using A = CellAlign;
  return {{"レース", 1200, A::LeftCentre},
          {"時刻", 700, A::CentreCentre},
          {"動き", 2000, A::LeftCentre},
          {"前", 900, A::RightCentre},
          {"後", 900, A::RightCentre}};
}

// Every alert is money coming in: the warm colour the race card gives shortening odds.
constexpr Rgb kMoneyInFore = 0xD00000;

}  // namespace

std::string AlertLine(const Alert& alert, const std::string& raceName) {
  return raceName + " " + alert.time + " " + alert.what + " " + alert.before + " → " + alert.after;
}

AlertListModel::AlertListModel(Notifier& notifier, AlertListHost host) : notifier_(notifier), host_(std::move(host)) {
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  grid_.SetScrollBars(ScrollBars::Vertical);
  // A double click opens the race of the clicked row, while header rows and rows past the list do
  // nothing.
  grid_.SetDoubleClickHandler([this](CellPos cell) { OpenRaceOfRow(cell.row); });
  commands_ = BuildCommands();
}

CommandTable<AlertListCommand> AlertListModel::BuildCommands() {
  using C = AlertListCommand;
  CommandTable<C> table;
  table.AddMenu("FileMenu", "ﾌｧｲﾙ(&F)");
  table.Add(
      {.command = C::OpenRace,
       .name = "OpenRace",
       .menu = "FileMenu",
       .caption = "レースを開く",
       .enabled =
           [this] { return grid_.Current().row >= grid_.FixedRows() && !alerts_.empty() && host_.OpenRace != nullptr; },
       .run = [this] { return OpenRaceOfRow(grid_.Current().row), false; }});
  table.Add({.command = C::Clear,
             .name = "Clear",
             .menu = "FileMenu",
             .caption = "一覧を消す",
             .enabled = [this] { return !alerts_.empty(); },
             .run =
                 [this] {
                   alerts_.clear();
                   // The grid is emptied along with the list, so grid rows and alerts_ stay
                   // matched index for index.
                   grid_.SetDataRows(0);
                   Notify(AlertListChange::Rows);
                   Notify(AlertListChange::Commands);
                   return false;
                 }});
  table.Add({.command = C::Close,
             .name = "Close",
             .menu = "FileMenu",
             .caption = "閉じる",
             .separatorBefore = true,
             .run = [] { return true; }});
  return table;
}

std::string AlertListModel::RaceName(const std::string& key) const {
  const std::string name = host_.RaceName ? host_.RaceName(key) : std::string();
  // An unset host callback or an empty name falls back to the key, e.g. "52B".
  return name.empty() ? key : name;
}

void AlertListModel::Add(const std::vector<Alert>& alerts) {
  if (alerts.empty()) return;
  {
    GridUpdate update(grid_);
    for (const Alert& alert : alerts) {
      alerts_.push_back(alert);
      const int row = grid_.AddDataRow();
      grid_.SetText(row, kRace, RaceName(alert.raceKey));
      grid_.SetText(row, kTime, alert.time);
      grid_.SetText(row, kWhat, alert.what);
      grid_.SetText(row, kBefore, alert.before);
      grid_.SetText(row, kAfter, alert.after);
      // Only the after value is coloured.
      grid_.SetFore(row, kAfter, kMoneyInFore);
    }
  }
  // The notification goes out after the grid update scope has closed. Three alerts give the first
  // one's line plus "他 2 件".
  const std::string first = AlertLine(alerts.front(), RaceName(alerts.front().raceKey));
  notifier_.Notify(kNotificationTitle,
                   alerts.size() == 1 ? first : first + "\n他 " + std::to_string(alerts.size() - 1) + " 件");
  Notify(AlertListChange::Rows);
  Notify(AlertListChange::Commands);
}

bool AlertListModel::OpenRaceOfRow(int row) {
  // Data rows start after the fixed rows: with one header row, row 1 is alerts_[0].
  const int index = row - grid_.FixedRows();
  if (index < 0 || index >= static_cast<int>(alerts_.size()) || !host_.OpenRace) return false;
  host_.OpenRace(alerts_[static_cast<std::size_t>(index)].raceKey);
  return true;
}

void AlertListModel::Notify(AlertListChange change) {
  // With no listener set, the change goes unreported.
  if (changed_) changed_(change);
}

}  // namespace tw
