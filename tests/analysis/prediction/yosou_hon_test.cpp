/*
 * Checks YosouHon, which keys the field with the win-share pattern, takes the pattern record for
 * that key, and turns the record's reading into picks and bet lists. ◎ and ○ come from the
 * record's ranks, and the further picks run down the win order from the depth start. The quinella,
 * bracket, exacta and trio lists are built from the picks. Caption, Tan, TanStd, Ninki and
 * NinkiOdds format the results as texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/yosou_hon.h"
#include "test_race.h"

namespace tw {
namespace {

using test::List;
using test::Picks;
using test::TestRace;

TEST(YosouHon, WorkedExampleSixteenRunners) {
  // These are the same sixteen odds as the shape test's worked field, so the key is 160511 and the
  // record equals that row of the reading test.
  TestRace race(
      {"3.0", "5.0", "7.0", "9.0", "12", "15", "20", "25", "30", "40", "50", "60", "80", "100", "150", "200"});
  SortTable table;
  YosouHon hon;
  hon.Yosou(race, table, 16);
  EXPECT_EQ(hon.PatternKey(), 160511);
  EXPECT_EQ(hon.Record(), "0102032A052019009上位");
  EXPECT_EQ(hon.GradeText(), "A052-19");
  EXPECT_EQ(hon.DepthStart(), 5);
  EXPECT_EQ(hon.OddsCount(), 16);
  EXPECT_EQ(hon.Hyoka(), "上位");
  EXPECT_TRUE(hon.OdzFile());
  // ◎ is rank 1 and ○ is rank 2. With depth start 5, win ranks 5 to 11 follow and ranks 3 and 4
  // are skipped, which makes nine picks in all.
  EXPECT_EQ(Picks(hon), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 11}));
  // The quinellas pair ◎ with ○ and with picks 3 to 5, then ○ with picks 3 to 5, then picks 3 and
  // 4 together. Each text is sorted.
  EXPECT_EQ(List(hon, &PredictionModel::UmaRen),
            (std::vector<std::string>{" 1- 2", " 1- 5", " 1- 6", " 1- 7", " 2- 5", " 2- 6", " 2- 7", " 5- 6"}));
  // These are the brackets of the same eight pairs. In 16 runners horses 1 and 2 share bracket 1,
  // horses 5 and 6 share bracket 3, and horse 7 is in bracket 4.
  EXPECT_EQ(List(hon, &PredictionModel::WakRen),
            (std::vector<std::string>{"1-1", "1-3", "1-3", "1-4", "1-3", "1-3", "1-4", "3-3"}));
  // The exactas put ◎ first against ○ and picks 3 to 5, then ○ first against picks 3 to 5 and ◎.
  EXPECT_EQ(List(hon, &PredictionModel::UmaTan),
            (std::vector<std::string>{" 1> 2", " 1> 5", " 1> 6", " 1> 7", " 2> 5", " 2> 6", " 2> 7", " 2> 1"}));
  // The trios pair ◎ and ○ with each of picks 3 to 8, then put ◎ and pick 3 with pick 4 and with
  // pick 5.
  EXPECT_EQ(List(hon, &PredictionModel::UmaFuk3),
            (std::vector<std::string>{" 1- 2- 5", " 1- 2- 6", " 1- 2- 7", " 1- 2- 8", " 1- 2- 9", " 1- 2-10",
                                      " 1- 5- 6", " 1- 5- 7"}));
  // The caption joins the verdict and grade, ◎'s number with its three-digit percentage, and ○'s
  // number with its two-digit percentage.
  EXPECT_EQ(hon.Caption(), "上位A 1番 052%  2番 19%");
  // Tan shows the share to three places, rounded, so 0.2626 gives 0.263 and 0.0039 gives 0.004.
  // Beyond the field it reads 0.000, and TanStd is written in full-width characters.
  EXPECT_EQ(hon.Tan(1), "0.263");
  EXPECT_EQ(hon.Tan(16), "0.004");
  EXPECT_EQ(hon.Tan(17), "0.000");
  EXPECT_EQ(hon.TanStd(), "０．０６");
  // Ninki(k) is the horse at win rank k, or 0 beyond the field.
  EXPECT_EQ(hon.Ninki(1), "1");
  EXPECT_EQ(hon.Ninki(16), "16");
  EXPECT_EQ(hon.Ninki(17), "0");
  EXPECT_EQ(hon.NinkiOdds(1), " 3.0");
  EXPECT_EQ(hon.NinkiOdds(16), " 200");
  EXPECT_EQ(hon.UmaRen(9), "");
}

TEST(YosouHon, MarksAreTheEightCharacters) {
  const char* marks[] = {"◎", "○", "▲", "☆", "△", "※", "*", "*"};
  // Mark gives one character for each of 1 to 8, with the last two alike, and an empty text
  // outside that range.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(PredictionModel::Mark(i), marks[i - 1]);
  EXPECT_EQ(PredictionModel::Mark(9), "");
  EXPECT_EQ(PredictionModel::Mark(0), "");
}

// Six runners, horse 3 scratched: five with odds, one heavy favourite, key 070101.
TEST(YosouHon, SmallFieldWithAScratchInTheMiddle) {
  TestRace race({"10", "1.2", "ﾄﾘｹｼ", "30", "20", "50"});
  SortTable table;
  YosouHon hon;
  hon.Yosou(race, table, 6);
  EXPECT_EQ(hon.PatternKey(), 70101);
  EXPECT_EQ(hon.Record(), "0102031C078014007順当");
  // The scratched horse drops out of the count, so five horses key the field in the seven section.
  EXPECT_EQ(hon.OddsCount(), 5);
  EXPECT_EQ(hon.DepthStart(), 1);
  // Win order 2, 1, 5, 4, 6, 3: the further picks run from rank 1 to rank 5 (OddsCount).
  EXPECT_EQ(Picks(hon), (std::vector<int>{2, 1, 5, 4, 6, 0, 0, 0, 0}));
  EXPECT_EQ(List(hon, &PredictionModel::UmaRen),
            (std::vector<std::string>{" 1- 2", " 2- 5", " 2- 4", " 2- 6", " 1- 5", " 1- 4", " 1- 6", " 4- 5"}));
  EXPECT_EQ(List(hon, &PredictionModel::WakRen),
            (std::vector<std::string>{"1-2", "2-5", "2-4", "2-6", "1-5", "1-4", "1-6", "4-5"}));
  EXPECT_EQ(List(hon, &PredictionModel::UmaTan),
            (std::vector<std::string>{" 2> 1", " 2> 5", " 2> 4", " 2> 6", " 1> 5", " 1> 4", " 1> 6", " 1> 2"}));
  EXPECT_EQ(List(hon, &PredictionModel::UmaFuk3),
            (std::vector<std::string>{" 1- 2- 5", " 1- 2- 4", " 1- 2- 6", " 2- 4- 5", " 2- 5- 6"}));
  EXPECT_EQ(hon.Caption(), "順当C 2番 078%  1番 14%");
  // The scratched horse has share 0 and takes the last win rank, 6, so Ninki(6) is horse 3.
  EXPECT_EQ(hon.Tan(3), "0.000");
  EXPECT_EQ(hon.Ninki(6), "3");
}

// Equal odds: the selection sort of the win order decides (horses 1 and 4 both at 10).
TEST(YosouHon, TiesFollowTheWinOrder) {
  TestRace race({"10", "1.2", "30", "10", "50"});
  SortTable table;
  YosouHon hon;
  hon.Yosou(race, table, 5);
  EXPECT_EQ(hon.PatternKey(), 70101);
  // Horses 1 and 4 both stand at 10 and share win rank 2. The order puts horse 1 at rank 2 and
  // horse 4 at rank 3.
  EXPECT_EQ(hon.Ninki(1), "2");
  EXPECT_EQ(hon.Ninki(2), "1");
  EXPECT_EQ(hon.Ninki(3), "4");
  EXPECT_EQ(hon.Ninki(4), "3");
  EXPECT_EQ(Picks(hon), (std::vector<int>{2, 1, 4, 3, 5, 0, 0, 0, 0}));
  EXPECT_EQ(List(hon, &PredictionModel::UmaRen),
            (std::vector<std::string>{" 1- 2", " 2- 4", " 2- 3", " 2- 5", " 1- 4", " 1- 3", " 1- 5", " 3- 4"}));
}

TEST(YosouHon, TwoHorseFieldGivesOneOfEachBet) {
  // Two runners give one quinella, both exactas and no trio.
  TestRace race({"1.5", "2.5"});
  SortTable table;
  YosouHon hon;
  hon.Yosou(race, table, 2);
  EXPECT_EQ(hon.OddsCount(), 2);
  EXPECT_EQ(hon.Uma(1), 1);
  EXPECT_EQ(hon.Uma(2), 2);
  EXPECT_EQ(hon.Uma(3), 0);
  EXPECT_EQ(List(hon, &PredictionModel::UmaRen), (std::vector<std::string>{" 1- 2"}));
  EXPECT_EQ(List(hon, &PredictionModel::UmaTan), (std::vector<std::string>{" 1> 2", " 2> 1"}));
  EXPECT_TRUE(List(hon, &PredictionModel::UmaFuk3).empty());
}

TEST(YosouHon, FewerThanTwoHorsesWithOddsCannotBeKeyed) {
  // With one horse with odds, or none, Yosou throws PatternKeyError and leaves no picks and no
  // lists behind.
  for (const std::vector<std::string>& odds :
       {std::vector<std::string>{"ﾄﾘｹｼ", "3.5", "ﾄﾘｹｼ"}, std::vector<std::string>{"", "", ""}}) {
    TestRace race(odds);
    SortTable table;
    YosouHon hon;
    EXPECT_THROW(hon.Yosou(race, table, 3), PatternKeyError);
    EXPECT_EQ(hon.Uma(1), 0);
    EXPECT_EQ(hon.UmaRen(1), "");
  }
}

TEST(YosouHon, CombinationTexts) {
  // Quinella and trio texts sort their numbers, and exacta texts keep the order given. Each number
  // is right-aligned in two places, 0 included.
  EXPECT_EQ(QuinellaText(11, 3), " 3-11");
  EXPECT_EQ(ExactaText(11, 3), "11> 3");
  EXPECT_EQ(ExactaText(0, 3), " 0> 3");
  EXPECT_EQ(TrioText(12, 0, 7), " 0- 7-12");
}

}  // namespace
}  // namespace tw
