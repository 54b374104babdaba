// The race card following a live race while its odds files are rewritten: a copy of one demo race
// in a temporary folder is rewritten in place, in halves, by rename and with spoiled records, and
// after each step the race card shows either the last good state or the new odds with their
// movement, with the user's marks, selections, sort and current cell kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/numbers.h"
#include "patdata/readers/race.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_file_watcher.h"
#include "windows/race_card/odds_watch.h"
#include "windows/race_card/race_card_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TW_DEMO_DIR);
const std::vector<std::string> kRaceFiles = {"De-571.jra", "Ut-571.jra", "Zo-571.jra",  "Uo-571.jra",
                                             "So-571.jra", "Yo-571.jra", "Ks-59471.jra"};
enum : int { kHorseCol = 1, kNameCol = 4, kJockeyCol = 5, kWinCol = 9, kPlaceLowCol = 10, kRankCol = 12 };

class CountingHost : public RaceCardHost {
 public:
  std::vector<std::pair<std::string, std::string>> bets;  // horse, odds
  int RaceEntry() const override { return 1; }
  int RaceEntryCount() const override { return 13; }
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view, std::string_view first, std::string_view, std::string_view,
              std::string_view odds) override {
    bets.emplace_back(std::string(first), std::string(odds));
    return true;
  }
  void UpdateBetTotals() override {}
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Rewrites a file in place (same file, truncated first), as a program that opens it for writing.
void WriteInPlace(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
void Append(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
}
// Writes a new file beside the old one and renames it over it.
void ReplaceByRename(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.string() + ".part";
  WriteInPlace(temporary, bytes);
  fs::rename(temporary, path);
}

// A win-odds record with other odds: horse -> five bytes of odds text; hour and minute taken.
std::string WithWinOdds(std::string zo, const std::vector<std::pair<int, std::string>>& odds, const char* hour = "10",
                        const char* minute = "15") {
  for (const auto& [horse, text] : odds) zo.replace(142 + 18 * (horse - 1) + 3, 5, text);
  zo.replace(44, 2, hour);
  zo.replace(46, 2, minute);
  return zo;
}

std::vector<std::vector<GridCell>> Cells(const GridModel& grid) {
  std::vector<std::vector<GridCell>> cells;
  for (int r = 0; r < grid.RowCount(); ++r) {
    cells.emplace_back();
    for (int c = 0; c < grid.ColumnCount(); ++c) cells.back().push_back(grid.Cell(r, c));
  }
  return cells;
}

class OddsWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_oddswatch_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    folders_ = RaceFolders{dir_.string() + "/", dir_.string() + "/", 0};
    CopyRace();
    den_ = std::make_unique<RaceCardModel>(settings_, folders_.OddsDir, dialogs_, host_);
    watch_ = std::make_unique<LiveOddsWatch>(*den_, watcher_, settings_, [this](RaceState&& fresh) {
      current_ = std::move(fresh);
      ++adopted_;
    });
  }
  void TearDown() override {
    watch_.reset();
    fs::remove_all(dir_);
  }
  // A fresh copy of race 571 of the demo day (the demo folder itself is never written).
  void CopyRace() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& name : kRaceFiles) fs::copy_file(kDemo / name, dir_ / name);
  }
  // The main window loads the race, the race card opens it and the watch follows it.
  void Open() {
    LoadRace(current_, "571", false, folders_);
    ASSERT_TRUE(current_.WakLoaded);
    den_->OpenRace(current_, 0);
    watch_->Follow(current_, folders_, false);
    adopted_ = 0;
  }
  fs::path File(const std::string& name) const { return dir_ / name; }
  const GridModel& Grid() const { return den_->Grid(); }
  int Row(int horse) const { return den_->RowOfHorse(horse); }
  std::string WinText(int horse) const { return std::string(Trim(Grid().Text(Row(horse), kWinCol))); }
  ReloadVerdict Change() {
    EXPECT_TRUE(watcher_.Change());
    return watch_->LastCheck().verdict;
  }

  fs::path dir_;
  RaceFolders folders_;
  Settings settings_;
  FakeDialogs dialogs_;
  CountingHost host_;
  FakeFileWatcher watcher_;
  std::unique_ptr<RaceCardModel> den_;
  std::unique_ptr<LiveOddsWatch> watch_;
  RaceState current_;
  int adopted_ = 0;
};

