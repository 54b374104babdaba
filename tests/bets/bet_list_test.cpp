/*
 * Checks how bets enter a BetList. MakeBetRow normalises the numbers and amount for each bet type.
 * AddBet and AppendBatchBet enforce the 900-bet limit, refuse rows that name no race, and keep
 * insertion order. The row marks with ToggleChecked and RemoveMarked, and the bounds of the
 * kBetColumns table, are checked as well.
 */
#include <gtest/gtest.h>

#include "bets/bet_list.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

const BetRace kRace{"東京", "11", "東京 05年 12月 04日 5回 2日"};

struct NumberCase {
  std::string type, first, second, third;
  std::string col4, col5, col6;
};

class AddBetNumbers : public testing::TestWithParam<NumberCase> {};

// Every type keeps venue, race, odds and caption as given, trims the amount, and starts unmarked.
TEST_P(AddBetNumbers, PlacesAndOrdersNumbersByBetType) {
  const NumberCase& c = GetParam();
  BetRow row = MakeBetRow(kRace, c.type, c.first, c.second, c.third, "12.3", "  1000 ");
  EXPECT_EQ(row.first, c.col4);
  EXPECT_EQ(row.second, c.col5);
  EXPECT_EQ(row.third, c.col6);
  EXPECT_EQ(row.betType, c.type);
  EXPECT_EQ(row.venue, "東京");
  EXPECT_EQ(row.race, "11");
  EXPECT_EQ(row.odds, "12.3");
  EXPECT_EQ(row.amount, "1000");
  EXPECT_EQ(row.caption, kRace.caption);
  EXPECT_FALSE(row.checked);
  EXPECT_FALSE(row.selected);
}

// Single-horse types keep only the first number, without leading zeros, and 馬単 keeps its order.
// The other pair types sort ascending, an equal pair filling both columns. ３連複 sorts three numbers
// and pads each to two digits, an unknown type is treated as a pair, and a number that cannot be
// read becomes "0".
INSTANTIATE_TEST_SUITE_P(BetTypes, AddBetNumbers,
                         testing::Values(NumberCase{"単勝", "05", "", "", "5", "", ""},           //
                                         NumberCase{"複勝", "12", "9", "", "12", "", ""},         // only the horse
                                         NumberCase{"馬連", "7", "3", "", "3", "7", ""},          //
                                         NumberCase{"馬単", "7", "3", "", "7", "3", ""},          // first place first
                                         NumberCase{"ﾜｲﾄﾞ", "11", "2", "", "2", "11", ""},        //
                                         NumberCase{"枠連", "8", "1", "", "1", "8", ""},          //
                                         NumberCase{"枠連", "3", "3", "", "3", "3", ""},          // equal: both columns
                                         NumberCase{"３連複", "12", "3", "7", "03", "07", "12"},  //
                                         NumberCase{"３連複", "1", "18", "10", "01", "10", "18"},  //
                                         NumberCase{"その他", "9", "4", "1", "4", "9", ""},        // like 馬連
                                         NumberCase{"馬連", "abc", "", "", "0", "0", ""}));        // unreadable is 0

// The UTF-8 bytes of kWide are pinned, so a full-width spelling of that type would fail.
TEST(BetTypes, AreTheSevenTextsWithHalfWidthWide) {
  EXPECT_EQ(kBetTypes.size(), 7u);
  EXPECT_EQ(std::string(kWide), "\xEF\xBE\x9C\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E");  // ﾜ ｲ ﾄ ﾞ (U+FF9C ..)
  EXPECT_EQ(std::string(kTrio), "３連複");
}

// 900 rows fill the list; each further bet from either path is refused with one warning, and the
// list never grows past 900.
TEST(AddBet, RefusesThe901stBetWithAWarning) {
  BetList list;
  FakeDialogs dialogs;
  for (int i = 0; i < 900; ++i)
    ASSERT_TRUE(AddBet(list, kRace, kWin, std::to_string(i % 18 + 1), "", "", "2.0", "100", dialogs));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(AddBet(list, kRace, kWin, "1", "", "", "2.0", "100", dialogs));
  EXPECT_FALSE(AppendBatchBet(list, kRace, kWin, "1", "", "", "2.0", "100", dialogs));
  EXPECT_EQ(list.Size(), 900u);
  ASSERT_EQ(dialogs.messages.size(), 2u);  // once per bet that does not fit
  EXPECT_EQ(dialogs.messages[0].text, "最高９００ベットです。");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
}

