/*
 * Tests the odds model and the fixture day generator. The odds tests cover the bracket draw,
 * rounding of odds, agreement of each pool with its return constant, and payouts matching the
 * winning combinations. The generator tests build a day from fixed options with Demo and turn it
 * into a name-to-bytes map with Files. They then check that output repeats for a given seed, the
 * file set and sizes, payouts against the odds files, report fields, rejected options, weekday
 * numbers and season folders. Results fields are read through the layout returned by LayoutFor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "base/text/numbers.h"
#include "fixture/day_generator.h"
#include "fixture/odds_model.h"
#include "fixture/writer.h"
#include "patdata/combination/combination.h"

namespace tw::fixture {
namespace {

using nlohmann::json;

// The generated files of a day by name, as bytes.
std::map<std::string, std::string> Files(const GeneratedDay& day) {
  // Keyed by each description's "file" entry, so two descriptions with the same name would
  // collapse into one; the size check in FileSetAndLengthsFollowThePatType would then fail.
  std::map<std::string, std::string> files;
  for (const json& d : day.files) files[d.at("file").get<std::string>()] = WriteDescription(d);
  return files;
}

// Reads the field text at a 1-based index and converts it with NumericValue, so odds and payouts
// can be compared after scaling by 100.
double Value(const RecordLayout& l, const std::string& record, const std::string& field, int index) {
  return NumericValue(ReadField(l, record, field, index));
}

// Brackets must never decrease with horse number, and the table fixes how many horses each bracket
// holds. For n=18, brackets 7 and 8 hold three each, so horses 13–15 go to 7 and 16–18 go to 8, as
// the two final checks confirm.
TEST(OddsModelTest, BracketDraw) {
  // Horses per bracket 1..8 for each field size.
  std::map<int, std::vector<int>> perBracket = {{8, {1, 1, 1, 1, 1, 1, 1, 1}},  {9, {1, 1, 1, 1, 1, 1, 1, 2}},
                                                {12, {1, 1, 1, 1, 2, 2, 2, 2}}, {16, {2, 2, 2, 2, 2, 2, 2, 2}},
                                                {17, {2, 2, 2, 2, 2, 2, 2, 3}}, {18, {2, 2, 2, 2, 2, 2, 3, 3}}};
  for (const auto& [n, counts] : perBracket) {
    // Indexed by bracket 1..8; slot 0 stays unused.
    std::vector<int> seen(9, 0);
    int previous = 1;
    for (int h = 1; h <= n; ++h) {
      int b = BracketOf(h, n);
      EXPECT_GE(b, previous);
      previous = b;
      ++seen[b];
    }
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(seen[b], counts[b - 1]) << "n=" << n << " bracket " << b;
  }
  EXPECT_EQ(BracketOf(13, 18), 7);
  EXPECT_EQ(BracketOf(16, 18), 8);
}

// Odds are cut down to tenths, raised to at least 1.0 and capped at the given limit: 3.46 gives
// 3.4, 0.7 gives 1.0, and infinity gives the cap.
TEST(OddsModelTest, FloorOddsRoundsDownToTenthsWithinLimits) {
  EXPECT_DOUBLE_EQ(FloorOdds(3.46, 999.9), 3.4);
  EXPECT_DOUBLE_EQ(FloorOdds(3.4, 999.9), 3.4);
  EXPECT_DOUBLE_EQ(FloorOdds(0.7, 999.9), 1.0);
  EXPECT_DOUBLE_EQ(FloorOdds(12345.0, 9999.9), 9999.9);
  EXPECT_DOUBLE_EQ(FloorOdds(INFINITY, 999.9), 999.9);
}

// Summing return/odds over all priced entries gives each pool's implied probability, which is 1
// for exact odds and a little more after flooring. Horse 10 has probability 0, so its win odds are
// 0 and the >0 guards leave it out.
TEST(OddsModelTest, PoolsAgreeWithTheirTakeOut) {
  std::vector<double> p = {0.30, 0.20, 0.15, 0.10, 0.08, 0.07, 0.05, 0.03, 0.02, 0.0};  // horse 10 scratched
  RaceOdds o = ComputeOdds(p);
  double win = 0, quinella = 0, exacta = 0, trio = 0, bracket = 0;
  for (double w : o.win)
    if (w > 0) win += kWinReturn / w;
  for (const auto& q : o.quinella)
    if (q.odds > 0) quinella += kQuinellaReturn / q.odds;
  for (const auto& e : o.exacta)
    if (e.odds > 0) exacta += kExactaReturn / e.odds;
  for (const auto& t : o.trio)
    if (t.odds > 0) trio += kTrioReturn / t.odds;
  for (double b : o.bracket)
    if (b > 0) bracket += kBracketReturn / b;
  // Rounding down only makes the implied probabilities a little larger.
  for (double sum : {win, quinella, exacta, trio, bracket}) {
    EXPECT_GE(sum, 0.999);
    EXPECT_LT(sum, 1.08);
  }
  EXPECT_DOUBLE_EQ(o.win[0], 2.6);  // 0.8 / 0.3 = 2.67 -> 2.6
  EXPECT_EQ(o.win[9], 0.0);
  // Sizes still count the scratched horse: C(10,2)=45, 10·9=90, C(10,3)=120.
  EXPECT_EQ(o.quinella.size(), 45u);
  EXPECT_EQ(o.exacta.size(), 90u);
  EXPECT_EQ(o.trio.size(), 120u);
  // Only the nine running horses are checked.
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_LE(o.placeLow[i], o.placeHigh[i]);
    EXPECT_LE(o.placeLow[i], o.win[i]);
  }
  for (const auto& q : o.quinella) {
    if (q.odds == 0) continue;
    EXPECT_LE(q.wideLow, q.wideHigh);
    EXPECT_LE(q.wideHigh, q.odds);
  }
  // The favourite pair is the shortest.
  EXPECT_LT(o.quinella[0].odds, o.quinella[1].odds);
}

// The order begins 4, 2, 7, so the test expects bracket pair 2-4 and wide pairs {2,4}, {4,7},
// {2,7}, each with the lower horse first. Each payout equals the matching odds times 100, rounded.
TEST(OddsModelTest, PayoutsMatchTheOddsOfTheWinningCombinations) {
  std::vector<double> p = {0.05, 0.25, 0.1, 0.2, 0.15, 0.1, 0.1, 0.05};
  RaceOdds o = ComputeOdds(p);
  Payouts pay = ComputePayouts(p, {4, 2, 7, 1, 3, 5, 6, 8});
  EXPECT_EQ(pay.win, std::lround(o.win[3] * 100));
  // With 8 horses, the pairs starting with horse 1 take slots 0–6, so 2-3 is slot 7 and 2-4 is
  // slot 8.
  EXPECT_EQ(pay.quinella, std::lround(o.quinella[7 + 1].odds * 100));  // pair 2-4
  // Each first horse owns a row of 7. In horse 4's row, horse 2 is at slot 1, which gives 3*7+1.
  EXPECT_EQ(pay.exacta, std::lround(o.exacta[3 * 7 + 1].odds * 100));  // 4 > 2
  EXPECT_EQ(pay.placeHorse[0], 4);
  for (int k = 0; k < 3; ++k) {
    int h = pay.placeHorse[k] - 1;
    EXPECT_GE(pay.place[k], std::lround(o.placeLow[h] * 100));
    EXPECT_LE(pay.place[k], std::lround(o.placeHigh[h] * 100));
  }
  EXPECT_EQ(pay.bracketFirst, 2);
  EXPECT_EQ(pay.bracketSecond, 4);
  EXPECT_EQ(pay.wideHorses[0], (std::array<int, 2>{2, 4}));
  EXPECT_EQ(pay.wideHorses[1], (std::array<int, 2>{4, 7}));
  EXPECT_EQ(pay.wideHorses[2], (std::array<int, 2>{2, 7}));
}

// Fixed options for two venues with 12 races each and results up to race 10. Only patType varies
// between callers, and seed 42 makes the bytes repeatable.
DayOptions Demo(int patType) {
  DayOptions o;
  o.date = "19990502";
  o.venues = {5, 10};
  o.races = 12;
  o.resultsUpto = 10;
  o.patType = patType;
  o.seed = 42;
  o.kaiji = 4;
  o.nichi = 2;
  return o;
}

// Compares every file of two runs, but only one file is compared against the seed-43 run.
TEST(DayGeneratorTest, SameSeedSameBytesOtherSeedOtherDay) {
  auto a = Files(GenerateDay(Demo(0)));
  auto b = Files(GenerateDay(Demo(0)));
  EXPECT_EQ(a, b);
  DayOptions other = Demo(0);
  other.seed = 43;
  EXPECT_NE(a.at("Zo-521.jra"), Files(GenerateDay(other)).at("Zo-521.jra"));
}

TEST(DayGeneratorTest, FileSetAndLengthsFollowThePatType) {
  struct Case {
    int patType;
    std::size_t umaLength, seiLength;
  };
  // Only the per-race card and results lengths depend on patType; the other sizes are the same in
  // all three cases.
  for (Case c : {Case{0, 3971, 848}, Case{1, 3971, 714}, Case{2, 1980, 576}}) {
    auto files = Files(GenerateDay(Demo(c.patType)));
    // 2 venues x 12 races x 6 odds and card files, 2 x 10 results, 2 reports.
    EXPECT_EQ(files.size(), 2u * 12 * 6 + 2 * 10 + 2);
    EXPECT_EQ(files.at("Uo-52C.jra").size(), c.umaLength);
    EXPECT_EQ(files.at("Ks-5942A.jra").size(), c.seiLength);  // Tokyo 1999, meeting 4, day 2, race 10
    EXPECT_EQ(files.count("Ks-5942B.jra"), 0u);               // no results for race 11
    EXPECT_EQ(files.at("Zo-A2C.jra").size(), 828u);           // Kokura: code text "A"
    EXPECT_EQ(files.at("De-A21.jra").size(), 958u);
    EXPECT_EQ(files.at("Yo-A21.jra").size(), 12384u);
    EXPECT_EQ(files.at("Uy-a.jra").size(), 653u);
    EXPECT_EQ(files.at("Uy-b.jra").size(), 653u);
    EXPECT_EQ(files.count("Uy-c.jra"), 0u);
  }
}

// For each race with results, reads back the written files and checks that each payout in the
// results file agrees with the odds of the winning combination.
TEST(DayGeneratorTest, PayoutsInTheResultsMatchTheOddsFiles) {
  GeneratedDay day = GenerateDay(Demo(0));
  auto files = Files(day);
  const RecordLayout& zo = LayoutFor("Zo");
  const RecordLayout& uo = LayoutFor("Uo", "98");
  const RecordLayout& so = LayoutFor("So");
  const RecordLayout& yo = LayoutFor("Yo");
  const RecordLayout& ks = LayoutFor("Ks", "50");
  int races = 0;
  for (const json& meeting : day.summary.at("meetings")) {
    for (const json& race : meeting.at("races")) {
      // Races past resultsUpto carry no "order" and have no results file.
      if (!race.contains("order")) continue;
      ++races;
      std::string key = race.at("key");
      const std::string& wak = files.at("Zo-" + key + ".jra");
      const std::string& uma = files.at("Uo-" + key + ".jra");
      const std::string& tan = files.at("So-" + key + ".jra");
      const std::string& fuk3 = files.at("Yo-" + key + ".jra");
      const std::string& sei = files.at("Ks-" + race.at("results_key").get<std::string>() + ".jra");
      int n = race.at("runners");
      // The index formulas below depend on n, so a wrong runner count stops the test here.
      ASSERT_EQ(IntegerValue(ReadField(zo, wak, "Tosu")), n);
      std::vector<int> order = race.at("order");
      int a = order[0], b = order[1], c = order[2];
      auto pairIndex = [n](int x, int y) {
        int lo = std::min(x, y), hi = std::max(x, y);
        // This is a 1-based pair index. For n=8 and pair 2-4: 1·8 − 1 + 2 = 9, which is one past
        // the 0-based 8 used in PayoutsMatchTheOddsOfTheWinningCombinations.
        return (lo - 1) * n - lo * (lo - 1) / 2 + (hi - lo);
      };
      // This is 1-based as well: (4,2) with n=8 gives 3·7 + 2 = 23.
      auto exactaIndex = [n](int f, int s) { return (f - 1) * (n - 1) + (s < f ? s : s - 1); };
      EXPECT_EQ(IntegerValue(ReadField(ks, sei, "Tan", 1)), a);
      EXPECT_EQ(std::lround(Value(zo, wak, "Tan", a) * 100), Value(ks, sei, "TanHaito", 1)) << key;
      for (int k = 1; k <= 3; ++k) {
        int h = IntegerValue(ReadField(ks, sei, "Fuk", k));
        EXPECT_EQ(h, order[k - 1]);
        double pay = Value(ks, sei, "FukHaito", k);
        EXPECT_GE(pay, std::lround(Value(zo, wak, "FukL", h) * 100)) << key;
        EXPECT_LE(pay, std::lround(Value(zo, wak, "FukH", h) * 100)) << key;
      }
      int q = pairIndex(a, b);
      // The field holds the lower horse number as two zero-padded digits.
      EXPECT_EQ(ReadField(uo, uma, "UmaBan1", q), (std::min(a, b) < 10 ? "0" : "") + std::to_string(std::min(a, b)));
      EXPECT_EQ(std::lround(Value(uo, uma, "Odds", q) * 100), Value(ks, sei, "UmaHaito", 1)) << key;
      int e = exactaIndex(a, b);
      EXPECT_EQ(IntegerValue(ReadField(so, tan, "UmaBan1", e)), a);
      EXPECT_EQ(IntegerValue(ReadField(so, tan, "UmaBan2", e)), b);
      EXPECT_EQ(std::lround(Value(so, tan, "Odds", e) * 100), Value(ks, sei, "UmaTanHaito", 1)) << key;
      for (int k = 1; k <= 3; ++k) {
        std::string pair = ReadField(ks, sei, "WideRen", k);
        // The pair text has its two horse numbers at offsets 0 and 3.
        int x = IntegerValue(pair.substr(0, 2)), y = IntegerValue(pair.substr(3, 2));
        int w = pairIndex(x, y);
        double pay = Value(ks, sei, "WideHaito", k);
        EXPECT_GE(pay, std::lround(Value(uo, uma, "WideL", w) * 100)) << key << " " << pair;
        EXPECT_LE(pay, std::lround(Value(uo, uma, "WideH", w) * 100)) << key << " " << pair;
      }
      // The trio entry of the first three.
      std::string trio = ReadField(ks, sei, "UmaFuk3", 1);
      bool found = false;
      // Scans all C(n,3) trio entries, 560 when n=16, for the sorted set written as six digits,
      // such as 2,4,7 as "020407".
      for (int k = 1; k <= n * (n - 1) * (n - 2) / 6; ++k) {
        std::string set =
            ReadField(yo, fuk3, "UmaBan1", k) + ReadField(yo, fuk3, "UmaBan2", k) + ReadField(yo, fuk3, "UmaBan3", k);
        std::vector<int> s = {a, b, c};
        std::sort(s.begin(), s.end());
        char want[8];
        std::snprintf(want, sizeof want, "%02d%02d%02d", s[0], s[1], s[2]);
        if (set != want) continue;
        found = true;
        EXPECT_EQ(std::lround(Value(yo, fuk3, "Odds", k) * 100), Value(ks, sei, "UmaFuk3Haito", 1)) << key;
      }
      // The trio text from the results file appears only in the failure message.
      EXPECT_TRUE(found) << key << " " << trio;
      // Bracket quinella: the entry of the winning brackets.
      std::string brackets = ReadField(ks, sei, "WakRen", 1);
      // Bracket pairs are listed with same-bracket pairs included, 36 in all. For 2-4: 8·1 − 1 + 4
      // = 11, after 1-1..1-8, 2-2 and 2-3.
      int ba = brackets[0] - '0', bb = brackets[2] - '0';
      int bk = 8 * (ba - 1) - ba * (ba - 1) / 2 + bb;
      EXPECT_EQ(ReadField(zo, wak, "WakBan1", bk), std::string(1, brackets[0]));
      EXPECT_EQ(std::lround(Value(zo, wak, "Odds", bk) * 100), Value(ks, sei, "WakHaito", 1)) << key;
      // Scratched horses show "ﾄﾘｹｼ" and never finish.
      for (int s : race.at("scratched")) {
        EXPECT_EQ(ReadField(zo, wak, "Tan", s), " ﾄﾘｹｼ");
        // A scratched horse must not appear among the finishers.
        EXPECT_EQ(std::count(order.begin(), order.end(), s), 0);
      }
    }
  }
  // 2 venues × results for races 1–10.
  EXPECT_EQ(races, 20);
}

TEST(DayGeneratorTest, ReportsNameEachMeeting) {
  auto files = Files(GenerateDay(Demo(0)));
  const RecordLayout& uy = LayoutFor("Uy");
  // Reports a and b follow the order of o.venues, and values are zero-padded to two digits.
  EXPECT_EQ(ReadField(uy, files.at("Uy-a.jra"), "Venue"), "05");
  EXPECT_EQ(ReadField(uy, files.at("Uy-b.jra"), "Venue"), "10");
  EXPECT_EQ(ReadField(uy, files.at("Uy-b.jra"), "Nichi"), "02");
  EXPECT_EQ(ReadField(uy, files.at("Uy-a.jra"), "Weekday"), "1");  // 1999-05-02 was a Sunday
  EXPECT_EQ(ReadField(uy, files.at("Uy-a.jra"), "Year") + ReadField(uy, files.at("Uy-a.jra"), "Month") +
                ReadField(uy, files.at("Uy-a.jra"), "Day"),
            "19990502");
}

TEST(DayGeneratorTest, RefusesBadOptions) {
  // Each captureless lambda changes one option of a valid Demo: a seven-digit date, 31 February,
  // venue 11, a repeated venue, 13 races, patType 3 or nichi 0.
  for (auto change : std::vector<void (*)(DayOptions&)>{
           [](DayOptions& o) { o.date = "1999052"; }, [](DayOptions& o) { o.date = "19990231"; },
           [](DayOptions& o) { o.venues = {11}; },
           [](DayOptions& o) {
             o.venues = {5, 5};
           },
           [](DayOptions& o) { o.races = 13; }, [](DayOptions& o) { o.patType = 3; },
           [](DayOptions& o) { o.nichi = 0; }}) {
    // A fresh Demo for each case makes the changed option the only bad one.
    DayOptions o = Demo(0);
    change(o);
    EXPECT_THROW(GenerateDay(o), std::invalid_argument);
  }
}

// These dates fix the numbering from Sunday = 1 to Saturday = 7; 1970-01-01 was a Thursday and
// 2000-02-29 a Tuesday.
TEST(DayGeneratorTest, WeekdayNumbers) {
  EXPECT_EQ(WeekdayNumber(1999, 5, 2), 1);
  EXPECT_EQ(WeekdayNumber(1999, 10, 23), 7);
  EXPECT_EQ(WeekdayNumber(2000, 2, 29), 3);
  EXPECT_EQ(WeekdayNumber(1970, 1, 1), 5);
}

TEST(DayGeneratorTest, SeasonWritesOneFolderPerRacingDay) {
  // The process id in the name keeps concurrent runs apart; the folder is cleared before and
  // after.
  auto dir = std::filesystem::temp_directory_path() / ("tw_fixture_season_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  DayOptions o = Demo(0);
  // The folders skip the weekdays, so the third is the next Saturday. nichi runs 7, 8, then starts
  // again at 1, with the results name carrying the next meeting number.
  o.date = "19990430";  // a Friday: the season starts on Saturday the 1st
  o.races = 2;
  o.resultsUpto = 2;
  o.nichi = 7;
  auto folders = WriteSeason(o, 3, dir);
  // ASSERT keeps the indexing below in range.
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0].filename(), "19990501");
  EXPECT_EQ(folders[1].filename(), "19990502");
  EXPECT_EQ(folders[2].filename(), "19990508");
  EXPECT_TRUE(std::filesystem::exists(folders[0] / "Zo-571.jra"));  // day 7
  EXPECT_TRUE(std::filesystem::exists(folders[1] / "Zo-581.jra"));  // day 8
  EXPECT_TRUE(std::filesystem::exists(folders[2] / "Zo-511.jra"));  // next meeting, day 1
  EXPECT_TRUE(std::filesystem::exists(folders[2] / "Ks-59511.jra"));
  EXPECT_TRUE(std::filesystem::exists(folders[2] / "day.json"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::fixture
