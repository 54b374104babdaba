/*
 * Runs Settle against a hand-built race with dead heats, a scratched horse and an emptied bracket,
 * and returns the expected status and yen for each pool. Every return is the stake in units of 100
 * yen times the payout field, read as yen per 100. Further tests cover missing results, results
 * that name another race, and payout text that is not a number. They also test the helpers that
 * read payout text and combination labels, assign horses to brackets, and map pool names.
 */
#include "analysis/settlement/settle.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The race every bet names; each outcome built here matches it unless a test changes it.
const RaceId kRace{"20240526", "東京", 11};

// A race with a dead heat for first (horses 3 and 7 both win) and a dead heat in the exacta, the
// usual one-entry pools elsewhere, horse 12 scratched and bracket 8 emptied.
RaceOutcome DeadHeatRace() {
  RaceOutcome o;
  o.race = kRace;
  o.hasResults = true;
  // Replaces the pool's entries wholesale. The payout texts keep the padding and thousands commas
  // they have in results files.
  auto set = [&](BetPool pool, std::vector<PayoutEntry> entries) { o.payouts[static_cast<int>(pool)] = entries; };
  set(BetPool::Win, {{{3}, "  250"}, {{7}, "1,230"}});
  set(BetPool::Place, {{{3}, "120"}, {{7}, "340"}, {{5}, "180"}});
  set(BetPool::BracketQuinella, {{{2, 4}, "980"}});
  set(BetPool::Quinella, {{{3, 7}, "1,560"}});
  set(BetPool::Wide, {{{3, 7}, "520"}, {{3, 5}, "310"}, {{5, 7}, "1,010"}});
  set(BetPool::Exacta, {{{3, 7}, "2,100"}, {{7, 3}, "3,050"}});
  set(BetPool::Trio, {{{3, 5, 7}, "4,480"}});
  // Horse 12 is scratched, and bracket 8 is marked empty independently of any horse count.
  o.scratched = {12};
  o.emptyBrackets = {8};
  return o;
}

// Unused slots of numbers are zero, since brace initialisation fills the rest of the array.
struct Case {
  const char* name;
  BetPool pool;
  std::array<int, 3> numbers;
  std::int64_t amount;
  SettleStatus status;
  std::int64_t returnYen;
};

TEST(Settle, TableOfBetsAgainstOneRace) {
  // The returns follow from the stake: 1000 yen on horse 7 is 10 × 1230 = 12300, and 200 yen on
  // wide 7-5 is 2 × 1010 = 2020. Pairs match in either order except in the exacta, where 7-3 and
  // 3-7 pay separately.
  const Case cases[] = {
      {"win, first of a dead heat", BetPool::Win, {3}, 100, SettleStatus::Hit, 250},
      {"win, second of a dead heat, 1000 yen", BetPool::Win, {7}, 1000, SettleStatus::Hit, 12300},
      {"win, loser", BetPool::Win, {5}, 100, SettleStatus::Miss, 0},
      {"place, third", BetPool::Place, {5}, 300, SettleStatus::Hit, 540},
      {"place, fourth", BetPool::Place, {1}, 300, SettleStatus::Miss, 0},
      {"bracket quinella, other order", BetPool::BracketQuinella, {4, 2}, 200, SettleStatus::Hit, 1960},
      {"bracket quinella, miss", BetPool::BracketQuinella, {2, 3}, 200, SettleStatus::Miss, 0},
      {"bracket quinella, empty bracket refunded", BetPool::BracketQuinella, {2, 8}, 500, SettleStatus::Refund, 500},
      {"quinella, either order", BetPool::Quinella, {7, 3}, 100, SettleStatus::Hit, 1560},
      {"quinella, miss", BetPool::Quinella, {3, 5}, 100, SettleStatus::Miss, 0},
      {"wide, second pair", BetPool::Wide, {5, 3}, 100, SettleStatus::Hit, 310},
      {"wide, third pair", BetPool::Wide, {7, 5}, 200, SettleStatus::Hit, 2020},
      {"wide, miss", BetPool::Wide, {1, 3}, 100, SettleStatus::Miss, 0},
      {"exacta in order", BetPool::Exacta, {3, 7}, 100, SettleStatus::Hit, 2100},
      {"exacta, the dead heat's other order", BetPool::Exacta, {7, 3}, 100, SettleStatus::Hit, 3050},
      {"exacta, third horse first", BetPool::Exacta, {5, 3}, 100, SettleStatus::Miss, 0},
      {"trio, any order", BetPool::Trio, {7, 5, 3}, 100, SettleStatus::Hit, 4480},
      {"trio, miss", BetPool::Trio, {3, 5, 6}, 100, SettleStatus::Miss, 0},
      {"win on a scratched horse", BetPool::Win, {12}, 700, SettleStatus::Refund, 700},
      {"trio naming a scratched horse", BetPool::Trio, {3, 7, 12}, 100, SettleStatus::Refund, 100},
      {"exacta naming a scratched horse second", BetPool::Exacta, {3, 12}, 100, SettleStatus::Refund, 100},
  };
  const RaceOutcome race = DeadHeatRace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settlement s = Settle(SettleBet{kRace, c.pool, c.numbers, c.amount}, &race);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.returnYen, c.returnYen);
    // A bet that settles normally, whether hit, miss or refund, carries no message.
    EXPECT_TRUE(s.message.empty()) << s.message;
  }
}

