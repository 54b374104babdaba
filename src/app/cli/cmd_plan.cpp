// tarnwick-cli plan: the investment calculation over a JSON list of bets.
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/cli/args.h"
#include "app/cli/command.h"
#include "bets/bet_json.h"
#include "bets/plan.h"

namespace tw::cli {
namespace {

int Run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  Args args(argv);
  const std::string betsPath = args.Require("--bets");
  args.Require("--budget");
  const int budget = args.GetInt("--budget", 0);
  args.Require("--method");
  const int method = args.GetInt("--method", -1);
  if (method != 0 && method != 1) throw UsageError("--method must be 0 (equal investment) or 1 (equal payout)");

  BetList list;
  try {
    list = ReadBetListJsonFile(betsPath);
  } catch (const BetJsonError& e) {
    err << "tarnwick-cli plan: " << betsPath << ": " << e.what() << "\n";
    return 1;
  }
  const PlanResult result = tPlan().Calculate(list, std::to_string(budget), static_cast<std::int16_t>(method));
  if (result.status == PlanResult::Status::NoTargets) {
    err << "tarnwick-cli plan: " << kNoPlanTargetsMessage << "\n";
    return 1;
  }
  if (result.status == PlanResult::Status::Failed) {
    err << "tarnwick-cli plan: " << result.ErrorMessage() << "\n";
    return 1;
  }
  nlohmann::json amounts = nlohmann::json::array();
  for (const auto& a : result.amounts) {
    const BetRow& row = list.At(a.row);
    amounts.push_back({{"index", a.row}, {"type", row.betType}, {"first", row.first}, {"second", row.second},
                       {"third", row.third}, {"odds", row.odds}, {"amount", a.amount}});
  }
  nlohmann::json report = {{"budget", budget}, {"method", method}, {"amounts", amounts}};
  out << report.dump(2) << "\n";
  return 0;
}

CommandRegistration registration({"plan", "--budget N --method 0|1 --bets FILE.json",
                                  "spreads a budget over the checked bets (0 equal investment, 1 equal payout) "
                                  "and prints each bet's amount as JSON",
                                  &Run});

}  // namespace
}  // namespace tw::cli
