#include <gtest/gtest.h>

#include "bets/amount_box.h"
#include "bets/amount_command.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

class Keypad : public testing::Test {
 protected:
  // Presses the keys in order and returns the box text after each.
  std::vector<std::string> Press(std::initializer_list<int> keys) {
    std::vector<std::string> texts;
    for (int k : keys) {
      box.PressKey(k, beeper, money);
      texts.push_back(box.Text());
    }
    return texts;
  }
  AmountBox box;
  FakeBeeper beeper;
  std::string money = "300";
};

TEST_F(Keypad, TypesHundredsFromAnEmptyBoxUntilSixCharacters) {
  EXPECT_EQ(Press({5, 0, 0, 1}), (std::vector<std::string>{"500", "5000", "50000", "500100"}));
  EXPECT_EQ(beeper.beeps, 0);
  EXPECT_EQ(money, "500100");
  Press({2});
  EXPECT_EQ(beeper.beeps, 1);
  EXPECT_EQ(box.Text(), "500100");
  Press({0});
  EXPECT_EQ(beeper.beeps, 2);
  EXPECT_EQ(box.Text(), "500100");
}

TEST_F(Keypad, ZeroOnAnEmptyBoxBeeps) {
  Press({0});
  EXPECT_EQ(beeper.beeps, 1);
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(money, "300");
}

TEST_F(Keypad, DigitReplacesAShortTextAndClearEmpties) {
  box.SetText("25", money);
  EXPECT_EQ(Press({7}), std::vector<std::string>{"700"});
  EXPECT_EQ(Press({3, kClearKey}), (std::vector<std::string>{"7300", ""}));
  EXPECT_EQ(money, "7300");  // an empty box leaves the setting as it was
  EXPECT_EQ(box.MenuCaption(0), "7300");
  EXPECT_EQ(beeper.beeps, 0);
}

struct ChangeCase {
  std::string typed;
  std::string text;   // the box afterwards
  std::string money;  // Settings.Money afterwards (was "300")
};

class AmountChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(AmountChange, KeepsWholeHundredsAndMirrorsTheSetting) {
  AmountBox box;
  std::string money = "300";
  box.SetText(GetParam().typed, money);
  EXPECT_EQ(box.Text(), GetParam().text);
  EXPECT_EQ(money, GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(Texts, AmountChange,
                         testing::Values(ChangeCase{"25", "25", "300"},  // two characters: nothing else
                                         ChangeCase{"", "", "300"},       //
                                         ChangeCase{"2550", "2500", "2500"},
                                         ChangeCase{"100", "100", "100"},
                                         ChangeCase{"abc", "100", "100"},   // not a number
                                         ChangeCase{"050", "100", "100"},   // hundreds part 0
                                         ChangeCase{"-500", "100", "100"},  // negative
                                         ChangeCase{"999999", "999900", "999900"},
                                         ChangeCase{"1000000", "100", "100"},  // above 9999 hundreds
                                         ChangeCase{"9999.500", "100", "100"},  // 9999.5 hundreds: above too
                                         ChangeCase{"2.550", "200", "200"},     // whole hundreds only
                                         ChangeCase{"1234", "1200", "1200"}));

TEST(AmountMenu, CaptionsFollowTheAmount) {
  AmountBox box;
  std::vector<std::string> design(box.MenuCaptions().begin(), box.MenuCaptions().end());
  EXPECT_EQ(design, (std::vector<std::string>{"100", "300", "500", "1000", "2000", "-", "行取消", "全取消", "-",
                                              "選択", "解除"}));
  std::string money;
  box.SetText("25", money);
  EXPECT_EQ(box.MenuCaption(0), "100");  // still the design captions
  box.SetText("1500", money);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(box.MenuCaption(i), std::to_string(1500 + 100 * i));
  EXPECT_EQ(box.MenuCaption(6), "行取消");
}

class AmountCommands : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 4; ++i)
      AddBet(list, BetRace{"東京", "11", "c"}, kWin, std::to_string(i), "", "", "2.0", "100", dialogs);
    list.At(0).checked = true;
    list.At(1).selected = true;
  }
  std::vector<std::string> Amounts() const {
    std::vector<std::string> out;
    for (const auto& r : list.Rows()) out.push_back(r.amount);
    return out;
  }
  BetList list;
  FakeDialogs dialogs;
  AmountBox box;
  BetStatus status;
};

TEST_F(AmountCommands, AmountItemsSetCheckedOrSelectedRows) {
  ApplyAmountCommand(list, box, 3, status);  // design caption "1000"
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"1000", "1000", "100", "100"}));
  EXPECT_EQ(status.total, "　　　２，２００円");
  std::string money;
  box.SetText("1500", money);
  ApplyAmountCommand(list, box, 4, status);
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"1900", "1900", "100", "100"}));
  EXPECT_EQ(status.count, "　　４枚");
}

TEST_F(AmountCommands, RemoveCheckAndClearCommands) {
  ApplyAmountCommand(list, box, 6, status);  // 行取消
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).first, "3");
  EXPECT_EQ(status.count, "　　２枚");
  ApplyAmountCommand(list, box, 9, status);  // 選択
  EXPECT_TRUE(list.At(0).checked && list.At(1).checked);
  ApplyAmountCommand(list, box, 10, status);  // 解除
  EXPECT_FALSE(list.At(0).checked || list.At(1).checked);
  ApplyAmountCommand(list, box, 7, status);  // 全取消
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(status, BetStatus{});
}

}  // namespace
}  // namespace tw
