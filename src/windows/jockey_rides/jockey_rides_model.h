#pragma once
// frmKisi, "騎手情報": the rides of the day of one jockey from the day's jockey index, one grid row
// per ride, and three status panels. A double click on a ride asks the main window for its race.
// The desktop draws it, forwards presses and redraws when the listener fires.
#include <functional>
#include <string>
#include <vector>

#include "base/settings/settings.h"
#include "program/main_window_state.h"
#include "program/status_bar.h"
#include "windows/grid/grid_model.h"
#include "windows/jockey_rides/jockey_list.h"

namespace tw {

enum class JockeyWindowChange { Size, Status };

class JockeyRidesModel {
 public:
  static constexpr int kColumns = 8;
  static constexpr int kWidthTwips = 7400;
  static constexpr int kHeightTwips = 3800;
  static constexpr const char* kCaption = "騎手情報";
  static constexpr const char* kStatusWidths = "1200,1600,0800,2000,2000";

  // The load: position from settings.frmKisiTop / frmKisiLeft, the grid with its header row only.
  // chooseRace sets the main window's race selector to a race number 1..12 (which loads it).
  // settings and table must outlive the window.
  JockeyRidesModel(Settings& settings, const JockeyTable& table, std::function<void(int race)> chooseRace);

  GridModel& Grid() { return grid_; }
  const GridModel& Grid() const { return grid_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<StatusPanel>& Panels() const { return panels_; }
  int WidthTwips() const { return kWidthTwips; }
  int HeightTwips() const { return heightTwips_; }
  int TopTwips() const { return topTwips_; }
  int LeftTwips() const { return leftTwips_; }

  void SetChangeListener(std::function<void(JockeyWindowChange)> listener) { changed_ = std::move(listener); }

  // The rides of the jockey of that name (none when the index has no such jockey), sorted by race
  // number; the panels; the height 255 x rides + 1035 twips. The desktop then shows the window.
  void ShowJockeyRides(const std::string& name);

  // Closing in the normal state stores the top and left (a negative value as 0).
  void Closing(WindowShowState state, int topTwips, int leftTwips);

 private:
  void OnPress(const GridPress& press);
  void OnDoubleClick(CellPos cell);
  void Notify(JockeyWindowChange change);

  Settings& settings_;
  const JockeyTable& table_;
  std::function<void(int)> chooseRace_;
  GridModel grid_;
  std::string caption_ = kCaption;
  std::vector<StatusPanel> panels_;
  int heightTwips_ = kHeightTwips;
  int topTwips_ = 0;
  int leftTwips_ = 0;
  std::function<void(JockeyWindowChange)> changed_;
};

}  // namespace tw
