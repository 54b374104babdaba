/*
 * Checks ReadPatternRecord and DepthStartFor against rows of records. Each ReadingCase gives a
 * record text and the field size n2, and the parameterised test compares every field of the
 * resulting PatternReading. The record is read in fixed columns: ◎ rank, ○ rank and a third rank
 * in two digits each, one depth digit, a grade letter, three three-digit percentages, and then the
 * verdict text. When rank A is the favourite, a low main percentage moves the marks. 25 % or less
 * shifts them one rank down, 26 to 39 % swaps them, and 40 % or more leaves them as read.
 */
#include "analysis/pattern/record_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// One row of the table: the record and n2 go in, and the other fields are the expected results.
// gradeText is the grade, the three-digit main percentage, a dash and the last two digits of the
// second percentage, so "A052019" gives "A052-19".
struct ReadingCase {
  const char* record;
  int n2;
  int mainRank, secondRank;
  int mainPercent, secondPercent;
  const char* grade;
  const char* verdict;
  int depthStart;
  const char* gradeText;
};

class PatternReadingTable : public testing::TestWithParam<ReadingCase> {};

TEST_P(PatternReadingTable, ReadsMarksPercentagesAndDepth) {
  const ReadingCase& c = GetParam();
  PatternReading r = ReadPatternRecord(c.record, c.n2);
  EXPECT_EQ(r.MainRank, c.mainRank);
  EXPECT_EQ(r.SecondRank, c.secondRank);
  EXPECT_EQ(r.MainPercent, c.mainPercent);
  EXPECT_EQ(r.SecondPercent, c.secondPercent);
  EXPECT_EQ(r.Grade, c.grade);
  EXPECT_EQ(r.Verdict, c.verdict);
  EXPECT_EQ(r.DepthStart, c.depthStart);
  EXPECT_EQ(r.GradeText, c.gradeText);
}

// In the rows whose rank A is the favourite at 40 % or more, the ranks and percentages come back
// exactly as the record holds them.
INSTANTIATE_TEST_SUITE_P(TellingRows, PatternReadingTable,
                         testing::Values(
                             // The worked 16-runner race: key 160511.
                             ReadingCase{"0102032A052019009上位", 16, 1, 2, 52, 19, "A", "上位", 5, "A052-19"},
                             ReadingCase{"0102031C078014007順当", 7, 1, 2, 78, 14, "C", "順当", 1, "C078-14"},
                             ReadingCase{"0105081C100000000軸固", 8, 1, 5, 100, 0, "C", "軸固", 1, "C100-00"},
                             ReadingCase{"0102032C045045009上位", 7, 1, 2, 45, 45, "C", "上位", 4, "C045-45"},
                             ReadingCase{"0103022A052016015上位", 16, 1, 3, 52, 16, "A", "上位", 5, "A052-16"},
                             // Favourite at 25 %: the shift rule, ◎ rank 2 and ○ rank 3.
                             ReadingCase{"0102032D025025025上位", 10, 2, 3, 25, 25, "D", "上位", 4, "D025-25"},
                             // Favourite at 33 %: the swap rule, ◎ rank 3 (rank B) and ○ the favourite.
                             ReadingCase{"0103022D033033016小穴", 8, 3, 1, 33, 33, "D", "小穴", 4, "D033-33"},
                             // Rank A is not the favourite: no rule applies whatever its percentage.
                             ReadingCase{"0205032C031018012中穴", 10, 2, 5, 31, 18, "C", "中穴", 4, "C031-18"},
                             ReadingCase{"0104074D050025025伏兵", 14, 1, 4, 50, 25, "D", "伏兵", 10, "D050-25"},
                             ReadingCase{"0103055D100000000波乱", 17, 1, 3, 100, 0, "D", "波乱", 12, "D100-00"},
                             ReadingCase{"0102001D100000000見送", 7, 1, 2, 100, 0, "D", "見送", 1, "D100-00"},
                             ReadingCase{"0108003D100000000見送", 18, 1, 8, 100, 0, "D", "見送", 7, "D100-00"},
                             ReadingCase{"0102032E000000000見送", 12, 1, 2, 0, 0, "E", "見送", 4, "E000-00"}));

