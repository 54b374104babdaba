// frmNinki and frmNinki3 as headless windows over the demo day's 18-runner race (東京 10R, every
// file): the three popularity tables with their window settings, the horse steps, selection,
// 買目追加 into the bet list, the trio tables and the stored positions; and over copies of the
// day with files taken away or trio odds rewritten.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "bets/bet_desk.h"
#include "patdata/combination/combination.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/popularity/popularity_table_model.h"
#include "windows/popularity/trio_popularity_model.h"
#include "windows/race_card/race_card_model.h"
#include "windows/recording_host.h"

namespace tw {
namespace {

using testing::Bet;
using testing::RecordingHost;

namespace fs = std::filesystem;
// The demo day folder. Tests that delete or rewrite race files never touch it; they work on the
// copy that CopyDay makes.
const fs::path kDemo = TW_DEMO_DIR;
// The same race code is part of the file names Uo-57A.jra and Yo-57A.jra that the damage tests
// remove or rewrite, so changing it means changing those names too.
constexpr const char* kRace = "57A";  // 東京 10R, 18 runners

// Turns a grid or label text such as "05" or " 7" into a horse number by trimming it first, so
// zero-padded labels and space-padded cells compare with plain ints.
int Num(const std::string& text) { return static_cast<int>(IntegerValue(Trim(text))); }

// Reads the whole file in binary mode, so the byte offsets the trio and quinella rewrites use
// match the file on disk with no newline translation.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream truncates the file and is closed at the end of the statement, so a
// following LoadRace sees the new bytes.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The demo race with the race card filled, as the race card window has it.
class PopularityTest : public ::testing::Test {
 protected:
  // copy_ stays empty unless CopyDay ran, so only the damaged copy is ever removed, never the demo
  // folder.
  void TearDown() override {
    if (!copy_.empty()) fs::remove_all(copy_);
  }
  // The order matters: LoadRace fills race_ before the race card opens it, and the popularity
  // windows made later read marks and row order from den_. The same folder with a trailing slash
  // goes into both RaceFolders entries.
  void Load(const fs::path& day = kDemo) {
    const std::string folder = day.string() + "/";
    LoadRace(race_, kRace, false, RaceFolders{folder, folder, 0});
    // A fatal assertion inside this helper returns only from Load, not from the calling test, so
    // callers that depend on a loaded race add their own ASSERT after it.
    ASSERT_TRUE(race_.WakLoaded);
    den_ = std::make_unique<RaceCardModel>(settings_, folder, dialogs_, host_);
    den_->OpenRace(race_, 0);
    // Opening the race card may leave messages; clearing them means each test counts only the
    // messages raised by the window under test.
    dialogs_.messages.clear();
    n_ = race_.RunnerCount;
  }
  // A copy of the demo day to damage.
  fs::path CopyDay() {
    // The process id in the name keeps parallel test processes apart; removing first clears a copy
    // left by a run that stopped before TearDown.
    copy_ = fs::temp_directory_path() / ("tw_ninki_" + std::to_string(::getpid()));
    fs::remove_all(copy_);
    fs::copy(kDemo, copy_);
    return copy_;
  }
  // Each call replaces ninki_, destroying the previous window, so a reference from an earlier call
  // must not be used afterwards. current is the horse the window starts on, which the axis view
  // keeps when no horse is given (see the test that passes 9).
  PopularityTableModel& Ninki(int current = 1) {
    ninki_ = std::make_unique<PopularityTableModel>(race_, *den_, settings_, dialogs_, host_, current);
    return *ninki_;
  }
  // Unlike frmNinki the trio window takes no race card, so its horse choices come only from
  // SetChecked.
  TrioPopularityModel& Ninki3() {
    ninki3_ = std::make_unique<TrioPopularityModel>(race_, settings_, dialogs_, host_);
    return *ninki3_;
  }
  // Reads CurFuk3, so it is only usable once trio odds have loaded.
  int TrioIndexOf(int a, int b, int c) const { return TrioIndex(race_.CurFuk3->TrioOffsets(), a, b, c, n_); }

  fs::path copy_;
  Settings settings_;
  FakeDialogs dialogs_;
  RecordingHost host_;
  // One race state for the whole test: the reload test loads fresh readers into this same object
  // while both windows keep their references to it.
  RaceState race_;
  std::unique_ptr<RaceCardModel> den_;
  std::unique_ptr<PopularityTableModel> ninki_;
  std::unique_ptr<TrioPopularityModel> ninki3_;
  // Zero until Load runs; every table call takes the runner count from here.
  int n_ = 0;
};

// --- frmNinki ---------------------------------------------------------------------------------

TEST_F(PopularityTest, AxisViewSetsCaptionHeightPanelsAndTheToggles) {
  Load();
  ASSERT_EQ(n_, 18);
  PopularityTableModel& w = Ninki();
  // No table is built until one of the Show calls succeeds.
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::None);
  EXPECT_EQ(w.Panels()[0].text, "人気");
  EXPECT_EQ(w.WidthTwips(), 4695);
  EXPECT_EQ(w.HeightTwips(), 6305);
  // Reader errors are not shown by the Show call itself; Reported raises them, once, as the
  // reader-error test checks.
  ASSERT_TRUE(w.ShowAxisView(n_, 5));
  w.Reported();
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Axis);
  EXPECT_EQ(w.CurrentHorse(), 5);
  // The caption is made full-width as a whole: bracket, horse number and name.
  const std::string expectedCaption = ToFullWidth("3枠 5番 " + race_.CurDen->Bamei(5));
  EXPECT_EQ(w.Caption(), expectedCaption);
  EXPECT_EQ(w.HeightTwips(), 6815);  // 18 runners: the tall window
  EXPECT_EQ(w.WidthTwips(), 4695);
  ASSERT_EQ(w.Panels().size(), 4u);
  EXPECT_EQ(w.Panels()[0].text, DigitsToFullWidth(std::to_string(race_.CurWak->Ninki(5))) + "人気");
  EXPECT_EQ(w.Panels()[1].text, "単勝 " + race_.CurWak->Tan(5));
  EXPECT_EQ(w.Panels()[2].text, "複勝 " + race_.CurWak->FukL(5) + "-" + race_.CurWak->FukH(5));
  EXPECT_EQ(w.Panels()[3].text, race_.CurWak->GetOddsTime() + " 現在");
  EXPECT_EQ(w.Panels()[0].widthTwips, 800);
  EXPECT_EQ(w.Panels()[1].widthTwips, 1000);
  // The last panel fills what the window width leaves after 3240 twips: 4695 − 3240 = 1455 here,
  // and 5385 − 3240 = 2145 in the box view.
  EXPECT_EQ(w.Panels()[3].widthTwips, 4695 - 3240);
  EXPECT_TRUE(w.WinCheck().enabled);
  EXPECT_TRUE(w.PlaceCheck().enabled);
  EXPECT_EQ(w.WinCheck().caption, "単");
  EXPECT_EQ(w.PlaceCheck().tip, "複勝の買目チェック");

