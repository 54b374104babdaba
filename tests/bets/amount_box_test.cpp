/*
 * Exercises AmountBox, the bet-amount entry, through its two input paths. Keypad keys go through
 * PressKey, act at once and write the money setting. Free text goes through Edit and takes effect
 * only when Finish applies the sold-amount rule. Each test feeds keys or text, then checks Text,
 * Amount, the money string and the eleven menu captions, with FakeBeeper counting refused keys.
 * SoldAmount is checked against a table of texts, and ApplyAmountCommand is driven against a
 * four-row BetList to show how menu items change amounts, marks and the BetStatus totals.
 */
#include <gtest/gtest.h>

#include "base/text/utf8.h"
#include "bets/amount_box.h"
#include "bets/amount_command.h"
#include "bets/bet_amount.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

// Fixture for keypad input: a fresh box that starts empty, a beeper whose count shows refused
// keys, and a money setting that starts at "300" so each test can see whether a key wrote it.
class Keypad : public testing::Test {
 protected:
  // Presses the keys in order and returns the box text after each.
  std::vector<std::string> Press(std::initializer_list<int> keys) {
    std::vector<std::string> texts;
    for (int k : keys) {
      // PressKey takes the beeper and the setting by reference; an accepted key rewrites money,
      // and a refused one beeps and leaves both the text and money as they were.
      box.PressKey(k, beeper, money);
      texts.push_back(box.Text());
    }
    return texts;
  }
  AmountBox box;
  FakeBeeper beeper;
  std::string money = "300";
};

// Each digit is pushed in just before the trailing "00", so the text stays whole hundreds: "50000"
// with key 1 becomes "500" + "1" + "00" = "500100". At six characters the box is full, so the next
// key of any digit beeps and the text stays.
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

// Zero cannot start an amount, so the key is refused and the setting is kept.
TEST_F(Keypad, ZeroOnAnEmptyBoxBeeps) {
  Press({0});
  EXPECT_EQ(beeper.beeps, 1);
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(money, "300");
}

// A typed text too short to hold hundreds is thrown away by a digit: "25" with 7 gives "700", not
// a longer text. Clear empties the box without touching the setting or the menu, whose first
// caption still follows the last accepted key.
TEST_F(Keypad, DigitReplacesAShortTextAndClearEmpties) {
  box.Edit("25");
  EXPECT_EQ(Press({7}), std::vector<std::string>{"700"});
  EXPECT_EQ(Press({3, kClearKey}), (std::vector<std::string>{"7300", ""}));
  EXPECT_EQ(money, "7300");  // an empty box leaves the setting as it was
  EXPECT_EQ(box.MenuCaption(0), "7300");
  EXPECT_EQ(beeper.beeps, 0);
}

// Finish puts 1200 in force and writes the setting before clear is pressed.
TEST_F(Keypad, ClearLeavesTheAmountInForceAndAKeyOnATypedTextFinishesIt) {
  box.Edit("1200");
  ASSERT_TRUE(box.Finish(money));
  Press({kClearKey});
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(box.Amount(), 1200);  // an empty box is no amount
  EXPECT_EQ(money, "1200");
  box.Edit("1550");                                          // typed, not finished
  // "1550" keeps its leading "15", the key adds 3 and the hundreds: "15" + "3" + "00" = "15300".
  EXPECT_EQ(Press({3}), std::vector<std::string>{"15300"});  // the key finishes the entry
  EXPECT_EQ(box.Amount(), 15300);
  box.Edit("ab3");  // a key on a text that is no amount: refused, the amount in force is shown again
  EXPECT_EQ(Press({4}), std::vector<std::string>{"15300"});
  // Only the key on "ab3" beeped; the key on "1550" was accepted.
  EXPECT_EQ(beeper.beeps, 1);
}

// Typing into the box, then finishing the entry (Enter, leaving the box). Keys are appended one
// character at a time; '\b' removes the last character. The box starts on "1000", in force.
struct EntryCase {
  // The keystrokes as UTF-8 text, with '\b' standing for backspace.
  std::string keys;
  std::vector<std::string> shown;  // the box after each key: exactly what was typed
  std::string finished;            // the box after the entry is finished
  // Whether Finish returns true; when false, finished is the amount that stayed in force.
  bool accepted;
};

class AmountEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(AmountEntry, IsFreeWhileTypingAndTheRuleAppliesWhenFinished) {
  // Finishing "1000" puts it in force, and the captions are recorded before typing so each
  // keystroke can be checked against them.
  AmountBox box;
  std::string money = "1000";
  box.Edit(money);
  ASSERT_TRUE(box.Finish(money));
  const std::array<std::string, 11> captions = box.MenuCaptions();