// A bet belongs to a race: without its venue or race number (a race whose files were missing, a
// batch row without its record) it is never listed, whichever window adds it.
TEST(AddBet, RefusesABetThatNamesNoRace) {
  struct Case {
    BetRace race;
    bool listed;
  };
  // A venue or race of only spaces counts as missing, while an empty caption alone does not refuse
  // the bet.
  const Case cases[] = {
      {BetRace{"", "", ""}, false},
      {BetRace{"", "11", "東京 05年 12月 04日 5回 2日"}, false},
      {BetRace{"東京", "", "東京 05年 12月 04日 5回 2日"}, false},
      {BetRace{"    ", "  ", ""}, false},
      {BetRace{"東京", "11", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.race.venue + "' '" + c.race.race + "'");
    BetList list;
    FakeDialogs dialogs;
    EXPECT_EQ(AddBet(list, c.race, kQuinella, "3", "7", "", "12.3", "100", dialogs), c.listed);
    EXPECT_EQ(AppendBatchBet(list, c.race, kQuinella, "3", "7", "", "12.3", "100", dialogs), c.listed);
    // Each listed case gets one row from AddBet and one from AppendBatchBet.
    EXPECT_EQ(list.Size(), c.listed ? 2u : 0u);
  }
}

// A batch bet carries the race it is given rather than that of earlier rows, and is appended after
// them.
TEST(AddBet, RowsKeepTheirOrderAndBatchBetsTheirOwnRace) {
  BetList list;
  FakeDialogs dialogs;
  AddBet(list, kRace, kQuinella, "7", "3", "", "15.2", "", dialogs);
  const BetRace other{"中山", "03", "中山 05年 12月 04日 5回 2日"};
  AppendBatchBet(list, other, kExacta, "7", "3", "", "30.1", "500", dialogs);
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).amount, "");  // an empty amount box gives an empty amount
  EXPECT_EQ(list.At(1).venue, "中山");
  EXPECT_EQ(list.At(1).race, "03");
  EXPECT_EQ(list.At(1).caption, other.caption);
  EXPECT_EQ(list.At(1).first, "7");
  // Column is 1-based: 8 is the amount and 3 the bet type.
  EXPECT_EQ(list.At(1).Column(8), "500");
  EXPECT_EQ(list.At(1).Column(3), "馬単");
}

// checked and selected are separate flags. ToggleChecked flips only checked, so row 0 goes back to
// unchecked and row 2 becomes checked. RemoveMarked drops rows with either mark, leaving the first
// and the last.
TEST(BetList, MarksAreIndependentAndDoubleClickToggles) {
  BetList list;
  FakeDialogs dialogs;
  for (int i = 0; i < 4; ++i) AddBet(list, kRace, kWin, std::to_string(i + 1), "", "", "2.0", "100", dialogs);
  list.At(0).checked = true;
  list.At(1).selected = true;
  list.ToggleChecked(2);
  list.ToggleChecked(0);
  EXPECT_FALSE(list.At(0).checked);
  EXPECT_TRUE(list.At(1).selected);
  EXPECT_FALSE(list.At(1).checked);
  EXPECT_TRUE(list.At(2).checked);
  list.RemoveMarked();
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).first, "1");
  EXPECT_EQ(list.At(1).first, "4");
}

TEST(BetList, ColumnsHaveTheirHeadersAndWidths) {
  EXPECT_STREQ(kBetColumns[0].header, "馬場");
  EXPECT_STREQ(kBetColumns[6].header, "ｵｯｽﾞ");
  EXPECT_EQ(kBetColumns[8].width, 3000);
  EXPECT_EQ(kBetColumns[7].align, ColumnAlign::Right);
  BetRow row;
  // Columns run from 1 to 9, so 10 throws std::out_of_range.
  EXPECT_THROW(row.Column(10), std::out_of_range);
}

}  // namespace
}  // namespace tw
