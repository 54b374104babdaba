/*
 * Tests DayVerificationModel, the window over a batch report, using a real BatchRunner run on the
 * demo folder and a BetDesk that takes the bets. SetUp runs the main model's quinella batch over
 * the 24 demo races. It then builds the model with ZenServices callbacks that supply the batch
 * table, the PAT type and the program folder, forward bets to the desk and count race-card closes
 * and total updates. Finally it shows the filled content. The tests cover the caption, grid and
 * panel layout, the menu states, colour cycling by mouse and by command, and turning coloured
 * picks into bets for each report kind. They also cover tool tips, CSV export and storing the
 * window's top edge.
 */
#include "windows/day_verification/day_verification_model.h"
#include <optional>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "base/text/width.h"
#include "bets/bet_desk.h"
#include "patdata/meetings/meetings.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_progress.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The demo day run through the batch (本紙, PAT folder) into a batch window with frmZen over it,
// the main window's bet desk taking the bets.
class ZenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, including the Txt subfolder that ExportCsv writes into.
    folder_ = fs::temp_directory_path() / ("tw_zen_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Txt");
    const std::string demo = std::string(TW_DEMO_DIR) + "/";
    RaceFolders folders;
    folders.OddsDir = demo;
    folders.PatType = 0;
    runner_ = std::make_unique<BatchRunner>(folders);
    MeetingTable meetings;
    LoadMeetingsFromReports(meetings, demo);
    BatchSources sources;
    sources.meetings = BatchMeetingsOf(meetings);
    sources.dialogs = &dialogs_;
    sources.progress = &progress_;
    // Fills both the runner's table and window_. Rows 1 to 12 are 東京 races and 13 to 24 are 京都
    // races.
    ASSERT_TRUE(StartBatch(*runner_, BatchModel::Hon, 0, ReportKind::Quinella, sources, window_));
    ASSERT_EQ(Table().BatchCount(), 24);

    // This value comes back as TopTwips in the first test.
    settings_.frmZenTop = 1200;
    ZenServices services;
    // The table is handed over through a lambda, so the model reads the runner's table at each
    // call.
    services.table = [this] { return &runner_->Table(); };
    // patType_ is read at each call, so a test can change it between commands.
    services.patType = [this] { return patType_; };
    services.programFolder = folder_;
    services.closeRaceCard = [this] { ++raceCardCloses_; };
    services.appendBatchBet = [this](const BetRace& race, std::string_view type, std::string_view a, std::string_view b,
                                     std::string_view c,
                                     std::string_view odds) { return desk_.AppendBatchBet(race, type, a, b, c, odds); };
    services.updateBetTotals = [this] { ++totals_; };
    zen_ = std::make_unique<DayVerificationModel>(settings_, dialogs_, services);
    zen_->Show(window_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  const BatchTable& Table() const { return runner_->Table(); }
  // Takes a 1-based grid row: grid row 1 is record 0, because grid row 0 is the header.
  const BatchRecord& Rec(int row) const { return Table().Records[static_cast<std::size_t>(row - 1)]; }
  Rgb Back(int row, int col) const { return zen_->Detail().Cell(row, col).back; }
  // Menus() builds the menus afresh: the items are copied out.
  std::optional<MenuItem> Menu(const std::string& name) const {
    const auto menus = zen_->Menus();
    const MenuItem* found = FindMenu(menus, name);
    return found ? std::optional<MenuItem>(*found) : std::nullopt;
  }
  std::optional<MenuItem> Menu(DayVerificationCommand command) const {
    const auto menus = zen_->Menus();
    const MenuItem* found = FindMenuItem(menus, static_cast<int>(command));
    return found ? std::optional<MenuItem>(*found) : std::nullopt;
  }

  fs::path folder_;
  FakeDialogs dialogs_;
  FakeProgress progress_;
  FakeBeeper beeper_;
  std::string money_ = "100";
  // Members are built in declaration order, so dialogs_, beeper_ and money_ exist before desk_ is
  // built from them. money_ becomes each bet's amount.
  BetDesk desk_{dialogs_, beeper_, money_};
  Settings settings_;
  std::unique_ptr<BatchRunner> runner_;
  DayVerificationContent window_;
  std::unique_ptr<DayVerificationModel> zen_;
  int raceCardCloses_ = 0;
  int totals_ = 0;
  int patType_ = 0;
};

