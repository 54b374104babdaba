/*
 * Calculate resets the shared state (budget_, bets_, count_, maxOdds_), reads the budget text,
 * gathers the odds of the checked rows and hands them to Distribute, which relies on that state
 * and on count_ being above zero. Every failure is thrown as a PlanFailure and caught only in
 * Calculate, which turns it into a Failed result with no amounts. Soneki runs Calculate, then
 * either shows a message or writes the amounts into the list and clears the check boxes, so the
 * list changes only on success.
 */
#include "bets/plan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "platform/dialogs.h"

namespace tw {
namespace {

// A failure of the calculation: stops it before any row is written.
struct PlanFailure {
  int number;
  std::string description;
};

constexpr int kInvalidArgument = 5;
constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;

// Rows are shown counted from 1: row index 2 gives "買目 3: ".
std::string Bet(std::int16_t row) { return "買目 " + std::to_string(row + 1) + ": "; }

// An amount that the bet file cannot hold stops the calculation instead of wrapping around.
void RequireFileAmount(long long amount) {
  if (amount > kMaxBetAmount)
    throw PlanFailure{kOverflow,
                      "オーバーフローしました。1 点の金額が " + std::to_string(kMaxBetAmount) + " 円を超えます。"};
}

}  // namespace

std::string PlanResult::ErrorMessage() const {
  return std::string(kPlanErrorPrefix) + std::to_string(errorNumber) + " " + errorDescription;
}

bool ReadOdds(std::string_view text, double& odds) {
  const std::string t = ToHalfWidth(Trim(text));
  std::string number;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) number.push_back(t[i++]);
  bool digits = false;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      digits = true;
    } else if (c == ',' && !point && digits) {
      continue;
    } else if (c == '.' && !point) {
      number.push_back(c);
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  odds = std::strtod(number.c_str(), nullptr);
  // The text holds only a sign, digits and at most one point; a digit string too long for a double
  // becomes infinite and is refused.
  return std::isfinite(odds);
}

void tPlan::Distribute(std::int16_t Keisan) {
  if (Keisan == 0) {
    const long long share = budget_ / count_;  // the budget is never negative here
    // The share is truncated to whole hundreds, and below 100 it becomes 0: 1000 over 3 bets gives
    // 333, then 300 each; 250 over 3 gives 83, then 0 each.
    const long long amount = share < 100 ? 0 : share / 100 * 100;
    RequireFileAmount(amount);
    for (auto& bet : bets_) bet.amount = static_cast<double>(amount);
    return;
  }
  if (Keisan != 1) throw PlanFailure{kInvalidArgument, "計算方法が正しくありません。"};

  // Weights in hundredths: the ratio maxOdds / odds truncated to two decimals; the bet with the
  // highest odds weighs 1 (100 hundredths).
  std::vector<long long> weights;
  weights.reserve(bets_.size());
  long long sum = 0;
  for (const auto& bet : bets_) {
    if (bet.odds == 0) throw PlanFailure{kDivisionByZero, Bet(bet.row) + "ｵｯｽﾞ 0 で除算しました。"};
    if (bet.odds < 0) throw PlanFailure{kInvalidArgument, Bet(bet.row) + "ｵｯｽﾞが正しくありません。"};
    // With maxOdds_ 10 and odds 2.5 the ratio is 400; odds 3 give 333.33.
    const long double ratio = static_cast<long double>(maxOdds_) / bet.odds * 100.0L;
    if (ratio > 1e12L) throw PlanFailure{kOverflow, Bet(bet.row) + "ｵｯｽﾞの比が大きすぎます (オーバーフロー)。"};
    // The nudge lets a ratio meant to be whole but computed as 399.9999999999 floor to 400 and not
    // 399.
    const long long weight = static_cast<long long>(std::floor(ratio + 1e-9L));
    weights.push_back(weight);
    sum += weight;
  }
  if (sum <= 0) throw PlanFailure{kDivisionByZero, "0 で除算しました。"};
  for (std::size_t i = 0; i < bets_.size(); ++i) {
    // x = floor(budget / sum * weight), exact in whole numbers: the product of a 32-bit budget and a
    // weight below 10^14 needs more than 64 bits, so it is taken in 128. The budget is never negative
    // here, and x is at most the budget.
    const __int128 numerator = static_cast<__int128>(budget_) * weights[i];
    // Budget 1000 with weights 400 and 333 (sum 733): 400000 / 733 gives 545 and 333000 / 733
    // gives 454, both then rounded to 500.
    const long long x = static_cast<long long>(numerator / sum);
    // Nearest hundred yen (halves up), never below 100.
    long long amount = (x + 50) / 100 * 100;
    // A share under 50 yen would round to 0 and is raised to 100, so the amounts together can
    // exceed the budget.
    if (amount < 100) amount = 100;
    RequireFileAmount(amount);
    bets_[i].amount = static_cast<double>(amount);
  }
}

