#pragma once
// Following a live race while the PAT software rewrites its files during the day. The race
// card's files are watched; when they change the race is loaded again into fresh readers and,
// only when that load is whole and sane, the race card shows it (RaceCardModel::Reload) and the owner
// takes the fresh readers as the current ones. A file that is still being written is never
// shown: the last good state stays and the next change is tried again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/settings/settings.h"
#include "patdata/readers/race.h"
#include "platform/file_watcher.h"
#include "windows/race_card/race_card_model.h"

namespace tw {

// One file of a live race: the path it is read from and the length of its record.
struct LiveRaceFile {
  std::string prefix;  // "De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-", "Ks-"
  std::string path;
  std::size_t recordLength = 0;
};

// The files of a live race in load order; the results file "Ks-" + seiKey + ".jra" when seiKey is
// not empty. The quinella and results lengths follow the PAT type.
std::vector<LiveRaceFile> LiveRaceFiles(const RaceFolders& folders, const std::string& key, const std::string& seiKey);

// Whether a race key is a live one (venue code, day digit, race number in hex: '52B'); saved races
// are named otherwise and are never watched.
bool IsLiveRaceKey(const std::string& key);

// What a file on disk is at one moment; two looks that are equal saw the same file.
struct FileLook {
  bool exists = false;
  std::uintmax_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileLook&) const = default;
};
// Looks at each file (names matched ignoring ASCII case, as the readers do).
std::vector<FileLook> LookAt(const std::vector<LiveRaceFile>& files);

enum class ReloadVerdict {
  Shown,        // the fresh load is on the race card
  Unchanged,    // the files are as they were when last shown: nothing to do
  Incomplete,   // a file is not one whole record (still being written)
  Changing,     // a file changed while it was read
  Missing,      // the win odds, or a kind that was there before, cannot be read now
  OtherRace,    // a record names another race
  RunnerCount,  // the runner count is not the shown race's
  BadOdds,      // an odds field holds no text (zero bytes not yet written over)
  NoOdds,       // a pool file that had odds has none now (its body blank)
  NotWatching,  // no live race is followed (off, saved race, closed window)
};
const char* ReloadVerdictName(ReloadVerdict verdict);

struct ReloadCheck {
  ReloadVerdict verdict = ReloadVerdict::NotWatching;
  std::string detail;  // the file or field that was found wanting, for the log of a test
};

// What a fresh load of a race is judged by: its key, flags and runner count, the results key of
// its win odds, the race each record names ("year/month/day/venue/meeting/day/race" of the
// header; empty for a kind that was not read) and whether each odds record holds any odds.
struct RaceIdentity {
  std::string key;
  PatFlags flags;
  std::string seiKey;
  std::string den, tkg, wak, uma, tan, fuk3, sei;
  bool wakOdds = false, umaOdds = false, tanOdds = false, fuk3Odds = false;
};
RaceIdentity IdentityOf(const RaceState& race);

// The checks on a fresh load of the shown race: each file that is there is one whole record and
// was not changed while it was read (before and after are LookAt of `files`, taken before and
// after the load); the load took every file that is there (none is cut short, and every odds
// field of every odds file holds text, as LoadRace checks them); the win odds
// were read; every kind that the shown race had is still there; every record names the shown
// race (a kind against the same kind when the shown race had it, else against the win odds); the
// runner count is the shown one; every odds file that held odds still holds some.
ReloadCheck CheckFreshRace(const RaceIdentity& shown, const RaceState& fresh, const std::vector<LiveRaceFile>& files,
                           const std::vector<FileLook>& before, const std::vector<FileLook>& after);

class LiveOddsWatch {
 public:
  // Takes the fresh readers of a race the race card now shows (the owner makes them the current
  // readers).
  using AdoptHandler = std::function<void(RaceState&& fresh)>;

  // den, watcher and settings must outlive the watch. Settings.LiveOdds 0 turns it off.
  LiveOddsWatch(RaceCardModel& den, FileWatcher& watcher, const Settings& settings, AdoptHandler adopt);
  ~LiveOddsWatch();
  LiveOddsWatch(const LiveOddsWatch&) = delete;
  LiveOddsWatch& operator=(const LiveOddsWatch&) = delete;

  // After the race card opened a race: follows it when it is a live race with its win odds and
  // the option is on; otherwise stops following. `shown` is only read here.
  void Follow(const RaceState& shown, const RaceFolders& folders, bool saved);
  void Stop();
  bool Following() const { return following_; }
  // Asked on every change: while it answers false (the race card was closed) nothing is loaded
  // and the watch stops.
  void SetShownTest(std::function<bool()> shown) { shownTest_ = std::move(shown); }

  // The watched files changed (the watcher calls this): loads the race again and shows it when
  // the load passes CheckFreshRace; otherwise keeps what is shown.
  ReloadCheck Check();
  const ReloadCheck& LastCheck() const { return last_; }

 private:
  // The files to watch: each by the name it has on disk when it is there (names are matched
  // ignoring case), by its own name otherwise.
  std::vector<std::string> PathsToWatch() const;
  void WatchFiles();

  RaceCardModel& den_;
  FileWatcher& watcher_;
  const Settings& settings_;
  AdoptHandler adopt_;
  bool following_ = false;
  RaceFolders folders_;
  std::function<bool()> shownTest_;
  RaceIdentity shown_;
  std::vector<LiveRaceFile> files_;
  std::vector<std::string> watched_;
  std::vector<FileLook> shownLooks_;  // the files as they were when the shown state was read
  ReloadCheck last_;
};

}  // namespace tw