TEST_F(OddsWatchTest, FollowsTheFilesOfTheShownLiveRace) {
  Open();
  EXPECT_TRUE(watch_->Following());
  std::vector<std::string> expected;
  for (const std::string& name : kRaceFiles) expected.push_back(File(name).string());
  EXPECT_EQ(watcher_.Files(), expected);
  // Nothing changed: nothing is loaded.
  EXPECT_EQ(Change(), ReloadVerdict::Unchanged);
  EXPECT_EQ(den_->Reloads(), 0);
  EXPECT_EQ(adopted_, 0);
}

TEST_F(OddsWatchTest, OffSavedAndClosedRacesAreNotFollowed) {
  settings_.LiveOdds = 0;
  Open();
  EXPECT_FALSE(watch_->Following());
  EXPECT_FALSE(watcher_.Watching());

  settings_.LiveOdds = 1;
  watch_->Follow(current_, folders_, true);  // a saved race
  EXPECT_FALSE(watcher_.Watching());

  watch_->Follow(current_, folders_, false);
  ASSERT_TRUE(watcher_.Watching());
  // Turned off while a race is shown: the next change stops the watch and loads nothing.
  const auto before = Cells(Grid());
  WriteInPlace(File("Zo-571.jra"), WithWinOdds(ReadBytes(File("Zo-571.jra")), {{2, "  5.0"}}));
  settings_.LiveOdds = 0;
  EXPECT_EQ(Change(), ReloadVerdict::NotWatching);
  EXPECT_FALSE(watcher_.Watching());
  EXPECT_EQ(Cells(Grid()), before);

  // The race card was closed: the same.
  settings_.LiveOdds = 1;
  watch_->Follow(current_, folders_, false);
  bool shown = false;
  watch_->SetShownTest([&] { return shown; });
  EXPECT_EQ(Change(), ReloadVerdict::NotWatching);
  EXPECT_FALSE(watcher_.Watching());
  EXPECT_EQ(Cells(Grid()), before);
}

