/*
 * Builds the JSON for one race's value report: the key, runner count and finish model, the win
 * probabilities per horse, and one array per value pool, keyed by the pool's name.
 */
#include "app/cli/value_json.h"

namespace tw::cli {

nlohmann::ordered_json ValueJson(const std::string& key, const RaceValue& value) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["key"] = key;
  j["runnerCount"] = value.RunnerCount();
  j["model"] = FinishModelName(value.Model().model);
  // gamma and delta are written only for the Discounted model; other models print their name
  // alone.
  if (value.Model().model == FinishModel::Discounted) {
    j["gamma"] = value.Model().gamma;
    j["delta"] = value.Model().delta;
  }
  nlohmann::ordered_json win = nlohmann::ordered_json::array();
  for (const WinValue& w : value.Win()) {
    nlohmann::ordered_json h = {{"horse", w.horse}};
    if (w.odds) h["odds"] = *w.odds;
    h["p"] = w.p;
    win.push_back(std::move(h));
  }
  j["win"] = std::move(win);
  nlohmann::ordered_json pools = nlohmann::ordered_json::object();
  // Pools follow kValuePools order, and a pool with no entries still appears as an empty array.
  for (ValuePool pool : kValuePools) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const ValueEntry& e : value.Pool(pool)) {
      nlohmann::ordered_json c = {{"combination", e.combination}};
      if (e.odds) c["odds"] = *e.odds;
      c["p"] = e.p;
      if (e.fair) c["fair"] = *e.fair;
      if (e.value) c["value"] = *e.value;
      entries.push_back(std::move(c));
    }
    pools[std::string(ValuePoolName(pool))] = std::move(entries);
  }
  j["pools"] = std::move(pools);
  return j;
}

}  // namespace tw::cli
