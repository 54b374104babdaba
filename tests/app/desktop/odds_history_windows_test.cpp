// The odds history in the desktop: the movement window opened from the race card, its slider
// setting the race's windows to a stored snapshot and back, its CSV export, and the alert window
// whose rows open their race. A real SQLite store in the test's program folder.
#include <QApplication>
#include <QChart>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "../../analysis/history/history_files.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "platform/fake/fake_notifier.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The demo day's files of a race, with the odds time of its odds files set to hhmm and, from
// seed > 0, odds that moved.
std::vector<SnapshotFile> RaceFiles(const std::string& key, const std::string& seiKey, const char* hhmm, int seed) {
  // Takes each demo file of the race that exists, under its fixed name pattern. Ks files use the
  // seiKey; the others use the race key.
  const fs::path demo = std::string(TW_SOURCE_DIR) + "/data/demo";
  std::vector<SnapshotFile> files;
  for (const std::string& name :
       {"De-" + key + ".jra", "Ks-" + seiKey + ".jra", "Uo-" + key + ".jra", "Ut-" + key + ".jra", "Yo-" + key + ".jra",
        "So-" + key + ".jra", "Zo-" + key + ".jra"})
    if (fs::exists(demo / name)) files.push_back({name, testing::ReadWhole(demo / name)});
  if (seed > 0) {
    // A fixed seed makes the moved odds the same on every run, and different seeds give different
    // snapshots.
    std::mt19937 random(static_cast<unsigned>(seed));
    files = testing::MovedOdds(files, random, 60);
  }
  // Writes hhmm into the four bytes at offset 44, the place this helper uses for the odds time.
  // This is done for files starting with Z, U, S or Y, except Ut- files. De, Ks and Ut files keep
  // their bytes.
  for (SnapshotFile& file : files)
    if (file.name[0] == 'Z' || file.name[0] == 'U' || file.name[0] == 'S' || file.name[0] == 'Y')
      if (file.name.rfind("Ut-", 0) != 0) file.bytes.replace(44, 4, hhmm);
  // Returns the files ordered by name, whatever order the list above gave them in.
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  return files;
}

class OddsHistoryWindowsTest : public DemoDaySession {
 protected:
  void SetUp() override {
    // The fake notifier is given to the session before the demo day starts, so alerts reach it.
    session_.SetNotifier(notifier_);
    StartOnDemoDay("tw_history_windows");
    ChooseMeeting(1);
    card_ = ChooseRace(1);
    ASSERT_NE(card_, nullptr);
    const RaceState& race = session_.MainModel()->Race();
    ASSERT_TRUE(race.WakLoaded);
    key_ = race.RaceKey;
    day_ = race.CurWak->DateFile();
    liveTime_ = race.CurWak->GetOddsTime();
    ASSERT_TRUE(session_.History()->Open());
    // Stores two snapshots of race 1: 09:00 with seed 1 and 09:30 with seed 2. Both are earlier
    // than the demo day's live odds time.
    for (const auto& [hhmm, seed] : {std::pair{"0900", 1}, std::pair{"0930", 2}}) {
      OddsSnapshot snapshot;
      // insert(2, ":") turns "0900" into "09:00", the form the odds time takes in the windows.
      snapshot.head = {0, day_, key_, std::string(hhmm).insert(2, ":"), 0};
      snapshot.files = RaceFiles(key_, race.CurWak->SeiFile(), hhmm, seed);
      ASSERT_TRUE(session_.History()->History()->Store(snapshot));
    }
  }
  RaceCardModel& Card() { return card_->Model(); }
  // Column 9 of the race card's row for the given horse.
  std::string WinText(int horse) { return Card().Grid().Text(Card().RowOfHorse(horse), 9); }

  FakeNotifier notifier_;
  RaceCardWindow* card_ = nullptr;
  std::string key_, day_, liveTime_;
};