TEST_F(OddsWatchTest, NewOddsShowTheirMovementAndKeepMarksSelectionSortAndCurrentCell) {
  Open();
  const int n = den_->RunnerCount();
  ASSERT_EQ(n, 18);
  ASSERT_EQ(WinText(2), "7.9");
  ASSERT_EQ(WinText(5), "30.4");
  // The user marks horse 3, selects horse 2's win odds, marks horse 7's name, sorts by win odds
  // and leaves the current cell on horse 6's jockey (which marks it too).
  GridModel& grid = den_->Grid();
  grid.Press(Row(3), kHorseCol, MouseButton::Left);
  grid.Press(Row(2), kWinCol, MouseButton::Left);
  grid.Press(Row(7), kNameCol, MouseButton::Left);
  grid.Press(0, kWinCol, MouseButton::Left);
  grid.Press(Row(6), kJockeyCol, MouseButton::Left);
  ASSERT_EQ(Row(18), 1);  // 4.5, the favourite, sorted first

  const std::string opened = ReadBytes(File("Zo-571.jra"));
  WriteInPlace(File("Zo-571.jra"), WithWinOdds(opened, {{2, "  5.0"}, {5, " 41.2"}}));
  EXPECT_EQ(Change(), ReloadVerdict::Shown) << watch_->LastCheck().detail;
  EXPECT_EQ(den_->Reloads(), 1);
  EXPECT_EQ(adopted_, 1);
  EXPECT_EQ(Trim(current_.CurWak->Tan(2)), "5.0");  // the fresh readers are the current ones

  // New odds, ranks and time; the movement since the opening.
  EXPECT_EQ(WinText(2), "5.0");
  EXPECT_EQ(WinText(5), "41.2");
  EXPECT_EQ(Grid().Text(Row(2), kRankCol), "2");
  EXPECT_EQ(Grid().Cell(Row(2), kRankCol).back, 0x80FFFFu);
  EXPECT_EQ(Grid().Text(Row(4), kRankCol), "3");
  EXPECT_EQ(den_->Panels()[2].text, "取得 10:15");
  EXPECT_EQ(den_->WinOddsMove(2), OddsMove::Shortening);
  EXPECT_EQ(den_->WinOddsMove(5), OddsMove::Drifting);
  EXPECT_EQ(Grid().Cell(Row(2), kWinCol).fore, RaceCardModel::kShorteningFore);
  EXPECT_EQ(Grid().Cell(Row(5), kWinCol).fore, RaceCardModel::kDriftingFore);
  EXPECT_EQ(Grid().Cell(Row(2), kWinCol).toolTip, "開いた時 7.9\n前回 7.9\n今回 5.0 ↓");
  EXPECT_EQ(Grid().Cell(Row(5), kWinCol).toolTip, "開いた時 30.4\n前回 30.4\n今回 41.2 ↑");
  for (int h : {1, 3, 4, 18}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(den_->WinOddsMove(h), OddsMove::None);
    EXPECT_EQ(Grid().Cell(Row(h), kWinCol).fore, colour::kBlack);
    const std::string odds = den_->OpeningWinOdds(h);
    EXPECT_EQ(Grid().Cell(Row(h), kWinCol).toolTip, "開いた時 " + odds + "\n前回 " + odds + "\n今回 " + odds);
  }

  // The marks, the selection, the sort (by the new odds) and the current cell.
  EXPECT_EQ(Grid().Cell(Row(3), kHorseCol).back, 0xFFFF00u);
  EXPECT_TRUE(Grid().IsSelected(Row(2), kWinCol));
  EXPECT_EQ(Grid().Cell(Row(7), kNameCol).back, 0xC0FFC0u);
  EXPECT_EQ(Grid().Cell(Row(6), kJockeyCol).back, 0xFFC0C0u);
  EXPECT_EQ(Grid().Current(), (CellPos{Row(6), kJockeyCol}));
  EXPECT_EQ(Grid().SelectedCells(), (std::vector<CellPos>{{Row(2), kWinCol}}));
  for (int row = 2; row <= n; ++row)
    EXPECT_LE(NumericValue(Grid().Text(row - 1, kWinCol)), NumericValue(Grid().Text(row, kWinCol))) << row;
  EXPECT_EQ(Row(18), 1);
  EXPECT_EQ(Row(2), 2);  // 5.0 now comes before horse 4's 5.1

  // Another rewrite: the tool tip tells the odds before it; the movement is still since the opening.
  WriteInPlace(File("Zo-571.jra"), WithWinOdds(opened, {{2, "  6.5"}, {5, " 30.4"}}, "10", "20"));
  EXPECT_EQ(Change(), ReloadVerdict::Shown) << watch_->LastCheck().detail;
  EXPECT_EQ(Grid().Cell(Row(2), kWinCol).toolTip, "開いた時 7.9\n前回 5.0\n今回 6.5 ↓");
  EXPECT_EQ(Grid().Cell(Row(5), kWinCol).toolTip, "開いた時 30.4\n前回 41.2\n今回 30.4");
  EXPECT_EQ(den_->WinOddsMove(5), OddsMove::None);
  EXPECT_EQ(Grid().Cell(Row(5), kWinCol).fore, colour::kBlack);
  EXPECT_TRUE(Grid().IsSelected(Row(2), kWinCol));

  // The bet takes the odds shown now.
  den_->AddBets();
  ASSERT_EQ(host_.bets.size(), 1u);
  EXPECT_EQ(host_.bets[0], (std::pair<std::string, std::string>{"2", Grid().Text(Row(2), kWinCol)}));
  EXPECT_EQ(Trim(host_.bets[0].second), "6.5");

  // Opening the race again starts over: no movement, no marks.
  den_->OpenRace(current_, 0);
  EXPECT_EQ(den_->OpeningWinOdds(2), "6.5");
  EXPECT_EQ(den_->WinOddsMove(2), OddsMove::None);
  EXPECT_EQ(Grid().Cell(2, kWinCol).toolTip, "");
  EXPECT_EQ(Grid().Cell(3, kHorseCol).back, colour::kWhite);
}

