#include "app/cli/prediction_json.h"

#include <exception>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"

namespace tw::cli {
namespace {

nlohmann::json CommonMembers(const PredictionModel& m, int n) {
  nlohmann::json j;
  j["OdzFile"] = m.OdzFile();
  j["Hyoka"] = m.Hyoka();
  nlohmann::json uma = nlohmann::json::array(), mark = nlohmann::json::array();
  for (int i = 1; i <= m.PickCount(); ++i) uma.push_back(m.Uma(i));
  for (int i = 1; i <= 8; ++i) mark.push_back(PredictionModel::Mark(i));
  j["Uma"] = uma;
  j["Mark"] = mark;
  nlohmann::json ninki = nlohmann::json::array(), ninkiOdds = nlohmann::json::array();
  for (int i = 1; i <= n; ++i) {
    ninki.push_back(m.Ninki(i));
    ninkiOdds.push_back(m.NinkiOdds(i));
  }
  j["Ninki"] = ninki;
  j["NinkiOdds"] = ninkiOdds;
  nlohmann::json umaRen = nlohmann::json::array(), wakRen = nlohmann::json::array(), umaTan = nlohmann::json::array(),
                 umaFuk3 = nlohmann::json::array();
  for (int i = 1; i <= PredictionModel::kListSize; ++i) {
    umaRen.push_back(m.UmaRen(i));
    wakRen.push_back(m.WakRen(i));
    umaTan.push_back(m.UmaTan(i));
    umaFuk3.push_back(m.UmaFuk3(i));
  }
  j["UmaRen"] = umaRen;
  j["WakRen"] = wakRen;
  j["UmaTan"] = umaTan;
  j["UmaFuk3"] = umaFuk3;
  return j;
}

nlohmann::json ErrorJson(int number, const std::string& description) {
  return {{"error", {{"number", number}, {"description", description}}}};
}

nlohmann::json HonJson(const RaceState& race, SortTable& table, int n) {
  YosouHon hon;
  RaceModelInput input(race);
  try {
    hon.Yosou(input, table, static_cast<std::int16_t>(n));
  } catch (const PatternKeyError& e) {
    return ErrorJson(e.Number(), e.Description());
  }
  nlohmann::json j = CommonMembers(hon, n);
  nlohmann::json tan = nlohmann::json::array();
  for (int i = 1; i <= n; ++i) tan.push_back(hon.Tan(i));
  j["Tan"] = tan;
  j["TanStd"] = hon.TanStd();
  j["Caption"] = hon.Caption();
  j["PatternKey"] = hon.PatternKey();
  j["PatternKeyText"] = hon.Shape().KeyText();
  j["PatternRecord"] = hon.Record();
  j["GradeText"] = hon.GradeText();
  j["DepthStart"] = hon.DepthStart();
  j["OddsCount"] = hon.OddsCount();
  return j;
}

nlohmann::json AnaJson(const RaceState& race, SortTable& table, int n) {
  YosouAna ana;
  RaceModelInput input(race);
  ana.Yosou(input, table, static_cast<std::int16_t>(n));
  nlohmann::json j = CommonMembers(ana, n);
  nlohmann::json fuk = nlohmann::json::array(), ren = nlohmann::json::array(), at = nlohmann::json::array();
  for (int i = 1; i <= n; ++i) {
    fuk.push_back(ana.NinkiFuk(i));
    ren.push_back(ana.NinkiRen(i));
    at.push_back(ana.AtPoint(i));
  }
  j["NinkiFuk"] = fuk;
  j["NinkiRen"] = ren;
  j["AtPoint"] = at;
  return j;
}

}  // namespace

nlohmann::json PredictionJson(const RaceState& race) {
  nlohmann::json out;
  if (!race.WakLoaded || !race.CurWak) {
    out["YosouHon"] = ErrorJson(0, "win odds not loaded");
    out["YosouAna"] = ErrorJson(0, "win odds not loaded");
    return out;
  }
  const int n = std::max(0, std::min(race.RunnerCount, 18));
  SortTable table;
  try {
    out["YosouHon"] = HonJson(race, table, n);
  } catch (const std::exception& e) {
    out["YosouHon"] = ErrorJson(5, e.what());
  }
  try {
    out["YosouAna"] = AnaJson(race, table, n);
  } catch (const std::exception& e) {
    out["YosouAna"] = ErrorJson(5, e.what());
  }
  return out;
}

}  // namespace tw::cli
