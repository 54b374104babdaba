/*
 * Connects the odds history store to capture and alerts. Open creates the store on first use.
 * CaptureOnce runs one capture pass and compares each stored snapshot with the race's snapshot
 * before it. Series and Pictures read a race back for display. A DatabaseError while opening or
 * capturing goes to GiveUp, which drops the capture and the store and shows one message; failed_
 * then keeps Open from trying again for the rest of the run.
 */
#include "windows/alerts/history_watch.h"

#include <algorithm>
#include <exception>

#include "analysis/history/snapshot_race.h"
#include "platform/dialogs.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {

AlertRules AlertRulesOf(const Settings& settings) {
  // The three settings map, in order, to win fall, share rise and combo fall.
  return {static_cast<double>(settings.AlertWinFall), static_cast<double>(settings.AlertShareRise),
          static_cast<double>(settings.AlertComboFall)};
}

std::optional<OddsPicture> PictureOfSnapshot(const OddsSnapshot& snapshot, const RaceFolders& folders) {
  RaceState race;
  try {
    LoadSnapshotRace(race, snapshot, folders);
  } catch (const std::exception&) {
    return std::nullopt;  // no work folder for its files: the snapshot is left out
  }
  // A race without WakLoaded set, or with no CurWak, gives no picture either.
  if (!race.WakLoaded || !race.CurWak) return std::nullopt;
  return PictureOfRace(race, snapshot.head.oddsTime);
}

HistoryWatch::HistoryWatch(std::filesystem::path programFolder, Dialogs& dialogs)
    : programFolder_(std::move(programFolder)), dialogs_(dialogs) {}

HistoryWatch::~HistoryWatch() = default;

void HistoryWatch::GiveUp(const std::string& message) {
  // The capture is dropped before the store it was built on.
  capture_.reset();
  history_.reset();
  if (failed_) return;
  failed_ = true;
  dialogs_.ShowMessage(message, "", MessageIcon::Warning, MessageButtons::Ok);
}

bool HistoryWatch::Open() {
  if (history_) return true;
  // Once given up, the store is never reopened.
  if (failed_) return false;
  const std::filesystem::path file = OddsHistory::FileIn(programFolder_);
  try {
    history_ = std::make_unique<OddsHistory>(file);
  } catch (const DatabaseError& e) {
    GiveUp(e.UserMessage(file));
    return false;
  }
  return true;
}

std::vector<SnapshotHead> HistoryWatch::CaptureOnce(const RaceFolders& folders, const AlertRules& rules) {
  if (!Open()) return {};
  // The capture is rebuilt when the odds folder or PatType changes, so a pass reads the folders it
  // is given.
  if (!capture_ || captureFolders_.OddsDir != folders.OddsDir || captureFolders_.PatType != folders.PatType) {
    capture_ = std::make_unique<OddsCapture>(*history_, folders);
    captureFolders_ = folders;
  }
  // The rules are set again on each pass, so a settings change applies from the next pass.
  alerts_.SetRules(rules);
  std::vector<SnapshotHead> stored;
  try {
    stored = capture_->CaptureOnce();
    for (const SnapshotHead& head : stored) {
      if (onStored) onStored(head);
      // The last two heads of the race, as Snapshots lists them, are compared. Fewer than two
      // means there is nothing to compare with, and without an onAlerts listener the comparison is
      // skipped, though onStored still hears of each head.
      const std::vector<SnapshotHead> heads = history_->Snapshots(head.day, head.raceKey);
      if (heads.size() < 2 || !onAlerts) continue;
      const std::optional<OddsSnapshot> before = history_->Snapshot(heads[heads.size() - 2].id);
      const std::optional<OddsSnapshot> now = history_->Snapshot(heads.back().id);
      if (!before || !now) continue;
      const std::optional<OddsPicture> p0 = PictureOfSnapshot(*before, folders);
      const std::optional<OddsPicture> p1 = PictureOfSnapshot(*now, folders);
      if (!p0 || !p1) continue;
      const std::vector<Alert> fired = alerts_.Check(head.day, head.raceKey, *p0, *p1);
      if (!fired.empty()) onAlerts(fired);
    }
  } catch (const DatabaseError& e) {
    // If the fault came after the capture itself, the heads it stored are still returned.
    GiveUp(e.UserMessage(OddsHistory::FileIn(programFolder_)));
  }
  return stored;
}

std::vector<OddsSnapshot> HistoryWatch::Series(const std::string& day, const std::string& raceKey) const {
  if (!history_) return {};
  std::vector<OddsSnapshot> series;
  try {
    series = history_->Series(day, raceKey);
  } catch (const DatabaseError&) {
    // A read fault here returns an empty series without giving up the store.
    return {};
  }
  // In the order of their odds times: a snapshot stored late (a second copy of the program, a
  // replay) still takes its place in the morning.
  std::stable_sort(series.begin(), series.end(),
                   [](const OddsSnapshot& a, const OddsSnapshot& b) { return a.head.oddsTime < b.head.oddsTime; });
  return series;
}

std::vector<OddsPicture> HistoryWatch::Pictures(const std::vector<OddsSnapshot>& series,
                                                const RaceFolders& folders) const {
  std::vector<OddsPicture> pictures;
  for (const OddsSnapshot& snapshot : series)
    if (std::optional<OddsPicture> picture = PictureOfSnapshot(snapshot, folders))
      pictures.push_back(std::move(*picture));
  return pictures;
}

}  // namespace tw
