/*
 * Writes a SimReport as ordered JSON: the rule and its fair-odds model, the overall totals,
 * drawdown and losing run, then one totals object per month and per pool, the balance after each
 * point, every bet and the errors.
 */
#include "app/cli/simulation_json.h"

namespace tw::cli {
namespace {

using json = nlohmann::ordered_json;

// Rates as fractions (0.85 is 85 %); absent without a denominator.
json TotalsJson(const SimTotals& t) {
  // profit is derived rather than stored: a stake of 1000 and a payout of 850 give -150.
  json j = {{"races", t.races}, {"bets", t.bets},     {"hits", t.hits},
            {"stake", t.stake}, {"payout", t.payout}, {"profit", t.payout - t.stake}};
  // Each rate is left out when its own denominator is zero: hitRate needs bets, returnRate needs
  // stake and averagePayout needs hits.
  if (t.bets) j["hitRate"] = t.HitRate();
  if (t.stake) j["returnRate"] = t.ReturnRate();
  if (t.hits) j["averagePayout"] = t.AveragePayout();
  return j;
}

}  // namespace

nlohmann::ordered_json SimulationJson(const SimReport& r) {
  json j = json::object();
  j["rule"] = {{"name", r.rule.name},
               {"fairModel", FinishModelName(r.rule.fair.model)},
               {"gamma", r.rule.fair.gamma},
               {"delta", r.rule.fair.delta}};
  j["racesRun"] = r.racesRun;
  j["total"] = TotalsJson(r.total);
  j["maxDrawdown"] = r.maxDrawdown;
  j["longestLosingRun"] = r.longestLosingRun;
  json months = json::array();
  // Months come out in byMonth's iteration order; "month" is placed first, and update then appends
  // the totals after it.
  for (const auto& [month, t] : r.byMonth) {
    json m = {{"month", month}};
    m.update(TotalsJson(t));
    months.push_back(std::move(m));
  }
  j["byMonth"] = std::move(months);
  json pools = json::array();
  for (const auto& [pool, t] : r.byPool) {
    // Each pool entry puts its name and payout rate ahead of the merged totals.
    json p = {{"pool", BetPoolName(pool)}, {"payoutRate", PayoutRate(pool)}};
    p.update(TotalsJson(t));
    pools.push_back(std::move(p));
  }
  j["byPool"] = std::move(pools);
  json balance = json::array();
  for (const SimPoint& p : r.balance)
    balance.push_back({{"date", p.date}, {"venue", p.venue}, {"race", p.race}, {"balance", p.balance}});
  j["balance"] = std::move(balance);
  json bets = json::array();
  for (const SimBet& b : r.bets)
    bets.push_back({{"date", b.date},
                    {"venue", b.venue},
                    {"race", b.race},
                    {"pool", BetPoolName(b.pool)},
                    {"combination", b.combination},
                    {"odds", b.odds},
                    {"p", b.p},
                    {"value", b.value},
                    {"popularity", b.popularity},
                    {"amount", b.amount},
                    {"payout", b.payout},
                    {"balance", b.balance}});
  j["bets"] = std::move(bets);
  // The errors are written as the report holds them.
  j["errors"] = r.errors;
  return j;
}

}  // namespace tw::cli
