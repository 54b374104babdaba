#pragma once
// Capture of the odds folder into the odds history: on every pass, each race whose files changed
// since the last pass is read once and, when every file of it is whole and belongs to the race,
// stored as a snapshot. A file still being written, cut short, or of another race or kind is
// never stored; the race is tried again on the next pass. A pass where nothing changed only looks
// at the files' sizes and times; a race that was refused is looked at again when a file of it
// changes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/history/odds_history.h"
#include "patdata/readers/race.h"

namespace tw {

// Why a race whose files changed was not stored on a pass.
enum class CaptureRefusal {
  Changing,    // a file changed while it was read
  WrongSize,   // a file is not one whole record of its kind
  Incomplete,  // the readers refused a file (short, or an odds field not yet written)
  OtherRace,   // a file's header names another race than the win odds
  NoOdds,      // the win odds are missing or hold no odds yet
  Unreadable,  // a file could not be read
};

const char* CaptureRefusalName(CaptureRefusal refusal);

struct RefusedRace {
  std::string raceKey;
  CaptureRefusal refusal = CaptureRefusal::Changing;
  std::string detail;  // the file and what was wrong with it
};

// Whether a name is a live race key: venue code (1-9, A), day digit, race number in hex ("52B").
bool IsCaptureRaceKey(const std::string& key);

class OddsCapture {
 public:
  // folders.OddsDir (ending in "/") is the folder watched; folders.PatType says the record
  // lengths of the quinella and results files. The history must outlive the capture.
  OddsCapture(OddsHistory& history, RaceFolders folders);

  // One pass over the odds folder; returns the snapshots stored (in race-key order). now is the
  // capture time given to them (seconds since the epoch; 0: the clock's). Throws DatabaseError
  // when the history cannot be written.
  std::vector<SnapshotHead> CaptureOnce(std::int64_t now = 0);

  // The races of the last pass that changed but were not stored.
  const std::vector<RefusedRace>& Refused() const { return refused_; }

  // One file of the folder as a pass saw it.
  struct Look {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const Look&) const = default;
  };

 private:
  struct RaceLooks {
    std::string seiKey;       // the results key of the win odds last stored
    std::vector<Look> looks;  // of the race's files (results file last), as last stored
  };

  OddsHistory& history_;
  RaceFolders folders_;
  // Per race key, the files as they were when the race was last stored, found unchanged, or
  // refused for what its files hold (not for a file that changed while it was read): one small
  // entry per race, so memory stays flat however long the capture runs, and a race is read
  // again only when a file of it changes.
  std::map<std::string, RaceLooks> stored_;
  std::vector<RefusedRace> refused_;
};

}  // namespace tw
