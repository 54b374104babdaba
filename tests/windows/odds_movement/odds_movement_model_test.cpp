// The odds movement window over hand-made snapshots.
#include "windows/odds_movement/odds_movement_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

OddsPicture Picture(const std::string& time, std::vector<std::optional<double>> win) {
  OddsPicture p;
  p.time = time;
  p.runners = static_cast<int>(win.size());
  for (const auto& odds : win) {
    p.placeLow.push_back(odds ? std::optional<double>(1.0 + *odds / 10) : std::nullopt);
    p.placeHigh.push_back(odds ? std::optional<double>(1.5 + *odds / 5) : std::nullopt);
  }
  p.win = std::move(win);
  return p;
}

class OddsMovementModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.SetChangeListener([this](OddsMovementChange change) { changes_.push_back(change); });
    model_.SetSeries("東京 11R",
                     {Picture("09:00", {2.0, 10.0, 20.0}), Picture("09:30", {2.5, 6.0, std::nullopt}),
                      Picture("10:00", {3.0, 4.0, 30.0})},
                     {"アオ", "", "ミドリ"});
  }

  FakeDialogs dialogs_;
  std::vector<std::size_t> shown_;
  int live_ = 0;
  std::vector<OddsMovementChange> changes_;
  OddsMovementModel model_{dialogs_, {[this](std::size_t i) { shown_.push_back(i); }, [this] { ++live_; }}};
};

TEST_F(OddsMovementModelTest, LinesHoldEveryRunnersOddsOverTheMorning) {
  ASSERT_EQ(model_.SnapshotCount(), 3U);
  EXPECT_EQ(model_.Times(), (std::vector<std::string>{"09:00", "09:30", "10:00"}));
  ASSERT_EQ(model_.Lines().size(), 3U);
  EXPECT_EQ(model_.Lines()[0].label, "1 アオ");
  EXPECT_EQ(model_.Lines()[1].label, "2");
  EXPECT_EQ(model_.Lines()[1].win, (std::vector<std::optional<double>>{10.0, 6.0, 4.0}));
  EXPECT_FALSE(model_.Lines()[2].win[1]);  // no odds at 09:30: a break in the line
  ASSERT_TRUE(model_.Lines()[0].placeLow[0]);
  EXPECT_DOUBLE_EQ(*model_.Lines()[0].placeLow[0], 1.2);
  EXPECT_DOUBLE_EQ(model_.LowestOdds(), 1.2);    // the lowest place odds
  EXPECT_DOUBLE_EQ(model_.HighestOdds(), 30.0);  // the highest win odds
}

TEST_F(OddsMovementModelTest, SliderSetsTheRaceWindowsToASnapshotAndBackToLive) {
  EXPECT_EQ(model_.Caption(), "オッズの推移 東京 11R");
  EXPECT_FALSE(model_.Enabled(OddsMovementCommand::BackToLive));
  // Live: the popularity order is the newest snapshot's.
  EXPECT_EQ(model_.Popularity().Text(1, 1), "1");
  EXPECT_EQ(model_.Popularity().Text(2, 1), "2");

  model_.ChooseSnapshot(1);
  EXPECT_EQ(shown_, (std::vector<std::size_t>{1}));
  EXPECT_EQ(model_.PastCaption(), "過去のオッズ 09:30");
  EXPECT_EQ(model_.Caption(), "過去のオッズ 09:30 東京 11R");
  // At 09:30 horse 1 (2.5) leads horse 2 (6.0); horse 3 had no odds and is not ranked.
  ASSERT_EQ(model_.Popularity().DataRowCount(), 2);
  EXPECT_EQ(model_.Popularity().Text(1, 1), "1");
  EXPECT_EQ(model_.Popularity().Text(1, 2), "2.5");
  EXPECT_EQ(model_.Popularity().Text(1, 5), "+25.0%");
  EXPECT_EQ(model_.Popularity().Text(2, 5), "-40.0%");
  EXPECT_EQ(model_.Popularity().Cell(2, 5).fore, 0xD00000U);  // shortening, as the race card colours it

  // Stepping: back one, forward to the end, then live again.
  ASSERT_TRUE(model_.Enabled(OddsMovementCommand::PreviousSnapshot));
  model_.Run(OddsMovementCommand::PreviousSnapshot);
  EXPECT_EQ(model_.Chosen(), 0U);
  EXPECT_FALSE(model_.Enabled(OddsMovementCommand::PreviousSnapshot));
  model_.Run(OddsMovementCommand::NextSnapshot);
  model_.Run(OddsMovementCommand::NextSnapshot);
  EXPECT_EQ(shown_, (std::vector<std::size_t>{1, 0, 1, 2}));
  EXPECT_EQ(live_, 0);
  model_.Run(OddsMovementCommand::NextSnapshot);  // past the newest snapshot: live
  EXPECT_EQ(live_, 1);
  EXPECT_FALSE(model_.Chosen());
  EXPECT_EQ(model_.PastCaption(), "");

  model_.ChooseSnapshot(2);
  ASSERT_TRUE(model_.Enabled(OddsMovementCommand::BackToLive));
  model_.Run(OddsMovementCommand::BackToLive);
  EXPECT_EQ(live_, 2);
  model_.ChooseSnapshot(7);  // no such snapshot: nothing happens
  EXPECT_FALSE(model_.Chosen());
  EXPECT_EQ(shown_.size(), 5U);
}