PlanResult tPlan::Calculate(const BetList& list, std::string_view budgetText, std::int16_t Keisan) {
  PlanResult result;
  budget_ = 0;
  bets_.clear();
  count_ = 0;
  maxOdds_ = 0;
  try {
    const double budget = NumericValue(budgetText);
    const long long rounded = RoundHalfEven(budget);
    // The range is tested on the rounded value before narrowing and before the sign, so a very
    // large negative budget reports overflow rather than a negative amount.
    if (rounded > std::numeric_limits<std::int32_t>::max() || rounded < std::numeric_limits<std::int32_t>::min())
      throw PlanFailure{kOverflow, "オーバーフローしました。"};
    if (rounded < 0) throw PlanFailure{kInvalidArgument, "購入額が負の数です。"};
    budget_ = static_cast<std::int32_t>(rounded);

    // Collection stops once kMaxBets rows are held; checked rows past that are left out without a
    // message.
    for (std::size_t i = 0; i < list.Size() && bets_.size() < kMaxBets; ++i) {
      const BetRow& row = list.At(i);
      if (!row.checked) continue;
      double odds = 0;
      if (!ReadOdds(row.odds, odds))
        throw PlanFailure{kTypeMismatch, Bet(static_cast<std::int16_t>(i)) + "ｵｯｽﾞ「" + row.odds +
                                             "」が数値ではありません (型が一致しません)。"};
      bets_.push_back(Record{static_cast<std::int16_t>(i), 0, odds});
      if (odds > maxOdds_) maxOdds_ = odds;
    }
    count_ = static_cast<std::int16_t>(bets_.size());
    // Returning here keeps Distribute from dividing the budget by a zero count_.
    if (count_ == 0) {
      result.status = PlanResult::Status::NoTargets;
      return result;
    }
    Distribute(Keisan);
  } catch (const PlanFailure& failure) {
    result.status = PlanResult::Status::Failed;
    result.errorNumber = failure.number;
    result.errorDescription = failure.description;
    return result;
  }
  for (const auto& bet : bets_)
    result.amounts.push_back(PlanAmount{static_cast<std::size_t>(bet.row), static_cast<long long>(bet.amount)});
  return result;
}

PlanResult tPlan::Soneki(BetList& list, std::string_view budgetText, std::int16_t Keisan, Dialogs& dialogs) {
  PlanResult result = Calculate(list, budgetText, Keisan);
  switch (result.status) {
    case PlanResult::Status::NoTargets:
      dialogs.ShowMessage(std::string(kNoPlanTargetsMessage), "", MessageIcon::None, MessageButtons::Ok);
      break;
    case PlanResult::Status::Failed:
      dialogs.ShowMessage(result.ErrorMessage(), "", MessageIcon::Error, MessageButtons::Ok);
      break;
    case PlanResult::Status::Done:
      for (const auto& a : result.amounts) {
        BetRow& row = list.At(a.row);
        row.amount = std::to_string(a.amount);
        row.checked = false;
      }
      break;
  }
  return result;
}

}  // namespace tw