TEST(Settle, NoResultsStaysOpen) {
  const SettleBet bet{kRace, BetPool::Win, {3}, 100};
  // Without any outcome, the bet is neither won nor lost.
  EXPECT_EQ(Settle(bet, nullptr).status, SettleStatus::Open);
  RaceOutcome noResults;
  noResults.race = kRace;
  noResults.scratched = {3};  // a known scratch is refunded only once the race has results
  EXPECT_EQ(Settle(bet, &noResults).status, SettleStatus::Open);
  // A results file without the pool's block (an older version without exacta) leaves it open.
  RaceOutcome noExacta = DeadHeatRace();
  // Clearing one pool's entries reads as "no block for this pool": exacta bets stay open with
  // nothing returned.
  noExacta.payouts[static_cast<int>(BetPool::Exacta)].clear();
  const Settlement s = Settle(SettleBet{kRace, BetPool::Exacta, {3, 7}, 100}, &noExacta);
  EXPECT_EQ(s.status, SettleStatus::Open);
  EXPECT_EQ(s.returnYen, 0);
}

TEST(Settle, ResultsOfAnotherRaceSettleNothingAndSaySo) {
  RaceOutcome other = DeadHeatRace();
  // Each variant differs from kRace in exactly one of race number, date and venue, and any one
  // difference is enough to refuse.
  const RaceId variants[] = {{"20240526", "東京", 10}, {"20240525", "東京", 11}, {"20240526", "京都", 11}};
  for (const RaceId& id : variants) {
    other.race = id;
    const Settlement s = Settle(SettleBet{kRace, BetPool::Win, {3}, 100}, &other);
    EXPECT_EQ(s.status, SettleStatus::Refused);
    EXPECT_EQ(s.returnYen, 0);
    // The message quotes the outcome's race text, so a reader sees which race the results really
    // are.
    EXPECT_NE(s.message.find(id.Text()), std::string::npos) << s.message;
    EXPECT_NE(s.message.find("別のレース"), std::string::npos) << s.message;
  }
}

TEST(Settle, PayoutThatIsNotANumberSettlesNothingInItsPool) {
  // An empty field, letters inside digits, only letters, a decimal point, a leading comma and a
  // minus sign are all rejected.
  for (const char* field : {"", "12a0", "ABC", "1.5", ",100", "-100"}) {
    SCOPED_TRACE(field);
    RaceOutcome o = DeadHeatRace();
    o.payouts[static_cast<int>(BetPool::Quinella)] = {{{3, 7}, field}};
    // The matching pair and a pair that did not come in are both refused: one bad field blocks
    // every bet in its pool.
    for (std::array<int, 3> numbers : {std::array<int, 3>{3, 7}, std::array<int, 3>{1, 2}}) {
      const Settlement s = Settle(SettleBet{kRace, BetPool::Quinella, numbers, 100}, &o);
      EXPECT_EQ(s.status, SettleStatus::Refused);
      EXPECT_EQ(s.returnYen, 0);
      EXPECT_NE(s.message.find("数字ではありません"), std::string::npos) << s.message;
    }
    // Other pools of the same file still settle.
    EXPECT_EQ(Settle(SettleBet{kRace, BetPool::Win, {3}, 100}, &o).status, SettleStatus::Hit);
  }
}

TEST(Settle, PayoutValuesAndCombinationTexts) {
  // Surrounding spaces and thousands commas are accepted. Only spaces, or a space between digits,
  // gives no value.
  EXPECT_EQ(PayoutYen(" 12,340 "), 12340);
  EXPECT_EQ(PayoutYen("100"), 100);
  EXPECT_FALSE(PayoutYen("     "));
  EXPECT_FALSE(PayoutYen("1 2"));
  // Leading zeros and padding are dropped. Both "-" and ">" separate numbers, and the written
  // order is kept.
  EXPECT_EQ(CombinationNumbers("03-11"), (std::vector<int>{3, 11}));
  EXPECT_EQ(CombinationNumbers(" 1- 5-12"), (std::vector<int>{1, 5, 12}));
  EXPECT_EQ(CombinationNumbers("11> 3"), (std::vector<int>{11, 3}));
  EXPECT_EQ(CombinationNumbers("1-8"), (std::vector<int>{1, 8}));
  EXPECT_TRUE(CombinationNumbers("").empty());
}

TEST(Settle, JraBracketAssignment) {
  // Index 0 is an unused slot. With 6 runners each horse has its own bracket, and with 10 the last
  // four share brackets 7 and 8 two by two.
  EXPECT_EQ(BracketsOf(6), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(BracketsOf(10), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8}));
  const std::vector<int> eighteen = BracketsOf(18);
  // With 18 runners, horses 1 and 2 share bracket 1, 13 to 15 share bracket 7, and 16 to 18 share
  // bracket 8.
  EXPECT_EQ(eighteen[1], 1);
  EXPECT_EQ(eighteen[2], 1);
  EXPECT_EQ(eighteen[12], 6);
  EXPECT_EQ(eighteen[13], 7);
  EXPECT_EQ(eighteen[15], 7);
  EXPECT_EQ(eighteen[16], 8);
  EXPECT_EQ(eighteen[18], 8);
}

TEST(Settle, PoolKeysRoundTrip) {
  // Each pool name parses back to its pool; a misspelling gives no pool instead of a default.
  for (BetPool pool : kBetPools) EXPECT_EQ(BetPoolNamed(BetPoolName(pool)), pool);
  EXPECT_FALSE(BetPoolNamed("quinela"));
}

}  // namespace
}  // namespace tw