  const GridModel& g = w.Grid();
  EXPECT_EQ(g.ColumnCount(), 9);
  EXPECT_EQ(g.DataRowCount(), 18);
  EXPECT_EQ(g.CurrentHighlight(), std::optional<Rgb>(0x0000FF));
  EXPECT_EQ(g.Column(0).width, 500);
  EXPECT_EQ(g.Column(6).width, 700);
  EXPECT_EQ(HorizontalOf(g.Column(2).align), HorizontalAlign::Right);
  EXPECT_EQ(HorizontalOf(g.Column(7).align), HorizontalAlign::Centre);
  // Row 7 is horse 7: its quinella with the axis horse.
  EXPECT_EQ(g.Text(7, 2), race_.CurUma->Odds(PairIndex(5, 7, n_)));
  EXPECT_EQ(g.Text(7, 7), "05-07");
  // The exacta column is ordered with the axis horse first, 5 then 7, unlike the unordered
  // quinella.
  EXPECT_EQ(g.Text(7, 3), race_.CurTan->Odds(ExactaIndex(5, 7, n_)));
  // The axis horse's own row shows only its number.
  EXPECT_EQ(g.Text(5, 0), "5");
  // Column 0 of the axis row holds the number, and columns 1 to 8 are empty. This is why later
  // steps tests can find the axis horse by an empty odds cell.
  for (int c = 1; c < 9; ++c) EXPECT_EQ(g.Text(5, c), "") << c;
}

TEST_F(PopularityTest, BoxAndPopularityTablesSetTheirOwnWindowAndDisableTheToggles) {
  Load();
  PopularityTableModel& w = Ninki();
  // Three horses marked on the race card: three pairs, marks consumed.
  for (int row : {2, 5, 9}) den_->Grid().Press(row, 1, MouseButton::Left);
  ASSERT_EQ(den_->Grid().Cell(5, 1).back, 0xFFFF00u);
  // Three marked horses make C(3,2) = 3 pairs, listed in horse order, from 02-05 to 05-09.
  ASSERT_TRUE(w.ShowBoxView(n_));
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Box);
  EXPECT_EQ(w.Grid().DataRowCount(), 3);
  EXPECT_EQ(w.Grid().Text(0, 0), "No");
  EXPECT_EQ(w.Grid().Text(1, 7), "02-05");
  EXPECT_EQ(w.Grid().Text(3, 7), "05-09");
  // The box window height grows with its grid: 255 twips for each of four rows (header and three
  // pairs) plus 2225, which is 3245.
  EXPECT_EQ(w.HeightTwips(), 255 * 4 + 2225);
  EXPECT_EQ(w.WidthTwips(), 5385);
  EXPECT_EQ(w.Caption(), race_.CurWak->DateCaption());
  EXPECT_EQ(w.Panels()[0].text,
            std::string(Trim(race_.CurWak->Baba())) + std::string(Trim(race_.CurWak->Race())) + "R");
  EXPECT_EQ(w.Panels()[1].text, "発走 " + race_.CurDen->StartTime());
  EXPECT_EQ(w.Panels()[2].text, "取得 " + race_.CurWak->GetOddsTime());
  EXPECT_EQ(w.Panels()[3].text, race_.CurWak->Joken());
  EXPECT_EQ(w.Panels()[3].widthTwips, 5385 - 3240);
  EXPECT_FALSE(w.WinCheck().enabled);
  // Building the box view clears every mark on the card, whether or not the horse was marked.
  for (int row = 1; row <= n_; ++row) EXPECT_EQ(den_->Grid().Cell(row, 1).back, colour::kWhite) << row;

  // The demo race has exacta odds: the popularity table is the exacta-based one.
  ASSERT_TRUE(w.ShowPopularityView(n_));
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Popularity);
  // Every ordered pair of 18 runners: 18 × 17 = 306 exacta rows, ranked by exacta odds in column
  // 3.
  EXPECT_EQ(w.Grid().DataRowCount(), 18 * 17);
  EXPECT_EQ(w.Grid().Text(0, 0), "人気");
  EXPECT_EQ(w.Grid().Text(1, 0), "1");
  EXPECT_LE(NumericValue(w.Grid().Text(1, 3)), NumericValue(w.Grid().Text(2, 3)));
  EXPECT_EQ(w.HeightTwips(), 6560);
  EXPECT_EQ(w.WidthTwips(), 4965);
  EXPECT_EQ(w.Panels()[3].text, std::string(Trim(race_.CurDen->Joken())));
  EXPECT_FALSE(w.PlaceCheck().enabled);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// 断層 of the 人気順 table: a rank whose exacta odds are at least the ratio times those of the rank