TEST_F(ZenTest, ShowsTheReportWithCaptionMenusPanelsAndPosition) {
  EXPECT_EQ(zen_->Caption(), "本紙予想");
  // Twenty-five rows are the header plus the 24 records.
  EXPECT_EQ(zen_->Detail().RowCount(), 25);
  EXPECT_EQ(zen_->Detail().ColumnCount(), 31);
  EXPECT_EQ(zen_->Detail().Text(0, 12), "馬連");
  ASSERT_EQ(window_.report.groups.size(), 2u);
  EXPECT_EQ(zen_->Summary().RowCount(), 4);  // header, 東京, 京都, 合計
  EXPECT_EQ(zen_->Summary().Text(1, 0), "東京");
  EXPECT_EQ(zen_->Summary().Text(3, 0), "合計");
  ASSERT_EQ(zen_->Panels().size(), 6u);
  // The first three panels are 1800 twips wide and the last three 1500.
  const int widths[] = {1800, 1800, 1800, 1500, 1500, 1500};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(zen_->Panels()[i].text, window_.report.status[i]);
    EXPECT_EQ(zen_->Panels()[i].widthTwips, widths[i]);
    EXPECT_EQ(zen_->Panels()[i].alignment, PanelAlignment::Centre);
  }
  EXPECT_EQ(zen_->Panels()[0].text.rfind("的中額 ", 0), 0u);
  EXPECT_TRUE(Menu("MainPredictionMenu")->enabled);
  EXPECT_FALSE(Menu("LongshotPredictionMenu")->enabled);
  // With the content shown, the other model's report items are disabled while the main model's
  // items are enabled.
  EXPECT_FALSE(Menu(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Trio))->enabled);
  EXPECT_TRUE(Menu(DayVerificationModel::ReportCommand(BatchModel::Hon, ReportKind::Trio))->enabled);
  EXPECT_EQ(zen_->WidthTwips(), 12000);
  EXPECT_EQ(zen_->HeightTwips(), 6045);
  EXPECT_EQ(zen_->LeftTwips(), 1);
  EXPECT_EQ(zen_->TopTwips(), 1200);
}

TEST_F(ZenTest, BeforeAnyReportThePanelsHaveTheirNames) {
  // Empty services are enough, because nothing is shown yet.
  DayVerificationModel fresh(settings_, dialogs_, ZenServices{});
  const char* names[] = {"的中額", "購入額", "利益額", "的中率", "回収率", "軸馬率"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fresh.Panels()[i].text, names[i]);
  EXPECT_EQ(fresh.Summary().RowCount(), 1);
  EXPECT_EQ(fresh.Summary().Text(0, 1), "的中額");
}

TEST_F(ZenTest, ColourCommandsColourEveryNonemptyPick) {
  struct Case {
    DayVerificationCommand id;
    Rgb colour;
  };
  for (const Case& c :
       {Case{DayVerificationCommand::ColourQuinella, 0xC0FFC0}, Case{DayVerificationCommand::ColourWide, 0xFFC080},
        Case{DayVerificationCommand::ClearColour, 0xFFFFFF}}) {
    // These colour commands return false, unlike Close in the last test.
    EXPECT_FALSE(zen_->Run(c.id));
    int coloured = 0;
    // Columns 3 to 10 hold the picks. Empty cells are skipped, and more than one coloured cell per
    // race is expected overall.
    for (int r = 1; r <= 24; ++r)
      for (int col = 3; col <= 10; ++col) {
        if (zen_->Detail().Text(r, col).empty()) continue;
        EXPECT_EQ(Back(r, col), c.colour) << static_cast<int>(c.id) << " " << r << "," << col;
        ++coloured;
      }
    EXPECT_GT(coloured, 24) << static_cast<int>(c.id);
  }
}

TEST_F(ZenTest, RowAndCellClicksCycleTheColours) {
  GridModel& grid = zen_->Detail();
  // Race-number column: the row's picks follow, the axis column does not.
  const Rgb axisBefore = Back(1, 2);
  // Each left press on the race-number column moves the row's picks one step: green, orange,
  // white, then green again.
  const Rgb cycle[] = {0xC0FFC0, 0xFFC080, 0xFFFFFF, 0xC0FFC0};
  for (Rgb expected : cycle) {
    grid.Press(1, 1, MouseButton::Left);
    EXPECT_EQ(Back(1, 1), expected);
    EXPECT_EQ(Back(1, 3), expected);
    EXPECT_EQ(Back(1, 10), expected);
  }
  EXPECT_EQ(Back(1, 2), axisBefore);
  // A right press sets the row back to white.
  grid.Press(1, 1, MouseButton::Right);
  EXPECT_EQ(Back(1, 1), 0xFFFFFFu);
  EXPECT_EQ(Back(1, 5), 0xFFFFFFu);
  // Single cells of columns 2..8.
  grid.Press(2, 4, MouseButton::Left);
  EXPECT_EQ(Back(2, 4), 0xC0FFC0u);
  grid.Press(2, 4, MouseButton::Left);
  EXPECT_EQ(Back(2, 4), 0xFFC080u);
  grid.Press(2, 4, MouseButton::Right);
  EXPECT_EQ(Back(2, 4), 0xFFFFFFu);
  // Picks 7 and 8 and the header row take no click.
  const Rgb before9 = Back(2, 9);
  grid.Press(2, 9, MouseButton::Left);
  EXPECT_EQ(Back(2, 9), before9);
  const Rgb header = zen_->Detail().Cell(0, 3).back;
  grid.Press(0, 3, MouseButton::Left);
  EXPECT_EQ(zen_->Detail().Cell(0, 3).back, header);
}

