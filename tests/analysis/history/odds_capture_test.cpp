/*
 * Tests OddsCapture on copies of the demo odds files. The first capture stores every race, later
 * captures store only races whose files changed, and a results file that arrives later makes a new
 * snapshot. A second test swaps one damaged, partial or foreign file into race 571 and expects
 * that race refused for a given reason, then stored once the whole file is back. A third test
 * checks which keys count as race keys.
 */
#include "analysis/history/odds_capture.h"

#include <gtest/gtest.h>

#include <random>

#include "history_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::DemoRaceFiles;
using testing::HistoryFolder;
using testing::MovedOdds;
using testing::ReadWhole;
using testing::WriteWhole;

const fs::path kDemo = TW_SOURCE_DIR "/data/demo";

// Writes a file as the PAT software replaces it: beside, then renamed into place.
void Replace(const fs::path& path, const std::string& bytes) {
  WriteWhole(path.string() + ".part", bytes);
  fs::rename(path.string() + ".part", path);
}

// Collects a race's files for comparison with a stored snapshot: the six prefixes with the race
// key, plus the results file under its own key when present, sorted by name as a snapshot's list
// is.
std::vector<SnapshotFile> FilesOf(const fs::path& folder, const std::string& key, const std::string& seiKey) {
  std::vector<SnapshotFile> files;
  for (const char* prefix : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"})
    if (fs::exists(folder / (std::string(prefix) + key + ".jra")))
      files.push_back({prefix + key + ".jra", ReadWhole(folder / (std::string(prefix) + key + ".jra"))});
  if (!seiKey.empty() && fs::exists(folder / ("Ks-" + seiKey + ".jra")))
    files.push_back({"Ks-" + seiKey + ".jra", ReadWhole(folder / ("Ks-" + seiKey + ".jra"))});
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  return files;
}

TEST(OddsCapture, StoresEveryRaceOnceAndThenOnlyTheRacesThatChanged) {
  HistoryFolder folder("capture_day");
  const fs::path odds = folder.Path() / "odds";
  fs::create_directories(odds);
  for (const auto& entry : fs::directory_iterator(kDemo))
    if (entry.path().extension() == ".jra") fs::copy_file(entry.path(), odds / entry.path().filename());
  // A name in lower case, as a Windows share may show it.
  fs::rename(odds / "Yo-872.jra", odds / "yo-872.jra");
  OddsHistory history(OddsHistory::FileIn(folder.Path()));
  OddsCapture capture(history, RaceFolders{odds.string() + "/", "", 0});

  // The fixed capture time lets capturedAt be compared. The demo folder has 24 races, and race 571
  // comes first.
  const auto first = capture.CaptureOnce(1765600000);
  EXPECT_TRUE(capture.Refused().empty()) << capture.Refused().front().detail;
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.front().raceKey, "571");
  EXPECT_EQ(first.front().capturedAt, 1765600000);
  EXPECT_EQ(history.Races(first.front().day).size(), 24u);
  // What was stored is what the folder held: the race's files and its results file.
  const auto stored = history.Snapshot(first.front().id);
  ASSERT_TRUE(stored);
  // Race 571 has seven files: six named with key 571, plus its results file Ks-59471.
  EXPECT_EQ(stored->files, FilesOf(odds, "571", "59471"));
  EXPECT_EQ(stored->files.size(), 7u);
  const auto lower = history.Series(first.front().day, "872");
  ASSERT_EQ(lower.size(), 1u);
  const auto trio = std::find_if(lower[0].files.begin(), lower[0].files.end(),
                                 [](const SnapshotFile& f) { return f.name == "Yo-872.jra"; });
  ASSERT_NE(trio, lower[0].files.end());
  EXPECT_EQ(trio->bytes, ReadWhole(odds / "yo-872.jra"));

  // A second capture with nothing changed must store nothing.
  EXPECT_TRUE(capture.CaptureOnce().empty());

  // Late money on race 575: its win odds move; race 576's files are written again unchanged.
  std::mt19937 random(5);
  auto files = MovedOdds(FilesOf(odds, "575", "59475"), random);
  for (const auto& f : files) Replace(odds / f.name, f.bytes);
  Replace(odds / "Zo-576.jra", ReadWhole(odds / "Zo-576.jra"));
  const auto second = capture.CaptureOnce();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].raceKey, "575");
  EXPECT_EQ(history.Snapshot(second[0].id)->files, files);
  EXPECT_EQ(history.Snapshots(second[0].day, "575").size(), 2u);
  EXPECT_EQ(history.Snapshots(second[0].day, "576").size(), 1u);

  // The results of a race appear later: a new snapshot with them.
  fs::rename(odds / "Ks-59471.jra", folder.Path() / "Ks-59471.jra");
  HistoryFolder other("capture_results");
  OddsHistory fresh(OddsHistory::FileIn(other.Path()));
  OddsCapture later(fresh, RaceFolders{odds.string() + "/", "", 0});
  EXPECT_EQ(later.CaptureOnce().size(), 24u);
  fs::rename(folder.Path() / "Ks-59471.jra", odds / "Ks-59471.jra");
  const auto results = later.CaptureOnce();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(fresh.Snapshot(results[0].id)->files.size(), 7u);
}

