/*
 * Tests the pair and trio odds readers by filling a record whose every entry holds text built from
 * its own horse numbers, so a misplaced entry or a wrong index formula shows up as a text
 * mismatch. QuinellaRecord writes records in two layouts: the pUma98 layout has wide odds and the
 * pUma95 layout does not. The parameterized suite reads both through the UmaReader interface. The
 * exacta and trio tests load through Pat_Uma and walk ExactaIndex and TrioIndex order. Each test
 * also checks which PatFlags the load sets and that out-of-range indices give empty text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "patdata/combination/combination.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/uma_reader.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutOddsHeader;
using testing::TempFolder;

// Zero-padded two-digit text, e.g. 7 gives "07"; every caller passes a horse number from 1 to 18.
std::string Two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Writes every pair of an 18-runner field: horses and odds "i.jj" derived from the pair.
std::string QuinellaRecord(bool wide) {
  const std::size_t length = wide ? pUma98::kLength : pUma95::kLength;
  // Entry k's fields start after table + width*(k-1), so entry 1 of the wide layout puts its odds
  // at 145+7, the same position the odds-field test uses.
  const std::size_t table = wide ? 145 : 143;  // 1-based
  const std::size_t width = wide ? 25 : 12;
  std::string r = BlankRecord(length);
  PutOddsHeader(r, "18");
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b) {
      // PairIndex is 1-based, so pair 1-2 lands at offset 0 and pair 17-18 at 152*width.
      const std::size_t e = table + width * static_cast<std::size_t>(PairIndex(a, b, 18) - 1);
      const std::string odds = " " + Two(a) + "." + Two(b);  // e.g. " 01.02"
      if (wide) {
        Put(r, e + 2, Two(a));
        Put(r, e + 4, "-");
        Put(r, e + 5, Two(b));
        Put(r, e + 7, odds);
        // The low and high texts drop the tens digit of b to fit six bytes: for pair 1-12 they
        // read "  L0112" cut to "  L012"? No: "  L" + "01" + "2" = "  L012", which differs from
        // the odds text " 01.12" and from each other.
        Put(r, e + 13, "  L" + Two(a) + Two(b).substr(1));
        Put(r, e + 19, "  H" + Two(a) + Two(b).substr(1));
      } else {
        Put(r, e + 1, Two(a));
        Put(r, e + 3, "-");
        Put(r, e + 4, Two(b));
        Put(r, e + 6, odds);
      }
    }
  return r;
}

class QuinellaReaders : public ::testing::TestWithParam<bool> {};

TEST_P(QuinellaReaders, EveryEntryInPairIndexOrderBehindOneInterface) {
  const bool wide = GetParam();
  TempFolder dir;
  std::unique_ptr<UmaReader> uma;
  if (wide) {
    uma = std::make_unique<pUma98>();
  } else {
    uma = std::make_unique<pUma95>();
  }
  PatFlags flags;
  flags.RunnerCount = 11;
  uma->Pat_Uma(dir.Write("Uo-52B.jra", QuinellaRecord(wide)), flags);
  ASSERT_TRUE(flags.UmaLoaded);
  // RunnerCount is preset to 11 and a quinella file with 18 runners leaves it at 11, unlike the
  // trio load below, which sets it to 18.
  EXPECT_EQ(flags.RunnerCount, 11);  // not changed by the quinella file
  EXPECT_EQ(uma->Tosu(), "18");
  EXPECT_EQ(uma->Baba(), "東京");
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b) {
      const int k = PairIndex(a, b, 18);
      ASSERT_EQ(uma->UmaBan1(k), Two(a));
      ASSERT_EQ(uma->UmaBan2(k), Two(b));
      ASSERT_EQ(uma->UmaRen(k), Two(a) + "-" + Two(b));
      ASSERT_EQ(uma->Odds(k), " " + Two(a) + "." + Two(b));
      if (wide) {
        ASSERT_EQ(uma->WideL(k), "  L" + Two(a) + Two(b).substr(1));
        ASSERT_EQ(uma->WideH(k), "  H" + Two(a) + Two(b).substr(1));
      } else {
        ASSERT_EQ(uma->WideL(k), "");
        ASSERT_EQ(uma->WideH(k), "");
      }
    }
  // 18 runners make 18*17/2 = 153 pairs, so 154 is the first index past the table; 0 and negatives
  // are also rejected.
  for (int bad : {0, 154, -7}) {
    EXPECT_EQ(uma->UmaBan1(bad), "");
    EXPECT_EQ(uma->Odds(bad), "");
    EXPECT_EQ(uma->UmaRen(bad), "");
    EXPECT_EQ(uma->WideL(bad), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, QuinellaReaders, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "pUma98" : "pUma95"; });

// When the conditions text begins with the race name, the caption is the conditions text alone,
// inner padding kept; otherwise it is name, a space, then the conditions, with trailing blanks
// dropped. A blank name and blank conditions give "". For pFuk3 a blank name gives the conditions
// alone, and pTan50 follows the same rule.
TEST(PairReaders, CaptionIsJokenAloneWhenTheConditionsBeginWithTheName) {
  std::string r = BlankRecord(pUma98::kLength);
  Put(r, 49, "天皇賞（秋）");
  Put(r, 77, "天皇賞（秋）");
  Put(r, 77 + 28, "３歳以上");
  pUma98 uma;
  uma.SetRecord(r);
  EXPECT_EQ(uma.RaceCaption(), "天皇賞（秋）                ３歳以上");
  Put(r, 77, "３歳以上オープン            ");
  uma.SetRecord(r);
  EXPECT_EQ(uma.RaceCaption(), "天皇賞（秋） ３歳以上オープン            ３歳以上");
  Put(r, 49, std::string(28, ' '));
  Put(r, 77, std::string(64, ' '));
  uma.SetRecord(r);
  EXPECT_EQ(uma.RaceCaption(), "");
  Put(r, 77, "新馬");
  pFuk3 fuk3;
  std::string f = BlankRecord(pFuk3::kLength);
  Put(f, 77, "新馬");
  fuk3.SetRecord(f);
  EXPECT_EQ(fuk3.RaceCaption(), "新馬");
  pTan50 tan;
  std::string t = BlankRecord(pTan50::kLength);
  Put(t, 49, "ダービー");
  Put(t, 77, "ダービー");
  tan.SetRecord(t);
  EXPECT_EQ(tan.RaceCaption(), "ダービー");
}

TEST(pTan50, EveryEntryInExactaIndexOrder) {
  std::string r = BlankRecord(pTan50::kLength);
  PutOddsHeader(r, "18");
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b) {
      if (a == b) continue;
      const std::size_t e = 143 + 12 * static_cast<std::size_t>(ExactaIndex(a, b, 18) - 1);
      Put(r, e + 1, Two(a));
      // The reader never reads the separator byte: UmaRen joins UmaBan1 and UmaBan2 with "-", so a
      // ">" written here still reads back as "-".
      Put(r, e + 3, ">");
      Put(r, e + 4, Two(b));
      Put(r, e + 6, "  " + Two(a) + Two(b));
    }
  TempFolder dir;
  pTan50 tan;
  PatFlags flags;
  tan.Pat_Uma(dir.Write("So-52B.jra", r), flags);
  // Loading an exacta file sets only TanLoaded, never the quinella flag.
  ASSERT_TRUE(flags.TanLoaded);
  EXPECT_FALSE(flags.UmaLoaded);
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b) {
      if (a == b) continue;
      const int k = ExactaIndex(a, b, 18);
      ASSERT_EQ(tan.UmaBan1(k), Two(a));
      ASSERT_EQ(tan.UmaBan2(k), Two(b));
      ASSERT_EQ(tan.UmaRen(k), Two(a) + "-" + Two(b));
      ASSERT_EQ(tan.Odds(k), "  " + Two(a) + Two(b));
    }
  // 18*17 = 306 ordered pairs, so 307 is one past the end.
  EXPECT_EQ(tan.UmaRen(307), "");
  EXPECT_EQ(tan.Odds(0), "");
}

TEST(pFuk3, EveryEntryInTrioIndexOrder) {
  std::string r = BlankRecord(pFuk3::kLength);
  PutOddsHeader(r, "18");
  TrioOffsets offsets;
  bool ok = true;
  // The offsets table must be built for the runner count before TrioIndex can use it.
  BuildTrioOffsets(offsets, 18, ok);
  for (int h = 1; h <= 18; ++h)
    for (int m = h + 1; m <= 18; ++m)
      for (int t = m + 1; t <= 18; ++t) {
        const std::size_t e = 143 + 15 * static_cast<std::size_t>(TrioIndex(offsets, h, m, t, 18) - 1);
        // No "-" separators are written; UmaRen still returns "01-02-03", because it is built from
        // the three horse fields.
        Put(r, e + 1, Two(h));
        Put(r, e + 4, Two(m));
        Put(r, e + 7, Two(t));
        Put(r, e + 9, Two(h) + Two(m) + Two(t));
      }
  TempFolder dir;
  pFuk3 fuk3;
  PatFlags flags;
  fuk3.Pat_Uma(dir.Write("Yo-52B.jra", r), flags);
  ASSERT_TRUE(flags.Fuk3Loaded);
  EXPECT_EQ(flags.RunnerCount, 18);
  for (int h = 1; h <= 18; ++h)
    for (int m = h + 1; m <= 18; ++m)
      for (int t = m + 1; t <= 18; ++t) {
        // The horses are passed in the order t, h, m, and the index is still the one the entry was
        // written under, so TrioIndex does not depend on argument order. The reader's own offsets,
        // built on load, are used here.
        const int k = TrioIndex(fuk3.TrioOffsets(), t, h, m, 18);
        ASSERT_EQ(fuk3.UmaRen(k), Two(h) + "-" + Two(m) + "-" + Two(t));
        ASSERT_EQ(fuk3.UmaBan3(k), Two(t));
        ASSERT_EQ(fuk3.Odds(k), Two(h) + Two(m) + Two(t));
      }
  EXPECT_EQ(fuk3.UmaRen(1), "01-02-03");
  EXPECT_EQ(fuk3.UmaRen(16), "01-02-18");
  // Horse 1 with horse 2 takes indices 1 to 16, one for each third horse 3 to 18, so 17 starts
  // 1-3-4. All trios led by horse 1 number C(17,2) = 136, so 137 is 2-3-4, and C(18,3) = 816 is
  // the last.
  EXPECT_EQ(fuk3.UmaRen(17), "01-03-04");
  EXPECT_EQ(fuk3.UmaRen(137), "02-03-04");
  EXPECT_EQ(fuk3.UmaRen(816), "16-17-18");
  EXPECT_EQ(fuk3.UmaRen(817), "");
  EXPECT_EQ(fuk3.UmaBan1(0), "");
}

}  // namespace
}  // namespace tw
