/*
 * Applies one amount menu item to the bet list and then recomputes the totals. Items 5 and 8, and
 * any other number, change no row but still update the totals and return true.
 */
#include "bets/amount_command.h"

namespace tw {

bool ApplyAmountCommand(BetList& list, const AmountBox& box, int item, BetStatus& status) {
  if (item >= 0 && item <= 4) {
    const std::optional<long long> amount = SoldAmount(box.MenuCaption(item));
    if (!amount) return false;
    for (std::size_t i = 0; i < list.Size(); ++i) {
      BetRow& row = list.At(i);
      if (row.checked || row.selected) row.amount = std::to_string(*amount);
    }
  } else if (item == 6) {
    list.RemoveMarked();
  } else if (item == 7) {
    list.Clear();
  } else if (item == 9) {
    list.SetAllChecked(true);
  } else if (item == 10) {
    list.SetAllChecked(false);
  }
  UpdateBetTotals(list, status);
  return true;
}

}  // namespace tw