// above gets the gap tint and the ratio in its tool tip; off, or in another table, none.
TEST_F(PopularityTest, GapsOfThePopularityOrderAreFlaggedAtTheChosenRatio) {
  Load();
  PopularityTableModel& w = Ninki();
  // The toggle needs the popularity table; before any table, and in the axis table, it is
  // disabled.
  EXPECT_FALSE(w.Enabled(PopularityCommand::ToggleGaps));  // no table yet
  ASSERT_TRUE(w.ShowPopularityView(n_));
  // Gaps start off, so nothing is flagged until the toggle runs.
  EXPECT_TRUE(w.GapRows().empty());
  ASSERT_TRUE(w.Enabled(PopularityCommand::ToggleGaps));
  w.Run(PopularityCommand::ToggleGaps);
  ASSERT_TRUE(w.GapsShown());
  // Recomputes the expected rows from the grid itself. A row is flagged when its exacta odds
  // divided by those of the row above reach the ratio, and the above > 0 guard skips a blank or
  // zero odds above. For example, 12.0 under 8.0 gives 1.5, which is flagged at 1.5 because the
  // test is >=.
  auto expected = [&](double ratio) {
    std::vector<int> rows;
    for (int row = 2; row <= w.Grid().DataRowCount(); ++row) {
      const double above = NumericValue(w.Grid().Text(row - 1, 3));
      if (above > 0 && NumericValue(w.Grid().Text(row, 3)) / above >= ratio) rows.push_back(row);
    }
    return rows;
  };
  const std::vector<int> atOneAndAHalf = expected(1.5);
  ASSERT_FALSE(atOneAndAHalf.empty());  // the low ranks of 306 exactas step apart
  EXPECT_EQ(w.GapRows(), atOneAndAHalf);
  const int flagged = atOneAndAHalf.front();
  EXPECT_EQ(w.Grid().Cell(flagged, 0).back, PopularityTableModel::kGapBack);
  // rfind with position 0 is a starts-with test: the tool tip opens with the gap text and then
  // carries the ratio.
  EXPECT_EQ(w.Grid().Cell(flagged, 0).toolTip.rfind("断層: 上の人気の ", 0), 0U);
  EXPECT_NE(w.Grid().Cell(1, 0).back, PopularityTableModel::kGapBack);

  // Each NextGapRatio step moves to the next ratio, and a higher ratio can only flag the same rows
  // or fewer.
  w.Run(PopularityCommand::NextGapRatio);  // 2.0: fewer or as many
  EXPECT_DOUBLE_EQ(w.GapRatio(), 2.0);
  EXPECT_EQ(w.GapRows(), expected(2.0));
  EXPECT_LE(w.GapRows().size(), atOneAndAHalf.size());

  w.Run(PopularityCommand::ToggleGaps);
  EXPECT_TRUE(w.GapRows().empty());
  EXPECT_NE(w.Grid().Cell(flagged, 0).back, PopularityTableModel::kGapBack);
  // The axis table has no popularity order: nothing is flagged there.
  w.SetGapsShown(true);
  ASSERT_TRUE(w.ShowAxisView(n_, 1));
  EXPECT_TRUE(w.GapRows().empty());
  EXPECT_FALSE(w.Enabled(PopularityCommand::ToggleGaps));
}

TEST_F(PopularityTest, BoxViewWithOneMarkedHorseShowsTheMessageAndConsumesTheMark) {
  Load();
  PopularityTableModel& w = Ninki();
  // A single marked horse is too few for a pair.
  den_->Grid().Press(4, 1, MouseButton::Left);
  EXPECT_FALSE(w.ShowBoxView(n_));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "馬番を２以上指定してください");
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
  // The mark is consumed even though the table was refused.
  EXPECT_EQ(den_->Grid().Cell(4, 1).back, colour::kWhite);
  // A refused box view leaves the window as it was, here with no table.
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::None);
}

TEST_F(PopularityTest, HorseStepsWrapAtBothEnds) {
  Load();
  struct Case {
    int from;
    PopularityCommand id;
    int to;
  };
  // Steps wrap: Next from 18 goes to 1 and Previous from 1 goes to 18, while First and Last jump
  // to the ends.
  const Case cases[] = {{18, PopularityCommand::NextHorse, 1}, {1, PopularityCommand::PreviousHorse, 18},
                        {5, PopularityCommand::NextHorse, 6},  {5, PopularityCommand::PreviousHorse, 4},
                        {7, PopularityCommand::FirstHorse, 1}, {7, PopularityCommand::LastHorse, 18}};
  for (const Case& c : cases) {
    // A fresh window for each case, so no case starts from another case's horse.
    PopularityTableModel& w = Ninki();
    ASSERT_TRUE(w.ShowAxisView(n_, c.from));
    // Run returns false for a step and true for Close, as the next test shows.
    EXPECT_FALSE(w.Run(c.id));
    EXPECT_EQ(w.CurrentHorse(), c.to) << c.from << " " << static_cast<int>(c.id);
    EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Axis);
    // The axis horse's own row is the empty one.
    EXPECT_EQ(w.Grid().Text(c.to, 2), "") << static_cast<int>(c.id);
    EXPECT_EQ(w.Caption().find(ToFullWidth(std::to_string(c.to) + "番")) != std::string::npos, true) << w.Caption();
  }
}

TEST_F(PopularityTest, StepsFollowTheAxisHorseAfterAnotherTableAndTheAxisMenu) {
  Load();
  // The window starts on horse 9 even though it opens in another table, and the axis menu takes
  // that horse.
  PopularityTableModel& w = Ninki(9);  // the pointer was over the race card row of horse 9
  ASSERT_TRUE(w.ShowPopularityView(n_));
  EXPECT_EQ(w.CurrentHorse(), 9);
  w.Run(PopularityCommand::ShowAxisView);
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Axis);
  EXPECT_EQ(w.CurrentHorse(), 9);
  w.Run(PopularityCommand::NextHorse);
  EXPECT_EQ(w.CurrentHorse(), 10);
  w.Run(PopularityCommand::ShowPopularityView);
  EXPECT_EQ(w.Shown(), PopularityTableModel::Table::Popularity);
  EXPECT_TRUE(w.Run(PopularityCommand::Close));
  // Close can be run more than once and still answers true.
  EXPECT_TRUE(w.Run(PopularityCommand::Close));
}

TEST_F(PopularityTest, AxisRowsFollowTheRaceCardOrder) {
  Load();
  // The header press sorts the race card by its win odds column. The axis table takes its row
  // order from the card, not from horse numbers.
  den_->Grid().SortOnHeaderPress(0, 9);  // the card sorted by win odds
  const std::vector<std::int16_t> horses = RaceCardHorses(den_->Grid());
  ASSERT_EQ(horses.size(), 18u);
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowAxisView(n_, 1));
  // Column 0 of each axis row holds the horse at the same position in the sorted card.
  for (int row = 1; row <= 18; ++row) EXPECT_EQ(Num(w.Grid().Text(row, 0)), horses[static_cast<std::size_t>(row - 1)]);
}