TEST_F(OddsHistoryWindowsTest, SliderSetsTheRaceWindowsToASnapshotAndBackToLive) {
  // A matrix window of the race is open.
  ASSERT_TRUE(Card().Enabled(RaceCardCommand::ShowQuinellaOdds));
  Card().Run(RaceCardCommand::ShowQuinellaOdds);
  OddsMatrixWindow* quinella = session_.OddsWindow(OddsMatrixKind::Quinella);
  ASSERT_NE(quinella, nullptr);
  const std::string liveWin = WinText(1);
  std::vector<std::string> liveWins;
  // Records every runner's live win odds, indexed horse minus one, to compare against the
  // snapshot.
  for (int h = 1; h <= session_.MainModel()->Race().RunnerCount; ++h) liveWins.push_back(WinText(h));
  const QString liveTitle = card_->windowTitle();

  ASSERT_TRUE(Card().Enabled(RaceCardCommand::ShowOddsMovement));
  Card().Run(RaceCardCommand::ShowOddsMovement);
  OddsMovementWindow* movement = session_.Movement();
  ASSERT_NE(movement, nullptr);
  EXPECT_EQ(movement->Model().SnapshotCount(), 2U);
  // Two snapshots make slider positions 0 and 1, plus 2 for the live odds.
  EXPECT_EQ(movement->Slider()->maximum(), 2);
  EXPECT_EQ(movement->Slider()->value(), 2);  // live
  EXPECT_GT(movement->Chart()->series().size(), 1);

  // Position 0 is the 09:00 snapshot. The race's CurWak, the window titles and the card's caption
  // all follow it.
  movement->Slider()->setValue(0);
  QApplication::processEvents();
  const RaceState& race = session_.MainModel()->Race();
  ASSERT_TRUE(race.CurWak);
  EXPECT_EQ(race.CurWak->GetOddsTime(), "09:00");
  EXPECT_TRUE(card_->windowTitle().startsWith(QString::fromUtf8("過去のオッズ 09:00")));
  EXPECT_TRUE(quinella->windowTitle().startsWith(QString::fromUtf8("過去のオッズ 09:00")));
  EXPECT_EQ(movement->TimeCaption()->text(), QString::fromUtf8("過去のオッズ 09:00"));
  ASSERT_NE(card_->PastOddsCaption(), nullptr);
  EXPECT_TRUE(card_->PastOddsCaption()->isVisible());
  EXPECT_EQ(card_->PastOddsCaption()->text(), QString::fromUtf8("過去のオッズ 09:00"));
  // The race card shows the snapshot's win odds.
  int differ = 0;
  for (int h = 1; h <= race.RunnerCount; ++h) {
    EXPECT_EQ(WinText(h), race.CurWak->Tan(h)) << h;
    differ += WinText(h) != liveWins[static_cast<std::size_t>(h - 1)] ? 1 : 0;
  }
  // Seed 1 moved the odds, so at least one horse's win odds must differ from the live ones.
  EXPECT_GT(differ, 0);                             // the snapshot's odds moved from the live ones
  EXPECT_FALSE(session_.OddsWatch()->Following());  // the files do not overwrite past odds

  // Back to the live end: titles, odds and caption return to what was recorded, and the odds watch
  // follows again.
  movement->Slider()->setValue(2);
  QApplication::processEvents();
  EXPECT_EQ(session_.MainModel()->Race().CurWak->GetOddsTime(), liveTime_);
  EXPECT_EQ(card_->windowTitle(), liveTitle);
  EXPECT_FALSE(quinella->windowTitle().contains(QString::fromUtf8("過去のオッズ")));
  EXPECT_EQ(WinText(1), liveWin);
  EXPECT_EQ(movement->TimeCaption()->text(), QString::fromUtf8("最新のオッズ"));
  EXPECT_FALSE(card_->PastOddsCaption()->isVisible());
  EXPECT_TRUE(session_.OddsWatch()->Following());
}