// The picks are the window's own state over the report's colours: a hit colour is no pick, the
// first press on it starts the cycle at green, white shows white, and a new report starts afresh.
TEST_F(ZenTest, PicksLieOverTheReportsColoursAndANewReportStartsAfresh) {
  GridModel& grid = zen_->Detail();
  // {0, 0} marks "not found", since row 0 is the header and can never be a hit.
  CellPos hit{0, 0};
  for (int r = 1; r < grid.RowCount() && hit.row == 0; ++r)
    for (int c = 3; c <= 8 && hit.row == 0; ++c)
      if (!grid.Text(r, c).empty() && Back(r, c) != DayVerificationModel::kWhite) hit = {r, c};
  ASSERT_NE(hit.row, 0) << "the demo report has a hit pick";
  const Rgb report = Back(hit.row, hit.col);
  // A report colour alone is not a pick, so AddBets adds nothing and leaves the colour as it is.
  zen_->Run(DayVerificationCommand::AddBets);
  EXPECT_TRUE(desk_.List().Rows().empty());
  EXPECT_EQ(Back(hit.row, hit.col), report);
  for (Rgb expected : {DayVerificationModel::kGreen, DayVerificationModel::kOrange, DayVerificationModel::kWhite,
                       DayVerificationModel::kGreen}) {
    grid.Press(hit.row, hit.col, MouseButton::Left);
    EXPECT_EQ(Back(hit.row, hit.col), expected);
  }
  // Colours a neighbouring row's picks, then shows the report again. The loop below expects every
  // cell back on the report's own colour.
  grid.Press(hit.row + (hit.row > 1 ? -1 : 1), 1, MouseButton::Left);
  zen_->Show(window_);
  for (int r = 1; r < grid.RowCount(); ++r)
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(Back(r, c), window_.report.detail.Cell(r, c).back) << r << "," << c;
  zen_->Run(DayVerificationCommand::AddBets);
  EXPECT_TRUE(desk_.List().Rows().empty());
}

TEST_F(ZenTest, ColouredPicksBecomeBetsOfTheirOwnRaces) {
  GridModel& grid = zen_->Detail();
  grid.Press(1, 2, MouseButton::Left);  // axis, green: 単勝
  grid.Press(1, 2, MouseButton::Left);  // orange: 複勝
  grid.Press(1, 3, MouseButton::Left);  // pick 1 green: 馬連
  grid.Press(13, 4, MouseButton::Left);
  grid.Press(13, 4, MouseButton::Left);  // pick 2 orange of the first 京都 race: ﾜｲﾄﾞ
  ASSERT_FALSE(Rec(1).IsBracketRace());
  ASSERT_FALSE(Rec(13).IsBracketRace());
  zen_->Run(DayVerificationCommand::AddBets);
  const auto& rows = desk_.List().Rows();
  // Three bets come from four cells: the axis, pressed twice, ends orange and gives one 複勝, with
  // no 単勝.
  ASSERT_EQ(rows.size(), 3u);
  // Columns left to right within a row, rows top to bottom.
  EXPECT_EQ(rows[0].betType, "複勝");
  EXPECT_EQ(rows[0].first, Rec(1).AxisHorse);
  EXPECT_EQ(rows[0].odds, Rec(1).AxisPlaceOdds);
  EXPECT_EQ(rows[1].betType, "馬連");
  const std::string& pick = Rec(1).PickUmaRen[0];
  // The pick's first two and last two characters are the horse numbers, and stoi drops the
  // padding.
  EXPECT_EQ(std::stoi(rows[1].first), std::stoi(pick.substr(0, 2)));
  EXPECT_EQ(std::stoi(rows[1].second), std::stoi(pick.substr(pick.size() - 2)));
  EXPECT_EQ(rows[1].odds, Rec(1).PickQuinellaOdds[0]);
  EXPECT_EQ(rows[1].venue, "東京");
  EXPECT_EQ(rows[1].race, Rec(1).RaceNo);
  EXPECT_EQ(rows[1].caption, Rec(1).DateTitle);
  EXPECT_EQ(rows[2].betType, "ﾜｲﾄﾞ");
  EXPECT_EQ(rows[2].venue, "京都");
  EXPECT_EQ(rows[2].race, Rec(13).RaceNo);
  EXPECT_EQ(rows[2].odds, Rec(13).PickWideOdds[1]);
  EXPECT_EQ(rows[2].caption, Rec(13).DateTitle);
  EXPECT_EQ(rows[2].amount, "100");
  // Totals are updated once per AddBets run, not once per bet.
  EXPECT_EQ(totals_, 1);
  // Cells that were turned into bets go back to white.
  EXPECT_EQ(Back(1, 2), 0xFFFFFFu);
  EXPECT_EQ(Back(1, 3), 0xFFFFFFu);
  EXPECT_EQ(Back(13, 4), 0xFFFFFFu);
  // Nothing coloured any more: a second run adds nothing.
  zen_->Run(DayVerificationCommand::AddBets);
  EXPECT_EQ(desk_.List().Rows().size(), 3u);
}

