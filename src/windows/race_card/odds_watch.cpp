/*
 * Detects when a live race's files have changed and decides whether the fresh data may replace
 * what the race card shows. Follow records the identity of the shown race, its file list and a
 * stat snapshot of each file (shownLooks_), then registers Check with the watcher. On each change,
 * Check takes a new snapshot and returns Unchanged if it matches. Otherwise it loads the race into
 * a separate RaceState, takes a second snapshot and passes both to CheckFreshRace. Only a Shown
 * verdict reaches the race card and the adopt handler, and only then do shown_ and shownLooks_
 * move forward; last_ keeps the latest verdict for LastCheck.
 */
#include "windows/race_card/odds_watch.h"

#include <sys/stat.h>

#include <optional>

#include "base/text/numbers.h"
#include "patdata/readers/find_file.h"

namespace tw {
namespace {

// Joins the seven header fields with '/'. An empty result stands for a kind that was not read, and
// CheckFreshRace relies on that when it compares records.
template <typename Reader>
std::string HeaderIdentity(bool loaded, const Reader* reader) {
  if (!loaded || reader == nullptr) return {};
  return reader->Year() + "/" + reader->Month() + "/" + reader->Day() + "/" + reader->Baba() + "/" + reader->Kaiji() +
         "/" + reader->Nichi() + "/" + reader->Race();
}

// True only when the kind is loaded, its reader exists and CheckOddsFields reports at least one
// odds value.
bool HasOdds(bool loaded, const OddsHeader* reader) {
  return loaded && reader != nullptr && reader->CheckOddsFields().anyOdds;
}

// One character covers races 1 to 12: '1' to '9', then 'A' to 'C' in either case; '0' is rejected.
bool IsHexRaceDigit(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'C') || (c >= 'a' && c <= 'c'); }

}  // namespace

std::vector<LiveRaceFile> LiveRaceFiles(const RaceFolders& folders, const std::string& key, const std::string& seiKey) {
  // PAT type 2 selects the other quinella record length; any other type uses pUma98.
  const bool type2 = folders.PatType == 2;
  std::vector<LiveRaceFile> files = {
      {"De-", LiveFileName(folders, "De-", key), pDen::kLength},
      {"Ut-", LiveFileName(folders, "Ut-", key), pTkg::kLength},
      {"Zo-", LiveFileName(folders, "Zo-", key), pWak::kLength},
      {"Uo-", LiveFileName(folders, "Uo-", key), type2 ? pUma95::kLength : pUma98::kLength},
      {"So-", LiveFileName(folders, "So-", key), pTan50::kLength},
      {"Yo-", LiveFileName(folders, "Yo-", key), pFuk3::kLength},
  };
  // The results file is added only when the win odds name a results key, and it always comes last.
  // Its length depends on the PAT type: 1 uses pSei98, 2 uses pSei95 and any other type uses
  // pSei50.
  if (!seiKey.empty()) {
    const std::size_t sei = folders.PatType == 1 ? pSei98::kLength : type2 ? pSei95::kLength : pSei50::kLength;
    files.push_back({"Ks-", LiveFileName(folders, "Ks-", seiKey), sei});
  }
  return files;
}

bool IsLiveRaceKey(const std::string& key) {
  // Example: "52B" passes (venue '5', day '2', race 'B'). "02B" fails on the venue, and a two- or
  // four-character key fails on length.
  if (key.size() != 3) return false;
  const char venue = key[0];
  const bool venueOk = (venue >= '1' && venue <= '9') || venue == 'A' || venue == 'a';
  return venueOk && key[1] >= '1' && key[1] <= '9' && IsHexRaceDigit(key[2]);
}

