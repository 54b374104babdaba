/*
 * Checks the three results readers, pSei95, pSei98 and pSei50, against records built byte by byte.
 * A table gives each version's record length, finisher count, margin width and the position and
 * shape of each payout block. The parameterised test writes a distinct combination and amount into
 * every entry of every block through PutBlock. It loads the record with Pat_Sei and compares every
 * property through CheckBlock, including indexes past a block's end. Other tests load records with
 * SetRecord and check payout formatting and that combination texts are returned unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "patdata/readers/sei_reader.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutRaceHeader;
using testing::TempFolder;

// Where each payout block lies in a version (1-based positions of entry 1).
struct Block {
  // pos is the 1-based position of entry 1 and width the bytes per entry. combo and pay are
  // offsets inside an entry, with their widths. An empty Block has count 0, so PutBlock writes
  // nothing and every entry must read as "".
  std::size_t pos, width;
  int count;
  std::size_t combo, comboWidth, pay, payWidth;
};
struct Version {
  const char* name;
  std::function<std::unique_ptr<SeiReader>()> make;
  std::size_t length;
  int finishers;
  std::size_t marginWidth;
  Block win, place, bracket, quinella, wide, exacta, trio;
};

// pSei95 has no wide, exacta or trio block, and pSei98 no exacta or trio; their blocks are empty.
const Version kVersions[] = {
    {"pSei95",
     [] { return std::make_unique<pSei95>(); },
     576,
     5,
     16,
     {375, 10, 3, 0, 2, 2, 8},
     {405, 10, 5, 0, 2, 2, 8},
     {455, 12, 3, 1, 3, 4, 8},
     {491, 14, 5, 1, 5, 6, 8},
     {},
     {},
     {}},
    {"pSei98",
     [] { return std::make_unique<pSei98>(); },
     714,
     7,
     6,
     {376, 10, 3, 0, 2, 2, 8},
     {406, 10, 5, 0, 2, 2, 8},
     {456, 12, 3, 1, 3, 4, 8},
     {493, 14, 3, 0, 5, 6, 7},
     {535, 14, 6, 0, 5, 6, 7},
     {},
     {}},
    {"pSei50",
     [] { return std::make_unique<pSei50>(); },
     848,
     7,
     6,
     {378, 10, 3, 0, 2, 2, 8},
     {408, 10, 5, 0, 2, 2, 8},
     {458, 12, 3, 1, 3, 4, 8},
     {495, 14, 3, 0, 5, 6, 7},
     {537, 14, 10, 0, 5, 6, 7},
     {677, 14, 6, 0, 5, 6, 7},
     {761, 17, 4, 0, 8, 9, 7}},
};

// Cuts text to width and right-aligns it with leading blanks: Pad("7", 2) is " 7".
std::string Pad(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.insert(0, width - out.size(), ' ');
  return out;
}

// Combination text of block entry i, distinct per block and entry, exactly comboWidth bytes.
std::string Combo(char tag, int i, std::size_t width) { return Pad(std::string(1, tag) + std::to_string(i), width); }
// Distinct per block and entry: block 4, entry 2 is 100 + 4000 + 6 = 4106.
long long Amount(int block, int i) { return 100 + 1000LL * block + i * 3; }

void PutBlock(std::string& r, const Block& b, char tag, int blockNo) {
  for (int i = 1; i <= b.count; ++i) {
    // Entries lie back to back: entry 3 of a block at 375 with width 10 starts at 395.
    const std::size_t e = b.pos + b.width * static_cast<std::size_t>(i - 1);
    Put(r, e + b.combo, Combo(tag, i, b.comboWidth));
    Put(r, e + b.pay, Pad(std::to_string(Amount(blockNo, i)), b.payWidth));
  }
}

// Puts a comma before a digit when the digits left are a multiple of three: 12340 has 5 digits,
// and at index 2 three remain, giving "12,340".
std::string Grouped(long long v) {
  std::string d = std::to_string(v), out;
  for (std::size_t k = 0; k < d.size(); ++k) {
    if (k > 0 && (d.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(d[k]);
  }
  return out;
}

using Property = std::string (SeiReader::*)(int) const;

void CheckBlock(const SeiReader& sei, const Block& b, char tag, int blockNo, Property combo, Property pay, int fullest,
                const char* name) {
  // Checks one past the fullest version's count, so a reader must give "" beyond its own block,
  // and "" for indexes 0 and -1.
  for (int i = 1; i <= fullest + 1; ++i) {
    if (i <= b.count) {
      EXPECT_EQ((sei.*combo)(i), Combo(tag, i, b.comboWidth)) << name << " " << i;
      EXPECT_EQ((sei.*pay)(i), Grouped(Amount(blockNo, i))) << name << " " << i;
    } else {
      EXPECT_EQ((sei.*combo)(i), "") << name << " " << i;
      EXPECT_EQ((sei.*pay)(i), "") << name << " " << i;
    }
  }
  EXPECT_EQ((sei.*combo)(0), "");
  EXPECT_EQ((sei.*pay)(-1), "");
}

class SeiVersions : public ::testing::TestWithParam<int> {};

TEST_P(SeiVersions, EveryFieldOfEveryBlock) {
  const Version& v = kVersions[GetParam()];
  std::string r = BlankRecord(v.length);
  PutRaceHeader(r);
  Put(r, 23, "晴");
  Put(r, 27, "良");
  Put(r, 35, "小倉記念");
  Put(r, 63, "ハンデ");
  for (int i = 1; i <= v.finishers; ++i) {
    // Finishers take 40 bytes each from position 91: finishing position, horse number, horse name,
    // and the margin at offset 22.
    const std::size_t e = 91 + 40 * static_cast<std::size_t>(i - 1);
    Put(r, e, Pad(std::to_string(i), 2));
    Put(r, e + 2, Pad(std::to_string(i + 10), 2));
    Put(r, e + 4, "ﾎｰｽ" + std::to_string(i));
    Put(r, e + 22, std::string(v.marginWidth - 1, '-') + std::to_string(i));
  }
  PutBlock(r, v.win, 'W', 1);
  PutBlock(r, v.place, 'P', 2);
  PutBlock(r, v.bracket, 'B', 3);
  PutBlock(r, v.quinella, 'Q', 4);
  PutBlock(r, v.wide, 'D', 5);
  PutBlock(r, v.exacta, 'E', 6);
  PutBlock(r, v.trio, 'T', 7);
  ASSERT_EQ(r.size(), v.length);

  TempFolder dir;
  std::unique_ptr<SeiReader> sei = v.make();
  PatFlags flags;
  // Reading results must leave the runner count as it was.
  flags.RunnerCount = 4;
  sei->Pat_Sei(dir.Write("Ks-A4229.jra", r), flags);
  ASSERT_TRUE(flags.SeiLoaded);
  EXPECT_EQ(flags.RunnerCount, 4);
  EXPECT_EQ(sei->Baba(), "小倉");
  EXPECT_EQ(sei->Race(), " 9");
  EXPECT_EQ(sei->Tenki(), "晴");
  EXPECT_EQ(sei->Babajoutai(), "良");
  EXPECT_EQ(sei->Racemei(), "小倉記念");
  EXPECT_EQ(sei->Joken(), "ハンデ");
  EXPECT_EQ(sei->RaceCaption(), "小倉記念 ハンデ");
  EXPECT_EQ(sei->FinishCount(), v.finishers);
  const bool v50 = std::string(v.name) == "pSei50";
  for (int i = 1; i <= 8; ++i) {
    if (i <= v.finishers) {
      EXPECT_EQ(sei->Chakjun(i), Pad(std::to_string(i), 2));
      EXPECT_EQ(sei->ChakUma(i), Pad(std::to_string(i + 10), 2));
      EXPECT_EQ(sei->Bamei(i), "ﾎｰｽ" + std::to_string(i) + std::string(14, ' '));  // blanks kept
      EXPECT_EQ(sei->Chaksa(i), std::string(v.marginWidth - 1, '-') + std::to_string(i));
      // Only pSei50 has confirmed positions and horse numbers, equal to the finishing ones; the
      // other versions give "".
      EXPECT_EQ(sei->Kakutei(i), v50 ? sei->Chakjun(i) : "");
      EXPECT_EQ(sei->Uma(i), v50 ? sei->ChakUma(i) : "");
    } else {
      EXPECT_EQ(sei->Chakjun(i), "");
      EXPECT_EQ(sei->Bamei(i), "");
      EXPECT_EQ(sei->Chaksa(i), "");
      EXPECT_EQ(sei->Kakutei(i), "");
    }
  }
  EXPECT_EQ(sei->KakuteiCount(), v50 ? 7 : 0);
  // The fullest counts passed here are pSei50's: 3 win, 5 place, 3 bracket, 5 quinella, 10 wide, 6
  // exacta, 4 trio.
  CheckBlock(*sei, v.win, 'W', 1, &SeiReader::Tan, &SeiReader::TanHaito, 3, "win");
  CheckBlock(*sei, v.place, 'P', 2, &SeiReader::Fuk, &SeiReader::FukHaito, 5, "place");
  CheckBlock(*sei, v.bracket, 'B', 3, &SeiReader::WakRen, &SeiReader::WakHaito, 3, "bracket");
  CheckBlock(*sei, v.quinella, 'Q', 4, &SeiReader::UmaRen, &SeiReader::UmaHaito, 5, "quinella");
  CheckBlock(*sei, v.wide, 'D', 5, &SeiReader::WideRen, &SeiReader::WideHaito, 10, "wide");
  CheckBlock(*sei, v.exacta, 'E', 6, &SeiReader::UmaTan, &SeiReader::UmaTanHaito, 6, "exacta");
  CheckBlock(*sei, v.trio, 'T', 7, &SeiReader::UmaFuk3, &SeiReader::UmaFuk3Haito, 4, "trio");
  EXPECT_EQ(sei->UmaRenCount(), v.quinella.count);
  EXPECT_EQ(sei->WideCount(), v.wide.count);
  EXPECT_EQ(sei->UmaTanCount(), v.exacta.count);
  EXPECT_EQ(sei->UmaFuk3Count(), v.trio.count);
}

INSTANTIATE_TEST_SUITE_P(All, SeiVersions, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kVersions[info.param].name); });

// Position 378 + 2 is the amount of win entry 1 in pSei50. Blanks around the number are ignored, a
// blank or non-numeric field gives "", and reading stops at an existing comma, so "12,340" gives
// "12".
TEST(SeiPayouts, FormattedWithThousandsSeparators) {
  struct Case {
    const char* field;
    const char* result;
  };
  for (const Case& c :
       {Case{"     260", "260"}, Case{"   12340", "12,340"}, Case{"        ", ""}, Case{"1234567 ", "1,234,567"},
        Case{"  abc   ", ""}, Case{"       0", "0"}, Case{"12,340  ", "12"}, Case{"  -1500 ", "-1,500"}}) {
    std::string r = BlankRecord(pSei50::kLength);
    Put(r, 378 + 2, c.field);
    pSei50 sei;
    sei.SetRecord(r);
    EXPECT_EQ(sei.TanHaito(1), c.result) << c.field;
  }
}

// Combination fields come back with their inner and leading blanks. 537 + 14·3 is wide entry 4.
// pSei95 has no wide block. Margin width is 16 bytes in pSei95 and 6 in pSei98, even for a reader
// that has read nothing.
TEST(SeiPayouts, CombinationTextsAreTheFieldsUnchanged) {
  std::string r = BlankRecord(pSei50::kLength);
  Put(r, 458 + 1, "1-2");
  Put(r, 495, " 1- 2");
  Put(r, 537 + 14 * 3, " 3-12");
  Put(r, 677, "12- 3");
  Put(r, 761, " 1- 2- 3");
  pSei50 sei;
  sei.SetRecord(r);
  EXPECT_EQ(sei.WakRen(1), "1-2");
  EXPECT_EQ(sei.UmaRen(1), " 1- 2");
  EXPECT_EQ(sei.WideRen(4), " 3-12");
  EXPECT_EQ(sei.UmaTan(1), "12- 3");
  EXPECT_EQ(sei.UmaFuk3(1), " 1- 2- 3");
  std::string r95 = BlankRecord(pSei95::kLength);
  Put(r95, 491 + 1, " 1- 2");
  pSei95 old;
  old.SetRecord(r95);
  EXPECT_EQ(old.UmaRen(1), " 1- 2");
  EXPECT_EQ(old.WideRen(4), "");
  EXPECT_EQ(old.Chaksa(2).size(), 16u);
  pSei98 s98;
  EXPECT_EQ(s98.Chaksa(2).size(), 6u);
  EXPECT_EQ(s98.UmaTan(1), "");
}

}  // namespace
}  // namespace tw