// A file that is not whole or not sane leaves the race card exactly as it was; the next change
// that makes it whole shows the new odds with the marks kept.
TEST_F(OddsWatchTest, AFileThatIsNotWholeOrSaneKeepsTheLastGoodState) {
  const std::string zo = ReadBytes(File("Zo-571.jra"));
  const std::string fresh = WithWinOdds(zo, {{1, " 12.0"}});
  const std::string yo = ReadBytes(File("Yo-571.jra"));
  struct Case {
    const char* name;
    std::function<void()> spoil;
    ReloadVerdict verdict;
    std::function<void()> finish;  // makes it whole; by default the new win odds in one write
    std::string file = {};         // the file spoilt, when the name does not say it
  };
  std::vector<Case> cases = {
      {"win odds, first half written", [&] { WriteInPlace(File("Zo-571.jra"), fresh.substr(0, fresh.size() / 2)); },
       ReloadVerdict::Incomplete, [&] { Append(File("Zo-571.jra"), fresh.substr(fresh.size() / 2)); }},
      {"win odds, truncated and nothing written yet", [&] { WriteInPlace(File("Zo-571.jra"), ""); },
       ReloadVerdict::Incomplete, nullptr},
      {"trio odds, first half written",
       [&] {
         WriteInPlace(File("Zo-571.jra"), fresh);
         WriteInPlace(File("Yo-571.jra"), yo.substr(0, yo.size() / 2));
       },
       ReloadVerdict::Incomplete, [&] { Append(File("Yo-571.jra"), yo.substr(yo.size() / 2)); }},
      {"win odds longer than a record", [&] { WriteInPlace(File("Zo-571.jra"), fresh + "\r\n"); },
       ReloadVerdict::Incomplete, nullptr},
      {"win odds of another race", [&] { WriteInPlace(File("Zo-571.jra"), ReadBytes(kDemo / "Zo-572.jra")); },
       ReloadVerdict::OtherRace, nullptr},
      {"another runner count", [&] { WriteInPlace(File("Zo-571.jra"), std::string(fresh).replace(140, 2, "17")); },
       ReloadVerdict::RunnerCount, nullptr},
      {"trio odds gone", [&] { fs::remove(File("Yo-571.jra")); }, ReloadVerdict::Missing,
       [&] {
         WriteInPlace(File("Yo-571.jra"), yo);
         WriteInPlace(File("Zo-571.jra"), fresh);
       }},
      {"win odds with zero bytes in an odds field",
       [&] { WriteInPlace(File("Zo-571.jra"), std::string(fresh).replace(142 + 18 * 2 + 3, 5, 5, '\0')); },
       ReloadVerdict::BadOdds, nullptr},
  };
  // Each pool file with its header written and its body still zero bytes, or blank, at full
  // length; then the file as it was, with the new win odds.
  for (const char* pool : {"Zo-571.jra", "Uo-571.jra", "So-571.jra", "Yo-571.jra"}) {
    const std::string whole = ReadBytes(File(pool));
    auto finish = [this, pool, whole, fresh] {
      if (std::string(pool) != "Zo-571.jra") WriteInPlace(File(pool), whole);
      WriteInPlace(File("Zo-571.jra"), fresh);
    };
    for (char body : {'\0', ' '}) {
      const std::string spoilt = whole.substr(0, 142) + std::string(whole.size() - 142, body);
      cases.push_back({body == ' ' ? "blank body" : "zero bytes after the header",
                       [this, pool, spoilt] { WriteInPlace(File(pool), spoilt); },
                       body == ' ' ? ReloadVerdict::NoOdds : ReloadVerdict::BadOdds, finish});
      cases.back().file = pool;
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.empty() ? std::string(c.name) : c.file + ", " + c.name);
    CopyRace();
    Open();
    den_->Grid().Press(1, kHorseCol, MouseButton::Left);
    den_->Grid().Press(4, kPlaceLowCol, MouseButton::Left);
    const auto before = Cells(Grid());

    c.spoil();
    EXPECT_EQ(Change(), c.verdict) << watch_->LastCheck().detail;
    EXPECT_EQ(Cells(Grid()), before);
    EXPECT_EQ(den_->Reloads(), 0);
    EXPECT_EQ(adopted_, 0);
    EXPECT_EQ(Trim(current_.CurWak->Tan(1)), "13.6");
    // Told again without a further change: still the last good state.
    EXPECT_EQ(Change(), c.verdict);
    EXPECT_EQ(Cells(Grid()), before);

    if (c.finish)
      c.finish();
    else
      WriteInPlace(File("Zo-571.jra"), fresh);
    EXPECT_EQ(Change(), ReloadVerdict::Shown) << watch_->LastCheck().detail;
    EXPECT_EQ(WinText(1), "12.0");
    EXPECT_EQ(den_->WinOddsMove(1), OddsMove::Shortening);
    EXPECT_EQ(Grid().Cell(1, kHorseCol).back, 0xFFFF00u);
    EXPECT_TRUE(Grid().IsSelected(4, kPlaceLowCol));
    EXPECT_EQ(adopted_, 1);
  }
}