TEST_F(ZenTest, SwitchingToTheTrioReportBetsOnTrioWithoutOdds) {
  // Switching to another report closes the race card once.
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Hon, ReportKind::Trio));
  EXPECT_EQ(raceCardCloses_, 1);
  EXPECT_EQ(zen_->Report(), ReportKind::Trio);
  EXPECT_EQ(zen_->Detail().Text(0, 12), "３連複");
  EXPECT_EQ(zen_->Caption(), "本紙予想");
  EXPECT_EQ(zen_->ToolTipAt(1, 3), "");  // tool tips only in the quinella report
  EXPECT_EQ(zen_->Detail().Text(1, 3), Rec(1).PickUmaFuk3[0]);
  zen_->Detail().Press(1, 3, MouseButton::Left);
  zen_->Run(DayVerificationCommand::AddBets);
  ASSERT_EQ(desk_.List().Rows().size(), 1u);
  const BetRow& row = desk_.List().Rows()[0];
  EXPECT_EQ(row.betType, "３連複");
  const std::string& trio = Rec(1).PickUmaFuk3[0];
  EXPECT_EQ(std::stoi(row.first), std::stoi(trio.substr(0, 2)));
  // The trio pick holds three two-character horse numbers at offsets 0, 3 and 6.
  EXPECT_EQ(std::stoi(row.second), std::stoi(trio.substr(3, 2)));
  EXPECT_EQ(std::stoi(row.third), std::stoi(trio.substr(6, 2)));
  // Trio bets carry no odds.
  EXPECT_EQ(row.odds, "");
}

TEST_F(ZenTest, TheOtherModelsItemIsDisabled) {
  // The other model's item is disabled, so this command changes nothing and closes no race card.
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Exacta));
  EXPECT_EQ(raceCardCloses_, 0);
  EXPECT_EQ(zen_->Report(), ReportKind::Quinella);
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Hon, ReportKind::Exacta));
  EXPECT_EQ(zen_->Report(), ReportKind::Exacta);
  EXPECT_EQ(zen_->Detail().Text(0, 12), "馬単");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ZenTest, AFullBetListRefusesEachColouredPickAndStillClearsIt) {
  // Fills the desk up to its 900-bet limit.
  for (int i = 0; i < 900; ++i) ASSERT_TRUE(desk_.AppendBatchBet({"東京", " 1", ""}, "単勝", "1", "", "", ""));
  zen_->Detail().Press(1, 3, MouseButton::Left);
  zen_->Detail().Press(2, 4, MouseButton::Left);
  zen_->Run(DayVerificationCommand::AddBets);
  EXPECT_EQ(desk_.List().Rows().size(), 900u);
  // Each refused pick gives its own message, yet both cells are cleared and the totals are still
  // updated once.
  EXPECT_EQ(dialogs_.MessageTexts(), (std::vector<std::string>{"最高９００ベットです。", "最高９００ベットです。"}));
  EXPECT_EQ(Back(1, 3), 0xFFFFFFu);
  EXPECT_EQ(Back(2, 4), 0xFFFFFFu);
  EXPECT_EQ(totals_, 1);
}

