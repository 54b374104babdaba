// The race card's switch to the win-odds changes since the previous and the first snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patdata/readers/race.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/race_card/race_card_model.h"
#include "windows/recording_host.h"

namespace tw {
namespace {

const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
constexpr int kShareColumn = 13;
constexpr int kGapColumn = 14;

class RaceCardOddsChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadRace(race_, "571", false, RaceFolders{kDemo, kDemo, 0});
    ASSERT_TRUE(race_.WakLoaded);
    den_.OpenRace(race_, 0);
    ASSERT_GE(den_.RunnerCount(), 3);
  }
  // A snapshot at `time` with every horse's win odds scaled by `factor`.
  OddsPicture Scaled(const std::string& time, double factor) const {
    OddsPicture picture = den_.ShownPicture();
    picture.time = time;
    for (std::optional<double>& odds : picture.win)
      if (odds) *odds *= factor;
    return picture;
  }
  int Run(RaceCardCommand command) { return den_.Run(command) ? 1 : 0; }
  const GridCell Cell(int row, int col) const { return den_.Grid().Cell(row, col); }

  Settings settings_;
  FakeDialogs dialogs_;
  testing::RecordingHost host_;
  RaceCardModel den_{settings_, kDemo, dialogs_, host_, {}};
  RaceState race_;
};

TEST_F(RaceCardOddsChangesTest, ColumnsShowChangesInTheMovementColoursAndSwitchBack) {
  const std::string shareText = den_.Grid().Text(1, kShareColumn);
  const std::string gapText = den_.Grid().Text(1, kGapColumn);
  // The previous snapshot had half the odds (now +100 %), the first twice them (now -50 %); a
  // snapshot later than the shown odds is neither.
  den_.SetOddsHistory({Scaled("00:01", 2.0), Scaled("00:02", 0.5), Scaled("99:99", 4.0)});
  ASSERT_TRUE(den_.Enabled(RaceCardCommand::ShowOddsChanges));
  Run(RaceCardCommand::ShowOddsChanges);
  ASSERT_TRUE(den_.ShowingOddsChanges());
  EXPECT_EQ(den_.PreviousSnapshotTime(), "00:02");
  EXPECT_EQ(den_.FirstSnapshotTime(), "00:01");
  EXPECT_EQ(den_.Grid().Text(0, kShareColumn), "前回比");
  EXPECT_EQ(den_.Grid().Text(0, kGapColumn), "初回比");
  int checked = 0;
  for (int h = 1; h <= den_.RunnerCount(); ++h) {
    const int row = den_.RowOfHorse(h);
    if (!den_.ShownPicture().Win(h)) {
      EXPECT_EQ(Cell(row, kShareColumn).text, "") << h;
      continue;
    }
    ++checked;
    EXPECT_EQ(Cell(row, kShareColumn).text, "+100.0%") << h;
    EXPECT_EQ(Cell(row, kShareColumn).fore, RaceCardModel::kDriftingFore) << h;
    EXPECT_EQ(Cell(row, kGapColumn).text, "-50.0%") << h;
    EXPECT_EQ(Cell(row, kGapColumn).fore, RaceCardModel::kShorteningFore) << h;
    EXPECT_NE(Cell(row, kShareColumn).toolTip.find("00:02"), std::string::npos);
    const std::optional<WinChange> change = den_.WinOddsChange(h);
    ASSERT_TRUE(change && change->sincePrevious);
    EXPECT_NEAR(*change->sincePrevious, 100.0, 1e-6);
  }
  EXPECT_GE(checked, 3);

  // Unchanged odds show 0.0% in black; a new history refills the shown columns. The one snapshot
  // is both the previous and the first.
  den_.SetOddsHistory({Scaled("00:01", 1.0)});
  const int row1 = den_.RowOfHorse(1);
  ASSERT_TRUE(den_.ShownPicture().Win(1));
  EXPECT_EQ(Cell(row1, kShareColumn).text, "0.0%");
  EXPECT_EQ(Cell(row1, kShareColumn).fore, colour::kBlack);
  EXPECT_EQ(Cell(row1, kGapColumn).text, "0.0%");
  EXPECT_EQ(Cell(row1, kGapColumn).fore, colour::kBlack);

  Run(RaceCardCommand::ShowOddsChanges);
  EXPECT_FALSE(den_.ShowingOddsChanges());
  EXPECT_EQ(den_.Grid().Text(0, kShareColumn), "指数");
  EXPECT_EQ(den_.Grid().Text(0, kGapColumn), "差異");
  EXPECT_EQ(den_.Grid().Text(1, kShareColumn), shareText);
  EXPECT_EQ(den_.Grid().Text(1, kGapColumn), gapText);
}

TEST_F(RaceCardOddsChangesTest, ChangesFollowTheirHorsesThroughASortAndAReload) {
  den_.SetOddsHistory({Scaled("00:01", 2.0)});
  den_.SetShowOddsChanges(true);
  // Sort by the win odds column (a header press); every row keeps its own horse's change.
  den_.Grid().Press(0, 9, MouseButton::Left);
  for (int row = 1; row <= den_.RunnerCount(); ++row) {
    const int h = den_.HorseOfRow(row);
    if (den_.ShownPicture().Win(h)) EXPECT_EQ(den_.Grid().Text(row, kGapColumn), "-50.0%") << row;
  }
  // A reload fills the grid again: the switch stays on.
  ASSERT_TRUE(den_.Reload(race_));
  EXPECT_TRUE(den_.ShowingOddsChanges());
  EXPECT_EQ(den_.Grid().Text(den_.RowOfHorse(1), kGapColumn), den_.ShownPicture().Win(1) ? "-50.0%" : "");
}

TEST_F(RaceCardOddsChangesTest, WithoutHistoryTheColumnsSayThereIsNothingToCompare) {
  den_.SetShowOddsChanges(true);
  EXPECT_EQ(den_.Grid().Text(1, kShareColumn), "");
  EXPECT_EQ(den_.Grid().Cell(1, kShareColumn).toolTip, "比べるスナップショットがありません");
  EXPECT_FALSE(den_.WinOddsChange(1));
  EXPECT_FALSE(den_.Enabled(RaceCardCommand::ShowOddsMovement));  // no window to open here
}

}  // namespace
}  // namespace tw
