// tarnwick-cli plan: the investment calculation over a JSON list of bets.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/command.h"
#include "app/cli/options.h"
#include "bets/bet_json.h"
#include "bets/plan.h"

namespace tw::cli {
namespace {

// All three options are required. budget is limited to 0..INT32_MAX and method to 0 or 1, so the
// cast to int16 in Run cannot overflow.
struct Options {
  std::string bets;
  int budget = 0;
  int method = 0;
};

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  BetList list;
  try {
    // Only BetJsonError is handled here, prefixed with the file name. Any other exception goes up
    // to RunProgram and gives status 1, or status 2 for a UsageError.
    list = ReadBetListJsonFile(o.bets);
  } catch (const BetJsonError& e) {
    err << ErrorLine("plan", o.bets + ": " + e.what()) << "\n";
    return kExitFailure;
  }
  // The budget reaches the calculation as decimal text, for example 3000 becomes "3000".
  const PlanResult result = tPlan().Calculate(list, std::to_string(o.budget), static_cast<std::int16_t>(o.method));
  // NoTargets gets the fixed kNoPlanTargetsMessage, while Failed gets the result's own message. In
  // both cases the status is 1 and no JSON is printed.
  if (result.status == PlanResult::Status::NoTargets) {
    err << ErrorLine("plan", std::string(kNoPlanTargetsMessage)) << "\n";
    return kExitFailure;
  }
  if (result.status == PlanResult::Status::Failed) {
    err << ErrorLine("plan", result.ErrorMessage()) << "\n";
    return kExitFailure;
  }
  nlohmann::json amounts = nlohmann::json::array();
  for (const auto& a : result.amounts) {
    // a.row indexes into the list that was read. The bet's columns are copied next to its amount
    // so each output entry stands alone, with "index" being that row.
    const BetRow& row = list.At(a.row);
    amounts.push_back({{"index", a.row},
                       {"type", row.betType},
                       {"first", row.first},
                       {"second", row.second},
                       {"third", row.third},
                       {"odds", row.odds},
                       {"amount", a.amount}});
  }
  nlohmann::json report = {{"budget", o.budget}, {"method", o.method}, {"amounts", amounts}};
  out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"plan", "spreads a budget over the checked bets of a JSON list and prints each bet's amount as JSON",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       // WholeNumber rewrites the text into plain decimal, so "0300" reaches budget as 300.
       app.add_option("--budget", o->budget, "the total to spend, in yen")
           ->required()
           ->transform(WholeNumber(0, std::numeric_limits<std::int32_t>::max()))
           ->type_name("YEN");
       app.add_option("--method", o->method,
                      "0 平均投資, equal investment: every bet the same whole hundreds of yen (a share below 100 "
                      "gives 0); 1 平均払戻, equal payout: amounts inverse to the odds, rounded to hundreds, at "
                      "least 100. An amount beyond 999900 yen fails")
           ->required()
           ->transform(WholeNumber(0, 1))
           ->type_name("0|1");
       app.add_option("--bets", o->bets,
                      "JSON list of bets (or {\"bets\": [...]}): objects with venue, race, type, first, second, "
                      "third, odds, amount, caption, checked (default true), selected, or arrays of the nine "
                      "column texts; only checked bets are calculated and need odds")
           ->required()
           ->type_name("FILE.json");
       return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
     }});

}  // namespace
}  // namespace tw::cli
