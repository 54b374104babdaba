#include "bets/bet_desk.h"

#include "bets/amount_command.h"

namespace tw {

BetDesk::BetDesk(Dialogs& dialogs, Beeper& beeper, std::string& money)
    : dialogs_(dialogs), beeper_(beeper), money_(money) {
  box_.SetText(money_, money_);
}

bool BetDesk::AddBet(const BetRace& race, std::string_view betType, std::string_view first,
                     std::string_view second, std::string_view third, std::string_view odds) {
  return tw::AddBet(list_, race, betType, first, second, third, odds, box_.Text(), dialogs_);
}

bool BetDesk::AppendBatchBet(const BetRace& race, std::string_view betType, std::string_view first,
                             std::string_view second, std::string_view third, std::string_view odds) {
  return tw::AppendBatchBet(list_, race, betType, first, second, third, odds, box_.Text(), dialogs_);
}

void BetDesk::UpdateBetTotals() { tw::UpdateBetTotals(list_, status_); }

void BetDesk::ApplyAmountCommand(int item) { tw::ApplyAmountCommand(list_, box_, item, status_); }

void BetDesk::PressKeypad(int index) { box_.PressKey(index, beeper_, money_); }

void BetDesk::SetAmountText(std::string text) { box_.SetText(std::move(text), money_); }

void BetDesk::NewList() {
  list_.Clear();
  UpdateBetTotals();
}

PlanResult BetDesk::Invest(int Keisan) {
  tPlan plan;
  PlanResult result = plan.Soneki(list_, box_.Text(), static_cast<std::int16_t>(Keisan), dialogs_);
  UpdateBetTotals();
  return result;
}

BetFileResult BetDesk::WriteBetFile(const std::string& folder, std::string_view meetingDate) {
  return tw::WriteBetFile(list_, status_, folder, meetingDate, dialogs_, beeper_);
}

}  // namespace tw
