#include "app/cli/race_json.h"

#include <string>

namespace tw::cli {
namespace {

using json = nlohmann::ordered_json;

// An indexed text property as an array from index 1 to count.
template <typename Reader, typename Get>
json Indexed(const Reader& r, int count, Get get) {
  json a = json::array();
  for (int i = 1; i <= count; ++i) a.push_back((r.*get)(i));
  return a;
}

}  // namespace

// Each object below lists its members in the printed order (see race_json.h).

json FlagsJson(const PatFlags& f) {
  return json{{"DenLoaded", f.DenLoaded}, {"Fuk3Loaded", f.Fuk3Loaded}, {"SeiLoaded", f.SeiLoaded},
              {"TanLoaded", f.TanLoaded}, {"TkgLoaded", f.TkgLoaded},   {"UmaLoaded", f.UmaLoaded},
              {"WakLoaded", f.WakLoaded}};
}

json DenJson(const pDen& d) {
  const int n = pDen::kRunners;
  json j = json::object();
  j["Baba"] = d.Baba();
  j["Bamei"] = Indexed(d, n, &pDen::Bamei);
  j["Day"] = d.Day();
  j["Joken"] = d.Joken();
  j["Kaiji"] = d.Kaiji();
  j["Kinryou"] = Indexed(d, n, &pDen::Kinryou);
  j["Kisi"] = Indexed(d, n, &pDen::Kisi);
  j["Kyori"] = d.Kyori();
  j["Month"] = d.Month();
  j["Nichi"] = d.Nichi();
  j["Race"] = d.Race();
  j["RaceCaption"] = d.RaceCaption();
  j["Racemei"] = d.Racemei();
  j["RightLeft"] = d.RightLeft();
  j["SibaDirt"] = d.SibaDirt();
  j["StartTime"] = d.StartTime();
  j["Tosu"] = d.Tosu();
  j["Uma"] = Indexed(d, n, &pDen::Uma);
  j["Wak"] = Indexed(d, n, &pDen::Wak);
  j["Year"] = d.Year();
  return j;
}

json TkgJson(const pTkg& t) {
  const int n = pTkg::kRunners;
  json j = json::object();
  j["Baba"] = t.Baba();
  j["Batai"] = Indexed(t, n, &pTkg::Batai);
  j["Day"] = t.Day();
  j["Joken"] = t.Joken();
  j["Kaiji"] = t.Kaiji();
  j["Kyori"] = t.Kyori();
  j["Minarai"] = Indexed(t, n, &pTkg::Minarai);
  j["Month"] = t.Month();
  j["Nichi"] = t.Nichi();
  j["PlsMns"] = Indexed(t, n, &pTkg::PlsMns);
  j["Race"] = t.Race();
  j["RaceCaption"] = t.RaceCaption();
  j["Racemei"] = t.Racemei();
  j["StartTime"] = t.StartTime();
  j["Tosu"] = t.Tosu();
  j["Uma"] = Indexed(t, n, &pTkg::Uma);
  j["Year"] = t.Year();
  j["Zogen"] = Indexed(t, n, &pTkg::Zogen);
  return j;
}

json WakJson(const pWak& w, int runnerCount) {
  const int n = pWak::kRunners;
  const int k = pWak::kBracketPairs;
  json j = json::object();
  j["Baba"] = w.Baba();
  j["BabaNo"] = w.BabaNo();
  j["Class"] = w.Class();
  j["DateCaption"] = w.DateCaption();
  j["DateFile"] = w.DateFile();
  j["Day"] = w.Day();
  j["FukH"] = Indexed(w, n, &pWak::FukH);
  j["FukL"] = Indexed(w, n, &pWak::FukL);
  j["GetOddsTime"] = w.GetOddsTime();
  j["Joken"] = w.Joken();
  j["Kaiji"] = w.Kaiji();
  j["Month"] = w.Month();
  j["Nichi"] = w.Nichi();
  j["Ninki"] = Indexed(w, n, &pWak::Ninki);
  j["NinkiFuk"] = Indexed(w, n, &pWak::NinkiFuk);
  j["Odds"] = Indexed(w, k, &pWak::Odds);
  j["Race"] = w.Race();
  j["RaceCaption"] = w.RaceCaption();
  j["Racemei"] = w.Racemei();
  j["SeiFile"] = w.SeiFile();
  j["Tan"] = Indexed(w, n, &pWak::Tan);
  j["Tosu"] = w.Tosu();
  j["UmaBan"] = Indexed(w, n, &pWak::UmaBan);
  j["UmaFile"] = w.UmaFile(runnerCount);
  j["WakBan1"] = Indexed(w, k, &pWak::WakBan1);
  j["WakBan2"] = Indexed(w, k, &pWak::WakBan2);
  j["WakRen"] = Indexed(w, k, &pWak::WakRen);
  j["Week"] = w.Week();
  j["Year"] = w.Year();
  j["Yobi"] = w.Yobi();
  return j;
}

json UmaJson(const UmaReader& u) {
  const int k = UmaReader::kPairs;
  json j = json::object();
  j["Baba"] = u.Baba();
  j["Day"] = u.Day();
  j["GetOddsTime"] = u.GetOddsTime();
  j["Joken"] = u.Joken();
  j["Kaiji"] = u.Kaiji();
  j["Month"] = u.Month();
  j["Nichi"] = u.Nichi();
  j["Odds"] = Indexed(u, k, &UmaReader::Odds);
  j["Race"] = u.Race();
  j["RaceCaption"] = u.RaceCaption();
  j["Racemei"] = u.Racemei();
  j["Tosu"] = u.Tosu();
  j["UmaBan1"] = Indexed(u, k, &UmaReader::UmaBan1);
  j["UmaBan2"] = Indexed(u, k, &UmaReader::UmaBan2);
  j["UmaRen"] = Indexed(u, k, &UmaReader::UmaRen);
  j["WideH"] = Indexed(u, k, &UmaReader::WideH);
  j["WideL"] = Indexed(u, k, &UmaReader::WideL);
  j["Year"] = u.Year();
  return j;
}

json TanJson(const pTan50& t) {
  const int k = pTan50::kPairs;
  json j = json::object();
  j["Baba"] = t.Baba();
  j["Day"] = t.Day();
  j["GetOddsTime"] = t.GetOddsTime();
  j["Joken"] = t.Joken();
  j["Kaiji"] = t.Kaiji();
  j["Month"] = t.Month();
  j["Nichi"] = t.Nichi();
  j["Odds"] = Indexed(t, k, &pTan50::Odds);
  j["Race"] = t.Race();
  j["RaceCaption"] = t.RaceCaption();
  j["Racemei"] = t.Racemei();
  j["Tosu"] = t.Tosu();
  j["UmaBan1"] = Indexed(t, k, &pTan50::UmaBan1);
  j["UmaBan2"] = Indexed(t, k, &pTan50::UmaBan2);
  j["UmaRen"] = Indexed(t, k, &pTan50::UmaRen);
  j["Year"] = t.Year();
  return j;
}

json Fuk3Json(const pFuk3& f) {
  const int k = pFuk3::kTrios;
  json j = json::object();
  j["Baba"] = f.Baba();
  j["Day"] = f.Day();
  j["GetOddsTime"] = f.GetOddsTime();
  j["Joken"] = f.Joken();
  j["Kaiji"] = f.Kaiji();
  j["Month"] = f.Month();
  j["Nichi"] = f.Nichi();
  j["Odds"] = Indexed(f, k, &pFuk3::Odds);
  j["Race"] = f.Race();
  j["RaceCaption"] = f.RaceCaption();
  j["Racemei"] = f.Racemei();
  j["Tosu"] = f.Tosu();
  j["UmaBan1"] = Indexed(f, k, &pFuk3::UmaBan1);
  j["UmaBan2"] = Indexed(f, k, &pFuk3::UmaBan2);
  j["UmaBan3"] = Indexed(f, k, &pFuk3::UmaBan3);
  j["UmaRen"] = Indexed(f, k, &pFuk3::UmaRen);
  j["Year"] = f.Year();
  return j;
}

json SeiJson(const SeiReader& s) {
  // A block this version does not carry is as long as the fullest version's, all empty.
  auto count = [](int own, int fullest) { return own > 0 ? own : fullest; };
  const int f = s.FinishCount();
  const int kakutei = count(s.KakuteiCount(), SeiReader::kMaxFinishers);
  const int q = count(s.UmaRenCount(), SeiReader::kMaxQuinellaPayouts);
  const int w = count(s.WideCount(), SeiReader::kMaxWidePayouts);
  const int e = count(s.UmaTanCount(), SeiReader::kMaxExactaPayouts);
  const int t = count(s.UmaFuk3Count(), SeiReader::kMaxTrioPayouts);
  json j = json::object();
  j["Baba"] = s.Baba();
  j["Babajoutai"] = s.Babajoutai();
  j["Bamei"] = Indexed(s, f, &SeiReader::Bamei);
  j["ChakUma"] = Indexed(s, f, &SeiReader::ChakUma);
  j["Chakjun"] = Indexed(s, f, &SeiReader::Chakjun);
  j["Chaksa"] = Indexed(s, f, &SeiReader::Chaksa);
  j["Day"] = s.Day();
  j["Fuk"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::Fuk);
  j["FukHaito"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::FukHaito);
  j["Joken"] = s.Joken();
  j["Kaiji"] = s.Kaiji();
  j["Kakutei"] = Indexed(s, kakutei, &SeiReader::Kakutei);
  j["Month"] = s.Month();
  j["Nichi"] = s.Nichi();
  j["Race"] = s.Race();
  j["RaceCaption"] = s.RaceCaption();
  j["Racemei"] = s.Racemei();
  j["Tan"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::Tan);
  j["TanHaito"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::TanHaito);
  j["Tenki"] = s.Tenki();
  j["Uma"] = Indexed(s, kakutei, &SeiReader::Uma);
  j["UmaFuk3"] = Indexed(s, t, &SeiReader::UmaFuk3);
  j["UmaFuk3Haito"] = Indexed(s, t, &SeiReader::UmaFuk3Haito);
  j["UmaHaito"] = Indexed(s, q, &SeiReader::UmaHaito);
  j["UmaRen"] = Indexed(s, q, &SeiReader::UmaRen);
  j["UmaTan"] = Indexed(s, e, &SeiReader::UmaTan);
  j["UmaTanHaito"] = Indexed(s, e, &SeiReader::UmaTanHaito);
  j["WakHaito"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakHaito);
  j["WakRen"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakRen);
  j["WideHaito"] = Indexed(s, w, &SeiReader::WideHaito);
  j["WideRen"] = Indexed(s, w, &SeiReader::WideRen);
  j["Year"] = s.Year();
  return j;
}

json RaceJson(const RaceState& race, const json& more) {
  json j = json::object();
  j["Den"] = race.CurDen ? DenJson(*race.CurDen) : DenJson(pDen());
  j["Fuk3"] = race.CurFuk3 ? Fuk3Json(*race.CurFuk3) : Fuk3Json(pFuk3());
  j["RunnerCount"] = race.RunnerCount;
  j["Sei"] = race.CurSei ? SeiJson(*race.CurSei) : SeiJson(pSei50());
  j["Tan"] = race.CurTan ? TanJson(*race.CurTan) : TanJson(pTan50());
  j["Tkg"] = race.CurTkg ? TkgJson(*race.CurTkg) : TkgJson(pTkg());
  j["Uma"] = race.CurUma ? UmaJson(*race.CurUma) : UmaJson(pUma98());
  j["Wak"] = race.CurWak ? WakJson(*race.CurWak, race.RunnerCount) : WakJson(pWak(), race.RunnerCount);
  for (auto it = more.begin(); it != more.end(); ++it) j[it.key()] = it.value();
  j["flags"] = FlagsJson(race);
  return j;
}

}  // namespace tw::cli
