#pragma once
// tPlan: spreads a purchase budget over the checked bets of the bet list.
//   Keisan 0 "平均投資" (equal investment): every bet gets the same amount, whole hundreds of yen.
//   Keisan 1 "平均払戻" (equal payout): amounts inversely proportional to the odds, each rounded to
//   the nearest hundred yen and at least 100.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bets/bet_list.h"

namespace tw {

class Dialogs;

inline constexpr std::string_view kPlanFrameCaption = "投資計算";
inline constexpr std::array<std::string_view, 2> kPlanButtonCaptions = {"平均投資", "平均払戻"};
inline constexpr std::string_view kNoPlanTargetsMessage = "計算対象の買目がありません";
inline constexpr std::string_view kPlanErrorPrefix = "投資計算 Err ";

struct PlanAmount {
  std::size_t row = 0;   // index into the bet list
  long long amount = 0;  // yen
  bool operator==(const PlanAmount&) const = default;
};

struct PlanResult {
  enum class Status { Done, NoTargets, Failed };
  Status status = Status::Done;
  std::vector<PlanAmount> amounts;  // Done: one per checked row (the first 900), in list order
  int errorNumber = 0;              // Failed
  std::string errorDescription;     // Failed
  // "投資計算 Err " + number + " " + description.
  std::string ErrorMessage() const;
};

class tPlan {
 public:
  // The amounts the calculation gives; the list is not touched. budgetText is the amount box text.
  PlanResult Calculate(const BetList& list, std::string_view budgetText, std::int16_t Keisan);

  // Calculates, then writes each amount into column 8 of its row and clears the row's check box.
  // No checked row: "計算対象の買目がありません". A failure (an odds text that is not a number, an
  // odds of 0 for equal payout, a negative budget, a budget beyond 32 bits, an amount beyond the bet
  // file's six digits, kMaxBetAmount) changes no row and shows "投資計算 Err " with the number and
  // description of the failure; a failure caused by one bet names it ("買目 3: ...").
  PlanResult Soneki(BetList& list, std::string_view budgetText, std::int16_t Keisan, Dialogs& dialogs);

 private:
  struct Record {
    std::int16_t row = 0;
    double amount = 0;
    double odds = 0;
  };
  void Distribute(std::int16_t Keisan);

  std::int32_t budget_ = 0;
  std::vector<Record> bets_;
  std::int16_t count_ = 0;
  double maxOdds_ = 0;
};

// Odds text read strictly as a number: blanks around it, half-width or full-width digits, an optional
// sign, thousands separators and one decimal point. False for anything else (an empty cell, "ﾄﾘｹｼ").
bool ReadOdds(std::string_view text, double& odds);

}  // namespace tw