TEST_F(PopularityTest, WinAndPlaceTogglesAddTheBetsOfTheCurrentHorseAndClear) {
  Load();
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowAxisView(n_, 5));
  // Checking the win toggle adds the current horse's win bet on AddBets and then unchecks it.
  w.SetChecked(PopularityToggle::Win, true);
  w.Run(PopularityCommand::AddBets);
  ASSERT_EQ(host_.bets.size(), 1u);
  EXPECT_EQ(host_.bets[0], (Bet{"単勝", "5", "", "", race_.CurWak->Tan(5)}));
  EXPECT_FALSE(w.WinCheck().checked);
  // totals counts the bet-total updates, one for each AddBets call, however many bets it adds.
  EXPECT_EQ(host_.totals, 1);

  w.SetChecked(PopularityToggle::Win, true);
  w.SetChecked(PopularityToggle::Place, true);
  w.Grid().Press(7, 2, MouseButton::Left);
  // Bets come in a fixed order: win, place (at its lower odds, FukL), then the selected cells,
  // three bets from one call.
  w.AddBets();
  ASSERT_EQ(host_.bets.size(), 4u);
  EXPECT_EQ(host_.bets[1], (Bet{"単勝", "5", "", "", race_.CurWak->Tan(5)}));
  EXPECT_EQ(host_.bets[2], (Bet{"複勝", "5", "", "", race_.CurWak->FukL(5)}));
  EXPECT_EQ(host_.bets[3], (Bet{"馬連", "05", "07", "", race_.CurUma->Odds(PairIndex(5, 7, n_))}));
  EXPECT_FALSE(w.PlaceCheck().checked);
  // AddBets also clears the cell selection.
  EXPECT_FALSE(w.Grid().IsSelected(7, 2));
  EXPECT_EQ(host_.totals, 2);
}

TEST_F(PopularityTest, OnlyOddsCellsCanBeSelected) {
  Load();
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowAxisView(n_, 5));
  GridModel& g = w.Grid();
  // Row 7 has text in every column, so a cell that fails to select is refused for its column, not
  // because it is blank. Only the odds columns 1 to 5 accept it.
  for (int col = 0; col < 9; ++col) {
    ASSERT_FALSE(Trim(g.Text(7, col)).empty()) << col;
    g.Press(7, col, MouseButton::Left);
    EXPECT_EQ(g.IsSelected(7, col), col >= 1 && col <= 5) << col;
    if (col >= 1 && col <= 5) EXPECT_EQ(g.Cell(7, col).back, 0x00FFFFu);
  }
  // Here the right button does nothing; in the trio window it unselects.
  g.Press(7, 3, MouseButton::Right);  // the right button is ignored
  EXPECT_TRUE(g.IsSelected(7, 3));
  g.Press(7, 3, MouseButton::Left);
  EXPECT_FALSE(g.IsSelected(7, 3));
  EXPECT_EQ(g.Cell(7, 3).back, colour::kWhite);
  // Row 5 is the axis horse, so its odds cells are blank and cannot be selected.
  g.Press(5, 2, MouseButton::Left);  // a blank cell
  EXPECT_FALSE(g.IsSelected(5, 2));
}

TEST_F(PopularityTest, HeaderPressSortsTheRows) {
  Load();
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowAxisView(n_, 5));
  // A header press on column 2 sorts the rows by quinella odds, smallest first.
  w.Grid().Press(0, 2, MouseButton::Left);
  for (int row = 1; row < 17; ++row)
    EXPECT_LE(NumericValue(w.Grid().Text(row, 2)), NumericValue(w.Grid().Text(row + 1, 2))) << row;
  // The blank row of the axis horse sorts after every number, to row 18.
  EXPECT_EQ(w.Grid().Text(18, 2), "");  // the axis horse's row has no odds
}

// 買目追加 from each table and each odds column: one bet of the row's combination, its numbers
// from the label column, its odds the cell's text, and the reader's odds for those numbers.
TEST_F(PopularityTest, AddBetsFromEveryTableAndColumnGivesTheBetOfTheLabel) {
  Load();
  struct Case {
    const char* table;
    int col;
    const char* type;
  };
  // Box cases skip column 3, so the exacta column is checked only for the axis and popularity
  // tables.
  const Case cases[] = {
      {"axis", 1, "枠連"},       {"axis", 2, "馬連"},       {"axis", 3, "馬単"},       {"axis", 4, "ﾜｲﾄﾞ"},
      {"axis", 5, "ﾜｲﾄﾞ"},       {"box", 1, "枠連"},        {"box", 2, "馬連"},        {"box", 4, "ﾜｲﾄﾞ"},
      {"box", 5, "ﾜｲﾄﾞ"},        {"popularity", 1, "枠連"}, {"popularity", 2, "馬連"}, {"popularity", 3, "馬単"},
      {"popularity", 4, "ﾜｲﾄﾞ"}, {"popularity", 5, "ﾜｲﾄﾞ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " column " + std::to_string(c.col));
    PopularityTableModel& w = Ninki();
    const std::string table = c.table;
    if (table == "axis") {
      // Axis horse 12: row 2 is horse 2 because the card is unsorted.
      ASSERT_TRUE(w.ShowAxisView(n_, 12));
    } else if (table == "box") {
      // Marks on horses 3, 12 and 16; ShowBoxView consumes them, so each box case marks again.
      for (int row : {3, 12, 16}) den_->Grid().Press(row, 1, MouseButton::Left);
      ASSERT_TRUE(w.ShowBoxView(n_));
    } else {
      ASSERT_TRUE(w.ShowPopularityView(n_));
    }
    const int row = 2;
    ASSERT_FALSE(Trim(w.Grid().Text(row, c.col)).empty());
    w.Grid().Press(row, c.col, MouseButton::Left);
    // The press adds nothing by itself; clearing here leaves only the bets from this AddBets.
    host_.bets.clear();
    w.AddBets();
    ASSERT_EQ(host_.bets.size(), 1u);
    const Bet& bet = host_.bets[0];
    EXPECT_EQ(bet.type, c.type);
    EXPECT_EQ(bet.third, "");
    EXPECT_EQ(bet.odds, w.Grid().Text(row, c.col));
    EXPECT_FALSE(w.Grid().IsSelected(row, c.col));
    const int a = Num(bet.first), b = Num(bet.second);
    if (table == "axis") {
      // Row 2 is horse 2 with the axis horse 12.
      if (c.col == 1) {
        // Bracket numbers come smallest first. Both are worked out from the horse numbers and the
        // runner count.
        EXPECT_EQ(bet.first, std::to_string(std::min(BracketOf(2, n_), BracketOf(12, n_))));
        EXPECT_EQ(bet.second, std::to_string(std::max(BracketOf(2, n_), BracketOf(12, n_))));
      } else if (c.col == 3) {
        EXPECT_EQ(bet.first, "12");
        EXPECT_EQ(bet.second, "02");
      } else {
        EXPECT_EQ(bet.first, "02");
        EXPECT_EQ(bet.second, "12");
      }
    }
    // The odds of the named combination, read from the readers.
    switch (c.col) {
      case 1:
        // Bracket odds texts carry padding (the bet list below keeps a trailing space), so both
        // sides are trimmed.
        EXPECT_EQ(Trim(bet.odds), Trim(race_.CurWak->Odds(BracketPairIndex(a, b))));
        break;
      case 2:
        EXPECT_EQ(bet.odds, race_.CurUma->Odds(PairIndex(a, b, n_)));
        break;
      case 3:
        EXPECT_EQ(bet.odds, race_.CurTan->Odds(ExactaIndex(a, b, n_)));
        break;
      case 4:
        EXPECT_EQ(bet.odds, race_.CurUma->WideL(PairIndex(a, b, n_)));
        break;
      case 5:
        EXPECT_EQ(bet.odds, race_.CurUma->WideH(PairIndex(a, b, n_)));
        break;
    }
  }
}

// The bet list itself: each table's bet as the list keeps it (numbers ordered as the bet type
// wants them), for the axis view of horse 12 and its row of horse 2 (brackets 6 and 1).
class BetListHost : public RaceCardHost {
 public:
  // Sends each window bet into a real BetDesk under one fixed race, so the test sees the rows the
  // bet list keeps rather than the raw host calls.
  BetListHost(BetDesk& desk, BetRace race) : desk_(desk), race_(std::move(race)) {}
  int RaceEntry() const override { return 10; }
  int RaceEntryCount() const override { return 13; }
  // Race entry choice is ignored; RaceEntry and RaceEntryCount only give fixed answers.
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view type, std::string_view first, std::string_view second, std::string_view third,
              std::string_view odds) override {
    return desk_.AddBet(race_, type, first, second, third, odds);
  }
  void UpdateBetTotals() override { desk_.UpdateBetTotals(); }

 private:
  BetDesk& desk_;
  BetRace race_;
};

