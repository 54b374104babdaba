/*
 * Checks bet amounts typed as text. Yen reads a text made only of digits, full-width digits
 * included. SoldAmount accepts only an amount that is sold exactly as written. FinishedAmount
 * first rounds down to kBetAmountUnit and then applies the same check.
 */
#include "bets/bet_amount.h"

#include "base/text/numbers.h"
#include "base/text/width.h"

namespace tw {
namespace {

// Yen written in digits only; nine digits at most, which keeps the value far inside 64 bits.
std::optional<long long> Yen(std::string_view text) {
  const std::string half = ToHalfWidth(text);
  const std::string_view digits = Trim(half);
  // Nine digits caps the value at 999,999,999. Signs, commas and inner blanks are refused: "１，０００"
  // becomes "1,000" and fails.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsSold(long long yen) { return yen % kBetAmountUnit == 0 && yen >= kMinBetAmount && yen <= kMaxBetAmount; }

}  // namespace

std::optional<long long> SoldAmount(std::string_view text) {
  const std::optional<long long> yen = Yen(text);
  if (!yen || !IsSold(*yen)) return std::nullopt;
  return yen;
}

std::optional<long long> FinishedAmount(std::string_view typed) {
  const std::optional<long long> yen = Yen(typed);
  if (!yen) return std::nullopt;
  // yen is never negative, so integer division rounds it down to the unit.
  const long long amount = *yen / kBetAmountUnit * kBetAmountUnit;
  if (!IsSold(amount)) return std::nullopt;
  return amount;
}

}  // namespace tw
