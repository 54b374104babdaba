#include "analysis/history/odds_capture.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "analysis/history/snapshot_race.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The race's own files in load order; the results file, named by the win odds, comes after.
// How long after its last change a file's size and time are trusted to tell a later change.
constexpr std::int64_t kSettleNs = 2'000'000'000;

constexpr const char* kRacePrefixes[] = {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"};

bool IsHexRaceDigit(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'C') || (c >= 'a' && c <= 'c'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[i]) != Upper(prefix[i])) return false;
  return true;
}

std::size_t RecordLength(const std::string& prefix, int patType) {
  if (prefix == "De-") return pDen::kLength;
  if (prefix == "Ut-") return pTkg::kLength;
  if (prefix == "Zo-") return pWak::kLength;
  if (prefix == "Uo-") return patType == 2 ? pUma95::kLength : pUma98::kLength;
  if (prefix == "So-") return pTan50::kLength;
  if (prefix == "Yo-") return pFuk3::kLength;
  return patType == 1 ? pSei98::kLength : patType == 2 ? pSei95::kLength : pSei50::kLength;
}

// The name a kind's file has in a snapshot: prefix + key + ".jra", whatever case the folder uses.
std::string SnapshotName(const std::string& prefix, const std::string& key) { return prefix + key + ".jra"; }

// The file of the folder whose name equals name ignoring ASCII case (names come from Windows).
std::optional<fs::path> FindIn(const fs::path& folder, const std::string& name,
                               const std::map<std::string, std::string>& namesByUpper) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  const auto found = namesByUpper.find(upper);
  if (found == namesByUpper.end()) return std::nullopt;
  return folder / found->second;
}

OddsCapture::Look LookAt(const std::optional<fs::path>& path) {
  OddsCapture::Look look;
  struct stat st {};
  if (path && ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    look.exists = true;
    look.size = static_cast<std::uint64_t>(st.st_size);
    look.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    look.inode = static_cast<std::uint64_t>(st.st_ino);
  }
  return look;
}