TEST_F(PopularityTest, EachBetEndsInTheBetListAsMeant) {
  Load();
  FakeBeeper beeper;
  // The desk's amount text: every row it adds carries "200".
  std::string money = "200";
  BetDesk desk(dialogs_, beeper, money);
  // The race text "10" here is what each stored row reports as its race.
  BetListHost host(desk, BetRace{"東京", "10", "caption"});
  const pWak& wak = *race_.CurWak;
  // One unordered pair index serves both the quinella and the two wide cases.
  const int pair = PairIndex(2, 12, n_);
  struct Case {
    const char* what;
    std::function<void(PopularityTableModel&, GridModel&)> choose;
    Bet expected;
  };
  // Compared with the host calls in the earlier test ("02", "12" and "12", "02"), the desk keeps
  // horse numbers without the leading zero, keeps the exacta order 12 then 2, and keeps the
  // bracket odds with a trailing space.
  const Case cases[] = {
      {"単",
       [](PopularityTableModel& w, GridModel&) { w.SetChecked(PopularityToggle::Win, true); },
       {"単勝", "12", "", "", wak.Tan(12)}},
      {"複",
       [](PopularityTableModel& w, GridModel&) { w.SetChecked(PopularityToggle::Place, true); },
       {"複勝", "12", "", "", wak.FukL(12)}},
      {"枠連",
       [](PopularityTableModel&, GridModel& g) { g.Press(2, 1, MouseButton::Left); },
       {"枠連", "1", "6", "", wak.Odds(BracketPairIndex(1, 6)) + " "}},
      {"馬連",
       [](PopularityTableModel&, GridModel& g) { g.Press(2, 2, MouseButton::Left); },
       {"馬連", "2", "12", "", race_.CurUma->Odds(pair)}},
      {"馬単",
       [](PopularityTableModel&, GridModel& g) { g.Press(2, 3, MouseButton::Left); },
       {"馬単", "12", "2", "", race_.CurTan->Odds(ExactaIndex(12, 2, n_))}},
      {"ﾜｲﾄﾞL",
       [](PopularityTableModel&, GridModel& g) { g.Press(2, 4, MouseButton::Left); },
       {"ﾜｲﾄﾞ", "2", "12", "", race_.CurUma->WideL(pair)}},
      {"ﾜｲﾄﾞH",
       [](PopularityTableModel&, GridModel& g) { g.Press(2, 5, MouseButton::Left); },
       {"ﾜｲﾄﾞ", "2", "12", "", race_.CurUma->WideH(pair)}},
  };
  // The bracket case expects brackets 1 and 6; these checks fail first if the runner count changes
  // them.
  ASSERT_EQ(BracketOf(2, n_), 1);
  ASSERT_EQ(BracketOf(12, n_), 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.List().Clear();
    // Built on BetListHost, not on host_, so AddBets reaches the desk.
    PopularityTableModel w(race_, *den_, settings_, dialogs_, host, 1);
    ASSERT_TRUE(w.ShowAxisView(n_, 12));
    c.choose(w, w.Grid());
    w.AddBets();
    ASSERT_EQ(desk.List().Size(), 1u);
    const BetRow& row = desk.List().At(0);
    EXPECT_EQ((Bet{row.betType, row.first, row.second, row.third, row.odds}), c.expected);
    EXPECT_EQ(row.amount, "200");
    EXPECT_EQ(row.race, "10");
  }

  // A trio from the trio window: the numbers of its label in order.
  desk.List().Clear();
  TrioPopularityModel trio(race_, settings_, dialogs_, host);
  // SetChecked takes a zero-based index, so horse 12 is index 11. The choice order 12, 7, 3 does
  // not carry into the label.
  for (int horse : {12, 7, 3}) trio.SetChecked(horse - 1, true);
  trio.Run(TrioPopularityCommand::ShowBoxTable);
  trio.Grid().Press(1, 2, MouseButton::Left);
  // The trio label is sorted and zero-padded, and the desk keeps that form: "03", "07", "12".
  trio.AddBets();
  ASSERT_EQ(desk.List().Size(), 1u);
  const BetRow& row = desk.List().At(0);
  EXPECT_EQ((Bet{row.betType, row.first, row.second, row.third, row.odds}),
            (Bet{"３連複", "03", "07", "12", race_.CurFuk3->Odds(TrioIndexOf(3, 7, 12))}));
}