  // Editing works on decoded code points, so one backspace removes a whole character even when it
  // is a full-width digit of several UTF-8 bytes.
  std::u32string text = DecodeUtf8(box.Text());
  std::vector<std::string> shown;
  for (char32_t key : DecodeUtf8(GetParam().keys)) {
    if (key == U'\b') {
      if (!text.empty()) text.pop_back();
    } else {
      text.push_back(key);
    }
    // Edit only replaces the text, as the text control does on every change; nothing is checked or
    // applied here.
    box.Edit(EncodeUtf8(text));
    shown.push_back(box.Text());
    // Nothing follows a keystroke: the amount, the setting and the menu stay as they were.
    EXPECT_EQ(box.Amount(), 1000);
    EXPECT_EQ(money, "1000");
    EXPECT_EQ(box.MenuCaptions(), captions);
  }
  EXPECT_EQ(shown, GetParam().shown);

  // Finish either accepts the text or refuses it, and in both cases leaves the box showing the
  // amount now in force.
  EXPECT_EQ(box.Finish(money), GetParam().accepted);
  EXPECT_EQ(box.Text(), GetParam().finished);
  EXPECT_EQ(box.AmountText(), GetParam().finished);  // what the box shows is the amount in force
  EXPECT_EQ(money, GetParam().finished);
  // The second caption is one hundred above the amount in force, e.g. 1500 gives "1600"; every
  // finished value in the table is plain digits, so stoll cannot throw.
  EXPECT_EQ(box.MenuCaption(1), std::to_string(std::stoll(GetParam().finished) + 100));
}

// Accepted texts are rounded down to whole hundreds ("2550" gives 2500, "999999" gives 999900,
// "150" gives 100), trimmed of spaces and read with full-width digits. "99" and "050" fall below
// 100, and "000" after "1000" gives 1000000, over the limit; all refused texts leave 1000 in
// force.
INSTANTIATE_TEST_SUITE_P(
    TypedSequences, AmountEntry,
    testing::Values(
        EntryCase{"\b\b\b\b1500", {"100", "10", "1", "", "1", "15", "150", "1500"}, "1500", true},
        EntryCase{"\b\b\b\b2550", {"100", "10", "1", "", "2", "25", "255", "2550"}, "2500", true},  // whole hundreds
        EntryCase{"\b\b", {"100", "10"}, "1000", false},               // backspaced to "10": the last amount stays
        EntryCase{"\b\b\b\b", {"100", "10", "1", ""}, "1000", false},  // emptied
        EntryCase{"0", {"10000"}, "10000", true},
        EntryCase{"\b\b\b\b99", {"100", "10", "1", "", "9", "99"}, "1000", false},
        EntryCase{"\b\b\b\b150", {"100", "10", "1", "", "1", "15", "150"}, "100", true},
        EntryCase{"\b\b\b\b050", {"100", "10", "1", "", "0", "05", "050"}, "1000", false},  // 50 yen
        EntryCase{"\b\b\b\babc", {"100", "10", "1", "", "a", "ab", "abc"}, "1000", false},  // not a number
        EntryCase{"\b\b\b\b-500", {"100", "10", "1", "", "-", "-5", "-50", "-500"}, "1000", false},
        EntryCase{"\b\b\b\b2.550", {"100", "10", "1", "", "2", "2.", "2.5", "2.55", "2.550"}, "1000", false},
        EntryCase{"\b\b\b\b1,500", {"100", "10", "1", "", "1", "1,", "1,5", "1,50", "1,500"}, "1000", false},
        EntryCase{
            "\b\b\b\b999999", {"100", "10", "1", "", "9", "99", "999", "9999", "99999", "999999"}, "999900", true},
        EntryCase{"000", {"10000", "100000", "1000000"}, "1000", false},  // above 999,900 yen
        EntryCase{"\b\b\b\b１２００", {"100", "10", "1", "", "１", "１２", "１２０", "１２００"}, "1200", true},
        EntryCase{"\b\b\b\b 300 ", {"100", "10", "1", "", " ", " 3", " 30", " 300", " 300 "}, "300", true}));

// One row of the sold-amount table; nullopt means the text is refused.
struct SoldCase {
  std::string text;
  std::optional<long long> amount;
};

class SoldAmounts : public testing::TestWithParam<SoldCase> {};

// The one rule of the bet file and tarnwick-cli: exactly whole hundreds from 100 to 999,900 yen.
TEST_P(SoldAmounts, AreWholeHundredsWithinTheLimits) { EXPECT_EQ(SoldAmount(GetParam().text), GetParam().amount); }

