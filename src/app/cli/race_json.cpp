/*
 * Turns a loaded RaceState into nested ordered JSON. RaceJson calls one builder per reader; each
 * builder writes the reader's single values directly and its numbered values through Indexed,
 * which calls a member function for every index from 1 to a count. When a reader pointer is null,
 * a default-constructed reader of that kind is printed instead, so every reader's object always
 * appears. Members are inserted in the order they must print, and ordered_json keeps insertion
 * order, so the order of the assignments is the printed order.
 */
#include "app/cli/race_json.h"

#include <string>

namespace tw::cli {
namespace {

using json = nlohmann::ordered_json;

// An indexed text property as an array from index 1 to count.
template <typename Reader, typename Get>
json Indexed(const Reader& r, int count, Get get) {
  // Indexes start at 1 and the count is inclusive: a count of 3 calls get(1), get(2) and get(3),
  // and a count of 0 gives an empty array.
  json a = json::array();
  for (int i = 1; i <= count; ++i) a.push_back((r.*get)(i));
  return a;
}

}  // namespace

// Each object below lists its members in the printed order (see race_json.h).

json FlagsJson(const PatFlags& f) {
  // RaceJson passes the whole RaceState here, so the seven loaded flags are read through the
  // PatFlags that RaceState is accepted as.
  return json{{"raceCardLoaded", f.DenLoaded},
              {"trioOddsLoaded", f.Fuk3Loaded},
              {"resultsLoaded", f.SeiLoaded},
              {"exactaOddsLoaded", f.TanLoaded},
              {"horseWeightsLoaded", f.TkgLoaded},
              {"quinellaWideOddsLoaded", f.UmaLoaded},
              {"winPlaceBracketOddsLoaded", f.WakLoaded}};
}

json DenJson(const pDen& d) {
  // The arrays run to the reader's fixed capacity kRunners, not to the race's runner count (Tosu),
  // so slots past the last runner are printed too.
  const int n = pDen::kRunners;
  json j = json::object();
  j["venue"] = d.Baba();
  j["horseName"] = Indexed(d, n, &pDen::Bamei);
  j["day"] = d.Day();
  j["conditions"] = d.Joken();
  j["meetingNumber"] = d.Kaiji();
  j["weightCarried"] = Indexed(d, n, &pDen::Kinryou);
  j["jockey"] = Indexed(d, n, &pDen::Kisi);
  j["distance"] = d.Kyori();
  j["month"] = d.Month();
  j["meetingDay"] = d.Nichi();
  j["raceNumber"] = d.Race();
  j["raceTitle"] = d.RaceCaption();
  j["raceName"] = d.Racemei();
  j["turnDirection"] = d.RightLeft();
  j["surface"] = d.SibaDirt();
  j["postTime"] = d.StartTime();
  j["runnerCount"] = d.Tosu();
  j["horseNumber"] = Indexed(d, n, &pDen::Uma);
  j["bracket"] = Indexed(d, n, &pDen::Wak);
  j["year"] = d.Year();
  return j;
}

json TkgJson(const pTkg& t) {
  const int n = pTkg::kRunners;
  json j = json::object();
  j["venue"] = t.Baba();
  j["bodyWeight"] = Indexed(t, n, &pTkg::Batai);
  j["day"] = t.Day();
  j["conditions"] = t.Joken();
  j["meetingNumber"] = t.Kaiji();
  j["distance"] = t.Kyori();
  j["apprenticeMark"] = Indexed(t, n, &pTkg::Minarai);
  j["month"] = t.Month();
  j["meetingDay"] = t.Nichi();
  j["weightChangeSign"] = Indexed(t, n, &pTkg::PlsMns);
  j["raceNumber"] = t.Race();
  j["raceTitle"] = t.RaceCaption();
  j["raceName"] = t.Racemei();
  j["postTime"] = t.StartTime();
  j["runnerCount"] = t.Tosu();
  j["horseNumber"] = Indexed(t, n, &pTkg::Uma);
  j["year"] = t.Year();
  j["weightChange"] = Indexed(t, n, &pTkg::Zogen);
  return j;
}

json WakJson(const pWak& w, int runnerCount) {
  const int n = pWak::kRunners;
  // The per-horse arrays run to kRunners and the bracket arrays (odds, the two brackets, the pair)
  // run to kBracketPairs, so the two groups can differ in length.
  const int k = pWak::kBracketPairs;
  json j = json::object();
  j["venue"] = w.Baba();
  j["venueCode"] = w.BabaNo();
  j["raceClass"] = w.Class();
  j["dateLine"] = w.DateCaption();
  j["meetingDate"] = w.DateFile();
  j["day"] = w.Day();
  j["placeOddsHigh"] = Indexed(w, n, &pWak::FukH);
  j["placeOddsLow"] = Indexed(w, n, &pWak::FukL);
  j["oddsTime"] = w.GetOddsTime();
  j["conditions"] = w.Joken();
  j["meetingNumber"] = w.Kaiji();
  j["month"] = w.Month();
  j["meetingDay"] = w.Nichi();
  j["popularity"] = Indexed(w, n, &pWak::Ninki);
  j["placePopularity"] = Indexed(w, n, &pWak::NinkiFuk);
  j["bracketQuinellaOdds"] = Indexed(w, k, &pWak::Odds);
  j["raceNumber"] = w.Race();
  j["raceTitle"] = w.RaceCaption();
  j["raceName"] = w.Racemei();
  j["resultsKey"] = w.SeiFile();
  j["winOdds"] = Indexed(w, n, &pWak::Tan);
  j["runnerCount"] = w.Tosu();
  j["horseNumber"] = Indexed(w, n, &pWak::UmaBan);
  // UmaFile receives the runner count RaceJson passes from the RaceState, not this reader's own
  // Tosu.
  j["quinellaOddsExist"] = w.UmaFile(runnerCount);
  j["bracket1"] = Indexed(w, k, &pWak::WakBan1);
  j["bracket2"] = Indexed(w, k, &pWak::WakBan2);
  j["bracketQuinella"] = Indexed(w, k, &pWak::WakRen);
  j["weekdayDigit"] = w.Week();
  j["year"] = w.Year();
  j["weekday"] = w.Yobi();
  return j;
}

json UmaJson(const UmaReader& u) {
  // Every pair array (odds, both horses, the pair, both wide bounds) runs to the same kPairs, so
  // entry i of each describes the same pair.
  const int k = UmaReader::kPairs;
  json j = json::object();
  j["venue"] = u.Baba();
  j["day"] = u.Day();
  j["oddsTime"] = u.GetOddsTime();
  j["conditions"] = u.Joken();
  j["meetingNumber"] = u.Kaiji();
  j["month"] = u.Month();
  j["meetingDay"] = u.Nichi();
  j["quinellaOdds"] = Indexed(u, k, &UmaReader::Odds);
  j["raceNumber"] = u.Race();
  j["raceTitle"] = u.RaceCaption();
  j["raceName"] = u.Racemei();
  j["runnerCount"] = u.Tosu();
  j["horse1"] = Indexed(u, k, &UmaReader::UmaBan1);
  j["horse2"] = Indexed(u, k, &UmaReader::UmaBan2);
  j["quinella"] = Indexed(u, k, &UmaReader::UmaRen);
  j["wideOddsHigh"] = Indexed(u, k, &UmaReader::WideH);
  j["wideOddsLow"] = Indexed(u, k, &UmaReader::WideL);
  j["year"] = u.Year();
  return j;
}

json TanJson(const pTan50& t) {
  // Like the quinella reader, every pair array runs to kPairs, so index i lines up across
  // exactaOdds, horse1, horse2 and exacta.
  const int k = pTan50::kPairs;
  json j = json::object();
  j["venue"] = t.Baba();
  j["day"] = t.Day();
  j["oddsTime"] = t.GetOddsTime();
  j["conditions"] = t.Joken();
  j["meetingNumber"] = t.Kaiji();
  j["month"] = t.Month();
  j["meetingDay"] = t.Nichi();
  j["exactaOdds"] = Indexed(t, k, &pTan50::Odds);
  j["raceNumber"] = t.Race();
  j["raceTitle"] = t.RaceCaption();
  j["raceName"] = t.Racemei();
  j["runnerCount"] = t.Tosu();
  j["horse1"] = Indexed(t, k, &pTan50::UmaBan1);
  j["horse2"] = Indexed(t, k, &pTan50::UmaBan2);
  j["exacta"] = Indexed(t, k, &pTan50::UmaRen);
  j["year"] = t.Year();
  return j;
}

json Fuk3Json(const pFuk3& f) {
  // The trio arrays share kTrios, so index i of horse1, horse2, horse3, trio and trioOdds is one
  // combination.
  const int k = pFuk3::kTrios;
  json j = json::object();
  j["venue"] = f.Baba();
  j["day"] = f.Day();
  j["oddsTime"] = f.GetOddsTime();
  j["conditions"] = f.Joken();
  j["meetingNumber"] = f.Kaiji();
  j["month"] = f.Month();
  j["meetingDay"] = f.Nichi();
  j["trioOdds"] = Indexed(f, k, &pFuk3::Odds);
  j["raceNumber"] = f.Race();
  j["raceTitle"] = f.RaceCaption();
  j["raceName"] = f.Racemei();
  j["runnerCount"] = f.Tosu();
  j["horse1"] = Indexed(f, k, &pFuk3::UmaBan1);
  j["horse2"] = Indexed(f, k, &pFuk3::UmaBan2);
  j["horse3"] = Indexed(f, k, &pFuk3::UmaBan3);
  j["trio"] = Indexed(f, k, &pFuk3::UmaRen);
  j["year"] = f.Year();
  return j;
}

json SeiJson(const SeiReader& s) {
  // A block this version does not carry is as long as the fullest version's, all empty.
  auto count = [](int own, int fullest) { return own > 0 ? own : fullest; };
  // The finisher arrays use FinishCount as it is, with no fallback, so a count of 0 gives empty
  // horseName, horseNumber, finishingPosition and margin arrays, unlike the blocks below.
  const int f = s.FinishCount();
  // For example, a KakuteiCount of 5 prints 5 confirmed entries, while a KakuteiCount of 0 prints
  // kMaxFinishers empty ones.
  const int kakutei = count(s.KakuteiCount(), SeiReader::kMaxFinishers);
  const int q = count(s.UmaRenCount(), SeiReader::kMaxQuinellaPayouts);
  const int w = count(s.WideCount(), SeiReader::kMaxWidePayouts);
  const int e = count(s.UmaTanCount(), SeiReader::kMaxExactaPayouts);
  const int t = count(s.UmaFuk3Count(), SeiReader::kMaxTrioPayouts);
  json j = json::object();
  j["venue"] = s.Baba();
  j["going"] = s.Babajoutai();
  j["horseName"] = Indexed(s, f, &SeiReader::Bamei);
  j["horseNumber"] = Indexed(s, f, &SeiReader::ChakUma);
  j["finishingPosition"] = Indexed(s, f, &SeiReader::Chakjun);
  j["margin"] = Indexed(s, f, &SeiReader::Chaksa);
  j["day"] = s.Day();
  // The place, win and bracket blocks always use SeiReader's fixed counts, whatever this reader
  // carries.
  j["placeHorse"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::Fuk);
  j["placePayout"] = Indexed(s, SeiReader::kPlacePayouts, &SeiReader::FukHaito);
  j["conditions"] = s.Joken();
  j["meetingNumber"] = s.Kaiji();
  j["confirmedPosition"] = Indexed(s, kakutei, &SeiReader::Kakutei);
  j["month"] = s.Month();
  j["meetingDay"] = s.Nichi();
  j["raceNumber"] = s.Race();
  j["raceTitle"] = s.RaceCaption();
  j["raceName"] = s.Racemei();
  j["winHorse"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::Tan);
  j["winPayout"] = Indexed(s, SeiReader::kWinPayouts, &SeiReader::TanHaito);
  j["weather"] = s.Tenki();
  j["confirmedHorseNumber"] = Indexed(s, kakutei, &SeiReader::Uma);
  j["trio"] = Indexed(s, t, &SeiReader::UmaFuk3);
  j["trioPayout"] = Indexed(s, t, &SeiReader::UmaFuk3Haito);
  j["quinellaPayout"] = Indexed(s, q, &SeiReader::UmaHaito);
  j["quinella"] = Indexed(s, q, &SeiReader::UmaRen);
  j["exacta"] = Indexed(s, e, &SeiReader::UmaTan);
  j["exactaPayout"] = Indexed(s, e, &SeiReader::UmaTanHaito);
  j["bracketQuinellaPayout"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakHaito);
  j["bracketQuinella"] = Indexed(s, SeiReader::kBracketPayouts, &SeiReader::WakRen);
  j["widePayout"] = Indexed(s, w, &SeiReader::WideHaito);
  j["wide"] = Indexed(s, w, &SeiReader::WideRen);
  j["year"] = s.Year();
  return j;
}

// Each reader member picks the current reader when its pointer is set and a default-constructed
// one otherwise, so the output has the same members whether or not a file was read.
json RaceJson(const RaceState& race, const json& more) {
  json j = json::object();
  j["raceCard"] = race.CurDen ? DenJson(*race.CurDen) : DenJson(pDen());
  j["trioOdds"] = race.CurFuk3 ? Fuk3Json(*race.CurFuk3) : Fuk3Json(pFuk3());
  j["runnerCount"] = race.RunnerCount;
  // With no results loaded, a default pSei50 is printed as the results.
  j["results"] = race.CurSei ? SeiJson(*race.CurSei) : SeiJson(pSei50());
  j["exactaOdds"] = race.CurTan ? TanJson(*race.CurTan) : TanJson(pTan50());
  j["horseWeights"] = race.CurTkg ? TkgJson(*race.CurTkg) : TkgJson(pTkg());
  // With no quinella reader, a default pUma98 is printed.
  j["quinellaWideOdds"] = race.CurUma ? UmaJson(*race.CurUma) : UmaJson(pUma98());
  // Both branches pass race.RunnerCount, so quinellaOddsExist depends on the race's count even for
  // an empty reader.
  j["winPlaceBracketOdds"] = race.CurWak ? WakJson(*race.CurWak, race.RunnerCount) : WakJson(pWak(), race.RunnerCount);
  // The members of more are copied in their own order; a key that matches an earlier member
  // overwrites it in place rather than adding a second one.
  for (auto it = more.begin(); it != more.end(); ++it) j[it.key()] = it.value();
  // flags is assigned last, so it follows every member of more, and a "flags" key in more is
  // replaced here.
  j["flags"] = FlagsJson(race);
  return j;
}

}  // namespace tw::cli
