// frmKisi as a headless window over a jockey index made by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/jockey_rides/jockey_rides_model.h"

namespace tw {
namespace {

// Every ride shares race name, jockey, frame " 3", weight, surface and distance. Only race, horse
// and horse name vary, some padded with a leading space.
JockeyRide Ride(const std::string& race, const std::string& horse, const std::string& name) {
  return JockeyRide{race, "テスト特別 ３歳上５００万下", "武豊", " 3", horse, name, "57", "芝", "1600"};
}

class JockeyRidesModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A second jockey with one ride, there to show that ShowJockeyRides picks rides by name.
    Jockey other{"東京", 1, {Ride(" 2", " 1", "ホカノウマ")}};
    other.Rides[0].Kisi = "岡部";
    table_.Jockeys = {
        other, Jockey{"東京", 3, {Ride("11", " 5", "ウマA"), Ride(" 3", "12", "ウマB"), Ride(" 7", " 2", "ウマC")}}};
  }

  Settings settings_;
  JockeyTable table_;
  std::vector<int> chosen_;
  // Declared after settings_, table_ and chosen_ because it is built from them, and members are
  // initialised in declaration order.
  JockeyRidesModel kisi_{settings_, table_, [this](int race) { chosen_.push_back(race); }};
};

TEST_F(JockeyRidesModelTest, LoadsWithTheHeaderRowOnly) {
  const GridModel& grid = kisi_.Grid();
  EXPECT_EQ(kisi_.Caption(), "騎手情報");
  EXPECT_EQ(kisi_.WidthTwips(), 7400);
  EXPECT_EQ(kisi_.HeightTwips(), 3800);
  ASSERT_EQ(grid.ColumnCount(), 8);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedColumns(), 0);
  EXPECT_EQ(grid.Bars(), ScrollBars::None);
  const std::vector<std::string> headers = {"発走", "レース", "芝ダ", "距離", "枠", "馬", "馬名", "斤量"};
  const std::vector<int> widths = {500, 2500, 500, 600, 500, 500, 1500, 600};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(grid.Text(0, c), headers[c]);
    EXPECT_EQ(grid.Column(c).width, widths[c]);
    EXPECT_EQ(grid.Cell(0, c).fontSize, 10);
    EXPECT_EQ(grid.Cell(0, c).align, CellAlign::CentreCentre);
  }
  ASSERT_EQ(kisi_.Panels().size(), 3u);
  EXPECT_EQ(kisi_.Panels()[0].widthTwips, 1200);
  EXPECT_EQ(kisi_.Panels()[1].widthTwips, 1600);
  EXPECT_EQ(kisi_.Panels()[2].widthTwips, 800);
  EXPECT_EQ(kisi_.Panels()[1].bevel, PanelBevel::Raised);
}

// Rides are stored as races 11, 3 and 7 and must come out as 3, 7, 11. The padded frame " 3" is
// shown as "3".
TEST_F(JockeyRidesModelTest, ThreeRidesSortedByRaceNumber) {
  int sizeChanges = 0;
  kisi_.SetChangeListener([&](JockeyWindowChange c) { sizeChanges += c == JockeyWindowChange::Size; });
  kisi_.ShowJockeyRides("武豊");
  const GridModel& grid = kisi_.Grid();
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Text(1, 0), "3");
  EXPECT_EQ(grid.Text(2, 0), "7");
  EXPECT_EQ(grid.Text(3, 0), "11");
  EXPECT_EQ(grid.Text(1, 5), "12");
  EXPECT_EQ(grid.Text(1, 6), "ウマB");
  EXPECT_EQ(grid.Text(1, 4), "3");
  EXPECT_EQ(grid.Text(1, 1), "テスト特別 ３歳上５００万下");
  EXPECT_EQ(grid.Text(1, 2), "芝");
  EXPECT_EQ(grid.Text(1, 3), "1600");
  EXPECT_EQ(grid.Text(1, 7), "57");
  EXPECT_EQ(grid.Cell(1, 1).fontSize, 10);
  EXPECT_EQ(grid.Cell(1, 2).fontSize, 10);
  EXPECT_EQ(grid.Cell(1, 6).fontSize, 10.5);
  EXPECT_EQ(grid.Cell(1, 1).align, CellAlign::LeftBottom);
  EXPECT_EQ(grid.Current(), (CellPos{0, 0}));
  // The height is 1035 twips plus 255 for each ride: 3 × 255 + 1035 = 1800.
  EXPECT_EQ(kisi_.HeightTwips(), 3 * 255 + 1035);
  EXPECT_EQ(kisi_.Panels()[0].text, "東京 コース");
  EXPECT_EQ(kisi_.Panels()[1].text, "今日の 武豊");
  EXPECT_EQ(kisi_.Panels()[2].text, "３ 鞍");
  EXPECT_EQ(sizeChanges, 1);
}