TEST_F(ZenTest, InABracketRaceTheHorsePairsBecomeBracketBets) {
  const int row = 14;  // 京都 race 2, eight runners
  ASSERT_TRUE(Rec(row).IsBracketRace());
  const std::string pick = zen_->Detail().Text(row, 3);
  ASSERT_EQ(pick, Rec(row).PickUmaRen[0]);
  zen_->Detail().Press(row, 3, MouseButton::Left);
  zen_->Detail().Press(row, 3, MouseButton::Left);  // orange: still 枠連, with the wide odds
  zen_->Run(DayVerificationCommand::AddBets);
  ASSERT_EQ(desk_.List().Rows().size(), 1u);
  const BetRow& bet = desk_.List().Rows()[0];
  EXPECT_EQ(bet.betType, "枠連");
  EXPECT_EQ(std::stoi(bet.first), std::stoi(pick.substr(0, 2)));
  EXPECT_EQ(std::stoi(bet.second), std::stoi(pick.substr(pick.size() - 2)));
  EXPECT_EQ(bet.odds, Rec(row).PickWideOdds[0]);
  EXPECT_EQ(bet.venue, "京都");
}

TEST_F(ZenTest, TheLongshotModelNamesTheAxisPopularityAndFollowsThePatType) {
  DayVerificationContent ana;
  ana.honMenuEnabled = false;
  ana.anaMenuEnabled = true;
  zen_->Show(ana);
  EXPECT_FALSE(Menu("MainPredictionMenu")->enabled);
  patType_ = 1;  // no wide columns in the summary
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Quinella));
  EXPECT_EQ(zen_->Caption(), "馬の穴");
  EXPECT_EQ(zen_->Model(), BatchModel::Ana);
  // The other model's quinella header adds the popularity odds, while its exacta header below
  // names only the axis popularity.
  EXPECT_EQ(zen_->Detail().Text(0, 11), "123人気ｵｯｽﾞ 軸人気");
  EXPECT_EQ(zen_->Summary().Text(1, 7), "");
  patType_ = 0;
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Quinella));
  EXPECT_NE(zen_->Summary().Text(1, 7), "");
  zen_->Run(DayVerificationModel::ReportCommand(BatchModel::Ana, ReportKind::Exacta));
  EXPECT_EQ(zen_->Detail().Text(0, 11), "軸人気");
}

TEST_F(ZenTest, ToolTipsOfTheQuinellaReport) {
  const BatchRecord& rec = Rec(1);
  // Each tool tip is the full-width form of text built from the record's fields.
  EXPECT_EQ(zen_->ToolTipAt(1, 2),
            ToFullWidth(rec.AxisHorse + "番 単勝" + rec.AxisWinOdds + " 複勝" + rec.AxisPlaceOdds));
  EXPECT_EQ(zen_->ToolTipAt(1, 3),
            ToFullWidth(rec.PickUmaRen[0] + " 馬連" + rec.PickQuinellaOdds[0] + " ﾜｲﾄﾞ" + rec.PickWideOdds[0]));
  EXPECT_EQ(zen_->ToolTipAt(1, 11), ToFullWidth(rec.FavHorses));
  EXPECT_EQ(zen_->ToolTipAt(1, 30), ToFullWidth(zen_->Detail().Text(1, 30)));
  EXPECT_EQ(zen_->Detail().Cell(1, 3).toolTip, zen_->ToolTipAt(1, 3));
  // The header row has no tool tip.
  EXPECT_EQ(zen_->ToolTipAt(0, 3), "");
}

TEST_F(ZenTest, ExportCsvWritesTheDetailGridAndTheCaption) {
  zen_->Run(DayVerificationCommand::ExportCsv);
  // The CSV goes into the Txt folder under the program folder, named for the demo day.
  const fs::path path = folder_ / "Txt" / "19991024.csv";
  ASSERT_TRUE(fs::exists(path));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.MessageTexts()[0].find(" 出力しました"), std::string::npos);
  EXPECT_GT(fs::file_size(path), 100u);
}

TEST_F(ZenTest, ClosingStoresTheTopEdgeInTheNormalStateOnly) {
  EXPECT_TRUE(zen_->Run(DayVerificationCommand::Close));
  // A true first argument stores the given top edge, a false one leaves the setting alone, and a
  // negative top is stored as 0.
  zen_->Closing(true, 900);
  EXPECT_EQ(settings_.frmZenTop, 900);
  zen_->Closing(false, 300);
  EXPECT_EQ(settings_.frmZenTop, 900);
  zen_->Closing(true, -45);
  EXPECT_EQ(settings_.frmZenTop, 0);
}

}  // namespace
}  // namespace tw