TEST_F(OddsHistoryWindowsTest, TheRaceCardComparesWithTheStoredSnapshots) {
  // Opened again, the race card knows the race's snapshots (09:00 and 09:30, both before the
  // demo day's odds time 10:03).
  ASSERT_EQ(liveTime_, "10:03");
  // Choosing race 2 and then race 1 rebuilds the card, so it reads the stored snapshots when it
  // opens.
  ChooseRace(2);
  card_ = ChooseRace(1);
  ASSERT_NE(card_, nullptr);
  Card().Run(RaceCardCommand::ShowOddsChanges);
  EXPECT_EQ(Card().PreviousSnapshotTime(), "09:30");
  EXPECT_EQ(Card().FirstSnapshotTime(), "09:00");
  EXPECT_EQ(Card().Grid().Text(0, 13), "前回比");
  // pictures[0] is 09:00 and pictures[1] is 09:30. Column 13 compares the shown odds with the
  // previous snapshot, and column 14 compares them with the first.
  const std::vector<OddsPicture> pictures =
      session_.History()->Pictures(session_.History()->Series(day_, key_), RaceFolders{});
  ASSERT_EQ(pictures.size(), 2U);
  int shown = 0;
  for (int h = 1; h <= Card().RunnerCount(); ++h) {
    const std::optional<double> now = Card().ShownPicture().Win(h);
    const std::string previous = ChangeText(PercentChange(pictures[1].Win(h), now));
    const std::string first = ChangeText(PercentChange(pictures[0].Win(h), now));
    EXPECT_EQ(Card().Grid().Text(Card().RowOfHorse(h), 13), previous) << h;
    EXPECT_EQ(Card().Grid().Text(Card().RowOfHorse(h), 14), first) << h;
    shown += previous.empty() ? 0 : 1;
  }
  EXPECT_GT(shown, 0);

  // The quinella matrix's change view compares the day's first snapshot with the odds shown.
  Card().Run(RaceCardCommand::ShowQuinellaOdds);
  OddsMatrixWindow* quinella = session_.OddsWindow(OddsMatrixKind::Quinella);
  ASSERT_NE(quinella, nullptr);
  ASSERT_TRUE(quinella->Model().Enabled(OddsMatrixCommand::ChangeTint));
  quinella->Model().Run(OddsMatrixCommand::ChangeTint);
  const GridModel& grid = quinella->Model().Grid();
  int tinted = 0;
  // Row 0 and column 0 are headers. Every tinted cell's tool tip runs from the first snapshot,
  // 09:00, to the live 10:03.
  for (int row = 1; row < grid.RowCount(); ++row)
    for (int col = 1; col < grid.ColumnCount(); ++col) {
      const GridCell cell = grid.Cell(row, col);
      if (cell.toolTip.empty()) continue;
      ++tinted;
      EXPECT_EQ(cell.toolTip.rfind("09:00 ", 0), 0U) << cell.toolTip;
      EXPECT_NE(cell.toolTip.find("→ 10:03 "), std::string::npos) << cell.toolTip;
    }
  EXPECT_GT(tinted, 0);
}

TEST_F(OddsHistoryWindowsTest, TheMovementWindowExportsItsSeriesAsCsv) {
  Card().Run(RaceCardCommand::ShowOddsMovement);
  OddsMovementWindow* movement = session_.Movement();
  ASSERT_NE(movement, nullptr);
  const fs::path out = home_ / "csv";
  fs::create_directories(out);
  // The fake dialogs answer the folder request with this folder.
  platform_.dialogs.folderAnswers.push_back(out.string());
  movement->CommandAction(OddsMovementCommand::ExportCsv)->trigger();
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path());
  ASSERT_EQ(written.size(), 1U);
  std::ifstream in(written[0]);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "time,horse,win,placeLow,placeHigh");
  std::string line;
  std::getline(in, line);
  // The first data row is for horse 1 at the earliest snapshot.
  EXPECT_EQ(line.rfind("09:00,1,", 0), 0U) << line;
}

TEST_F(OddsHistoryWindowsTest, AnAlertIsNotifiedAndItsRowOpensTheRace) {
  // Another race is loaded first, so opening the alert's race is observable.
  ChooseRace(2);
  const std::string other = session_.MainModel()->Race().RaceKey;
  ASSERT_NE(other, key_);
  ASSERT_TRUE(session_.History()->onAlerts);
  // Calls the history's alert handler directly with one win-odds fall for race 1.
  session_.History()->onAlerts({Alert{day_, key_, "09:30", AlertKind::WinFall, "単勝 1番", "10.0", "7.0"}});
  AlertWindow* alerts = session_.Alerts();
  ASSERT_NE(alerts, nullptr);
  EXPECT_TRUE(alerts->isVisible());
  ASSERT_EQ(notifier_.shown.size(), 1U);
  EXPECT_NE(notifier_.shown[0].body.find("単勝 1番 10.0 → 7.0"), std::string::npos);
  // Named as the meeting selector names the race: "東京５日 1R".
  const std::string name = alerts->Model().Grid().Text(1, 0);
  EXPECT_NE(name, key_);
  EXPECT_NE(name.find("1R"), std::string::npos) << name;
  GridView* grid = alerts->Grid();
  // Double-clicking the row's cell loads the alert's race and opens its race card.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 2).center());
  QApplication::processEvents();
  EXPECT_EQ(session_.MainModel()->Race().RaceKey, key_);
  ASSERT_NE(session_.RaceCard(), nullptr);
}

}  // namespace
}  // namespace tw
