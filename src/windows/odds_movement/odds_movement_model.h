#pragma once
// The odds movement window ("オッズの推移"), headless: the win odds of every runner over the
// morning (a log scale), the place odds as a band, the popularity order at the chosen snapshot,
// and a time slider. Choosing a snapshot sets every open window of the race to the odds of that
// snapshot (the host does it, the same way a live reload refills them) and the window says
// "過去のオッズ HH:MM"; 最新のオッズ goes back to the live odds. CSV export of the whole series.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/history/odds_movement.h"
#include "program/command_table.h"
#include "windows/grid/grid_model.h"

namespace tw {

class Dialogs;

// What the window asks of the desktop.
struct OddsMovementHost {
  // Sets the race's open windows to the odds of snapshot `index` of the series.
  std::function<void(std::size_t index)> ShowSnapshot;
  // Sets them back to the live odds.
  std::function<void()> ShowLive;
};

enum class OddsMovementCommand {
  PreviousSnapshot,
  NextSnapshot,
  BackToLive,
  ExportCsv,
  Close,
  ToggleFlags,            // 断層・集中 in the popularity order on or off
  NextGapRatio,           // the ratio of a gap: 1.5, 2.0, 3.0 in turn
  NextConcentrationRatio  // the ratio of a concentration: 1.2, 1.5, 2.0 in turn
};

enum class OddsMovementChange { Series, Chosen, Commands };

// One runner's line: the odds at each snapshot, absent where it had none.
struct RunnerLine {
  int horse = 0;
  std::string label;  // "3 ホース名" (the number alone without a name)
  std::vector<std::optional<double>> win, placeLow, placeHigh;
};

class OddsMovementModel {
 public:
  static constexpr const char* kCaption = "オッズの推移";
  static constexpr const char* kPastCaption = "過去のオッズ ";

  // dialogs must outlive the model.
  OddsMovementModel(Dialogs& dialogs, OddsMovementHost host);

  // The race's snapshots, oldest first, and its title ("東京 11R 天皇賞") and horse names by
  // number - 1 (names may be short or empty). The slider goes back to the live odds.
  void SetSeries(std::string race, std::vector<OddsPicture> series, std::vector<std::string> names = {});
  const std::string& Race() const { return race_; }
  std::size_t SnapshotCount() const { return series_.size(); }
  const std::vector<std::string>& Times() const { return times_; }
  const std::vector<RunnerLine>& Lines() const { return lines_; }
  // The range of every odds value of the series (win and place), for the log axis; 1..10 when
  // there is none.
  double LowestOdds() const { return lowest_; }
  double HighestOdds() const { return highest_; }

  // The slider: a snapshot, or none for the live odds.
  std::optional<std::size_t> Chosen() const { return chosen_; }
  void ChooseSnapshot(std::size_t index);
  void BackToLive();
  // "オッズの推移 東京 11R" while live; "過去のオッズ 09:30 東京 11R" while a snapshot is chosen.
  std::string Caption() const;
  // "過去のオッズ 09:30" while a snapshot is chosen; empty while live.
  std::string PastCaption() const;

  // The popularity order at the chosen snapshot (the newest while live): 人気, 馬番, 単勝, 複勝,
  // 支持率, 前回比, 注目. While the flags are on, 注目 says "断層" for a horse whose win odds are at
  // least GapRatio() times those of the rank before it, and "集中" for a horse whose win share
  // grew at least ConcentrationRatio() times since the snapshot before (analysis/history/
  // odds_movement.h defines both); the cell is tinted kGapBack or kConcentrationBack.
  GridModel& Popularity() { return popularity_; }
  const GridModel& Popularity() const { return popularity_; }

  static constexpr Rgb kGapBack = 0xFFE0A0;
  static constexpr Rgb kConcentrationBack = 0xFFC0C0;
  bool FlagsShown() const { return flags_; }
  void SetFlagsShown(bool on);
  double GapRatio() const { return gapRatio_; }
  double ConcentrationRatio() const { return concentrationRatio_; }
  void SetRatios(double gap, double concentration);

  // The whole series as CSV: time,horse,win,placeLow,placeHigh, one line per snapshot and horse.
  std::string Csv() const;
  // Asks for a folder and writes "<race>.csv" into it (the race's name made a file name); the
  // path written, or empty when cancelled or it could not be written (the user was told).
  std::string ExportCsv();

  bool Enabled(OddsMovementCommand command) const { return commands_.Enabled(command); }
  bool Run(OddsMovementCommand command) { return commands_.Run(command); }
  std::vector<MenuItem> Menus() const { return commands_.Menus(); }
  std::vector<std::vector<ToolBarButton>> ToolBars() const { return commands_.ToolBars(); }

  void SetChangeListener(std::function<void(OddsMovementChange)> listener) { changed_ = std::move(listener); }
  // The folder the export starts in.
  void SetExportFolder(std::string folder) { exportFolder_ = std::move(folder); }

 private:
  CommandTable<OddsMovementCommand> BuildCommands();
  void FillPopularity();
  void Notify(OddsMovementChange change);

  Dialogs& dialogs_;
  OddsMovementHost host_;
  std::string race_;
  std::vector<OddsPicture> series_;
  std::vector<std::string> times_;
  std::vector<RunnerLine> lines_;
  double lowest_ = 1, highest_ = 10;
  std::optional<std::size_t> chosen_;
  GridModel popularity_;
  std::string exportFolder_;
  bool flags_ = true;
  double gapRatio_ = 1.5;
  double concentrationRatio_ = 1.2;
  CommandTable<OddsMovementCommand> commands_;
  std::function<void(OddsMovementChange)> changed_;
};

}  // namespace tw
