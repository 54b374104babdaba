/*
 * Turns a loaded race into JSON for its two prediction models. PredictionJson first requires win
 * odds and clamps the runner count to 0..18. It then runs HonJson and AnaJson in that order on one
 * shared SortTable. Each runs its model on a RaceModelInput built from the race, reads the members
 * both models share through CommonMembers, and adds its own members. An exception from either
 * becomes that model's error object with number 5, except HonJson's PatternKeyError, which keeps
 * its own number and description.
 */
#include "app/cli/prediction_json.h"

#include <exception>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"

namespace tw::cli {
namespace {

using json = nlohmann::ordered_json;

// The members both models share, each as it is printed.
struct CommonMembers {
  // Every read is 1-based. pickHorse has PickCount() entries, the two popularity arrays have n
  // entries, the four pick lists have kListSize entries, and pickMark always has the eight static
  // marks.
  json pickHorse = json::array();
  json pickMark = json::array();
  json horseByPopularity = json::array();
  json oddsByPopularity = json::array();
  json quinellaPick = json::array();
  json bracketQuinellaPick = json::array();
  json exactaPick = json::array();
  json trioPick = json::array();

  CommonMembers(const PredictionModel& m, int n) {
    for (int i = 1; i <= m.PickCount(); ++i) pickHorse.push_back(m.Uma(i));
    for (int i = 1; i <= 8; ++i) pickMark.push_back(PredictionModel::Mark(i));
    for (int i = 1; i <= n; ++i) {
      horseByPopularity.push_back(m.Ninki(i));
      oddsByPopularity.push_back(m.NinkiOdds(i));
    }
    for (int i = 1; i <= PredictionModel::kListSize; ++i) {
      quinellaPick.push_back(m.UmaRen(i));
      bracketQuinellaPick.push_back(m.WakRen(i));
      exactaPick.push_back(m.UmaTan(i));
      trioPick.push_back(m.UmaFuk3(i));
    }
  }
};

// For example, ErrorJson(0, "win odds not loaded") gives {"error": {"description": "win odds not
// loaded", "number": 0}}.
json ErrorJson(int number, const std::string& description) {
  return {{"error", {{"description", description}, {"number", number}}}};
}

json HonJson(const RaceState& race, SortTable& table, int n) {
  YosouHon hon;
  RaceModelInput input(race);
  try {
    // PatternKeyError is caught here so its own number survives. Any other exception escapes to
    // PredictionJson and becomes number 5.
    hon.Yosou(input, table, static_cast<std::int16_t>(n));
  } catch (const PatternKeyError& e) {
    return ErrorJson(e.Number(), e.Description());
  }
  const CommonMembers common(hon, n);
  json winShare = json::array();
  for (int i = 1; i <= n; ++i) winShare.push_back(hon.Tan(i));
  // Keys are assigned one by one because ordered_json prints them in insertion order. Moving a
  // line changes the output order.
  json j = json::object();
  j["caption"] = hon.Caption();
  j["depthStart"] = hon.DepthStart();
  j["gradeText"] = hon.GradeText();
  j["verdict"] = hon.Hyoka();
  j["pickMark"] = common.pickMark;
  j["horseByPopularity"] = common.horseByPopularity;
  j["oddsByPopularity"] = common.oddsByPopularity;
  j["runnersWithOdds"] = hon.OddsCount();
  j["fromCombinationOdds"] = hon.OdzFile();
  j["patternKey"] = hon.PatternKey();
  j["patternKeyText"] = hon.Shape().KeyText();
  j["patternRecord"] = hon.Record();
  j["winShare"] = winShare;
  j["standardValue"] = hon.TanStd();
  j["pickHorse"] = common.pickHorse;
  j["trioPick"] = common.trioPick;
  j["quinellaPick"] = common.quinellaPick;
  j["exactaPick"] = common.exactaPick;
  j["bracketQuinellaPick"] = common.bracketQuinellaPick;
  return j;
}

json AnaJson(const RaceState& race, SortTable& table, int n) {
  YosouAna ana;
  RaceModelInput input(race);
  // There is no catch here, so every exception from this model reaches PredictionJson's handler.
  ana.Yosou(input, table, static_cast<std::int16_t>(n));
  const CommonMembers common(ana, n);
  json placeGap = json::array(), combinationGap = json::array(), gap = json::array();
  for (int i = 1; i <= n; ++i) {
    placeGap.push_back(ana.NinkiFuk(i));
    combinationGap.push_back(ana.NinkiRen(i));
    gap.push_back(ana.AtPoint(i));
  }
  json j = json::object();
  j["popularityGap"] = gap;
  j["verdict"] = ana.Hyoka();
  j["pickMark"] = common.pickMark;
  j["horseByPopularity"] = common.horseByPopularity;
  j["placePopularityGap"] = placeGap;
  j["oddsByPopularity"] = common.oddsByPopularity;
  j["combinationPopularityGap"] = combinationGap;
  j["fromCombinationOdds"] = ana.OdzFile();
  j["pickHorse"] = common.pickHorse;
  j["trioPick"] = common.trioPick;
  j["quinellaPick"] = common.quinellaPick;
  j["exactaPick"] = common.exactaPick;
  j["bracketQuinellaPick"] = common.bracketQuinellaPick;
  return j;
}

}  // namespace

json PredictionJson(const RaceState& race) {
  json out = json::object();
  // Nothing runs when WakLoaded is false or CurWak tests false, and both members then carry error
  // number 0.
  if (!race.WakLoaded || !race.CurWak) {
    out["longshotPrediction"] = ErrorJson(0, "win odds not loaded");
    out["mainPaperPrediction"] = ErrorJson(0, "win odds not loaded");
    return out;
  }
  // For example, a RunnerCount of 20 gives 18 and -1 gives 0.
  const int n = std::max(0, std::min(race.RunnerCount, 18));
  SortTable table;
  // The longshot model is printed first but runs second, as it always has: both share the sort table.
  json hon, ana;
  try {
    hon = HonJson(race, table, n);
  } catch (const std::exception& e) {
    hon = ErrorJson(5, e.what());
  }
  try {
    ana = AnaJson(race, table, n);
  } catch (const std::exception& e) {
    ana = ErrorJson(5, e.what());
  }
  // The longshot result is inserted first so it prints first, even though it was computed second.
  out["longshotPrediction"] = std::move(ana);
  out["mainPaperPrediction"] = std::move(hon);
  return out;
}

}  // namespace tw::cli