TEST_F(PopularityTest, WideLowerCellOfThePopularityListAddsAWideBetAtTheLowerOdds) {
  Load();
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowPopularityView(n_));
  // Row 1 is the most popular exacta; its label is "aa-bb", five characters.
  const std::string pair = w.Grid().Text(1, 7);
  ASSERT_EQ(pair.size(), 5u);
  w.Grid().Press(1, 4, MouseButton::Left);
  // Column 4 is the lower wide odds; the bet is a wide bet with the two label numbers and WideL of
  // their pair.
  w.Run(PopularityCommand::AddBets);
  const int a = Num(pair.substr(0, 2)), b = Num(pair.substr(3, 2));
  ASSERT_EQ(host_.bets.size(), 1u);
  EXPECT_EQ(host_.bets[0],
            (Bet{"ﾜｲﾄﾞ", pair.substr(0, 2), pair.substr(3, 2), "", race_.CurUma->WideL(PairIndex(a, b, n_))}));
}

TEST_F(PopularityTest, ReaderErrorsAreReportedOnceUnderTheTablesTitle) {
  const fs::path day = CopyDay();
  // Without the quinella file the exacta odds still load, so the table builds with blank quinella
  // cells.
  fs::remove(day / "Uo-57A.jra");  // exacta odds without quinella odds
  Load(day);
  ASSERT_FALSE(race_.UmaLoaded);
  PopularityTableModel& w = Ninki();
  ASSERT_TRUE(w.ShowPopularityView(n_));
  // Building the table raises no dialog; the error waits for Reported.
  EXPECT_TRUE(dialogs_.messages.empty());
  w.Reported();
  // A second Reported adds nothing: the error is shown once.
  w.Reported();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("人気オッズ Err 53 ", 0), 0u) << dialogs_.messages[0].text;
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(w.Grid().Text(1, 2), "");  // the quinella cells stay empty
  EXPECT_FALSE(Trim(w.Grid().Text(1, 3)).empty());
}

TEST_F(PopularityTest, ClosingStoresThePositionWithNegativeValuesAsZero) {
  Load();
  settings_.frmNinkiTop = 300;
  settings_.frmNinkiLeft = 450;
  PopularityTableModel& w = Ninki();
  EXPECT_EQ(w.TopTwips(), 300);
  EXPECT_EQ(w.LeftTwips(), 450);
  // A minimized window's position is not stored.
  w.Closing(WindowShowState::Minimized, 900, 900);
  EXPECT_EQ(settings_.frmNinkiTop, 300);
  // Stored as given when normal, except that a negative value is stored as zero. The trio window
  // keeps negatives instead.
  w.Closing(WindowShowState::Normal, -120, 1500);
  EXPECT_EQ(settings_.frmNinkiTop, 0);
  EXPECT_EQ(settings_.frmNinkiLeft, 1500);
}

// --- frmNinki3 --------------------------------------------------------------------------------

TEST_F(PopularityTest, TrioWindowOpensOnThePopularityListSortedByOdds) {
  Load();
  TrioPopularityModel& w = Ninki3();
  EXPECT_EQ(w.Caption(), "３連複");
  EXPECT_EQ(w.WidthTwips(), 3760);
  EXPECT_EQ(w.HeightTwips(), 5025);
  // One check box for each runner, its text right-aligned to two characters: " 7" and "12".
  ASSERT_EQ(w.Horses().size(), 18u);
  EXPECT_EQ(w.Horses()[6].text, " 7");
  EXPECT_EQ(w.Horses()[11].text, "12");
  EXPECT_EQ(w.Shown(), TrioPopularityModel::Table::Popularity);
  const GridModel& g = w.Grid();
  ASSERT_EQ(g.ColumnCount(), 3);
  EXPECT_EQ(g.Text(0, 0), "番号");
  EXPECT_EQ(g.Text(0, 1), "馬番");
  EXPECT_EQ(g.Text(0, 2), "オッズ");
  EXPECT_EQ(g.Column(1).width, 1000);
  EXPECT_EQ(HorizontalOf(g.Column(2).align), HorizontalAlign::Right);
  // C(18,3) = 816 trios.
  ASSERT_EQ(g.DataRowCount(), 816);
  for (int row = 1; row <= 816; ++row) {
    const int k = Num(g.Text(row, 0));
    // Sorting keeps each row's entry number in column 0, so the label and odds for number k still
    // match the reader's entry k.
    ASSERT_EQ(g.Text(row, 1), race_.CurFuk3->UmaRen(k)) << row;  // each row keeps its entry number
    ASSERT_EQ(g.Text(row, 2), race_.CurFuk3->Odds(k)) << row;
    if (row > 1) ASSERT_LE(NumericValue(g.Text(row - 1, 2)), NumericValue(g.Text(row, 2))) << row;
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PopularityTest, TrioAxisTableUsesTheFirstTwoChosenHorses) {
  Load();
  TrioPopularityModel& w = Ninki3();
  for (int horse : {3, 7, 12}) w.SetChecked(horse - 1, true);
  // ChosenHorses is in horse order.
  EXPECT_EQ(w.ChosenHorses(), (std::vector<int>{3, 7, 12}));
  w.Run(TrioPopularityCommand::ShowAxisTable);
  EXPECT_EQ(w.Shown(), TrioPopularityModel::Table::Axis);
  const GridModel& g = w.Grid();
  // The axis is the first two chosen horses, 3 and 7. Every other horse makes a third, 18 − 2 = 16
  // rows, in horse order and numbered from 1. Horse 12, though checked, is just one of those rows.
  ASSERT_EQ(g.DataRowCount(), 16);
  int row = 0;
  for (int j = 1; j <= 18; ++j) {
    if (j == 3 || j == 7) continue;
    ++row;
    EXPECT_EQ(g.Text(row, 0), std::to_string(row));
    EXPECT_EQ(g.Text(row, 1), race_.CurFuk3->UmaRen(TrioIndexOf(3, 7, j))) << j;
    EXPECT_EQ(g.Text(row, 2), race_.CurFuk3->Odds(TrioIndexOf(3, 7, j))) << j;
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PopularityTest, TrioTablesWithTooFewChosenHorses) {
  Load();
  TrioPopularityModel& w = Ninki3();
  w.SetChecked(4, true);
  // With one horse each table is refused with its own message: the axis table asks for two horses,
  // the box table for two or more.
  w.Run(TrioPopularityCommand::ShowAxisTable);
  w.Run(TrioPopularityCommand::ShowBoxTable);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[0].text, "馬番を２頭指定してください");
  EXPECT_EQ(dialogs_.messages[1].text, "馬番を２以上指定してください");
  EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::Error);
  // The table stays as it was.
  EXPECT_EQ(w.Shown(), TrioPopularityModel::Table::Popularity);
  EXPECT_EQ(w.Grid().DataRowCount(), 816);

  // Exactly two: an empty box table and no message.
  w.SetChecked(9, true);
  w.Run(TrioPopularityCommand::ShowBoxTable);
  EXPECT_EQ(w.Shown(), TrioPopularityModel::Table::Box);
  EXPECT_EQ(w.Grid().DataRowCount(), 0);
  EXPECT_EQ(dialogs_.messages.size(), 2u);

  // Four: four trios in list order.
  w.SetChecked(0, true);
  w.SetChecked(17, true);
  w.Run(TrioPopularityCommand::ShowBoxTable);
  ASSERT_EQ(w.Grid().DataRowCount(), 4);
  EXPECT_EQ(w.Grid().Text(1, 1), "01-05-10");
  EXPECT_EQ(w.Grid().Text(4, 1), "05-10-18");

  w.Run(TrioPopularityCommand::UncheckAll);
  EXPECT_TRUE(w.ChosenHorses().empty());
}

