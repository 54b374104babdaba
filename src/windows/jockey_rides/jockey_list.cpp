/*
 * Builds the day's jockey index for one meeting. BuildJockeyList checks the meeting row, its key
 * prefix, that a race card is present and the day group. It then reads the race cards of races 1
 * to 12 through the shared RaceState reader, writes one sort-table row per runner, sorts the rows
 * by name and folds equal names into one Jockey each. The reader is replaced by a blank one
 * afterwards. The progress window is closed on each path that opened it.
 */
#include "windows/jockey_rides/jockey_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "analysis/ranking/sort_table.h"
#include "base/text/numbers.h"
#include "platform/progress.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Columns of a runner row in the sort table.
enum : int {
  // The column numbers start at 1, and kRowColumns equals the last column, kKyori, which is passed
  // to the sort.
  kBaba = 1,
  kRace,
  kCaption,
  kName,
  kWak,
  kUma,
  kBamei,
  kKinryou,
  kSibaDirt,
  kKyori,
  kRowColumns = kKyori,
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The meeting's key prefix names files only when it is letters and digits (it comes from the
// PAT files and must not lead outside the odds folder).
bool IsPlainPrefix(const std::string& prefix) {
  return !prefix.empty() &&
         std::all_of(prefix.begin(), prefix.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A file "De-" + prefix + "*.jra" in the folder, names compared ignoring ASCII case.
bool HasRaceCardOf(const std::string& folder, const std::string& prefix) {
  if (folder.empty()) return false;
  const std::string head = Lower("De-" + prefix);
  std::error_code ec;
  // A failure to open or advance the listing sets ec and ends the scan, so an unreadable folder
  // counts as having no race card.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Lower(it->path().filename().string());
    // The size check keeps the prefix and the ".jra" ending from overlapping. For head "de-ab" a
    // name needs at least 9 characters, such as "de-ab1.jra".
    if (name.size() >= head.size() + 4 && name.rfind(head, 0) == 0 && name.compare(name.size() - 4, 4, ".jra") == 0 &&
        it->is_regular_file(ec))
      return true;
  }
  return false;
}

std::string Text(const SortTable& rows, int row, int col) { return rows.At(row, col).Text(); }

JockeyRide RideOf(const SortTable& rows, int row) {
  JockeyRide ride;
  ride.Race = Text(rows, row, kRace);
  ride.RaceCaption = Text(rows, row, kCaption);
  ride.Kisi = Text(rows, row, kName);
  ride.Wak = Text(rows, row, kWak);
  ride.Uma = Text(rows, row, kUma);
  ride.Bamei = Text(rows, row, kBamei);
  ride.Kinryou = Text(rows, row, kKinryou);
  ride.SibaDirt = Text(rows, row, kSibaDirt);
  ride.Kyori = Text(rows, row, kKyori);
  return ride;
}

}  // namespace

bool BuildJockeyList(int p, const JockeyListSources& sources, JockeyTable& table) {
  // p is 1-based. The early returns up to the day-group check leave both the table and the reader
  // untouched.
  if (p < 1 || p > static_cast<int>(sources.meetings.Rows.size())) return false;
  const MeetingRow& meeting = sources.meetings.Row(p);
  if (!IsPlainPrefix(meeting.KeyPrefix) || !HasRaceCardOf(sources.oddsDir, meeting.KeyPrefix)) return false;
  // Only the meetings of the first racing day get a jockey list.
  if (NumericValue(meeting.DayGroup) != 1) return false;

  if (sources.closeJockeyWindow) sources.closeJockeyWindow();
  Progress& progress = sources.progress;
  progress.Open();
  progress.SetLabel(kJockeyProgressLabel);
  progress.SetValue(0);

  SortTable rows;
  table.Jockeys.clear();
  RaceState& race = sources.race;
  race.DenLoaded = false;
  // DenLoaded starts cleared, and the loop reads it after each Pat_den call to skip races whose
  // card was not loaded.
  race.CurDen = std::make_unique<pDen>();

  int total = 0;
  // hex[r] supplies one character of race r's file name: races 1 to 9 use a digit, and races 10,
  // 11 and 12 use A, B and C.
  const char hex[] = "0123456789ABC";
  for (int r = 1; r <= 12; ++r) {
    race.CurDen->Pat_den(sources.oddsDir + "De-" + meeting.KeyPrefix + hex[r] + ".jra", race);
    if (!race.DenLoaded) continue;
    const pDen& den = *race.CurDen;
    // The runner count from RaceState is clamped to 0..pDen::kRunners. Rows stop at
    // SortTable::kLastRow, and any runners beyond that are dropped.
    const int runners = std::clamp(race.RunnerCount, 0, pDen::kRunners);
    for (int h = 1; h <= runners && total < SortTable::kLastRow; ++h) {
      const int row = ++total;
      rows.At(row, kBaba) = den.Baba();
      rows.At(row, kRace) = den.Race();
      rows.At(row, kCaption) = den.RaceCaption();
      rows.At(row, kName) = den.Kisi(h);
      rows.At(row, kWak) = den.Wak(h);
      rows.At(row, kUma) = den.Uma(h);
      rows.At(row, kBamei) = den.Bamei(h);
      rows.At(row, kKinryou) = den.Kinryou(h);
      rows.At(row, kSibaDirt) = den.SibaDirt();
      rows.At(row, kKyori) = den.Kyori();
    }
  }
  // The meeting change leaves no race card current.
  race.CurDen = std::make_unique<pDen>();
  race.DenLoaded = false;

  // The table was already cleared above, so a meeting with no loaded card gives an empty index and
  // still returns true.
  if (total == 0) {
    progress.Close();
    return true;
  }
  progress.SetMaximum(total);
  rows.SortAscending(total, kName, kRowColumns);

  // One jockey per name, in name order; rows without a name form none.
  std::string current;
  // current starts empty, so rows with an empty name equal it and never start a jockey; after
  // sorting such rows come first. Each new name rescans all rows for its rides. Once kMaxJockeys
  // jockeys exist the loop stops, and later names are dropped.
  for (int i = 1; i <= total; ++i) {
    const std::string& name = Text(rows, i, kName);
    if (name != current) {
      current = name;
      if (static_cast<int>(table.Jockeys.size()) >= JockeyTable::kMaxJockeys) break;
      Jockey jockey;
      jockey.Baba = Text(rows, i, kBaba);
      for (int k = 1; k <= total; ++k) {
        if (Text(rows, k, kName) != current) continue;
        // Rides past kMaxRides are dropped, so RideCount equals the number of rides kept.
        if (static_cast<int>(jockey.Rides.size()) < JockeyTable::kMaxRides) jockey.Rides.push_back(RideOf(rows, k));
      }
      jockey.RideCount = static_cast<int>(jockey.Rides.size());
      table.Jockeys.push_back(std::move(jockey));
    }
    progress.SetValue(i);
  }
  progress.Close();
  return true;
}

}  // namespace tw
