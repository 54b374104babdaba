#pragma once
// What the rankings and popularity tables read from a loaded race: the loaded flags and the
// odds texts of the current readers, by entry index as the readers store them. RaceOddsSource
// (race_odds_source.h) reads them from the current readers of a race state; tests use a small
// table of their own.
#include <string>

namespace tw {

class OddsSource {
 public:
  virtual ~OddsSource() = default;

  virtual bool WakLoaded() const = 0;   // win, place and bracket-quinella odds
  virtual bool UmaLoaded() const = 0;   // quinella and wide odds
  virtual bool TanLoaded() const = 0;   // exacta odds
  virtual bool Fuk3Loaded() const = 0;  // trio odds

  // CurWak: Tan(horse), Odds(k) and WakRen(k) of bracket-pair entry k (1..36).
  virtual std::string WinOdds(int horse) const = 0;
  virtual std::string BracketOdds(int k) const = 0;
  virtual std::string BracketLabel(int k) const = 0;

  // CurUma, pair entry k (1..153): Odds, WideL, WideH, UmaRen, UmaBan1, UmaBan2.
  virtual std::string QuinellaOdds(int k) const = 0;
  virtual std::string WideLow(int k) const = 0;
  virtual std::string WideHigh(int k) const = 0;
  virtual std::string QuinellaLabel(int k) const = 0;
  virtual std::string QuinellaFirst(int k) const = 0;
  virtual std::string QuinellaSecond(int k) const = 0;

  // CurTan, ordered pair entry k (1..306): Odds, UmaRen, UmaBan1 (first place), UmaBan2.
  virtual std::string ExactaOdds(int k) const = 0;
  virtual std::string ExactaLabel(int k) const = 0;
  virtual std::string ExactaFirst(int k) const = 0;
  virtual std::string ExactaSecond(int k) const = 0;

  // CurFuk3: Odds at TrioIndex of three distinct horses of a field of n, computed with the
  // trio file's offsets. Empty when the trio does not exist in the file.
  virtual std::string TrioOdds(int a, int b, int c, int n) const = 0;
};

}  // namespace tw