TEST(OddsCapture, HalfWrittenTruncatedAndForeignFilesNeverBecomeASnapshot) {
  const auto whole = DemoRaceFiles();
  auto bytesOf = [&](const std::string& name) {
    for (const auto& f : whole)
      if (f.name == name) return f.bytes;
    return ReadWhole(kDemo / name);
  };
  struct Case {
    const char* what;
    std::string file;   // written into the race's folder instead of the demo file
    std::string bytes;  // empty: the file is left out
    CaptureRefusal refusal;
  };
  // The bytes from a fixed offset on are zeroed, but the length stays the same, so only a content
  // check can refuse these files and not the size check.
  std::string zeros = bytesOf("Uo-571.jra");
  std::fill(zeros.begin() + 200, zeros.end(), '\0');
  std::string winZeros = bytesOf("Zo-571.jra");
  std::fill(winZeros.begin() + 142, winZeros.end(), '\0');
  std::string text(pWak::kLength, 'x');
  const Case cases[] = {
      {"win odds cut short", "Zo-571.jra", bytesOf("Zo-571.jra").substr(0, 500), CaptureRefusal::WrongSize},
      {"trio odds cut short", "Yo-571.jra", bytesOf("Yo-571.jra").substr(0, 12000), CaptureRefusal::WrongSize},
      {"win odds longer than their record", "Zo-571.jra", bytesOf("Zo-571.jra") + "tail", CaptureRefusal::WrongSize},
      {"an empty results file", "Ks-59471.jra", std::string(), CaptureRefusal::WrongSize},
      {"quinella odds written at full length before their odds", "Uo-571.jra", zeros, CaptureRefusal::Incomplete},
      {"win odds of zero bytes after the header", "Zo-571.jra", winZeros, CaptureRefusal::Incomplete},
      {"trio odds of another race", "Yo-571.jra", ReadWhole(kDemo / "Yo-572.jra"), CaptureRefusal::OtherRace},
      {"results of another race", "Ks-59471.jra", ReadWhole(kDemo / "Ks-59472.jra"), CaptureRefusal::OtherRace},
      {"race card of another day", "De-571.jra", ReadWhole(kDemo / "De-871.jra"), CaptureRefusal::OtherRace},
      {"a text file named as win odds", "Zo-571.jra", text, CaptureRefusal::NoOdds},
      {"no win odds", "Zo-571.jra", "-", CaptureRefusal::NoOdds},
  };
  // Each case starts from a new folder holding the whole demo race 571, so the cases cannot affect
  // one another.
  for (const Case& c : cases) {
    HistoryFolder folder("capture_bad");
    const fs::path odds = folder.Path() / "odds";
    fs::create_directories(odds);
    for (const auto& f : whole) WriteWhole(odds / f.name, f.bytes);
    // Only "-" removes the file. An empty bytes string still writes an empty file, which is what
    // the empty results case needs.
    if (c.bytes == "-")
      fs::remove(odds / c.file);
    else
      WriteWhole(odds / c.file, c.bytes);
    OddsHistory history(OddsHistory::FileIn(folder.Path()));
    OddsCapture capture(history, RaceFolders{odds.string() + "/", "", 0});
    EXPECT_TRUE(capture.CaptureOnce().empty()) << c.what;
    ASSERT_EQ(capture.Refused().size(), 1u) << c.what;
    EXPECT_EQ(capture.Refused()[0].raceKey, "571") << c.what;
    EXPECT_EQ(capture.Refused()[0].refusal, c.refusal)
        << c.what << ": " << CaptureRefusalName(capture.Refused()[0].refusal) << " " << capture.Refused()[0].detail;
    // A refused race must leave no day at all in the history.
    EXPECT_TRUE(history.Days().empty()) << c.what;
    // Once the file is whole, the race is stored.
    Replace(odds / c.file, bytesOf(c.file));
    EXPECT_EQ(capture.CaptureOnce().size(), 1u) << c.what;
  }
}

// Keys of any length other than three are refused (57, 5711), and a lower-case letter is accepted
// where the upper-case one is (a1c as well as A1C).
TEST(OddsCapture, OnlyLiveRaceKeysAreRaces) {
  for (const char* key : {"571", "A1C", "a1c", "91B"}) EXPECT_TRUE(IsCaptureRaceKey(key)) << key;
  for (const char* key : {"071", "501", "57D", "57", "5711", "B11", "5/1"}) EXPECT_FALSE(IsCaptureRaceKey(key)) << key;
}

}  // namespace
}  // namespace tw
