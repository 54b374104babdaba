#pragma once
// The odds source of a loaded race: the flags and current readers of a race state.
#include "analysis/ranking/odds_source.h"
#include "analysis/ranking/sort_table.h"
#include "analysis/ranking/win_order.h"
#include "patdata/readers/race.h"

namespace tw {

class RaceOddsSource : public OddsSource {
 public:
  // Keeps a reference: the state must outlive the source. A reader that is missing from the
  // state counts as not loaded.
  explicit RaceOddsSource(const RaceState& race) : race_(race) {}

  bool WakLoaded() const override { return race_.WakLoaded && race_.CurWak; }
  bool UmaLoaded() const override { return race_.UmaLoaded && race_.CurUma; }
  bool TanLoaded() const override { return race_.TanLoaded && race_.CurTan; }
  bool Fuk3Loaded() const override { return race_.Fuk3Loaded && race_.CurFuk3; }

  std::string WinOdds(int horse) const override;
  std::string BracketOdds(int k) const override;
  std::string BracketLabel(int k) const override;
  std::string QuinellaOdds(int k) const override;
  std::string WideLow(int k) const override;
  std::string WideHigh(int k) const override;
  std::string QuinellaLabel(int k) const override;
  std::string QuinellaFirst(int k) const override;
  std::string QuinellaSecond(int k) const override;
  std::string ExactaOdds(int k) const override;
  std::string ExactaLabel(int k) const override;
  std::string ExactaFirst(int k) const override;
  std::string ExactaSecond(int k) const override;
  std::string TrioOdds(int a, int b, int c, int n) const override;

 private:
  const RaceState& race_;
};

// BuildWinOrder from CurWak of the race (does nothing unless WakLoaded).
bool BuildWinOrder(const RaceState& race, int n, SortTable& table, WinOrder& order);

}  // namespace tw
