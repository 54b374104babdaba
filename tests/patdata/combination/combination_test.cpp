/*
 * Tests the index and key helpers used for betting combinations: unordered pairs of horses, pairs
 * of brackets, ordered pairs, sorted trio keys, trio offsets and trio indices, the drawing of
 * horses into brackets, and cell colours. Most tests check a few hand-picked values and then walk
 * a whole field in order, so each combination is shown to get the next 1-based index with no gaps.
 * TrioIndex reads a TrioOffsets table, so BuildTrioOffsets must fill it for the same field size
 * first. The build reports through its flag whether it accepted the size.
 */
#include <gtest/gtest.h>

#include "patdata/combination/combination.h"

namespace tw {
namespace {

TEST(PairIndex, FollowsTheQuinellaOrder) {
  struct Case {
    int a, b, n, index;
  };
  // Pairs that start with 1 take indices 1 to 15 in a 16-runner field, so 2-3 is 16. The last pair
  // gets C(16,2) = 120 and C(18,2) = 153. Equal numbers give 0.
  for (const Case& c : {Case{1, 2, 16, 1}, Case{1, 16, 16, 15}, Case{2, 3, 16, 16}, Case{15, 16, 16, 120},
                        Case{17, 18, 18, 153}, Case{4, 4, 18, 0}}) {
    EXPECT_EQ(PairIndex(c.a, c.b, c.n), c.index) << c.a << "," << c.b;
  }
  // The argument order does not matter: 5-3 and 3-5 share one index.
  EXPECT_EQ(PairIndex(5, 3, 12), PairIndex(3, 5, 12));
  // Every pair of an 18-runner field has its own index, in lexicographic order.
  int expected = 0;
  for (int i = 1; i <= 18; ++i)
    for (int j = i + 1; j <= 18; ++j) EXPECT_EQ(PairIndex(i, j, 18), ++expected);
}

// Bracket pairs allow both horses in one bracket, giving 8*9/2 = 36 pairs. Bracket 1 with brackets
// 1 to 8 takes 1 to 8, so 2-2 is 9. Then 3-3 is 8+7+1 = 16, and 5-3 counts as 3-5, which is 18.
TEST(BracketPairIndex, CoversAll36PairsWithSameBracket) {
  EXPECT_EQ(BracketPairIndex(3, 3), 16);
  EXPECT_EQ(BracketPairIndex(8, 8), 36);
  EXPECT_EQ(BracketPairIndex(5, 3), 18);
  EXPECT_EQ(BracketPairIndex(2, 2), 9);
  int expected = 0;
  for (int a = 1; a <= 8; ++a)
    for (int b = a; b <= 8; ++b) EXPECT_EQ(BracketPairIndex(a, b), ++expected);
}

// Each first horse has n-1 second horses, so 2-1 follows the 15 pairs of horse 1 at 16. The last
// pair, 16-15, is 16*15 = 240. A horse paired with itself gives 0.
TEST(ExactaIndex, FollowsTheExactaOrder) {
  EXPECT_EQ(ExactaIndex(1, 2, 16), 1);
  EXPECT_EQ(ExactaIndex(2, 1, 16), 16);
  EXPECT_EQ(ExactaIndex(2, 3, 16), 17);
  EXPECT_EQ(ExactaIndex(16, 15, 16), 240);
  EXPECT_EQ(ExactaIndex(3, 3, 16), 0);
  for (int n : {5, 18}) EXPECT_EQ(ExactaIndex(2, 1, n), n);
  int expected = 0;
  for (int f = 1; f <= 18; ++f)
    for (int s = 1; s <= 18; ++s)
      if (s != f) EXPECT_EQ(ExactaIndex(f, s, 18), ++expected);
}

TEST(SortedTrioKey, SortsDistinctNumbersAndKeepsPairs) {
  EXPECT_EQ(SortedTrioKey(12, 3, 7), "030712");
  EXPECT_EQ(SortedTrioKey(5, 2, 0), "000205");
  EXPECT_EQ(SortedTrioKey(1, 2, 3), "010203");
  EXPECT_EQ(SortedTrioKey(3, 2, 1), "010203");
  EXPECT_EQ(SortedTrioKey(2, 3, 1), "010203");
  EXPECT_EQ(SortedTrioKey(3, 1, 2), "010203");
  EXPECT_EQ(SortedTrioKey(2, 1, 3), "010203");
  EXPECT_EQ(SortedTrioKey(1, 3, 2), "010203");
  // Only a strict order is sorted, so two equal numbers leave all three as given.
  EXPECT_EQ(SortedTrioKey(4, 4, 1), "040401");  // equal numbers: no strict order, given order kept
}

// t(k) counts the trios whose smallest number is below k. For 18 runners, t(2) = C(17,2) = 136 and
// t(3) = 136 + C(16,2) = 256. t(16) is all 816 trios except 16-17-18, which gives 815.
TEST(TrioOffsets, BuildsTheTableAndRefusesLargeFields) {
  TrioOffsets t;
  bool loaded = true;
  BuildTrioOffsets(t, 18, loaded);
  EXPECT_TRUE(loaded);
  const int expected[] = {0, 136, 256, 361, 452, 530, 596, 651, 696, 732, 760, 781, 796, 806, 812, 815};
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(t(k), expected[k - 1]) << k;
  TrioOffsets before = t;
  // A size above 18 or below 0 clears the flag and leaves the table as it was.
  BuildTrioOffsets(t, 19, loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(t.value, before.value);
  loaded = true;
  BuildTrioOffsets(t, -1, loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(t.value, before.value);
  // Keys outside 1 to 16 read as 0.
  EXPECT_EQ(t(0), 0);
  EXPECT_EQ(t(17), 0);
}

TEST(TrioIndex, FollowsTheTrioOrder) {
  for (int n = 3; n <= 18; ++n) {
    TrioOffsets t;
    bool loaded = true;
    BuildTrioOffsets(t, n, loaded);
    EXPECT_EQ(TrioIndex(t, 3, 1, 2, n), 1);
    // Arguments may come in any order: 3,1,2 is the first trio, and the last trio's index is
    // C(n,3).
    EXPECT_EQ(TrioIndex(t, n - 2, n - 1, n, n), n * (n - 1) * (n - 2) / 6);
    int expected = 0;
    for (int h = 1; h <= n; ++h)
      for (int m = h + 1; m <= n; ++m)
        for (int x = m + 1; x <= n; ++x) ASSERT_EQ(TrioIndex(t, x, h, m, n), ++expected) << n;
  }
  TrioOffsets t;
  bool loaded = true;
  BuildTrioOffsets(t, 18, loaded);
  // With 18 runners, 2-3-4 is the first trio after the 136 that contain horse 1, so it is 137.
  // 1-2-18 is the 16th trio that starts 1-2.
  EXPECT_EQ(TrioIndex(t, 2, 3, 4, 18), 137);
  EXPECT_EQ(TrioIndex(t, 1, 2, 18, 18), 16);
  EXPECT_EQ(TrioIndex(t, 1, 3, 4, 18), 17);
  EXPECT_EQ(TrioIndex(t, 16, 17, 18, 18), 816);
  // A repeated number, a 0 or a number above the field size gives 0.
  EXPECT_EQ(TrioIndex(t, 2, 2, 4, 18), 0);
  EXPECT_EQ(TrioIndex(t, 0, 2, 4, 18), 0);
  EXPECT_EQ(TrioIndex(t, 1, 2, 19, 18), 0);
  // Rebuilding the table for 10 runners moves the last index to C(10,3) = 120.
  BuildTrioOffsets(t, 10, loaded);
  EXPECT_EQ(TrioIndex(t, 8, 9, 10, 10), 120);
}

TEST(BracketOf, DrawsBracketsLikeTheTable) {
  // Each row gives the number of horses in brackets 1 to 8 for fields of 9 to 18. The extra horses
  // fill the highest brackets first.
  const int perBracket[10][8] = {{1, 1, 1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1, 2, 2}, {1, 1, 1, 1, 1, 2, 2, 2},
                                 {1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 2, 2, 2},
                                 {1, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 3},
                                 {2, 2, 2, 2, 2, 2, 3, 3}};
  for (int n = 9; n <= 18; ++n) {
    int counts[9] = {};
    int previous = 1;
    for (int h = 1; h <= n; ++h) {
      int b = BracketOf(h, n);
      // Bracket numbers never fall as the horse number rises.
      ASSERT_GE(b, previous);
      ASSERT_LE(b, 8);
      previous = b;
      ++counts[b];
    }
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(counts[b], perBracket[n - 9][b - 1]) << "n=" << n << " b=" << b;
  }
  // Up to 8 runners, each horse is its own bracket. With 18 runners, horses 13 to 15 are bracket 7
  // and 16 to 18 are bracket 8.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(BracketOf(n, n), n);
  EXPECT_EQ(BracketOf(9, 9), 8);
  EXPECT_EQ(BracketOf(13, 18), 7);
  EXPECT_EQ(BracketOf(16, 18), 8);
  EXPECT_EQ(BracketOf(0, 12), 0);
}

// For bracket 8, the horse cell takes bracket 0's back colour while the bracket cell has its own.
// Brackets 0 to 7 agree between the two.
TEST(Colours, BracketEightDiffersBetweenHorseAndBracketCells) {
  EXPECT_EQ(HorseBackColor(18, 18), 0xFFC0C0u);
  EXPECT_EQ(BracketBackColor(8), 0xFF80FFu);
  EXPECT_EQ(HorseBackColor(0, 8), 0xFFC0C0u);
  const Rgb back[] = {0xFFC0C0, 0xFFFFFF, 0x404040, 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFF8000};
  for (int b = 0; b <= 7; ++b) {
    EXPECT_EQ(BracketBackColor(b), back[b]);
    EXPECT_EQ(HorseBackColor(b, 8), back[b]);
  }
  for (int b = 0; b <= 8; ++b) {
    // Only brackets 2 to 4 are drawn with white text.
    Rgb fore = (b >= 2 && b <= 4) ? kWhite : kBlack;
    EXPECT_EQ(BracketForeColor(b), fore) << b;
    EXPECT_EQ(HorseForeColor(b, 8), fore) << b;
  }
  EXPECT_EQ(HorseForeColor(3, 18), kWhite);      // horse 3 of 18 is in bracket 2
  EXPECT_EQ(HorseForeColor(9, 18), kBlack);      // bracket 5
  // Out-of-range horses and brackets fall back to bracket 0's colours.
  EXPECT_EQ(HorseBackColor(30, 18), 0xFFC0C0u);  // outside the field: colours of 0, never out of the table
  EXPECT_EQ(BracketBackColor(-3), 0xFFC0C0u);
  EXPECT_EQ(BracketBackColor(9), 0xFFC0C0u);
}

}  // namespace
}  // namespace tw
