// The desktop's odds history on a real SQLite store: capture passes over an odds folder, the
// alerts after each stored snapshot, and a store that cannot be opened.
#include "windows/alerts/history_watch.h"

#include <gtest/gtest.h>

#include <random>

#include "../../analysis/history/history_files.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::DemoRaceFiles;
using testing::HistoryFolder;
using testing::MovedOdds;
using testing::WriteWhole;

void WriteRace(const fs::path& folder, const std::vector<SnapshotFile>& files) {
  for (const SnapshotFile& file : files) WriteWhole(folder / file.name, file.bytes);
}

TEST(HistoryWatch, CapturesChangedRacesAndFiresTheRulesOncePerSnapshot) {
  HistoryFolder home("watch_home");
  const fs::path odds = home.Path() / "odds";
  fs::create_directories(odds);
  const RaceFolders folders{odds.string() + "/", odds.string() + "/", 0};
  FakeDialogs dialogs;
  HistoryWatch watch(home.Path(), dialogs);
  std::vector<SnapshotHead> stored;
  std::vector<Alert> alerts;
  watch.onStored = [&](const SnapshotHead& head) { stored.push_back(head); };
  watch.onAlerts = [&](const std::vector<Alert>& fired) { alerts.insert(alerts.end(), fired.begin(), fired.end()); };
  const AlertRules rules{1, 0.5, 1};  // low limits: any real move fires

  const std::vector<SnapshotFile> first = DemoRaceFiles();
  WriteRace(odds, first);
  ASSERT_EQ(watch.CaptureOnce(folders, rules).size(), 1U);
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0].raceKey, "571");
  EXPECT_TRUE(alerts.empty());  // nothing to compare the first snapshot with
  EXPECT_TRUE(watch.CaptureOnce(folders, rules).empty());

  std::mt19937 random(23);
  WriteRace(odds, MovedOdds(first, random, 60));
  ASSERT_EQ(watch.CaptureOnce(folders, rules).size(), 1U);
  ASSERT_FALSE(alerts.empty());
  for (const Alert& alert : alerts) {
    EXPECT_EQ(alert.raceKey, "571");
    EXPECT_EQ(alert.day, stored[1].day);
    EXPECT_EQ(alert.time, stored[1].oddsTime);
  }
  // The pictures of the stored series are those the alerts were computed from.
  const std::vector<OddsSnapshot> series = watch.Series(stored[0].day, "571");
  ASSERT_EQ(series.size(), 2U);
  const std::vector<OddsPicture> pictures = watch.Pictures(series, folders);
  ASSERT_EQ(pictures.size(), 2U);
  AlertWatch again(rules);
  EXPECT_EQ(again.Check(stored[0].day, "571", pictures[0], pictures[1]), alerts);
  // Nothing new on disk: no snapshot and no alert.
  const std::size_t count = alerts.size();
  EXPECT_TRUE(watch.CaptureOnce(folders, rules).empty());
  EXPECT_EQ(alerts.size(), count);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(HistoryWatch, AStoreThatCannotBeOpenedGivesOneMessageAndNoHistory) {
  HistoryFolder home("watch_broken");
  // A folder where the database file should be: SQLite cannot open it.
  fs::create_directories(OddsHistory::FileIn(home.Path()));
  const fs::path odds = home.Path() / "odds";
  fs::create_directories(odds);
  WriteRace(odds, DemoRaceFiles());
  FakeDialogs dialogs;
  HistoryWatch watch(home.Path(), dialogs);
  EXPECT_FALSE(watch.Open());
  EXPECT_TRUE(watch.Failed());
  EXPECT_EQ(watch.History(), nullptr);
  const RaceFolders folders{odds.string() + "/", odds.string() + "/", 0};
  EXPECT_TRUE(watch.CaptureOnce(folders, {}).empty());
  EXPECT_FALSE(watch.Open());
  ASSERT_EQ(dialogs.messages.size(), 1U);  // once, however often it is asked
  EXPECT_NE(dialogs.messages[0].text.find(OddsHistory::FileIn(home.Path()).filename().string()), std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_TRUE(watch.Series("20261213", "571").empty());
}

}  // namespace
}  // namespace tw