TEST_F(PopularityTest, TrioAddBetsSelectionAndTheRightButton) {
  Load();
  TrioPopularityModel& w = Ninki3();
  for (int horse : {12, 3, 7}) w.SetChecked(horse - 1, true);
  w.Run(TrioPopularityCommand::ShowBoxTable);
  ASSERT_EQ(w.Grid().DataRowCount(), 1);
  GridModel& g = w.Grid();
  // Column 0 holds the entry number and cannot be selected.
  g.Press(1, 0, MouseButton::Left);  // the number column cannot be selected
  EXPECT_FALSE(g.IsSelected(1, 0));
  g.Press(1, 1, MouseButton::Left);
  g.Press(1, 2, MouseButton::Left);
  EXPECT_TRUE(g.IsSelected(1, 1));
  // Unlike frmNinki, the right button here unselects a cell.
  g.Press(1, 2, MouseButton::Right);  // the right button unselects
  EXPECT_FALSE(g.IsSelected(1, 2));
  g.Press(1, 2, MouseButton::Left);
  w.Run(TrioPopularityCommand::AddBets);
  const std::string odds = race_.CurFuk3->Odds(TrioIndexOf(3, 7, 12));
  // The label cell and the odds cell of one row are both selected, so the same trio is added
  // twice.
  ASSERT_EQ(host_.bets.size(), 2u);  // label and odds cells: two bets
  EXPECT_EQ(host_.bets[0], (Bet{"３連複", "03", "07", "12", odds}));
  EXPECT_EQ(host_.bets[1], host_.bets[0]);
  EXPECT_EQ(host_.totals, 1);
  EXPECT_TRUE(g.SelectedCells().empty());
  // With the selection cleared, AddBets adds no bet but still counts one total update.
  w.Run(TrioPopularityCommand::AddBets);
  EXPECT_EQ(host_.bets.size(), 2u);
  EXPECT_EQ(host_.totals, 2);
}

TEST_F(PopularityTest, TrioOddsTextsThatAreNotNumbers) {
  const fs::path day = CopyDay();
  const fs::path trio = day / "Yo-57A.jra";
  std::string bytes = Bytes(trio);
  // Entry k's odds are a 6-byte field at 142 + 15 × (k − 1) + 9. Entry 1 is at 151, and entry 816
  // at 12376.
  auto odds = [](int k) { return static_cast<std::size_t>(142 + 15 * (k - 1) + 9); };
  // The file must hold the last entry's whole field before any entry is rewritten.
  ASSERT_GT(bytes.size(), odds(816) + 6);
  // Entries 1, 2 and 3 get a non-numeric text, a blank field and a malformed number.
  bytes.replace(odds(1), 6, "  \xC4\xD8\xB9\xBC");  // ﾄﾘｹｼ
  bytes.replace(odds(2), 6, "      ");
  bytes.replace(odds(3), 6, "   x.y");
  Write(trio, bytes);
  Load(day);
  ASSERT_TRUE(race_.Fuk3Loaded);
  // The reader passes the text through as is; only the window decides how to sort it and whether
  // it can be selected.
  ASSERT_EQ(Trim(race_.CurFuk3->Odds(1)), "ﾄﾘｹｼ");
  TrioPopularityModel& w = Ninki3();
  GridModel& g = w.Grid();
  ASSERT_EQ(g.DataRowCount(), 816);
  // Numbers first, then the other texts by code, blank odds last.
  EXPECT_EQ(g.Text(816, 0), "2");
  EXPECT_EQ(g.Text(815, 0), "1");  // ﾄﾘｹｼ (half-width katakana) after "x.y"
  EXPECT_EQ(g.Text(814, 0), "3");
  // The ﾄﾘｹｼ row cannot be selected in either column; the others can.
  g.Press(815, 1, MouseButton::Left);
  g.Press(815, 2, MouseButton::Left);
  EXPECT_TRUE(g.SelectedCells().empty());
  g.Press(816, 2, MouseButton::Left);  // a blank odds cell
  EXPECT_FALSE(g.IsSelected(816, 2));
  g.Press(814, 2, MouseButton::Left);
  EXPECT_TRUE(g.IsSelected(814, 2));
}

