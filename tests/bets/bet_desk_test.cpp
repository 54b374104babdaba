/*
 * Drives BetDesk, which holds the bet list, the amount box and the status, and takes the dialogs,
 * beeper and money setting at construction. One desk is followed through opening on the setting,
 * keypad and text entry of the amount, adding bets, spreading a budget with Invest, writing the
 * bet file and starting a new list. The rule checked throughout is that bets and the budget use
 * the amount last accepted by the box, not the text being typed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bets/bet_desk.h"
#include "bets/bet_types.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {

const BetRace kRace{"東京", "11", "東京 05年 12月 04日 5回 2日"};

// A setting of "1550" is rounded to 1500 on opening and written back, so the fifth caption is 1500
// + 400. Keypad keys write the setting, while SetAmountText with a refused text does not.
TEST(BetDesk, OpensWithTheMoneySettingAndFollowsTheBox) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  std::string money = "1550";
  BetDesk desk(dialogs, beeper, money);
  EXPECT_EQ(desk.Amount().Text(), "1500");
  EXPECT_EQ(money, "1500");
  EXPECT_EQ(desk.Amount().MenuCaption(4), "1900");
  desk.PressKeypad(kClearKey);
  desk.PressKeypad(3);
  EXPECT_EQ(money, "300");
  desk.SetAmountText("25");
  EXPECT_EQ(money, "300");
  EXPECT_EQ(desk.Status(), BetStatus{});
  // With no bets, the amount menu is not offered.
  EXPECT_FALSE(desk.OffersAmountMenu());
}

TEST(BetDesk, ASettingThatIsNoAmountOpensOnTheFirstAmount) {
  // Each setting that is not a sold amount opens on 100 silently, without a beep and without
  // rewriting the setting.
  for (const char* setting : {"", "10", "abc"}) {
    FakeDialogs dialogs;
    FakeBeeper beeper;
    std::string money = setting;
    BetDesk desk(dialogs, beeper, money);
    EXPECT_EQ(desk.Amount().Text(), "100") << setting;
    EXPECT_EQ(desk.Amount().Amount(), 100) << setting;
    EXPECT_EQ(money, setting);  // the setting is only written by an accepted entry
    EXPECT_EQ(beeper.beeps, 0) << setting;
  }
}

// A bet takes the amount in force: never a half-typed text, never one the rule refused.
TEST(BetDesk, BetsAndTheBudgetTakeTheLastAmountTheRuleAccepted) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  std::string money = "1000";
  BetDesk desk(dialogs, beeper, money);
  // EditAmount mirrors typing: "1000" backspaced to "10" changes nothing in force until
  // FinishAmount runs.
  desk.EditAmount("100");
  desk.EditAmount("10");  // backspaced
  desk.AddBet(kRace, kWin, "5", "", "", "2.0");
  // "10" is refused with a beep and the box goes back to "1000"; the bets added before and after
  // it still took 1000.
  EXPECT_FALSE(desk.FinishAmount());
  EXPECT_EQ(beeper.beeps, 1);
  EXPECT_EQ(desk.Amount().Text(), "1000");
  desk.AddBet(kRace, kWin, "6", "", "", "3.0");
  desk.PressKeypad(kClearKey);
  desk.AddBet(kRace, kWin, "7", "", "", "4.0");
  EXPECT_FALSE(desk.FinishAmount());  // an empty box is refused without a beep
  EXPECT_EQ(beeper.beeps, 1);
  // "2550" becomes 2500 only when FinishAmount runs, so bet 8, added while it was typed, still
  // takes 1000.
  desk.EditAmount("2550");
  desk.AddBet(kRace, kWin, "8", "", "", "5.0");
  EXPECT_TRUE(desk.FinishAmount());
  desk.AddBet(kRace, kWin, "9", "", "", "6.0");
  std::vector<std::string> amounts;
  for (const BetRow& row : desk.List().Rows()) amounts.push_back(row.amount);
  EXPECT_EQ(amounts, (std::vector<std::string>{"1000", "1000", "1000", "1000", "2500"}));
  EXPECT_EQ(money, "2500");

  // The investment budget is the amount in force too: 2,500 yen over two bets.
  desk.List().At(0).checked = desk.List().At(1).checked = true;
  // The half-typed "99999" is ignored: the budget is the 2500 in force, which Invest turns into
  // 1200 for each of the two checked rows.
  desk.EditAmount("99999");
  ASSERT_EQ(desk.Invest(0).status, PlanResult::Status::Done);
  EXPECT_EQ(desk.List().At(0).amount, "1200");
  EXPECT_EQ(desk.List().At(1).amount, "1200");
}

TEST(BetDesk, AddsBetsSpreadsABudgetAndHandsTheListOver) {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  std::string money = "1000";
  BetDesk desk(dialogs, beeper, money);
  desk.AddBet(kRace, kQuinella, "7", "3", "", "2.0");
  desk.AddBet(kRace, kExacta, "7", "3", "", "4.0");
  desk.AddBet(kRace, kTrio, "12", "3", "7", "50.5");
  // Three bets of 1000 each give three tickets and 3,000 yen.
  desk.UpdateBetTotals();
  EXPECT_EQ(desk.Status().count, "　　３枚");
  EXPECT_EQ(desk.Status().total, "　　　３，０００円");
  EXPECT_TRUE(desk.OffersAmountMenu());

  desk.ApplyAmountCommand(9);  // check all
  desk.List().At(2).checked = false;
  desk.SetAmountText("10000");  // the budget
  // The 10000 budget is split over the two checked rows only: 6700 for odds 2.0 and 3300 for odds
  // 4.0, which sum to 10000. The unchecked row keeps 1000, so the total becomes 11000.
  PlanResult r = desk.Invest(1);
  ASSERT_EQ(r.status, PlanResult::Status::Done);
  EXPECT_EQ(desk.List().At(0).amount, "6700");
  EXPECT_EQ(desk.List().At(1).amount, "3300");
  EXPECT_EQ(desk.List().At(2).amount, "1000");
  EXPECT_EQ(desk.Status().total, "　　１１，０００円");

  // A folder per process, so parallel runs never share bet files.
  const auto dir = std::filesystem::temp_directory_path() / ("tw_bets_desk_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A successful write empties the list, resets the status and beeps once.
  BetFileResult w = desk.WriteBetFile(dir.string(), "20051204");
  EXPECT_EQ(w.status, BetFileResult::Status::Written);
  EXPECT_TRUE(desk.List().Empty());
  EXPECT_EQ(desk.Status(), BetStatus{});
  EXPECT_EQ(beeper.beeps, 1);
  std::filesystem::remove_all(dir);

  desk.AddBet(kRace, kWin, "1", "", "", "2.0");
  // NewList discards the bets without writing them.
  desk.NewList();
  EXPECT_TRUE(desk.List().Empty());
  EXPECT_EQ(desk.Status(), BetStatus{});
}

}  // namespace
}  // namespace tw
