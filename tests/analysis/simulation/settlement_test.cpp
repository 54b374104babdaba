// Settling bets from results files written by the fixture writer: dead heats (two payouts in one
// pool) and the exacta's order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "analysis/simulation/settlement.h"
#include "fixture/writer.h"
#include "patdata/readers/race.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each run writes into a folder named after the process id, and TearDown deletes it.
class Settlement : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_settlement_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Loads a "Ks-" file (PAT type 0) of the given payout fields.
  std::vector<Payout> Load(nlohmann::json fields) {
    // Year and venue are added to whatever payout fields the test passes. The file name and
    // version are fixed, so every load reads the same file layout.
    fields["Year"] = "2026";
    fields["Baba"] = "東京";
    const nlohmann::json description = {
        {"kind", "Ks"}, {"version", "50"}, {"file", "Ks-5661101.jra"}, {"fields", fields}};
    const fs::path file = fixture::WriteDescriptionFile(description, dir_);
    // The race state is reset on each load, so one load's payouts or flags never carry into the
    // next.
    race_ = RaceState();
    CreateReaders(race_, 0);
    race_.CurSei->Pat_Sei(file.string(), race_);
    EXPECT_TRUE(race_.SeiLoaded);
    // Payouts are collected from the results reader that CreateReaders set up for PAT type 0.
    return PayoutsOf(*race_.CurSei);
  }

  fs::path dir_;
  RaceState race_;
};

// Zero fills the unused slots of numbers, and returned is for a stake of 300 yen.
struct Bet {
  BetPool pool;
  std::array<int, 3> numbers;
  std::int64_t returned;  // of 300 yen
};

TEST_F(Settlement, ADeadHeatForFirstPaysBothWinnersAndBothExactaOrders) {
  // Horses 3 and 7 dead-heat for first, 11 is third.
  const std::vector<Payout> payouts = Load({{"Tan", {" 3", " 7"}},
                                            {"TanHaito", {"240", "310"}},
                                            {"Fuk", {" 3", " 7", "11"}},
                                            {"FukHaito", {"110", "130", "abc"}},  // not a number: left out
                                            {"WakRen", {"2-4"}},
                                            {"WakHaito", {"560"}},
                                            {"UmaRen", {" 3- 7"}},
                                            {"UmaHaito", {"890"}},
                                            {"WideRen", {" 3- 7", " 3-11", " 7-11"}},
                                            {"WideHaito", {"320", "700", "810"}},
                                            {"UmaTan", {" 3- 7", " 7- 3"}},
                                            {"UmaTanHaito", {"1500", "1800"}},
                                            {"UmaFuk3", {" 3- 7-11"}},
                                            {"UmaFuk3Haito", {"4500"}}});
  // Twelve payouts: two win, two place (the "abc" field is dropped), one bracket quinella, one
  // quinella, three wide, two exacta and one trio.
  EXPECT_EQ(payouts.size(), 12u);
  // Each return is three units of the payout: horse 3 to win is 3 × 240 = 720, and the exacta 7-3
  // is 3 × 1800 = 5400. Place on 11 returns 0 because its payout was dropped.
  const Bet bets[] = {
      {BetPool::Win, {3, 0, 0}, 720},
      {BetPool::Win, {7, 0, 0}, 930},
      {BetPool::Win, {11, 0, 0}, 0},
      {BetPool::Place, {7, 0, 0}, 390},
      {BetPool::Place, {11, 0, 0}, 0},
      {BetPool::BracketQuinella, {4, 2, 0}, 1680},
      {BetPool::BracketQuinella, {2, 2, 0}, 0},
      {BetPool::Quinella, {7, 3, 0}, 2670},
      {BetPool::Quinella, {3, 11, 0}, 0},
      {BetPool::Wide, {11, 3, 0}, 2100},
      {BetPool::Wide, {3, 5, 0}, 0},
      {BetPool::Exacta, {3, 7, 0}, 4500},
      {BetPool::Exacta, {7, 3, 0}, 5400},
      {BetPool::Exacta, {3, 11, 0}, 0},
      {BetPool::Trio, {11, 7, 3}, 13500},
      {BetPool::Trio, {3, 7, 12}, 0},
  };
  for (const Bet& b : bets) {
    SCOPED_TRACE(std::string(BetPoolName(b.pool)) + " " + std::to_string(b.numbers[0]) + "-" +
                 std::to_string(b.numbers[1]) + "-" + std::to_string(b.numbers[2]));
    EXPECT_EQ(ReturnOf(payouts, b.pool, b.numbers, 300), b.returned);
  }
}

TEST_F(Settlement, ADeadHeatForThirdPaysBothTriosAndFiveWidePairs) {
  // 1 first, 2 second, 5 and 9 dead-heat for third; an exacta is ordered.
  const std::vector<Payout> payouts = Load({{"Tan", {" 1"}},
                                            {"TanHaito", {"350"}},
                                            {"UmaTan", {" 1- 2"}},
                                            {"UmaTanHaito", {"2450"}},
                                            {"WideRen", {" 1- 2", " 1- 5", " 1- 9", " 2- 5", " 2- 9"}},
                                            {"WideHaito", {"300", "500", "900", "1100", "1500"}},
                                            {"UmaFuk3", {" 1- 2- 5", " 1- 2- 9"}},
                                            {"UmaFuk3Haito", {"3200", "6100"}}});
  // 9-2 is one of the five wide pairs, 3 × 1500 = 4500. 5-9 is not, because both horses were
  // third. Trio 9-1-2 matches " 1- 2- 9" in any order: 3 × 6100 = 18300.
  const Bet bets[] = {
      {BetPool::Exacta, {1, 2, 0}, 7350}, {BetPool::Exacta, {2, 1, 0}, 0},   {BetPool::Wide, {9, 2, 0}, 4500},
      {BetPool::Wide, {5, 9, 0}, 0},      {BetPool::Trio, {9, 1, 2}, 18300}, {BetPool::Trio, {1, 5, 9}, 0},
  };
  for (const Bet& b : bets) {
    SCOPED_TRACE(std::string(BetPoolName(b.pool)) + " " + std::to_string(b.numbers[0]) + "-" +
                 std::to_string(b.numbers[1]) + "-" + std::to_string(b.numbers[2]));
    EXPECT_EQ(ReturnOf(payouts, b.pool, b.numbers, 300), b.returned);
  }
  // At 100 yen the return equals the payout field itself.
  EXPECT_EQ(ReturnOf(payouts, BetPool::Trio, {1, 2, 9}, 100), 6100);
}

// A single number, a pair written with ">" or a triple fills the array in written order with zeros
// after. Empty text, "19" and four numbers give no combination.
TEST(CombinationOf, ReadsTheLabelsOfEveryPool) {
  EXPECT_EQ(CombinationOf(" 3"), (std::array<int, 3>{3, 0, 0}));
  EXPECT_EQ(CombinationOf("11> 3"), (std::array<int, 3>{11, 3, 0}));
  EXPECT_EQ(CombinationOf(" 1- 5-12"), (std::array<int, 3>{1, 5, 12}));
  EXPECT_EQ(CombinationOf(""), std::nullopt);
  EXPECT_EQ(CombinationOf("19"), std::nullopt);
  EXPECT_EQ(CombinationOf("1-2-3-4"), std::nullopt);
}

}  // namespace
}  // namespace tw