TEST_F(PopularityTest, TrioWindowWithoutTrioOddsStaysEmpty) {
  const fs::path day = CopyDay();
  // Without the trio file the window stays empty. Every table command is then a silent no-op and
  // Shown stays None.
  fs::remove(day / "Yo-57A.jra");
  Load(day);
  ASSERT_FALSE(race_.Fuk3Loaded);
  TrioPopularityModel& w = Ninki3();
  EXPECT_EQ(w.Grid().DataRowCount(), 0);
  for (int horse : {1, 2, 3}) w.SetChecked(horse - 1, true);
  for (TrioPopularityCommand id : {TrioPopularityCommand::ShowAxisTable, TrioPopularityCommand::ShowBoxTable,
                                   TrioPopularityCommand::ShowPopularityList})
    w.Run(id);
  EXPECT_EQ(w.Grid().DataRowCount(), 0);
  EXPECT_EQ(w.Shown(), TrioPopularityModel::Table::None);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// A live reload of the race (fresh readers in the same race state): the box tables are made again
// from the fresh odds for the horses they were made of (the race-card marks and the trio list
// have changed since), the selected combinations stay selected, and no message is shown.
TEST_F(PopularityTest, AReloadRemakesTheBoxTablesFromTheFreshOddsForTheSameHorses) {
  const fs::path day = CopyDay();
  Load(day);
  PopularityTableModel& pairs = Ninki();
  // The marks on horses 2, 5 and 9 are consumed by ShowBoxView, so the reload cannot rebuild from
  // the card.
  for (int row : {2, 5, 9}) den_->Grid().Press(row, 1, MouseButton::Left);
  ASSERT_TRUE(pairs.ShowBoxView(n_));
  ASSERT_EQ(pairs.Grid().Text(3, 7), "05-09");
  pairs.Grid().Press(3, 2, MouseButton::Left);
  ASSERT_TRUE(pairs.Grid().IsSelected(3, 2));
  TrioPopularityModel& trios = Ninki3();
  for (int horse : {3, 7, 12, 15}) trios.SetChecked(horse - 1, true);
  trios.Run(TrioPopularityCommand::ShowBoxTable);
  ASSERT_EQ(trios.Grid().DataRowCount(), 4);
  const std::string trio = trios.Grid().Text(2, 1);
  trios.Grid().Press(2, 2, MouseButton::Left);
  // Unchecking after building shows that the reload uses the horses the box was made from, not the
  // current choices.
  trios.UncheckAll();

  // Every quinella and trio odds moves by 3.0.
  auto rewrite = [](const fs::path& file, std::size_t first, std::size_t step, int count) {
    std::string bytes = Bytes(file);
    for (int k = 0; k < count; ++k) {
      const std::size_t at = first + step * static_cast<std::size_t>(k);
      const std::string_view old = Trim(std::string_view(bytes).substr(at, 6));
      if (!IsNumberText(old) || NumericValue(old) <= 0 || NumericValue(old) > 9990) continue;
      char text[8];
      std::snprintf(text, sizeof text, "%6.1f", NumericValue(old) + 3.0);
      bytes.replace(at, 6, text);
    }
    Write(file, bytes);
  };
  // 153 = C(18,2) quinella pairs; 816 trios come next.
  rewrite(day / "Uo-57A.jra", 144 + 7, 25, 153);
  rewrite(day / "Yo-57A.jra", 142 + 9, 15, 816);
  const std::string folder = day.string() + "/";
  // Fresh readers go into the same race state the windows hold, and then each window is told to
  // reload.
  LoadRace(race_, kRace, false, RaceFolders{folder, folder, 0});
  pairs.Reload();
  trios.Reload();

  ASSERT_EQ(pairs.Grid().DataRowCount(), 3);
  for (int r = 1; r <= 3; ++r) {
    const std::string pair = pairs.Grid().Text(r, 7);
    // The row's pair is read back from its label, so the check holds whatever order the rebuilt
    // rows take.
    const int index = PairIndex(Num(pair.substr(0, 2)), Num(pair.substr(3, 2)), n_);
    EXPECT_EQ(Trim(pairs.Grid().Text(r, 2)), Trim(race_.CurUma->Odds(index))) << pair;
  }
  // The selection follows the combination, 05-09 in the quinella column, not the row number.
  ASSERT_EQ(pairs.Grid().SelectedCells().size(), 1u);
  EXPECT_EQ(pairs.Grid().Text(pairs.Grid().SelectedCells()[0].row, 7), "05-09");
  EXPECT_EQ(pairs.Grid().SelectedCells()[0].col, 2);

  ASSERT_EQ(trios.Grid().DataRowCount(), 4);
  for (int r = 1; r <= 4; ++r) {
    const std::string label = trios.Grid().Text(r, 1);
    const int index = TrioIndexOf(Num(label.substr(0, 2)), Num(label.substr(3, 2)), Num(label.substr(6, 2)));
    EXPECT_EQ(trios.Grid().Text(r, 2), race_.CurFuk3->Odds(index)) << label;
  }
  ASSERT_EQ(trios.Grid().SelectedCells().size(), 1u);
  EXPECT_EQ(trios.Grid().Text(trios.Grid().SelectedCells()[0].row, 1), trio);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PopularityTest, TrioHeaderPressSortsAndClosingStoresNegativePositions) {
  Load();
  settings_.frmUf3Top = -45;
  TrioPopularityModel& w = Ninki3();
  EXPECT_EQ(w.TopTwips(), -45);
  // A header press on the label column sorts by label text, from 01-02-03 to 16-17-18.
  w.Grid().Press(0, 1, MouseButton::Left);
  EXPECT_EQ(w.Grid().Text(1, 1), "01-02-03");
  EXPECT_EQ(w.Grid().Text(816, 1), "16-17-18");
  EXPECT_TRUE(w.Run(TrioPopularityCommand::Close));
  // Negative positions are stored unchanged here, unlike frmNinki's clamp to zero.
  w.Closing(WindowShowState::Normal, -300, -15);
  EXPECT_EQ(settings_.frmUf3Top, -300);
  EXPECT_EQ(settings_.frmUf3Left, -15);
  // A maximized window's position is not stored.
  w.Closing(WindowShowState::Maximized, 10, 10);
  EXPECT_EQ(settings_.frmUf3Top, -300);
}

}  // namespace
}  // namespace tw