std::optional<std::string> ReadAll(const fs::path& path, std::uint64_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.resize(limit + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

template <typename Reader>
std::string HeaderIdentity(const Reader& reader) {
  return reader.Year() + "/" + reader.Month() + "/" + reader.Day() + "/" + reader.Baba() + "/" + reader.Kaiji() + "/" +
         reader.Nichi() + "/" + reader.Race();
}

// A results key names a file only when it is letters and digits (as the race loading requires).
bool IsPlainKey(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

bool IsDay(const std::string& day) {
  return day.size() == 8 && std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const char* CaptureRefusalName(CaptureRefusal refusal) {
  switch (refusal) {
    case CaptureRefusal::Changing:
      return "changing";
    case CaptureRefusal::WrongSize:
      return "wrong size";
    case CaptureRefusal::Incomplete:
      return "incomplete";
    case CaptureRefusal::OtherRace:
      return "other race";
    case CaptureRefusal::NoOdds:
      return "no odds";
    case CaptureRefusal::Unreadable:
      return "unreadable";
  }
  return "?";
}

bool IsCaptureRaceKey(const std::string& key) {
  if (key.size() != 3) return false;
  const char venue = key[0];
  const bool venueOk = (venue >= '1' && venue <= '9') || venue == 'A' || venue == 'a';
  return venueOk && key[1] >= '1' && key[1] <= '9' && IsHexRaceDigit(key[2]);
}

OddsCapture::OddsCapture(OddsHistory& history, RaceFolders folders) : history_(history), folders_(std::move(folders)) {}

std::vector<SnapshotHead> OddsCapture::CaptureOnce(std::int64_t now) {
  refused_.clear();
  const std::int64_t clockNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::vector<SnapshotHead> stored;
  const fs::path folder = folders_.OddsDir.empty() ? fs::path(".") : fs::path(folders_.OddsDir);

  // One listing of the folder: the race keys there and every name by its upper-case form.
  std::map<std::string, std::string> namesByUpper;
  std::set<std::string> keys;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    namesByUpper.emplace(upper, name);
    if (upper.size() != 10 || upper.compare(6, 4, ".JRA") != 0) continue;
    for (const char* prefix : kRacePrefixes)
      if (StartsWithIgnoringCase(name, prefix) && IsCaptureRaceKey(upper.substr(3, 3))) keys.insert(upper.substr(3, 3));
  }
  // Races whose files are gone are forgotten.
  std::erase_if(stored_, [&](const auto& entry) { return !keys.count(entry.first); });

  for (const std::string& key : keys) {
    std::vector<std::string> prefixes(std::begin(kRacePrefixes), std::end(kRacePrefixes));
    std::vector<std::optional<fs::path>> paths;
    for (const std::string& prefix : prefixes) paths.push_back(FindIn(folder, SnapshotName(prefix, key), namesByUpper));
    const auto known = stored_.find(key);
    const std::string lastSeiKey = known == stored_.end() ? std::string() : known->second.seiKey;
    auto looksWith = [&](const std::string& seiKey) {
      std::vector<Look> looks;
      for (const auto& path : paths) looks.push_back(LookAt(path));
      looks.push_back(seiKey.empty() ? Look{} : LookAt(FindIn(folder, SnapshotName("Ks-", seiKey), namesByUpper)));
      return looks;
    };
    // Nothing changed since the race was last stored or refused: not even read.
    if (known != stored_.end() && looksWith(lastSeiKey) == known->second.looks) continue;

    // Remembers the files as examined, so that the race is read again only when one changes.
    // File times are as coarse as the kernel's tick: a file changed within the last moments
    // could change again without its time moving, so such a race is read again next pass.
    auto settle = [&](const std::string& seiKey, std::vector<Look> looks) {
      const bool recent = std::any_of(looks.begin(), looks.end(), [&](const Look& look) {
        return look.exists && look.modifiedNs > clockNs - kSettleNs;
      });
      stored_[key] = {seiKey, recent ? std::vector<Look>{} : std::move(looks)};
    };
    auto refuse = [&](CaptureRefusal refusal, std::string detail) {
      refused_.push_back({key, refusal, std::move(detail)});
    };
    // Read every file of the race, the results file as the win odds name it.
    const std::vector<Look> before = looksWith(lastSeiKey);
    OddsSnapshot snapshot;
    snapshot.head.raceKey = key;
    bool readable = true;
    auto take = [&](const std::string& prefix, const std::string& fileKey, const std::optional<fs::path>& path,
                    const Look& look) {
      if (!look.exists) return true;
      const std::string name = SnapshotName(prefix, fileKey);
      const std::size_t length = RecordLength(prefix, folders_.PatType);
      if (look.size != length) {
        refuse(CaptureRefusal::WrongSize,
               name + ": " + std::to_string(look.size) + " bytes, not " + std::to_string(length));
        return false;
      }
      auto bytes = ReadAll(*path, length);
      if (!bytes) {
        refuse(CaptureRefusal::Unreadable, name);
        return false;
      }
      snapshot.files.push_back({name, std::move(*bytes)});
      return true;
    };
    for (std::size_t i = 0; i < prefixes.size() && readable; ++i)
      readable = take(prefixes[i], key, paths[i], before[i]);
    if (!readable) {
      settle(lastSeiKey, before);
      continue;
    }

    // The results file is the one the win odds name, as the race loading finds it.
    std::string seiKey;
    for (const SnapshotFile& file : snapshot.files)
      if (file.name.rfind("Zo-", 0) == 0) {
        pWak win;
        win.SetRecord(file.bytes);
        seiKey = win.SeiFile();
      }
    if (!IsPlainKey(seiKey)) seiKey.clear();
    std::vector<Look> looks = before;
    if (seiKey != lastSeiKey)
      looks.back() = seiKey.empty() ? Look{} : LookAt(FindIn(folder, SnapshotName("Ks-", seiKey), namesByUpper));
    if (!seiKey.empty() &&
        !take("Ks-", seiKey, FindIn(folder, SnapshotName("Ks-", seiKey), namesByUpper), looks.back())) {
      settle(seiKey, looks);
      continue;
    }
    RaceState race;
    LoadSnapshotRace(race, snapshot, folders_);
    // The files are the same after the read as before it: none was being written meanwhile.
    std::vector<Look> after = looksWith(seiKey);
    if (after != looks) {
      refuse(CaptureRefusal::Changing, key);
      continue;
    }
    if (!race.IncompleteFiles.empty()) {
      const IncompleteFile& file = race.IncompleteFiles.front();
      refuse(CaptureRefusal::Incomplete, file.detail.empty() ? file.name : file.name + " " + file.detail);
      settle(seiKey, looks);
      continue;
    }
    if (!race.WakLoaded || !race.CurWak->CheckOddsFields().anyOdds) {
      refuse(CaptureRefusal::NoOdds, SnapshotName("Zo-", key));
      settle(seiKey, looks);
      continue;
    }
    // Every record names the race of the win odds.
    const std::string identity = HeaderIdentity(*race.CurWak);
    const std::pair<bool, std::string> identities[] = {
        {race.DenLoaded, race.DenLoaded ? HeaderIdentity(*race.CurDen) : ""},
        {race.TkgLoaded, race.TkgLoaded ? HeaderIdentity(*race.CurTkg) : ""},
        {race.UmaLoaded, race.UmaLoaded ? HeaderIdentity(*race.CurUma) : ""},
        {race.TanLoaded, race.TanLoaded ? HeaderIdentity(*race.CurTan) : ""},
        {race.Fuk3Loaded, race.Fuk3Loaded ? HeaderIdentity(*race.CurFuk3) : ""},
        {race.SeiLoaded, race.SeiLoaded ? HeaderIdentity(*race.CurSei) : ""}};
    const char* kinds[] = {"De-", "Ut-", "Uo-", "So-", "Yo-", "Ks-"};
    std::string foreign;
    for (std::size_t i = 0; i < std::size(identities); ++i)
      if (identities[i].first && identities[i].second != identity)
        foreign = std::string(kinds[i]) + " " + identities[i].second;
    const std::string day = race.CurWak->DateFile();
    if (foreign.empty() && !IsDay(day)) foreign = "Zo- " + identity;
    if (!foreign.empty()) {
      refuse(CaptureRefusal::OtherRace, foreign);
      settle(seiKey, looks);
      continue;
    }

    snapshot.head.day = day;
    snapshot.head.oddsTime = race.CurWak->GetOddsTime();
    snapshot.head.capturedAt = now != 0 ? now : static_cast<std::int64_t>(std::time(nullptr));
    std::sort(snapshot.files.begin(), snapshot.files.end(),
              [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
    if (auto head = history_.Store(snapshot)) stored.push_back(*head);
    settle(seiKey, std::move(looks));
  }
  return stored;
}

}  // namespace tw
