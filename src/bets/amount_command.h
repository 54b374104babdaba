#pragma once
// The amount menu Menu_M1 applied to the bet list.
#include "bets/amount_box.h"
#include "bets/bet_list.h"
#include "bets/bet_totals.h"

namespace tw {

// item 0..4: column 8 of every checked or selected row becomes the item's current caption, when that
// is an amount that is sold (SoldAmount; the captions run up to 400 yen above the box's amount);
// 6 "行取消": checked or selected rows are removed; 7 "全取消": all rows are removed;
// 9 "選択": every row is checked; 10 "解除": every check is cleared. The totals follow.
// False (and the list unchanged) for an amount item whose caption is not sold.
bool ApplyAmountCommand(BetList& list, const AmountBox& box, int item, BetStatus& status);

}  // namespace tw
