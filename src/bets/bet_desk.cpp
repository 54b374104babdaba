/*
 * Connects the main window's bet controls to the free functions that hold the rules. Every bet is
 * built from the box's amount in force, and every accepted entry of the box is written back to the
 * money string given at construction. The desk owns the list, the status panels and the box, while
 * the dialogs, the beeper and the money string are references the caller keeps alive.
 */
#include "bets/bet_desk.h"

#include "base/text/numbers.h"
#include "bets/amount_command.h"
#include "platform/beep.h"

namespace tw {

BetDesk::BetDesk(Dialogs& dialogs, Beeper& beeper, std::string& money)
    : dialogs_(dialogs), beeper_(beeper), money_(money) {
  // A setting that is not an amount that is sold leaves the box on its first amount.
  box_.Edit(money_);
  // Finishing right after loading the setting makes a sold amount the amount in force, and writes
  // it back to money_.
  box_.Finish(money_);
}

bool BetDesk::AddBet(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
                     std::string_view third, std::string_view odds) {
  return tw::AddBet(list_, race, betType, first, second, third, odds, box_.AmountText(), dialogs_);
}

bool BetDesk::AppendBatchBet(const BetRace& race, std::string_view betType, std::string_view first,
                             std::string_view second, std::string_view third, std::string_view odds) {
  return tw::AppendBatchBet(list_, race, betType, first, second, third, odds, box_.AmountText(), dialogs_);
}

void BetDesk::UpdateBetTotals() { tw::UpdateBetTotals(list_, status_); }

void BetDesk::ApplyAmountCommand(int item) {
  // A false return from the menu command means the chosen amount is not sold, and the only
  // feedback is the beep.
  if (!tw::ApplyAmountCommand(list_, box_, item, status_)) beeper_.Beep();
}

void BetDesk::PressKeypad(int index) { box_.PressKey(index, beeper_, money_); }

void BetDesk::EditAmount(std::string text) { box_.Edit(std::move(text)); }

bool BetDesk::FinishAmount() {
  // This is read before Finish, because a refused entry puts the amount in force back in the box,
  // and afterwards the text could no longer tell a blank entry from a bad one.
  const bool typed = !Trim(box_.Text()).empty();
  if (box_.Finish(money_)) return true;
  if (typed) beeper_.Beep();
  return false;
}

bool BetDesk::SetAmountText(std::string text) {
  box_.Edit(std::move(text));
  return FinishAmount();
}

void BetDesk::NewList() {
  list_.Clear();
  UpdateBetTotals();
}

PlanResult BetDesk::Invest(int Keisan) {
  tPlan plan;
  // Keisan is narrowed to 16 bits for Soneki, and the totals are recomputed whatever the result.
  PlanResult result = plan.Soneki(list_, box_.AmountText(), static_cast<std::int16_t>(Keisan), dialogs_);
  UpdateBetTotals();
  return result;
}

BetFileResult BetDesk::WriteBetFile(const std::string& folder, std::string_view meetingDate) {
  return tw::WriteBetFile(list_, status_, folder, meetingDate, dialogs_, beeper_);
}

}  // namespace tw