TEST_F(OddsWatchTest, AFileRenamedIntoPlaceAndResultsThatAppearLaterAreShown) {
  const std::string ks = ReadBytes(File("Ks-59471.jra"));
  fs::remove(File("Ks-59471.jra"));
  Open();
  ASSERT_FALSE(current_.SeiLoaded);

  ReplaceByRename(File("Zo-571.jra"), WithWinOdds(ReadBytes(File("Zo-571.jra")), {{1, " 15.0"}}));
  EXPECT_EQ(Change(), ReloadVerdict::Shown) << watch_->LastCheck().detail;
  EXPECT_EQ(WinText(1), "15.0");
  EXPECT_EQ(den_->WinOddsMove(1), OddsMove::Drifting);

  // The results arrive, written in two halves.
  WriteInPlace(File("Ks-59471.jra"), ks.substr(0, 100));
  EXPECT_EQ(Change(), ReloadVerdict::Incomplete);
  EXPECT_FALSE(current_.SeiLoaded);
  Append(File("Ks-59471.jra"), ks.substr(100));
  EXPECT_EQ(Change(), ReloadVerdict::Shown) << watch_->LastCheck().detail;
  EXPECT_TRUE(current_.SeiLoaded);
  // The winner's column 2 has its position now.
  const int winner = static_cast<int>(IntegerValue(current_.CurSei->ChakUma(1)));
  ASSERT_GE(winner, 1);
  EXPECT_NE(Grid().Text(Row(winner), 2).find('1'), std::string::npos) << Grid().Text(Row(winner), 2);
  EXPECT_EQ(Grid().Cell(Row(winner), 2).fore, 0xFF0000u);
}

// A file that changes while it is read is not taken, even when it ends whole.
TEST(CheckFreshRace, AFileThatChangedWhileItWasReadIsNotTaken) {
  const RaceFolders folders{std::string(TW_DEMO_DIR) + "/", std::string(TW_DEMO_DIR) + "/", 0};
  RaceState race;
  LoadRace(race, "571", false, folders);
  const RaceIdentity shown = IdentityOf(race);
  const auto files = LiveRaceFiles(folders, "571", shown.seiKey);
  ASSERT_EQ(files.size(), 7u);
  const auto looks = LookAt(files);
  for (const FileLook& look : looks) EXPECT_TRUE(look.exists);
  EXPECT_EQ(CheckFreshRace(shown, race, files, looks, looks).verdict, ReloadVerdict::Shown);
  auto later = looks;
  later[2].modifiedNs += 1;
  EXPECT_EQ(CheckFreshRace(shown, race, files, looks, later).verdict, ReloadVerdict::Changing);
  later = looks;
  later[5].inode += 1;
  EXPECT_EQ(CheckFreshRace(shown, race, files, looks, later).verdict, ReloadVerdict::Changing);
  // Record lengths follow the PAT type.
  EXPECT_EQ(LiveRaceFiles(RaceFolders{"/o/", "/s/", 2}, "52B", "5942B")[3].recordLength, 1980u);
  EXPECT_EQ(LiveRaceFiles(RaceFolders{"/o/", "/s/", 1}, "52B", "5942B")[6].recordLength, 714u);
  EXPECT_EQ(LiveRaceFiles(RaceFolders{"/o/", "/s/", 1}, "52B", "5942B")[6].path, "/o/Ks-5942B.jra");
  EXPECT_EQ(LiveRaceFiles(RaceFolders{"/o/", "/s/", 0}, "52B", "").size(), 6u);
}

TEST(IsLiveRaceKey, LiveKeysAndSavedNames) {
  for (const char* key : {"571", "52B", "A1C", "911"}) EXPECT_TRUE(IsLiveRaceKey(key)) << key;
  for (const char* key : {"東京２日11", "", "57", "5710", "0x1", "5/1", "57D", "500"})
    EXPECT_FALSE(IsLiveRaceKey(key)) << key;
}

}  // namespace
}  // namespace tw
