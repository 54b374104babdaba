#include "app/cli/race_json.h"

#include <string>

namespace tw::cli {
namespace {

using nlohmann::json;

// An indexed text property as an array from index 1 to count.
template <typename Reader, typename Get>
json Indexed(const Reader& r, int count, Get get) {
  json a = json::array();
  for (int i = 1; i <= count; ++i) a.push_back((r.*get)(i));
  return a;
}

template <typename Header>
void AddRaceHeader(json& j, const Header& h) {
  j["Year"] = h.Year();
  j["Month"] = h.Month();
  j["Day"] = h.Day();
  j["Baba"] = h.Baba();
  j["Kaiji"] = h.Kaiji();
  j["Nichi"] = h.Nichi();
  j["Race"] = h.Race();
}

template <typename Reader>
void AddOddsHeader(json& j, const Reader& h) {
  AddRaceHeader(j, h);
  j["GetOddsTime"] = h.GetOddsTime();
  j["Racemei"] = h.Racemei();
  j["Joken"] = h.Joken();
  j["Tosu"] = h.Tosu();
  j["RaceCaption"] = h.RaceCaption();
}

}  // namespace

json FlagsJson(const PatFlags& f) {
  return json{{"DenLoaded", f.DenLoaded}, {"TkgLoaded", f.TkgLoaded}, {"WakLoaded", f.WakLoaded},
              {"UmaLoaded", f.UmaLoaded}, {"TanLoaded", f.TanLoaded}, {"Fuk3Loaded", f.Fuk3Loaded},
              {"SeiLoaded", f.SeiLoaded}};
}

json DenJson(const pDen& d) {
  json j = json::object();
  AddRaceHeader(j, d);
  j["StartTime"] = d.StartTime();
  j["SibaDirt"] = d.SibaDirt();
  j["RightLeft"] = d.RightLeft();
  j["Kyori"] = d.Kyori();
  j["Racemei"] = d.Racemei();
  j["Joken"] = d.Joken();
  j["Tosu"] = d.Tosu();
  j["RaceCaption"] = d.RaceCaption();
  const int n = pDen::kRunners;
  j["Wak"] = Indexed(d, n, &pDen::Wak);
  j["Uma"] = Indexed(d, n, &pDen::Uma);
  j["Bamei"] = Indexed(d, n, &pDen::Bamei);
  j["Kisi"] = Indexed(d, n, &pDen::Kisi);
  j["Kinryou"] = Indexed(d, n, &pDen::Kinryou);
  return j;
}

json TkgJson(const pTkg& t) {
  json j = json::object();
  AddRaceHeader(j, t);
  j["StartTime"] = t.StartTime();
  j["Kyori"] = t.Kyori();
  j["Racemei"] = t.Racemei();
  j["Joken"] = t.Joken();
  j["Tosu"] = t.Tosu();
  j["RaceCaption"] = t.RaceCaption();
  const int n = pTkg::kRunners;
  j["Uma"] = Indexed(t, n, &pTkg::Uma);
  j["Minarai"] = Indexed(t, n, &pTkg::Minarai);
  j["Batai"] = Indexed(t, n, &pTkg::Batai);
  j["Zogen"] = Indexed(t, n, &pTkg::Zogen);
  j["PlsMns"] = Indexed(t, n, &pTkg::PlsMns);
  return j;
}

json WakJson(const pWak& w, int runnerCount) {
  json j = json::object();
  AddOddsHeader(j, w);
  j["BabaNo"] = w.BabaNo();
  j["Week"] = w.Week();
  j["Yobi"] = w.Yobi();
  j["DateCaption"] = w.DateCaption();
  j["DateFile"] = w.DateFile();
  j["SeiFile"] = w.SeiFile();
  j["UmaFile"] = w.UmaFile(runnerCount);
  j["Class"] = w.Class();
  const int n = pWak::kRunners;
  j["UmaBan"] = Indexed(w, n, &pWak::UmaBan);
  j["Tan"] = Indexed(w, n, &pWak::Tan);
  j["FukL"] = Indexed(w, n, &pWak::FukL);
  j["FukH"] = Indexed(w, n, &pWak::FukH);
  const int k = pWak::kBracketPairs;
  j["WakBan1"] = Indexed(w, k, &pWak::WakBan1);
  j["WakBan2"] = Indexed(w, k, &pWak::WakBan2);
  j["Odds"] = Indexed(w, k, &pWak::Odds);
  j["WakRen"] = Indexed(w, k, &pWak::WakRen);
  j["Ninki"] = Indexed(w, n, &pWak::Ninki);
  j["NinkiFuk"] = Indexed(w, n, &pWak::NinkiFuk);
  return j;
}

json UmaJson(const UmaReader& u) {
  json j = json::object();
  AddOddsHeader(j, u);
  const int k = UmaReader::kPairs;
  j["UmaBan1"] = Indexed(u, k, &UmaReader::UmaBan1);
  j["UmaBan2"] = Indexed(u, k, &UmaReader::UmaBan2);
  j["Odds"] = Indexed(u, k, &UmaReader::Odds);
  j["UmaRen"] = Indexed(u, k, &UmaReader::UmaRen);
  j["WideL"] = Indexed(u, k, &UmaReader::WideL);
  j["WideH"] = Indexed(u, k, &UmaReader::WideH);
  return j;
}

json TanJson(const pTan50& t) {
  json j = json::object();
  AddOddsHeader(j, t);
  const int k = pTan50::kPairs;
  j["UmaBan1"] = Indexed(t, k, &pTan50::UmaBan1);
  j["UmaBan2"] = Indexed(t, k, &pTan50::UmaBan2);
  j["Odds"] = Indexed(t, k, &pTan50::Odds);
  j["UmaRen"] = Indexed(t, k, &pTan50::UmaRen);
  return j;
}

json Fuk3Json(const pFuk3& f) {
  json j = json::object();
  AddOddsHeader(j, f);
  const int k = pFuk3::kTrios;
  j["UmaBan1"] = Indexed(f, k, &pFuk3::UmaBan1);
  j["UmaBan2"] = Indexed(f, k, &pFuk3::UmaBan2);
  j["UmaBan3"] = Indexed(f, k, &pFuk3::UmaBan3);
  j["Odds"] = Indexed(f, k, &pFuk3::Odds);
  j["UmaRen"] = Indexed(f, k, &pFuk3::UmaRen);
  return j;
}

json SeiJson(const SeiReader& s) {
  json j = json::object();
  AddRaceHeader(j, s);
  j["Tenki"] = s.Tenki();
  j["Babajoutai"] = s.Babajoutai();
  j["Racemei"] = s.Racemei();
  j["Joken"] = s.Joken();
  j["RaceCaption"] = s.RaceCaption();
  // A block this version does not carry is as long as the fullest version's, all empty.
  auto count = [](int own, int fullest) { return own > 0 ? own : fullest; };
  const int f = s.FinishCount();
  j["Chakjun"] = Indexed(s, f, &SeiReader::Chakjun);
  j["ChakUma"] = Indexed(s, f, &SeiReader::ChakUma);
  j["Bamei"] = Indexed(s, f, &SeiReader::Bamei);
  j["Chaksa"] = Indexed(s, f, &SeiReader::Chaksa);
  const int kakutei = count(s.KakuteiCount(), SeiReader::kMaxFinishers);
  j["Kakutei"] = Indexed(s, kakutei, &SeiReader::Kakutei);
  j["Uma"] = Indexed(s, kakutei, &SeiReader::Uma);
  j["Tan"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::Tan);
  j["TanHaito"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::TanHaito);
  j["Fuk"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::Fuk);
  j["FukHaito"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::FukHaito);
  j["WakRen"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakRen);
  j["WakHaito"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakHaito);
  const int q = count(s.UmaRenCount(), SeiReader::kMaxQuinellaPayouts);
  j["UmaRen"] = Indexed(s, q, &SeiReader::UmaRen);
  j["UmaHaito"] = Indexed(s, q, &SeiReader::UmaHaito);
  const int w = count(s.WideCount(), SeiReader::kMaxWidePayouts);
  j["WideRen"] = Indexed(s, w, &SeiReader::WideRen);
  j["WideHaito"] = Indexed(s, w, &SeiReader::WideHaito);
  const int e = count(s.UmaTanCount(), SeiReader::kMaxExactaPayouts);
  j["UmaTan"] = Indexed(s, e, &SeiReader::UmaTan);
  j["UmaTanHaito"] = Indexed(s, e, &SeiReader::UmaTanHaito);
  const int t = count(s.UmaFuk3Count(), SeiReader::kMaxTrioPayouts);
  j["UmaFuk3"] = Indexed(s, t, &SeiReader::UmaFuk3);
  j["UmaFuk3Haito"] = Indexed(s, t, &SeiReader::UmaFuk3Haito);
  return j;
}

json RaceJson(const RaceState& race) {
  json j = json::object();
  j["flags"] = FlagsJson(race);
  j["RunnerCount"] = race.RunnerCount;
  j["Den"] = race.CurDen ? DenJson(*race.CurDen) : DenJson(pDen());
  j["Tkg"] = race.CurTkg ? TkgJson(*race.CurTkg) : TkgJson(pTkg());
  j["Wak"] = race.CurWak ? WakJson(*race.CurWak, race.RunnerCount) : WakJson(pWak(), race.RunnerCount);
  j["Uma"] = race.CurUma ? UmaJson(*race.CurUma) : UmaJson(pUma98());
  j["Tan"] = race.CurTan ? TanJson(*race.CurTan) : TanJson(pTan50());
  j["Fuk3"] = race.CurFuk3 ? Fuk3Json(*race.CurFuk3) : Fuk3Json(pFuk3());
  j["Sei"] = race.CurSei ? SeiJson(*race.CurSei) : SeiJson(pSei50());
  return j;
}

}  // namespace tw::cli