std::vector<FileLook> LookAt(const std::vector<LiveRaceFile>& files) {
  std::vector<FileLook> looks;
  looks.reserve(files.size());
  for (const LiveRaceFile& file : files) {
    FileLook look;
    // A file that cannot be found, cannot be stat'ed or is not a regular file keeps the default
    // look (exists false, all zeros), so such files all compare equal.
    const std::optional<std::string> found = FindFileIgnoringCase(file.path);
    struct stat st {};
    if (found && ::stat(found->c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      look.exists = true;
      look.size = static_cast<std::uintmax_t>(st.st_size);
      // The modification time in nanoseconds, together with the size and inode, makes a rewrite in
      // place or a replacement by rename show up as a different look.
      look.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      look.inode = static_cast<std::uint64_t>(st.st_ino);
    }
    looks.push_back(look);
  }
  return looks;
}

const char* ReloadVerdictName(ReloadVerdict verdict) {
  switch (verdict) {
    case ReloadVerdict::Shown:
      return "shown";
    case ReloadVerdict::Unchanged:
      return "unchanged";
    case ReloadVerdict::Incomplete:
      return "incomplete";
    case ReloadVerdict::Changing:
      return "changing";
    case ReloadVerdict::Missing:
      return "missing";
    case ReloadVerdict::OtherRace:
      return "other race";
    case ReloadVerdict::RunnerCount:
      return "runner count";
    case ReloadVerdict::BadOdds:
      return "bad odds";
    case ReloadVerdict::NoOdds:
      return "no odds";
    case ReloadVerdict::NotWatching:
      return "not watching";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

RaceIdentity IdentityOf(const RaceState& race) {
  RaceIdentity id;
  // Slicing the RaceState to its PatFlags base copies the loaded flags and the runner count, which
  // steps 3 and 5 of CheckFreshRace compare.
  id.key = race.RaceKey;
  id.flags = static_cast<const PatFlags&>(race);
  // The results key comes from the win-odds reader and stays empty without it, so LiveRaceFiles
  // then leaves out "Ks-".
  if (race.WakLoaded && race.CurWak) id.seiKey = race.CurWak->SeiFile();
  id.den = HeaderIdentity(race.DenLoaded, race.CurDen.get());
  id.tkg = HeaderIdentity(race.TkgLoaded, race.CurTkg.get());
  id.wak = HeaderIdentity(race.WakLoaded, race.CurWak.get());
  id.uma = HeaderIdentity(race.UmaLoaded, race.CurUma.get());
  id.tan = HeaderIdentity(race.TanLoaded, race.CurTan.get());
  id.fuk3 = HeaderIdentity(race.Fuk3Loaded, race.CurFuk3.get());
  id.sei = HeaderIdentity(race.SeiLoaded, race.CurSei.get());
  id.wakOdds = HasOdds(race.WakLoaded, race.CurWak.get());
  id.umaOdds = HasOdds(race.UmaLoaded, race.CurUma.get());
  id.tanOdds = HasOdds(race.TanLoaded, race.CurTan.get());
  id.fuk3Odds = HasOdds(race.Fuk3Loaded, race.CurFuk3.get());
  return id;
}

ReloadCheck CheckFreshRace(const RaceIdentity& shown, const RaceState& fresh, const std::vector<LiveRaceFile>& files,
                           const std::vector<FileLook>& before, const std::vector<FileLook>& after) {
  // 1. Every file there is one whole record, and the same file before and after the load.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A missing after-look counts as an absent file, and a missing before-look counts as Changing.
    // A file absent both times passes, because only files that exist are checked for length.
    const FileLook look = i < after.size() ? after[i] : FileLook{};
    if (i >= before.size() || before[i] != look) return {ReloadVerdict::Changing, files[i].path};
    // Example: with a record length of 100 and a 60-byte file, this returns Incomplete with "path:
    // 60 bytes, not 100".
    if (look.exists && look.size != files[i].recordLength)
      return {ReloadVerdict::Incomplete, files[i].path + ": " + std::to_string(look.size) + " bytes, not " +
                                             std::to_string(files[i].recordLength)};
  }
  // 2. The load took every file there: none cut short, none with an odds field still unwritten.
  if (!fresh.IncompleteFiles.empty()) {
    // Only the first incomplete file is reported. A Short fault is Incomplete and any other fault
    // is BadOdds.
    const IncompleteFile& file = fresh.IncompleteFiles.front();
    return {file.fault == FileFault::Short ? ReloadVerdict::Incomplete : ReloadVerdict::BadOdds,
            file.detail.empty() ? file.name : file.name + " " + file.detail};
  }
  // 3. The win odds of the shown race, and every kind the shown race had.
  const RaceIdentity now = IdentityOf(fresh);
  // The win odds are required whatever the shown race had, since the other records are compared
  // against them.
  if (!fresh.WakLoaded || !fresh.CurWak) return {ReloadVerdict::Missing, "Zo-"};
  if (fresh.RaceKey != shown.key) return {ReloadVerdict::OtherRace, fresh.RaceKey};
  // Both the win-odds header and the results key it names must match the shown race.
  if (now.wak != shown.wak || now.seiKey != shown.seiKey) return {ReloadVerdict::OtherRace, "Zo- " + now.wak};
  const std::pair<bool, bool> kinds[] = {
      {shown.flags.DenLoaded, fresh.DenLoaded},   {shown.flags.TkgLoaded, fresh.TkgLoaded},
      {shown.flags.UmaLoaded, fresh.UmaLoaded},   {shown.flags.TanLoaded, fresh.TanLoaded},
      {shown.flags.Fuk3Loaded, fresh.Fuk3Loaded}, {shown.flags.SeiLoaded, fresh.SeiLoaded}};
  const char* names[] = {"De-", "Ut-", "Uo-", "So-", "Yo-", "Ks-"};
  // Only a kind that disappears fails; a kind that appears in the fresh load is accepted. names is
  // in the same order as kinds, and "Zo-" is not among them because step 3 already handled it.
  for (std::size_t i = 0; i < std::size(kinds); ++i)
    if (kinds[i].first && !kinds[i].second) return {ReloadVerdict::Missing, names[i]};
  // 4. Every record names the shown race.
  const std::pair<const std::string*, const std::string*> records[] = {
      {&now.den, &shown.den}, {&now.tkg, &shown.tkg},   {&now.uma, &shown.uma},
      {&now.tan, &shown.tan}, {&now.fuk3, &shown.fuk3}, {&now.sei, &shown.sei}};
  for (std::size_t i = 0; i < std::size(records); ++i) {
    const std::string& fresher = *records[i].first;
    // When the shown race lacked a kind, its new header is compared with the win-odds header. A
    // kind that is still not read (empty) is skipped.
    const std::string& expected = records[i].second->empty() ? shown.wak : *records[i].second;
    if (!fresher.empty() && fresher != expected)
      return {ReloadVerdict::OtherRace, std::string(names[i]) + " " + fresher};
  }
  // 5. The same runners.
  if (fresh.RunnerCount != shown.flags.RunnerCount || RunnerCountOf(fresh.CurWak->Tosu()) != shown.flags.RunnerCount)
    return {ReloadVerdict::RunnerCount, std::to_string(fresh.RunnerCount)};
  // 6. Odds where there were odds: a record whose body is blank is not a later state of the race.
  const std::pair<bool, bool> odds[] = {{shown.wakOdds, now.wakOdds},
                                        {shown.umaOdds, now.umaOdds},
                                        {shown.tanOdds, now.tanOdds},
                                        {shown.fuk3Odds, now.fuk3Odds}};
  const char* oddsNames[] = {"Zo-", "Uo-", "So-", "Yo-"};
  // As in step 3, only a loss fails: a pool that now has odds when it had none is accepted.
  for (std::size_t i = 0; i < std::size(odds); ++i)
    if (odds[i].first && !odds[i].second) return {ReloadVerdict::NoOdds, oddsNames[i]};
  return {ReloadVerdict::Shown, {}};
}

LiveOddsWatch::LiveOddsWatch(RaceCardModel& den, FileWatcher& watcher, const Settings& settings, AdoptHandler adopt)
    : den_(den), watcher_(watcher), settings_(settings), adopt_(std::move(adopt)) {}

LiveOddsWatch::~LiveOddsWatch() { Stop(); }

void LiveOddsWatch::Follow(const RaceState& shown, const RaceFolders& folders, bool saved) {
  // Stop runs first, so the previous race is no longer watched even when the new one will not be
  // followed.
  Stop();
  if (saved || settings_.LiveOdds == 0 || !shown.WakLoaded || !shown.CurWak || !IsLiveRaceKey(shown.RaceKey)) return;
  folders_ = folders;
  shown_ = IdentityOf(shown);
  // The snapshot taken here is the baseline, so a Check before any file changes returns Unchanged
  // without loading.
  files_ = LiveRaceFiles(folders_, shown_.key, shown_.seiKey);
  shownLooks_ = LookAt(files_);
  following_ = true;
  last_ = {};
  WatchFiles();
}

void LiveOddsWatch::Stop() {
  // The watcher is stopped only if it was started.
  if (following_) watcher_.Stop();
  following_ = false;
  watched_.clear();
  last_ = {};
}

std::vector<std::string> LiveOddsWatch::PathsToWatch() const {
  std::vector<std::string> paths;
  // A file that is not on disk is watched under its expected name, so its later appearance is
  // still reported.
  for (const LiveRaceFile& file : files_) paths.push_back(FindFileIgnoringCase(file.path).value_or(file.path));
  return paths;
}

void LiveOddsWatch::WatchFiles() {
  watched_ = PathsToWatch();
  // Each change the watcher reports runs Check.
  watcher_.Watch(watched_, [this] { Check(); });
}

ReloadCheck LiveOddsWatch::Check() {
  // When not following, last_ is reset to the default NotWatching and returned.
  if (!following_) return last_ = {};
  // If the option was turned off or the race card is gone, Stop resets last_, so NotWatching is
  // returned.
  if (settings_.LiveOdds == 0 || (shownTest_ && !shownTest_())) {
    Stop();
    return last_;
  }
  // A file that appeared under a name in another case is watched by that name from now on.
  if (PathsToWatch() != watched_) WatchFiles();

  const std::vector<FileLook> before = LookAt(files_);
  // Matching the last shown snapshot means nothing was rewritten, so no load is done.
  if (before == shownLooks_) return last_ = {ReloadVerdict::Unchanged, {}};
  RaceState fresh;
  // The load goes into a local state, so a rejected load leaves the shown readers and the baseline
  // as they were, and the next change tries again.
  LoadRace(fresh, shown_.key, false, folders_);
  // The second snapshot catches any writes made while LoadRace was reading.
  const std::vector<FileLook> after = LookAt(files_);
  last_ = CheckFreshRace(shown_, fresh, files_, before, after);
  if (last_.verdict != ReloadVerdict::Shown) return last_;
  // If the race card refuses the data, nothing moves forward, so the next change is judged against
  // the same baseline.
  if (!den_.Reload(fresh)) return last_ = {ReloadVerdict::NotWatching, "race card"};
  // The identity is taken before fresh is moved out, and the after-snapshot becomes the new
  // baseline.
  shown_ = IdentityOf(fresh);
  shownLooks_ = after;
  if (adopt_) adopt_(std::move(fresh));
  return last_;
}

}  // namespace tw
