/*
 * Fills the status-bar count and total of the bet list. The amounts are summed and rounded to
 * whole yen, the total is clamped, and both numbers are grouped in threes, padded and widened to
 * full-width characters.
 */
#include "bets/bet_totals.h"

#include <algorithm>

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "patdata/readers/text_functions.h"

namespace tw {

std::string WithThousands(long long value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three, so
    // 1234567 gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return negative ? "-" + out : out;
}

long long BetTotalAmount(const BetList& list) {
  double sum = 0;
  for (const auto& row : list.Rows()) sum += NumericValue(row.amount);
  // The sum is a double, so it is rounded half to even to a whole number of yen.
  return RoundHalfEven(sum);
}

void UpdateBetTotals(const BetList& list, BetStatus& status) {
  if (list.Empty()) {
    status = BetStatus{};
    return;
  }
  const long long total = BetTotalAmount(list);
  // 100 to 99,899 as it is, 99,900 for anything above, nothing below 100.
  const std::string amount = total >= 100 ? WithThousands(std::min(total, 99900LL)) : "";
  const std::string count = WithThousands(static_cast<long long>(list.Size()));
  status.count = ToFullWidth(PadNumber(count, 0, 3)) + "枚";
  status.total = ToFullWidth(PadNumber(amount, 0, 8)) + "円";
}

}  // namespace tw