TEST_F(OddsMovementModelTest, CsvHoldsEverySnapshotAndIsWrittenWhereTheUserChose) {
  std::istringstream csv(model_.Csv());
  std::vector<std::string> lines;
  for (std::string line; std::getline(csv, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1U + 3 * 3);
  EXPECT_EQ(lines[0], "time,horse,win,placeLow,placeHigh");
  EXPECT_EQ(lines[1], "09:00,1,2.0,1.2,1.9");
  EXPECT_EQ(lines[6], "09:30,3,,,");

  const fs::path folder = fs::path(TW_BINARY_DIR) / "odds_movement_csv";
  fs::remove_all(folder);
  fs::create_directories(folder);
  dialogs_.folderAnswers.push_back(folder.string());
  model_.Run(OddsMovementCommand::ExportCsv);
  std::ifstream in(folder / "東京_11R.csv", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), model_.Csv());
  // Cancelled: nothing written. A folder that does not exist: one message.
  EXPECT_EQ(model_.ExportCsv(), "");
  dialogs_.folderAnswers.push_back((folder / "missing").string());
  EXPECT_EQ(model_.ExportCsv(), "");
  ASSERT_EQ(dialogs_.messages.size(), 1U);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
}

TEST_F(OddsMovementModelTest, PopularityOrderFlagsGapsAndConcentrations) {
  // 10:00: horse 1 3.0, horse 2 4.0, horse 3 30.0. 30 / 4 = 7.5: a gap before rank 3. Against
  // 09:30 (horses 1 and 2 with odds: shares 70.6 % and 29.4 %, now 57.1 % and 42.9 %) horse 2's
  // share grew 1.46 times: a concentration at the ratio 1.2, none at 1.5.
  const GridModel& grid = model_.Popularity();
  ASSERT_EQ(grid.DataRowCount(), 3);
  EXPECT_EQ(grid.Text(0, 6), "注目");
  EXPECT_EQ(grid.Text(1, 6), "");
  EXPECT_EQ(grid.Text(2, 6), "集中");
  EXPECT_EQ(grid.Cell(2, 6).back, OddsMovementModel::kConcentrationBack);
  EXPECT_NE(grid.Cell(2, 6).toolTip.find("29.4% → 42.9%"), std::string::npos) << grid.Cell(2, 6).toolTip;
  EXPECT_EQ(grid.Text(3, 6), "断層");
  EXPECT_EQ(grid.Cell(3, 6).back, OddsMovementModel::kGapBack);

  model_.Run(OddsMovementCommand::NextConcentrationRatio);  // 1.5
  EXPECT_DOUBLE_EQ(model_.ConcentrationRatio(), 1.5);
  EXPECT_EQ(grid.Text(2, 6), "");
  for (int i = 0; i < 3; ++i) model_.Run(OddsMovementCommand::NextGapRatio);  // 2.0, 3.0, back to 1.5
  EXPECT_DOUBLE_EQ(model_.GapRatio(), 1.5);
  model_.SetRatios(8.0, 1.5);
  EXPECT_EQ(grid.Text(3, 6), "");  // 7.5 is under 8

  model_.SetRatios(1.5, 1.2);
  model_.Run(OddsMovementCommand::ToggleFlags);
  EXPECT_FALSE(model_.FlagsShown());
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.Text(row, 6), "") << row;
  // The first snapshot has none before it: gaps only.
  model_.Run(OddsMovementCommand::ToggleFlags);
  model_.ChooseSnapshot(0);  // 2.0, 10.0, 20.0: 10 / 2 = 5, a gap; 20 / 10 = 2, a gap
  EXPECT_EQ(grid.Text(2, 6), "断層");
  EXPECT_EQ(grid.Text(3, 6), "断層");
}

TEST(OddsMovementModel, AnEmptySeriesOffersNothing) {
  FakeDialogs dialogs;
  OddsMovementModel model(dialogs, {});
  model.SetSeries("", {});
  EXPECT_FALSE(model.Enabled(OddsMovementCommand::PreviousSnapshot));
  EXPECT_FALSE(model.Enabled(OddsMovementCommand::ExportCsv));
  EXPECT_EQ(model.Popularity().DataRowCount(), 0);
  EXPECT_EQ(model.Caption(), "オッズの推移");
}

}  // namespace
}  // namespace tw
