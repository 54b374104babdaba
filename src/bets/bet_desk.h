#pragma once
// The bet part of the main window in one place: the bet list, the amount box with its keypad and
// amount menu, status panels 3 and 4, the investment buttons and "保存". The desktop layer draws it
// and forwards clicks; the rules live in the functions this class calls.
#include <functional>
#include <string>
#include <string_view>

#include "bets/amount_box.h"
#include "bets/bet_file.h"
#include "bets/bet_list.h"
#include "bets/bet_totals.h"
#include "bets/plan.h"

namespace tw {

class Beeper;
class Dialogs;

class BetDesk {
 public:
  // money is Settings.Money: it fills the amount box now and follows every accepted change of the
  // box. It must outlive the desk.
  BetDesk(Dialogs& dialogs, Beeper& beeper, std::string& money);

  BetList& List() { return list_; }
  const BetList& List() const { return list_; }
  const BetStatus& Status() const { return status_; }
  const AmountBox& Amount() const { return box_; }

  // Appends one bet with the amount box's amount in force (never a half-typed one); the caller runs
  // UpdateBetTotals once at the end.
  bool AddBet(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
              std::string_view third, std::string_view odds);
  bool AppendBatchBet(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
                      std::string_view third, std::string_view odds);
  void UpdateBetTotals();

  void ApplyAmountCommand(int item);  // Menu_M1(item); an amount that is not sold beeps
  void PressKeypad(int index);        // Command1(index)
  // Text1: a change while typing, then the end of the entry (Enter, leaving the box). A refused
  // entry beeps (unless the box was empty) and the box shows the amount in force again; false.
  void EditAmount(std::string text);
  bool FinishAmount();
  // A whole entry at once: EditAmount, then FinishAmount.
  bool SetAmountText(std::string text);
  void NewList();  // "新規作成": empty list, totals reset
  // Right button on the list opens the amount menu only when the list has rows.
  bool OffersAmountMenu() const { return !list_.Empty(); }

  // Command2(Keisan): tPlan.Soneki with the amount in force as the budget, then the totals.
  PlanResult Invest(int Keisan);
  BetFileResult WriteBetFile(const std::string& folder, std::string_view meetingDate);  // "保存"
  // "保存" through a writer that wraps tw::WriteBetFile (the ledger's: caps first, a record after).
  using BetFileWriter = std::function<BetFileResult(BetList&, BetStatus&, Dialogs&, Beeper&)>;
  BetFileResult WriteBetFile(const BetFileWriter& writer) { return writer(list_, status_, dialogs_, beeper_); }

 private:
  Dialogs& dialogs_;
  Beeper& beeper_;
  std::string& money_;
  BetList list_;
  BetStatus status_;
  AmountBox box_;
};

}  // namespace tw