TEST_F(JockeyRidesModelTest, UnknownNameShowsTheHeaderRowOnly) {
  kisi_.ShowJockeyRides("武豊");
  // A second name replaces the earlier rows. An unknown name has no venue, so the first panel
  // keeps only its suffix.
  kisi_.ShowJockeyRides("横山");
  EXPECT_EQ(kisi_.Grid().RowCount(), 1);
  EXPECT_EQ(kisi_.Panels()[0].text, " コース");
  EXPECT_EQ(kisi_.Panels()[2].text, "０ 鞍");
  EXPECT_EQ(kisi_.HeightTwips(), 1035);
}

TEST_F(JockeyRidesModelTest, DoubleClickOpensTheRaceOfTheRideAndNotTheHeader) {
  kisi_.ShowJockeyRides("武豊");
  GridModel& grid = kisi_.Grid();
  grid.Press(0, 0, MouseButton::Left);
  // A double click on the header row chooses nothing.
  grid.DoubleClick(0, 0);
  EXPECT_TRUE(chosen_.empty());
  grid.Press(3, 6, MouseButton::Left);
  // After sorting, row 3 holds race 11, and that race number is what the callback receives.
  grid.DoubleClick(3, 6);
  EXPECT_EQ(chosen_, std::vector<int>{11});
}

TEST_F(JockeyRidesModelTest, HeaderPressSortsByThatColumn) {
  kisi_.ShowJockeyRides("武豊");
  GridModel& grid = kisi_.Grid();
  // Sorts by horse number as a number: 2, 5, 12. The race column follows its rows, so horse 12
  // brings race 3 to row 3.
  grid.Press(0, 5, MouseButton::Left);  // 馬: 2, 5, 12
  EXPECT_EQ(grid.Text(1, 5), "2");
  EXPECT_EQ(grid.Text(3, 5), "12");
  EXPECT_EQ(grid.Text(3, 0), "3");
  // A right-button header press also sorts, and it moves the current cell to the pressed header.
  grid.Press(0, 6, MouseButton::Right);  // 馬名
  EXPECT_EQ(grid.Current(), (CellPos{0, 6}));
  EXPECT_EQ(grid.Text(1, 6), "ウマA");
}

TEST_F(JockeyRidesModelTest, PositionFromSettingsAndStoredOnClosing) {
  settings_.frmKisiTop = 900;
  settings_.frmKisiLeft = 450;
  // No race callback is given. Top and left are read from the settings when the window is built.
  JockeyRidesModel kisi(settings_, table_, nullptr);
  EXPECT_EQ(kisi.TopTwips(), 900);
  EXPECT_EQ(kisi.LeftTwips(), 450);
  // A maximised window stores no position. A normal one stores it, with a negative top saved as 0.
  kisi.Closing(WindowShowState::Maximized, 10, 10);
  EXPECT_EQ(settings_.frmKisiTop, 900);
  kisi.Closing(WindowShowState::Normal, -120, 3000);
  EXPECT_EQ(settings_.frmKisiTop, 0);  // a negative value as 0
  EXPECT_EQ(settings_.frmKisiLeft, 3000);
}

}  // namespace
}  // namespace tw
