/*
 * Adapts a RaceState to OddsSource. Each accessor passes the entry index unchanged to the matching
 * current reader. When that reader is missing, the accessor returns an empty text, so callers see
 * blank odds instead of a failed access.
 */
#include "analysis/ranking/race_odds_source.h"

#include "patdata/combination/combination.h"

namespace tw {

std::string RaceOddsSource::WinOdds(int horse) const { return race_.CurWak ? race_.CurWak->Tan(horse) : std::string(); }
std::string RaceOddsSource::BracketOdds(int k) const { return race_.CurWak ? race_.CurWak->Odds(k) : std::string(); }
std::string RaceOddsSource::BracketLabel(int k) const { return race_.CurWak ? race_.CurWak->WakRen(k) : std::string(); }

std::string RaceOddsSource::QuinellaOdds(int k) const { return race_.CurUma ? race_.CurUma->Odds(k) : std::string(); }
std::string RaceOddsSource::WideLow(int k) const { return race_.CurUma ? race_.CurUma->WideL(k) : std::string(); }
std::string RaceOddsSource::WideHigh(int k) const { return race_.CurUma ? race_.CurUma->WideH(k) : std::string(); }
std::string RaceOddsSource::QuinellaLabel(int k) const {
  return race_.CurUma ? race_.CurUma->UmaRen(k) : std::string();
}
std::string RaceOddsSource::QuinellaFirst(int k) const {
  return race_.CurUma ? race_.CurUma->UmaBan1(k) : std::string();
}
std::string RaceOddsSource::QuinellaSecond(int k) const {
  return race_.CurUma ? race_.CurUma->UmaBan2(k) : std::string();
}

std::string RaceOddsSource::ExactaOdds(int k) const { return race_.CurTan ? race_.CurTan->Odds(k) : std::string(); }
std::string RaceOddsSource::ExactaLabel(int k) const { return race_.CurTan ? race_.CurTan->UmaRen(k) : std::string(); }
std::string RaceOddsSource::ExactaFirst(int k) const { return race_.CurTan ? race_.CurTan->UmaBan1(k) : std::string(); }
std::string RaceOddsSource::ExactaSecond(int k) const {
  return race_.CurTan ? race_.CurTan->UmaBan2(k) : std::string();
}

std::string RaceOddsSource::TrioOdds(int a, int b, int c, int n) const {
  if (!race_.CurFuk3) return {};
  // TrioIndex maps the three horses through the trio file's own offsets. An index below 1 marks a
  // trio that is absent from the file, and it reads as empty.
  const int k = TrioIndex(race_.CurFuk3->TrioOffsets(), a, b, c, n);
  return k >= 1 ? race_.CurFuk3->Odds(k) : std::string();
}

bool BuildWinOrder(const RaceState& race, int n, SortTable& table, WinOrder& order) {
  // The temporary source lives only for this call, which is enough because it holds just a
  // reference to race.
  return BuildWinOrder(RaceOddsSource(race), n, table, order);
}

}  // namespace tw
