// The race's win-pool shape beside the race card: shares from the win odds in popularity order,
// the main model's marks and pattern key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_hon.h"
#include "patdata/readers/race.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/race_card/race_card_model.h"
#include "windows/race_card/race_shape.h"

namespace tw {
namespace {

const std::string kDemo = std::string(TW_DEMO_DIR) + "/";

class NoHost : public RaceCardHost {
 public:
  int RaceEntry() const override { return 1; }
  int RaceEntryCount() const override { return 13; }
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {
    return true;
  }
  void UpdateBetTotals() override {}
};

TEST(RaceShape, SharesFollowTheWinOddsInPopularityOrderWithTheModelsMarks) {
  for (const char* key : {"571", "57A", "57B", "87C"}) {
    SCOPED_TRACE(key);
    RaceState race;
    LoadRace(race, key, false, RaceFolders{kDemo, kDemo, 0});
    ASSERT_TRUE(race.WakLoaded);
    const int n = race.RunnerCount;
    YosouHon hon;
    SortTable table;
    RaceModelInput input(race);
    hon.Yosou(input, table, static_cast<std::int16_t>(n));
    const RaceShape shape = RaceShapeOf(hon, n);
    ASSERT_TRUE(shape.ready);
    EXPECT_EQ(shape.patternKey, hon.Shape().KeyText());
    EXPECT_EQ(shape.patternKey.size(), 6u);
    EXPECT_EQ(shape.caption, hon.Caption());

    // Shares are 1/odds normalised over the horses with win odds (as the model reads them, to four
    // decimals and within a percent), and fall with popularity.
    double inverseSum = 0;
    for (int h = 1; h <= n; ++h) {
      const double odds = std::atof(race.CurWak->Tan(h).c_str());
      if (odds > 0) inverseSum += 1 / odds;
    }
    double total = 0;
    for (std::size_t i = 0; i < shape.bars.size(); ++i) {
      const RaceShapeBar& bar = shape.bars[i];
      const double odds = std::atof(race.CurWak->Tan(bar.horse).c_str());
      ASSERT_GT(odds, 0) << "horse " << bar.horse << " has no odds but a bar";
      const double expected = (1 / odds) / inverseSum;
      EXPECT_NEAR(bar.share, expected, std::max(expected * 0.02, 1e-4)) << "horse " << bar.horse;
      if (i > 0) EXPECT_LE(bar.share, shape.bars[i - 1].share + 1e-12);
      EXPECT_EQ(bar.rank, static_cast<int>(i) + 1);
      total += bar.share;
    }
    EXPECT_NEAR(total, 1.0, 0.02);

    // The ◎ and ○ of the model are on their horses' bars.
    for (int k : {1, 2}) {
      const int horse = hon.Uma(k);
      bool found = false;
      for (const RaceShapeBar& bar : shape.bars)
        if (bar.horse == horse) {
          EXPECT_EQ(bar.mark, PredictionModel::Mark(k));
          found = true;
        }
      EXPECT_TRUE(found) << "pick " << k << " horse " << horse;
    }
  }
}

TEST(RaceShape, TheRaceCardKeepsTheShapeOfItsLastFillAndNoneWithoutWinOdds) {
  FakeDialogs dialogs;
  NoHost host;
  Settings settings;
  RaceCardModel den(settings, kDemo, dialogs, host);
  RaceState race;
  LoadRace(race, "57B", false, RaceFolders{kDemo, kDemo, 0});
  den.OpenRace(race, 0);
  EXPECT_TRUE(den.Shape().ready);
  EXPECT_EQ(den.Shape().bars.size(), static_cast<std::size_t>(race.RunnerCount));

  // A race whose win odds are gone (the card alone): the model cannot read it, nor the chart.
  RaceState cardOnly;
  LoadRace(cardOnly, "57B", false, RaceFolders{"/nonexistent/", "/nonexistent/", 0});
  den.OpenRace(cardOnly, 0);
  EXPECT_FALSE(den.Shape().ready);
  EXPECT_TRUE(den.Shape().bars.empty());
}

}  // namespace
}  // namespace tw
