#pragma once
// The desktop's odds history: the store in the program folder, opened once; capture passes over
// the odds folder while capture is on; after each stored snapshot the alert rules between it and
// the race's snapshot before it. A store that cannot be opened or written gives one message
// (DatabaseError::UserMessage) and the program goes on without history: nothing else it keeps
// (the bet list, the settings) depends on it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/history/odds_capture.h"
#include "analysis/history/odds_history.h"
#include "analysis/history/odds_movement.h"
#include "base/settings/settings.h"

namespace tw {

class Dialogs;

// The alert rules of the settings.
AlertRules AlertRulesOf(const Settings& settings);

// A stored snapshot read back as numbers; nothing when its files do not load as a race.
std::optional<OddsPicture> PictureOfSnapshot(const OddsSnapshot& snapshot, const RaceFolders& folders);

class HistoryWatch {
 public:
  // dialogs must outlive the watch. Nothing is opened yet.
  HistoryWatch(std::filesystem::path programFolder, Dialogs& dialogs);
  ~HistoryWatch();

  // Opens the store on first use; false (and one message, the first time) when it cannot be.
  bool Open();
  // The store, or null when it is not open (never opened, or given up after a fault).
  OddsHistory* History() const { return history_.get(); }
  bool Failed() const { return failed_; }

  // One capture pass over folders.OddsDir; the snapshots stored. For each, the alerts that the
  // rules fire against the race's snapshot before it go to onAlerts, and onStored hears of it.
  std::vector<SnapshotHead> CaptureOnce(const RaceFolders& folders, const AlertRules& rules);
  std::function<void(const std::vector<Alert>&)> onAlerts;
  std::function<void(const SnapshotHead&)> onStored;

  // A race's snapshots as stored, in the order of their odds times, and as numbers; empty
  // without a store.
  std::vector<OddsSnapshot> Series(const std::string& day, const std::string& raceKey) const;
  std::vector<OddsPicture> Pictures(const std::vector<OddsSnapshot>& series, const RaceFolders& folders) const;

 private:
  // A fault of the store: one message, then no history for the rest of the run.
  void GiveUp(const std::string& message);

  std::filesystem::path programFolder_;
  Dialogs& dialogs_;
  std::unique_ptr<OddsHistory> history_;
  std::unique_ptr<OddsCapture> capture_;
  RaceFolders captureFolders_;
  AlertWatch alerts_;
  bool failed_ = false;
};

}  // namespace tw
