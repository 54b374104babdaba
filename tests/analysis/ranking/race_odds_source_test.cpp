// Rankings over the real readers: PAT files written byte by byte into a temp folder, loaded
// with LoadRace, read through RaceOddsSource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/ranking/popularity_tables.h"
#include "analysis/ranking/race_odds_source.h"
#include "analysis/ranking/rankings.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/race.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A record of blanks with fields put at byte offsets (text already in CP932 bytes).
class Record {
 public:
  // Fills the record with ASCII spaces, so every byte that Put does not write reads as blank.
  explicit Record(std::size_t length) : bytes_(length, ' ') {}
  // Overwrites exactly field.size() bytes starting at offset, so the record keeps its length as
  // long as the field ends inside it.
  void Put(std::size_t offset, const std::string& field) { bytes_.replace(offset, field.size(), field); }
  void Write(const fs::path& path) const {
    // Binary mode writes the bytes as they are and appends nothing.
    std::ofstream out(path, std::ios::binary);
    out << bytes_;
  }

 private:
  std::string bytes_;
};

// Four single bytes, so with one leading space it is as wide as a five-byte odds field such as "
// 3.2".
const std::string kScratchedCp932 = "\xC4\xD8\xB9\xBC";  // ﾄﾘｹｼ, one byte per character

// Pads numbers below 10 with a leading zero: Two(7) is "07" and Two(12) is "12".
std::string Two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

class RaceOddsSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test name, so each test writes into its
    // own folder and TearDown removes only that one.
    dir_ =
        fs::temp_directory_path() / ("tw_ranking_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // All the writers and LoadRace use this one folder, given as text ending in a slash.
    folders_.OddsDir = dir_.string() + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Win odds of three runners: 3.2, ﾄﾘｹｼ, 1.8; bracket pair 1-3 at 4.5.
  void WriteWinFile() {
    Record zo(828);
    zo.Put(140, " 3");
    const std::string win[] = {"  3.2", " " + kScratchedCp932, "  1.8"};
    for (int i = 1; i <= 3; ++i) {
      // Runner i has an 18-byte block starting at 142 + 18*(i-1); for i = 2 the number "02" goes
      // at 161 and the five-byte odds at 163.
      zo.Put(142 + 18 * (i - 1) + 1, Two(i));
      zo.Put(142 + 18 * (i - 1) + 3, win[i - 1]);
    }
    // Bracket pairs use 10-byte blocks numbered from 1 by BracketPairIndex, so pair 1-3 lands at
    // 466 + 10*(k-1).
    const std::size_t k = static_cast<std::size_t>(BracketPairIndex(1, 3));
    zo.Put(466 + 10 * (k - 1) + 2, "1");
    zo.Put(466 + 10 * (k - 1) + 4, "3");
    zo.Put(466 + 10 * (k - 1) + 5, "  4.5");
    zo.Write(dir_ / "Zo-52B.jra");
  }

  // Quinella and wide odds of the three pairs of three runners.
  void WriteQuinellaFile() {
    Record uo(3971);
    const char* odds[] = {"   6.0", "   2.5", "  11.0"};  // 1-2, 1-3, 2-3
    // k counts pairs in the loop order 1-2, 1-3, 2-3, which is also the order of odds[].
    int k = 0;
    for (int a = 1; a <= 3; ++a)
      for (int b = a + 1; b <= 3; ++b) {
        // Each pair has a 25-byte block; for k = 2 (pair 2-3) it starts at 194, with the numbers
        // at 196 and 199 and the six-byte quinella odds at 201.
        const std::size_t at = 144 + 25 * static_cast<std::size_t>(k);
        uo.Put(at + 2, Two(a));
        uo.Put(at + 5, Two(b));
        uo.Put(at + 7, odds[k]);
        // Every pair gets the same values at +13 and +19; the popularity view test reads "   1.1"
        // back from column 4.
        uo.Put(at + 13, "   1.1");
        uo.Put(at + 19, "   1.4");
        ++k;
      }
    uo.Write(dir_ / "Uo-52B.jra");
  }

  void WriteExactaFile() {
    Record so(3816);
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) {
        if (a == b) continue;
        // Blocks are placed by ExactaIndex rather than by loop order, so a-b and b-a each get
        // their own 12-byte slot.
        const std::size_t at = 142 + 12 * static_cast<std::size_t>(ExactaIndex(a, b, 3) - 1);
        so.Put(at + 1, Two(a));
        so.Put(at + 4, Two(b));
        // The odds 10a+b give six bytes, for example "  21.0" for a = 2, b = 1, and make every
        // exacta odds value distinct.
        so.Put(at + 6, "  " + std::to_string(10 * a + b) + ".0");  // 12.0 .. 32.0
      }
    so.Write(dir_ / "So-52B.jra");
  }

  fs::path dir_;
  RaceFolders folders_;
  RaceState race_;
};

TEST_F(RaceOddsSourceTest, WinOrderFromTheWinOddsFile) {
  WriteWinFile();
  LoadRace(race_, "52B", false, folders_);
  ASSERT_TRUE(race_.WakLoaded);
  ASSERT_EQ(race_.RunnerCount, 3);
  SortTable table;
  WinOrder order;
  // Horse 2's odds are text, so it sorts behind both numeric odds.
  ASSERT_TRUE(BuildWinOrder(race_, race_.RunnerCount, table, order));
  EXPECT_EQ(order.WinOrderHorse[1], 3);
  EXPECT_EQ(order.WinOrderHorse[2], 1);
  EXPECT_EQ(order.WinOrderHorse[3], 2);
  EXPECT_EQ(order.WinOrderOdds[1], SortValue(1.8));
  EXPECT_EQ(order.WinOrderOdds[2], SortValue(3.2));
  EXPECT_EQ(order.WinOrderOdds[3], SortValue("ﾄﾘｹｼ"));
}

