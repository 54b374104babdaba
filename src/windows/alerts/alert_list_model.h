#pragma once
// The alert window ("オッズ警告"), headless: every alert the rules fired, newest last (race, time,
// what moved, before → after); a double click on a row, or レースを開く, opens its race. Each new alert
// is also shown as a desktop notification.
#include <functional>
#include <string>
#include <vector>

#include "analysis/history/odds_movement.h"
#include "program/command_table.h"
#include "windows/grid/grid_model.h"

namespace tw {

class Notifier;

struct AlertListHost {
  // Opens a race by its live key ("52B").
  std::function<void(const std::string& raceKey)> OpenRace;
  // A race's name for the list ("東京11R"); the key itself when not set or empty.
  std::function<std::string(const std::string& raceKey)> RaceName;
};

enum class AlertListCommand { OpenRace, Clear, Close };

enum class AlertListChange { Rows, Commands };

class AlertListModel {
 public:
  static constexpr const char* kCaption = "オッズ警告";
  static constexpr const char* kNotificationTitle = "Tarnwick オッズ警告";

  // notifier must outlive the model.
  AlertListModel(Notifier& notifier, AlertListHost host);

  const std::string& Caption() const { return caption_; }
  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::vector<Alert>& Alerts() const { return alerts_; }

  // New alerts: a row each, and one notification for them (one alert names what moved; more
  // give their count and the first of them).
  void Add(const std::vector<Alert>& alerts);
  // The race of a data row (1-based) is opened; false for a row without one.
  bool OpenRaceOfRow(int row);

  bool Enabled(AlertListCommand command) const { return commands_.Enabled(command); }
  bool Run(AlertListCommand command) { return commands_.Run(command); }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }

  void SetChangeListener(std::function<void(AlertListChange)> listener) { changed_ = std::move(listener); }

 private:
  CommandTable<AlertListCommand> BuildCommands();
  std::string RaceName(const std::string& key) const;
  void Notify(AlertListChange change);

  Notifier& notifier_;
  AlertListHost host_;
  std::string caption_ = kCaption;
  GridModel grid_;
  std::vector<Alert> alerts_;
  CommandTable<AlertListCommand> commands_;
  std::function<void(AlertListChange)> changed_;
};

// One alert as a line: "東京11R 09:40 単勝 3番 12.5 → 8.1".
std::string AlertLine(const Alert& alert, const std::string& raceName);

}  // namespace tw
