// The value lookup of the odds matrices: the fair odds of the race loaded now, by the numbers of a
// cell in each window's order, and fresh ones once the race in the same state is reloaded.
#include <gtest/gtest.h>

#include <string>

#include "analysis/value/fair_odds.h"
#include "analysis/value/kelly.h"
#include "analysis/value/value_tint.h"
#include "windows/odds_matrix/matrix_value.h"

namespace tw {
namespace {

const std::string kDemo = std::string(TW_DEMO_DIR) + "/";

void ExpectEntry(const std::optional<CellValue>& cell, const ValueEntry* entry, const std::string& what) {
  ASSERT_NE(entry, nullptr) << what;
  ASSERT_TRUE(cell.has_value()) << what;
  EXPECT_DOUBLE_EQ(cell->p, entry->p) << what;
  EXPECT_EQ(cell->fair, entry->fair) << what;
  EXPECT_EQ(cell->value, entry->value) << what;
  EXPECT_EQ(cell->tint, ValueTint(entry->value)) << what;
}

TEST(MatrixValue, EachWindowLooksUpItsPoolInItsOwnOrder) {
  RaceState race;
  LoadRace(race, "571", false, RaceFolders{kDemo, kDemo, 0});
  ASSERT_EQ(race.RunnerCount, 18);
  const RaceValue fair = RaceValue::FromRace(race);
  ExpectEntry(MatrixValueLookup(OddsMatrixKind::BracketQuinella, race)(3, 3, 0), fair.Find(ValuePool::WakRen, 3, 3),
              "枠連 3-3");
  ExpectEntry(MatrixValueLookup(OddsMatrixKind::Quinella, race)(7, 2, 0), fair.Find(ValuePool::UmaRen, 2, 7),
              "馬連 7-2");
  ExpectEntry(MatrixValueLookup(OddsMatrixKind::Wide, race)(7, 2, 0), fair.Find(ValuePool::Wide, 2, 7), "ワイド 7-2");
  // 馬単: the column horse first; the two orders differ.
  const CellValueLookup tan = MatrixValueLookup(OddsMatrixKind::Exacta, race);
  ExpectEntry(tan(5, 3, 0), fair.Find(ValuePool::UmaTan, 5, 3), "馬単 5>3");
  ExpectEntry(tan(3, 5, 0), fair.Find(ValuePool::UmaTan, 3, 5), "馬単 3>5");
  EXPECT_NE(tan(5, 3, 0)->p, tan(3, 5, 0)->p);
  ExpectEntry(MatrixValueLookup(OddsMatrixKind::Trio, race)(4, 12, 1), fair.Find(ValuePool::UmaFuk3, 1, 4, 12),
              "３連複 4-12-1");
  // No combination: the same horse twice, a horse outside the field.
  EXPECT_FALSE(MatrixValueLookup(OddsMatrixKind::Quinella, race)(5, 5, 0).has_value());
  EXPECT_FALSE(MatrixValueLookup(OddsMatrixKind::Quinella, race)(5, 19, 0).has_value());
}

// A reload into the same state (what the race card's live odds do) is not served the old race's
// fair odds.
TEST(MatrixValue, AReloadedRaceGivesItsOwnFairOdds) {
  RaceState race;
  LoadRace(race, "571", false, RaceFolders{kDemo, kDemo, 0});
  const CellValueLookup uma = MatrixValueLookup(OddsMatrixKind::Quinella, race);
  const std::optional<CellValue> before = uma(1, 2, 0);
  ASSERT_TRUE(before.has_value());
  LoadRace(race, "872", false, RaceFolders{kDemo, kDemo, 0});
  const RaceValue fresh = RaceValue::FromRace(race);
  ASSERT_NE(fresh.Find(ValuePool::UmaRen, 1, 2)->p, before->p);
  ExpectEntry(uma(1, 2, 0), fresh.Find(ValuePool::UmaRen, 1, 2), "馬連 1-2 after the reload");
}

// The settings choose the model (a change is picked up at the next lookup) and, with a bankroll,
// each overlay gets its fractional-Kelly stake.
TEST(MatrixValue, TheSettingsChooseTheModelAndTheKellyStakes) {
  RaceState race;
  LoadRace(race, "571", false, RaceFolders{kDemo, kDemo, 0});
  ValueBasis basis;
  const CellValueLookup uma = MatrixValueLookup(OddsMatrixKind::Quinella, race, [&basis] { return basis; });
  ExpectEntry(uma(1, 2, 0), RaceValue::FromRace(race).Find(ValuePool::UmaRen, 1, 2), "馬連 1-2 Harville");
  EXPECT_FALSE(uma(1, 2, 0)->kellyStake);  // no bankroll

  basis.model = {FinishModel::Discounted, 0.4, 0.4};  // far from the odds: overlays among the outsiders
  basis.bankroll = 500000;
  basis.kellyFraction = 0.5;
  const RaceValue discounted = RaceValue::FromRace(race, basis.model);
  ExpectEntry(uma(1, 2, 0), discounted.Find(ValuePool::UmaRen, 1, 2), "馬連 1-2 discounted");
  int overlays = 0;
  for (const ValueEntry& e : discounted.Pool(ValuePool::UmaRen)) {
    const std::optional<CellValue> v = uma(e.first, e.second, 0);
    ASSERT_TRUE(v.has_value());
    const std::int64_t stake = e.value && *e.value > 1 ? KellyStake(e.p, *e.odds, 500000, 0.5) : 0;
    EXPECT_EQ(v->kellyStake.value_or(0), stake) << e.combination;
    if (stake > 0) ++overlays;
  }
  EXPECT_GT(overlays, 0);
}

TEST(MatrixValue, TheBasisTextNamesTheModelAndThePoolsPayoutRate) {
  ValueBasis harville;
  EXPECT_EQ(ValueBasisText(OddsMatrixKind::Quinella, harville), "Harville  払戻率 77.5%");
  EXPECT_EQ(ValueBasisText(OddsMatrixKind::BracketQuinella, harville), "Harville  払戻率 77.5%");
  EXPECT_EQ(ValueBasisText(OddsMatrixKind::Wide, harville), "Harville  払戻率 77.5%");
  ValueBasis discounted;
  discounted.model = {FinishModel::Discounted, 0.81, 0.65};
  EXPECT_EQ(ValueBasisText(OddsMatrixKind::Exacta, discounted), "割引Harville γ0.81 δ0.65  払戻率 75%");
  EXPECT_EQ(ValueBasisText(OddsMatrixKind::Trio, discounted), "割引Harville γ0.81 δ0.65  払戻率 75%");
  Settings settings;
  settings.FairModel = 1;
  settings.Gamma = 0.9;
  settings.Bankroll = 1000;
  const ValueBasis read = ValueBasisOf(settings);
  EXPECT_EQ(read.model, (FinishModelChoice{FinishModel::Discounted, 0.9, kDefaultDelta}));
  EXPECT_EQ(read.bankroll, 1000);
}

}  // namespace
}  // namespace tw
