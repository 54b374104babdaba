/*
 * Checks ComputeShape, which turns a field's win-odds texts into per-horse win shares and a
 * pattern key. The expected shares equal 0.788 divided by the odds, cut to four places. Horses
 * without odds get share 0 and keep their slot, and they stay out of every count. Shares above the
 * deviation (TanStd) give AboveStd, and shares above the spacing (TanStep) give AboveStep. Each
 * count is capped by a limit taken from the number of horses with odds, which gives Bb and Cc. The
 * key is that number times 10000, plus Bb times 100, plus Cc, and fields under eight take 7 as the
 * number.
 */
#include "analysis/pattern/shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Builds the odds-text list from literals, keeping the leading blanks.
std::vector<std::string> Texts(std::initializer_list<const char*> odds) {
  return std::vector<std::string>(odds.begin(), odds.end());
}

// AboveStd is 5 because the shares from 0.2626 to 0.0656 lie above 0.06. AboveStep is 12, running
// down to 0.0131 for the 60.0 horse. The caps for 16 runners are 8 and 11, so Bb is 5, Cc is 11,
// and the key is 16·10000 + 5·100 + 11 = 160511.
TEST(PatternShape, WorkedSixteenRunnerField) {
  auto texts = Texts({"  3.0", "  5.0", "  7.0", "  9.0", " 12.0", " 15.0", " 20.0", " 25.0", " 30.0", " 40.0", " 50.0",
                      " 60.0", " 80.0", "100.0", "150.0", "200.0"});
  ShapeStatistics s = ComputeShape(texts);
  EXPECT_DOUBLE_EQ(s.TanOf(1), 0.2626);
  EXPECT_DOUBLE_EQ(s.TanOf(2), 0.1576);
  EXPECT_DOUBLE_EQ(s.TanOf(3), 0.1125);
  EXPECT_DOUBLE_EQ(s.TanOf(4), 0.0875);
  EXPECT_DOUBLE_EQ(s.TanOf(5), 0.0656);
  EXPECT_DOUBLE_EQ(s.TanOf(16), 0.0039);
  EXPECT_EQ(s.OddsCount, 16);
  EXPECT_DOUBLE_EQ(s.MaxShare, 0.2626);
  EXPECT_DOUBLE_EQ(s.MinShare, 0.0039);
  EXPECT_DOUBLE_EQ(s.TanStd, 0.06);
  EXPECT_DOUBLE_EQ(s.TanStep, 0.01);
  EXPECT_EQ(s.AboveStd, 5);
  EXPECT_EQ(s.AboveStep, 12);
  EXPECT_EQ(s.Bb, 5);
  EXPECT_EQ(s.Cc, 11);
  EXPECT_EQ(s.PatternKey, 160511);
  EXPECT_EQ(s.KeyText(), "160511");
}

TEST(PatternShape, WinShareIsCutNotRounded) {
  // 0.788 / 3.0 = 0.26266… and 0.788 / 7.0 = 0.11257… lose their fifth place instead of rounding
  // up. Odds of 0 give share 0.
  EXPECT_DOUBLE_EQ(WinShare(3.0), 0.2626);  // 0.26266...
  EXPECT_DOUBLE_EQ(WinShare(7.0), 0.1125);  // 0.11257...
  EXPECT_DOUBLE_EQ(WinShare(1.0), 0.788);
  EXPECT_DOUBLE_EQ(WinShare(0), 0);
  EXPECT_DOUBLE_EQ(WinShare(9999.9), 0);  // below a ten-thousandth
}

TEST(PatternShape, CapsFollowTheFieldSize) {
  // StdCap matches n2 / 2 rounded half up, so 17 gives 8.5 and then 9. StepCap matches two thirds
  // of n2 rounded, so 16 gives 10.67 and then 11.
  const int stdCaps[] = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9};
  const int stepCaps[] = {1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11, 11, 12};
  for (int n2 = 2; n2 <= 18; ++n2) {
    EXPECT_EQ(StdCap(n2), stdCaps[n2 - 2]) << n2;
    EXPECT_EQ(StepCap(n2), stepCaps[n2 - 2]) << n2;
  }
  EXPECT_EQ(RoundHalfUp(3.5), 4);
  EXPECT_EQ(RoundHalfUp(8.5), 9);
  EXPECT_EQ(RoundHalfUp(3.49), 3);
}

TEST(PatternShape, KeysOfSmallFieldsUseTheSevenSection) {
  // Fields of two to seven runners all lead the key with 7. From eight runners on, the field size
  // itself leads.
  EXPECT_EQ(MakePatternKey(2, 1, 1), 70101);
  EXPECT_EQ(MakePatternKey(7, 4, 5), 70405);
  EXPECT_EQ(MakePatternKey(8, 1, 2), 80102);
  EXPECT_EQ(MakePatternKey(18, 9, 12), 180912);
}

