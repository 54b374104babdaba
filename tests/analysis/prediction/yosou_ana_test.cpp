/*
 * Checks YosouAna, which ranks horses by combination odds and by the gaps between each horse's
 * win, place and combination ranks. The six-runner field and the nine-runner field with one
 * scratch take the bracket branch, while ten runners need quinella odds. OdzFile reports whether a
 * branch could be used and CombinationRank gives the rank it produced. NinkiFuk and NinkiRen give
 * the place and combination gaps from the win rank. The picks then fill the UmaRen, WakRen, UmaTan
 * and UmaFuk3 lists, and the win order is rebuilt at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/prediction/yosou_ana.h"
#include "test_race.h"

namespace tw {
namespace {

using test::List;
using test::Picks;
using test::TestRace;

// Six runners, brackets = horses; bracket pair (a, b) pays a * b, so the brackets rank 1..6.
TestRace SixRunnerRace() {
  TestRace race({"2.0", "3.0", "5.0", "8.0", "12", "20"});
  for (int a = 1; a <= 6; ++a)
    for (int b = a + 1; b <= 6; ++b) race.odds.SetBracket(a, b, " " + std::to_string(a * b) + ".0");
  // Against win ranks 1 to 6, these place ranks give the place gaps 1, 1, 0, 2, 1, 1 that are
  // checked below.
  race.place = {0, 2, 1, 3, 6, 4, 5};
  return race;
}

TEST(YosouAna, BracketBranchOnASmallField) {
  TestRace race = SixRunnerRace();
  SortTable table;
  YosouAna ana;
  EXPECT_FALSE(ana.OdzFile());
  ana.Yosou(race, table, 6);
  EXPECT_TRUE(ana.OdzFile());
  // Bracket pair odds a·b grow with either horse, so each horse's combination rank equals its
  // number.
  for (int h = 1; h <= 6; ++h) EXPECT_EQ(ana.CombinationRank(h), h) << h;
  const int fuk[] = {1, 1, 0, 2, 1, 1};
  for (int h = 1; h <= 6; ++h) {
    // NinkiFuk is |place rank − win rank|. The combination gap is 0 throughout, so AtPoint here
    // equals the place gap.
    EXPECT_EQ(ana.NinkiFuk(h), fuk[h - 1]) << h;
    EXPECT_EQ(ana.NinkiRen(h), 0) << h;
    EXPECT_EQ(ana.AtPoint(h), fuk[h - 1]) << h;
  }
  EXPECT_EQ(Picks(ana), (std::vector<int>{3, 1, 4, 2, 5, 6}));
  EXPECT_EQ(ana.Hyoka(), "(3)");
  // Each quinella text puts the smaller number first, with each number right-aligned in two
  // places. The bracket texts use the bracket numbers, which equal the horse numbers in a
  // six-runner field.
  EXPECT_EQ(List(ana, &PredictionModel::UmaRen),
            (std::vector<std::string>{" 1- 3", " 3- 4", " 2- 3", " 1- 4", " 1- 2", " 2- 4", " 3- 5", " 3- 6"}));
  EXPECT_EQ(List(ana, &PredictionModel::WakRen),
            (std::vector<std::string>{"1-3", "3-4", "2-3", "1-4", "1-2", "2-4", "3-5", "3-6"}));
  EXPECT_EQ(List(ana, &PredictionModel::UmaTan),
            (std::vector<std::string>{" 3> 1", " 3> 4", " 3> 2", " 3> 5", " 1> 3", " 1> 4", " 1> 2", " 1> 5"}));
  EXPECT_EQ(List(ana, &PredictionModel::UmaFuk3),
            (std::vector<std::string>{" 1- 3- 4", " 1- 2- 3", " 1- 3- 5", " 1- 3- 6", " 2- 3- 4", " 3- 4- 5"}));
  // The win order is rebuilt at the end.
  EXPECT_EQ(ana.Ninki(1), "1");
  EXPECT_EQ(ana.Ninki(6), "6");
  // The expected text is the last four characters of the stored odds text "    20".
  EXPECT_EQ(ana.NinkiOdds(6), "  20");
}

TEST(YosouAna, QuinellaBranchNeedsQuinellaOdds) {
  std::vector<std::string> odds;
  // Odds run from 2.0 to 20.0, so the win ranks equal the horse numbers.
  for (int h = 1; h <= 10; ++h) odds.push_back(std::to_string(h * 2) + ".0");
  TestRace race(odds);
  // With only bracket odds in a ten-runner field, no branch is taken: OdzFile stays false and the
  // combination ranks are 0.
  for (int a = 1; a <= 8; ++a)
    for (int b = a; b <= 8; ++b) race.odds.SetBracket(a, b, " 9.9");
  SortTable table;
  YosouAna without;
  without.Yosou(race, table, 10);
  EXPECT_FALSE(without.OdzFile());
  EXPECT_EQ(without.CombinationRank(1), 0);
  EXPECT_EQ(without.NinkiRen(3), 3);  // |0 - win rank 3|

  // Quinella pair (a, b) pays a + b: horse i sums to 8i + 55, ascending with i.
  for (int a = 1; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b) race.odds.SetQuinella(a, b, std::to_string(a + b) + ".0");
  YosouAna with;
  with.Yosou(race, table, 10);
  EXPECT_TRUE(with.OdzFile());
  for (int h = 1; h <= 10; ++h) EXPECT_EQ(with.CombinationRank(h), h) << h;
  // Every gap is 0: close ranks follow the win ranks, and so do the far ranks read downwards.
  EXPECT_EQ(Picks(with), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(with.Hyoka(), "(1)");
  EXPECT_EQ(with.UmaRen(1), " 1- 2");
  EXPECT_EQ(with.WakRen(3), "1-4");
  EXPECT_EQ(with.WakRen(8), "1-6");
  EXPECT_EQ(with.UmaTan(5), " 2> 1");
}

TEST(YosouAna, NineRunnersWithHorseNineScratchedTakeTheBracketBranch) {
  // Horse 9 is scratched, so eight horses have odds and the bracket odds cover brackets 1 to 8.
  TestRace race({"2.0", "3.0", "5.0", "8.0", "12", "20", "30", "40", "ﾄﾘｹｼ"});
  for (int a = 1; a <= 8; ++a)
    for (int b = a + 1; b <= 8; ++b) race.odds.SetBracket(a, b, " " + std::to_string(a * b) + ".0");
  SortTable table;
  YosouAna ana;
  ana.Yosou(race, table, 9);
  EXPECT_TRUE(ana.OdzFile());
  for (int h = 1; h <= 8; ++h) EXPECT_EQ(ana.CombinationRank(h), h) << h;
  EXPECT_EQ(ana.CombinationRank(9), 8);  // horse 9 shares bracket 8 with horse 8
  const std::vector<int> picks = Picks(ana);
  ASSERT_EQ(picks.size(), 9u);
  for (int p : picks) EXPECT_NE(p, 9);  // the scratched horse is never picked
  // With the scratched horse left out, only eight horses can be picked, so the ninth slot holds 0.
  EXPECT_EQ(picks[8], 0);
}

TEST(YosouAna, FewerThanTwoFavouritesLeavesTheSecondPickEmpty) {
  std::vector<std::string> odds;
  for (int h = 1; h <= 10; ++h) odds.push_back(std::to_string(h * 2) + ".0");
  TestRace race(odds);
  for (int a = 1; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b) race.odds.SetQuinella(a, b, std::to_string(a + b) + ".0");
  // Only horse 1 has win rank 1 and every other horse has rank 10, so Uma(2) stays 0. The exacta
  // list still carries " 0> 1", while no quinella text contains horse 0.
  race.win = {0, 1, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  SortTable table;
  YosouAna ana;
  ana.Yosou(race, table, 10);
  EXPECT_EQ(ana.Uma(1), 1);
  EXPECT_EQ(ana.Uma(2), 0);
  const auto exactas = List(ana, &PredictionModel::UmaTan);
  EXPECT_NE(std::find(exactas.begin(), exactas.end(), " 0> 1"), exactas.end());
  for (const std::string& q : List(ana, &PredictionModel::UmaRen)) EXPECT_EQ(q.find(" 0"), std::string::npos) << q;
}

// Horses 1 and 2 tie on everything (odds 3.0, same gaps): both get close rank 2, and the
// selection sort's exchange puts horse 2 ahead of horse 1 when horse 3 is moved to the top.
TEST(YosouAna, TiesFollowTheSelectionSort) {
  TestRace race({"3.0", "3.0", "2.0", "8.0", "12", "20"});
  // f gives each horse's factor. Horses 1 and 2 share the factor 2 and horse 3 has 1, so the pair
  // odds f[a]·f[b] tie horses 1 and 2.
  const int f[] = {0, 2, 2, 1, 4, 5, 6};
  for (int a = 1; a <= 6; ++a)
    for (int b = a + 1; b <= 6; ++b) race.odds.SetBracket(a, b, " " + std::to_string(f[a] * f[b]) + ".0");
  SortTable table;
  YosouAna ana;
  ana.Yosou(race, table, 6);
  EXPECT_EQ(ana.CombinationRank(1), 2);
  EXPECT_EQ(ana.CombinationRank(2), 2);
  EXPECT_EQ(ana.CombinationRank(3), 1);
  // Place ranks equal win ranks and the combination ranks match the win ranks, so every gap is 0.
  for (int h = 1; h <= 6; ++h) EXPECT_EQ(ana.AtPoint(h), 0) << h;
  EXPECT_EQ(Picks(ana), (std::vector<int>{3, 2, 1, 4, 5, 6}));
  EXPECT_EQ(ana.Hyoka(), "(1)");
  EXPECT_EQ(ana.UmaRen(1), " 2- 3");
}

TEST(YosouAna, EachRunStartsFromEmptyLists) {
  TestRace race = SixRunnerRace();
  SortTable table;
  YosouAna ana;
  ana.Yosou(race, table, 6);
  // A second run on the same race must not add to the first run's lists. There are still eight
  // quinellas and no seventh trio.
  ana.Yosou(race, table, 6);
  EXPECT_EQ(List(ana, &PredictionModel::UmaRen).size(), 8u);
  EXPECT_EQ(ana.UmaFuk3(7), "");
}

}  // namespace
}  // namespace tw