// These rows sit at the edges of the two rules. At 1 % and 25 % the marks shift, and ◎ and ○ take
// the second and third percentages as well: 030 and 030 become 30 and 30. At 26 % and 39 % the
// marks swap, so ◎ gets rank B's percentage and ○ gets the favourite's. At 40 % no rule applies.
INSTANTIATE_TEST_SUITE_P(
    RuleBoundaries, PatternReadingTable,
    testing::Values(ReadingCase{"0102032D001030030上位", 10, 2, 3, 30, 30, "D", "上位", 4, "D030-30"},
                    ReadingCase{"0102032D026025025上位", 10, 2, 1, 25, 26, "D", "上位", 4, "D025-26"},
                    ReadingCase{"0102032D039025025上位", 10, 2, 1, 25, 39, "D", "上位", 4, "D025-39"},
                    ReadingCase{"0102032D040025025上位", 10, 1, 2, 40, 25, "D", "上位", 4, "D040-25"},
                    ReadingCase{"0203012D010025025上位", 10, 2, 3, 10, 25, "D", "上位", 4, "D010-25"},
                    // A shifted ○ of rank "00" names no horse.
                    ReadingCase{"0102002D020050000上位", 10, 2, 0, 50, 0, "D", "上位", 4, "D050-00"}));

// Each depth code maps to a start rank from the small or the large column. A 12-runner field uses
// the small column capped at 10, a 13-runner field the large one capped at 11, and an 18-runner
// field the large one as it stands. Codes 0 and 9 share the last row.
TEST(PatternReading, DepthStartTable) {
  struct Row {
    int depth, small, large;
  } rows[] = {{1, 1, 1}, {2, 4, 5}, {3, 6, 7}, {4, 8, 10}, {5, 10, 12}, {0, 11, 14}, {9, 11, 14}};
  for (const Row& r : rows) {
    EXPECT_EQ(DepthStartFor(r.depth, 12), std::min(r.small, 10)) << r.depth;
    EXPECT_EQ(DepthStartFor(r.depth, 13), std::min(r.large, 11)) << r.depth;
    EXPECT_EQ(DepthStartFor(r.depth, 18), r.large) << r.depth;
  }
}

// Every expectation fits the table value capped at n2 − 2 and raised to at least 1. Depth 5 in 7
// runners takes 10 and cuts it to 5, and depth 2 in 5 runners takes 4 and cuts it to 3.
TEST(PatternReading, DepthStartIsLoweredForSmallFields) {
  EXPECT_EQ(DepthStartFor(5, 7), 5);
  EXPECT_EQ(DepthStartFor(2, 5), 3);
  EXPECT_EQ(DepthStartFor(3, 3), 1);
  // A two-horse field would start at rank 0, which names no horse: it starts at rank 1.
  EXPECT_EQ(DepthStartFor(2, 2), 1);
  EXPECT_EQ(DepthStartFor(1, 2), 1);
}

TEST(PatternReading, DepthCodeThatIsNotADigitCountsAsOther) {
  // An "X" in the depth column reads as DepthCode 0. In 16 runners that starts at 14, the large
  // value of the last row.
  PatternReading r = ReadPatternRecord("010203XC078014007順当", 16);
  EXPECT_EQ(r.Fields.DepthCode, 0);
  EXPECT_EQ(r.DepthStart, 14);
}

TEST(PatternReading, PercentTexts) {
  // SecondPercentText keeps only the last two digits of "004", so the grade text ends in "-04".
  PatternReading r = ReadPatternRecord("0102031C078004007順当", 9);
  EXPECT_EQ(r.MainPercentText, "078");
  EXPECT_EQ(r.SecondPercentText, "04");
  EXPECT_EQ(r.GradeText, "C078-04");
}

}  // namespace
}  // namespace tw