// Unlike Finish, SoldAmount never rounds: "2550" is refused. Leading zeros, surrounding spaces and
// full-width digits are accepted, and a digit string too long for long long must come back as
// nullopt rather than throw.
INSTANTIATE_TEST_SUITE_P(Texts, SoldAmounts,
                         testing::Values(SoldCase{"100", 100}, SoldCase{"999900", 999900}, SoldCase{"１０００", 1000},
                                         SoldCase{" 2500 ", 2500}, SoldCase{"0100", 100}, SoldCase{"10", std::nullopt},
                                         SoldCase{"2550", std::nullopt}, SoldCase{"0", std::nullopt},
                                         SoldCase{"", std::nullopt}, SoldCase{"1000000", std::nullopt},
                                         SoldCase{"1,000", std::nullopt}, SoldCase{"-100", std::nullopt},
                                         SoldCase{"100.0", std::nullopt},
                                         SoldCase{"1000000000000000000000", std::nullopt},
                                         SoldCase{"abc", std::nullopt}));

// A fresh box shows the design captions; only after an accepted Finish do the first five become
// the amount plus 0 to 400 in steps of 100, while the command captions from index 5 on stay the
// same.
TEST(AmountMenu, CaptionsFollowTheAmount) {
  AmountBox box;
  std::vector<std::string> design(box.MenuCaptions().begin(), box.MenuCaptions().end());
  EXPECT_EQ(design, (std::vector<std::string>{"100", "300", "500", "1000", "2000", "-", "行取消", "全取消", "-", "選択",
                                              "解除"}));
  std::string money;
  box.Edit("25");
  // "25" is below 100, so Finish refuses it and writes nothing to the empty setting.
  EXPECT_FALSE(box.Finish(money));
  EXPECT_EQ(box.MenuCaption(0), "100");  // still the design captions
  box.Edit("1500");
  EXPECT_TRUE(box.Finish(money));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(box.MenuCaption(i), std::to_string(1500 + 100 * i));
  EXPECT_EQ(box.MenuCaption(6), "行取消");
}

class AmountCommands : public testing::Test {
 protected:
  // Four win bets of 100 each; row 0 is checked and row 1 only selected, so amount items must
  // reach rows with either mark.
  void SetUp() override {
    for (int i = 1; i <= 4; ++i)
      AddBet(list, BetRace{"東京", "11", "c"}, kWin, std::to_string(i), "", "", "2.0", "100", dialogs);
    list.At(0).checked = true;
    list.At(1).selected = true;
  }
  // The amount column of every row, in list order.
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
  // Item 3 is the fourth design caption; rows 0 and 1 take 1000, so the total is 1000 + 1000 + 100
  // + 100 = 2200, shown in full-width figures.
  ApplyAmountCommand(list, box, 3, status);  // design caption "1000"
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"1000", "1000", "100", "100"}));
  EXPECT_EQ(status.total, "　　　２，２００円");
  std::string money;
  box.Edit("1500");
  ASSERT_TRUE(box.Finish(money));
  // With 1500 in force the captions run from 1500 to 1900, so item 4 sets 1900; the true return
  // reports that rows changed.
  EXPECT_TRUE(ApplyAmountCommand(list, box, 4, status));
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"1900", "1900", "100", "100"}));
  EXPECT_EQ(status.count, "　　４枚");
}

// With 999900 in force, caption 0 still applies, but caption 1 is 1000000, above what is sold, so
// that item returns false and leaves every amount as it was.
TEST_F(AmountCommands, AnAmountItemAboveWhatIsSoldChangesNothing) {
  std::string money;
  box.Edit("999900");
  ASSERT_TRUE(box.Finish(money));
  EXPECT_TRUE(ApplyAmountCommand(list, box, 0, status));
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"999900", "999900", "100", "100"}));
  EXPECT_EQ(box.MenuCaption(1), "1000000");
  EXPECT_FALSE(ApplyAmountCommand(list, box, 1, status));
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"999900", "999900", "100", "100"}));
}

TEST_F(AmountCommands, RemoveCheckAndClearCommands) {
  // Item 6 removes every checked or selected row, so rows "1" and "2" go and "3" moves to index 0;
  // the count drops to two.
  ApplyAmountCommand(list, box, 6, status);  // 行取消
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0).first, "3");
  EXPECT_EQ(status.count, "　　２枚");
  ApplyAmountCommand(list, box, 9, status);  // 選択
  EXPECT_TRUE(list.At(0).checked && list.At(1).checked);
  ApplyAmountCommand(list, box, 10, status);  // 解除
  EXPECT_FALSE(list.At(0).checked || list.At(1).checked);
  // Item 7 clears the list whatever the marks, and the status goes back to its default.
  ApplyAmountCommand(list, box, 7, status);  // 全取消
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(status, BetStatus{});
}

}  // namespace
}  // namespace tw