// Scratched, blank and non-numeric texts have no odds: share 0, outside N2, the mean and the
// deviation, never counted; the horses after them still count.
TEST(PatternShape, ScratchedHorseInTheMiddleIsLeftOut) {
  auto withScratch = Texts({"3.0", "5.0", "7.0", "ﾄﾘｹｼ", "9.0", "12.0", "15.0", "20.0", "25.0"});
  auto without = Texts({"3.0", "5.0", "7.0", "9.0", "12.0", "15.0", "20.0", "25.0"});
  ShapeStatistics a = ComputeShape(withScratch);
  ShapeStatistics b = ComputeShape(without);
  // Tan keeps one slot per text, nine here, so the later horses keep their numbers. Horse 5 here
  // has the share that horse 4 has in the field without the scratch.
  EXPECT_EQ(a.Tan.size(), 9u);
  EXPECT_DOUBLE_EQ(a.TanOf(4), 0);
  EXPECT_DOUBLE_EQ(a.TanOf(5), b.TanOf(4));
  EXPECT_EQ(a.OddsCount, 8);
  EXPECT_DOUBLE_EQ(a.TanStd, b.TanStd);
  EXPECT_DOUBLE_EQ(a.TanStep, b.TanStep);
  EXPECT_EQ(a.AboveStd, b.AboveStd);
  EXPECT_EQ(a.AboveStep, b.AboveStep);
  EXPECT_EQ(a.PatternKey, b.PatternKey);
  EXPECT_DOUBLE_EQ(a.MinShare, WinShare(25.0));
}

TEST(PatternShape, TextsThatAreNotNumbersCountAsNoOdds) {
  // Empty, all-blank and scratch texts give no odds. Only two horses count, so the key falls in
  // the seven section.
  ShapeStatistics s = ComputeShape(Texts({"", "  ", "ﾄﾘｹｼ", "2.0", "4.0"}));
  EXPECT_EQ(s.OddsCount, 2);
  EXPECT_EQ(s.PatternKey / 10000, 7);
}

TEST(PatternShape, FiveRunnerFieldCapsAtThree) {
  // Five nearly equal horses: every share is above the deviation and the spacing (both 0.0x
  // cut to 0.00 or near), so the counts are 5 and the caps decide.
  ShapeStatistics s = ComputeShape(Texts({"4.0", "4.1", "4.2", "4.3", "4.4"}));
  EXPECT_EQ(s.OddsCount, 5);
  EXPECT_EQ(s.AboveStd, 5);
  EXPECT_EQ(s.AboveStep, 5);
  EXPECT_EQ(s.Bb, 3);
  EXPECT_EQ(s.Cc, 3);
  EXPECT_EQ(s.PatternKey, 70303);
}

TEST(PatternShape, CountEqualToTheCapIsKept) {
  // Eight horses, four of them strong: AboveStd is 4, which is the cap of an eight-horse field.
  ShapeStatistics s = ComputeShape(Texts({"3.0", "3.2", "3.4", "3.6", "40", "45", "50", "60"}));
  EXPECT_EQ(s.OddsCount, 8);
  EXPECT_EQ(StdCap(8), 4);
  EXPECT_EQ(s.AboveStd, 4);
  // Bb is AboveStd limited by the cap, so a count equal to the cap passes through unchanged.
  EXPECT_EQ(s.Bb, 4);
}

TEST(PatternShape, SeventeenRunnersCapAtNineAndEleven) {
  std::vector<double> odds;
  for (int i = 0; i < 17; ++i) odds.push_back(8.0 + 0.1 * i);  // a flat field: all counts 17
  // ComputeShapeFromOdds takes numbers instead of texts. The caps for 17 runners are 9 and 11.
  ShapeStatistics s = ComputeShapeFromOdds(odds);
  EXPECT_EQ(s.AboveStd, 17);
  EXPECT_EQ(s.AboveStep, 17);
  EXPECT_EQ(s.PatternKey, 170911);
}

TEST(PatternShape, TiedOddsAreCountedAlike) {
  // Both 2.5 horses get the same share, and both count as above the deviation.
  ShapeStatistics s = ComputeShape(Texts({"2.5", "2.5", "20", "30", "40", "50", "60", "70"}));
  EXPECT_DOUBLE_EQ(s.TanOf(1), s.TanOf(2));
  EXPECT_EQ(s.AboveStd, 2);
  EXPECT_DOUBLE_EQ(s.MaxShare, WinShare(2.5));
}

TEST(PatternShape, FewerThanTwoHorsesWithOddsCannotBeKeyed) {
  // The failing cases are no texts, only scratches, or one horse with odds. TryComputeShape then
  // gives no value, and ComputeShape throws PatternKeyError with number 11. Two horses with odds
  // are enough.
  for (auto texts : {Texts({}), Texts({"ﾄﾘｹｼ", "ﾄﾘｹｼ"}), Texts({"ﾄﾘｹｼ", "3.4", ""})}) {
    EXPECT_FALSE(TryComputeShape(texts).has_value());
    try {
      ComputeShape(texts);
      ADD_FAILURE() << "no error";
    } catch (const PatternKeyError& e) {
      EXPECT_EQ(e.Number(), 11);
      EXPECT_EQ(e.Description(), "0 で除算しました。");
    }
  }
  EXPECT_TRUE(TryComputeShape(Texts({"ﾄﾘｹｼ", "3.4", "5.0"})).has_value());
}

TEST(PatternShape, TwoRunnersKeyInTheSevenSection) {
  // With two runners both caps are 1, so the key is 70101, and KeyText pads it to six digits with
  // a leading zero.
  ShapeStatistics s = ComputeShape(Texts({"1.5", "2.6"}));
  EXPECT_EQ(s.OddsCount, 2);
  EXPECT_EQ(s.Bb, 1);
  EXPECT_EQ(s.Cc, 1);
  EXPECT_EQ(s.PatternKey, 70101);
  EXPECT_EQ(s.KeyText(), "070101");
}

}  // namespace
}  // namespace tw