TEST_F(RaceOddsSourceTest, WithoutTheWinFileNothingIsBuilt) {
  WriteQuinellaFile();
  LoadRace(race_, "52B", false, folders_);
  SortTable table;
  WinOrder order;
  // Only the quinella file exists, so BuildWinOrder fails and position 1 keeps the default horse
  // 0.
  EXPECT_FALSE(BuildWinOrder(race_, 3, table, order));
  EXPECT_EQ(order.WinOrderHorse[1], 0);
}

TEST_F(RaceOddsSourceTest, QuinellaRankingAndPopularityFromTheReaders) {
  WriteWinFile();
  WriteQuinellaFile();
  LoadRace(race_, "52B", false, folders_);
  ASSERT_TRUE(race_.UmaLoaded);
  const RaceOddsSource odds(race_);
  SortTable table;
  ASSERT_TRUE(RankHorsesByQuinella(odds, 3, table));
  // Sums: 1 = 8.5, 2 = 17, 3 = 13.5.
  EXPECT_EQ(RankedNumbers(table, 3), (std::vector<std::int16_t>{1, 3, 2}));

  const PopularityView view = ShowPopularityView(odds, 3);
  ASSERT_EQ(view.outcome, PopularityView::Outcome::Shown);
  ASSERT_EQ(view.table.DataRows(), 3);
  // Row 1 is the most popular pair, 1-3, at 2.5.
  EXPECT_EQ(view.table.Text(1, 7), "01-03");
  EXPECT_EQ(view.table.Text(1, 2), "   2.5");
  EXPECT_EQ(view.table.Text(1, 4), "   1.1");
  EXPECT_EQ(view.table.Text(1, 1), "   4.5");  // bracket pair 1-3 of the win file
  EXPECT_EQ(view.table.Text(1, 6), "1-3");
  // Pair 2-3, at 11.0, has the highest odds and so takes the last row.
  EXPECT_EQ(view.table.Text(3, 7), "02-03");
}

TEST_F(RaceOddsSourceTest, ExactaPopularityKeepsTheWinnerFirst) {
  WriteWinFile();
  WriteQuinellaFile();
  WriteExactaFile();
  LoadRace(race_, "52B", false, folders_);
  ASSERT_TRUE(race_.TanLoaded);
  const RaceOddsSource odds(race_);
  const PopularityView view = ShowPopularityView(odds, 3);
  // Three runners give six ordered exacta pairs, one row each.
  ASSERT_EQ(view.table.DataRows(), 6);
  EXPECT_TRUE(view.exactaBased);
  // Exacta odds 10a+b: the third most popular is 2 first, 1 second.
  EXPECT_EQ(view.table.Text(3, 0), "3");
  EXPECT_EQ(view.table.Text(3, 3), "  21.0");
  EXPECT_EQ(view.table.Text(3, 8), "02-01");
  // Column 7 holds the unordered pair and column 2 its quinella odds (6.0 for 1-2), while column 8
  // keeps the exacta order.
  EXPECT_EQ(view.table.Text(3, 7), "01-02");
  EXPECT_EQ(view.table.Text(3, 2), "   6.0");

  SortTable table;
  ASSERT_TRUE(RankHorsesByExacta(odds, 3, table));
  EXPECT_EQ(table.At(1, 1), SortValue(25.0));  // 12 + 13
  // Horse 2 sums 21 + 23 = 44 and horse 3 sums 31 + 32 = 63, so both rank behind horse 1's 25.
  EXPECT_EQ(RankedNumbers(table, 3), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST_F(RaceOddsSourceTest, TrioRankingUsesTheTrioFileOffsets) {
  Record yo(12384);
  yo.Put(140, " 4");
  // The 99.0 of trio 1-3-4 never enters the ranking with axis 2, because that trio does not
  // contain horse 2.
  const char* odds[] = {"  10.0", "  20.0", "  99.0", "   5.0"};  // 1-2-3, 1-2-4, 1-3-4, 2-3-4
  const int trios[][3] = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
  for (std::size_t k = 0; k < 4; ++k) {
    // Each trio has a 15-byte block starting at 142, with the three numbers at +1, +4 and +7 and
    // six-byte odds at +9.
    const std::size_t at = 142 + 15 * k;
    yo.Put(at + 1, Two(trios[k][0]));
    yo.Put(at + 4, Two(trios[k][1]));
    yo.Put(at + 7, Two(trios[k][2]));
    yo.Put(at + 9, odds[k]);
  }
  yo.Write(dir_ / "Yo-52B.jra");
  LoadRace(race_, "52B", false, folders_);
  ASSERT_TRUE(race_.Fuk3Loaded);
  ASSERT_EQ(race_.RunnerCount, 4);
  SortTable table;
  ASSERT_TRUE(RankHorsesByTrio(RaceOddsSource(race_), race_.RunnerCount, 2, table));
  // Axis 2: horse 1 = 10 + 20, horse 3 = 10 + 5, horse 4 = 20 + 5; the axis sums to 0.
  EXPECT_EQ(RankedNumbers(table, 4), (std::vector<std::int16_t>{2, 3, 4, 1}));
  EXPECT_EQ(table.At(4, 1), SortValue(30.0));
}

}  // namespace
}  // namespace tw
