#pragma once
// The shape of a race's win odds, reduced to the six-digit pattern key.
//
// Each horse's win share is 0.788 divided by its win odds, cut to four decimals. The key is
// NN BB CC: the number of horses with odds (NN, "07" for seven or fewer), how many shares stand
// above their standard deviation (BB) and how many above the mean spacing of the shares (CC),
// both capped by the field size.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// Raised when a race cannot be keyed: fewer than two horses have win odds (the deviation or the
// spacing would divide by zero). Number() is the error number a message box shows (11).
class PatternKeyError : public std::runtime_error {
 public:
  PatternKeyError();
  int Number() const { return 11; }
  // "0 で除算しました。"
  std::string Description() const { return what(); }
};

struct ShapeStatistics {
  // Win share per horse: Tan[i - 1] belongs to horse i; 0 for a horse without odds.
  std::vector<double> Tan;
  std::int16_t OddsCount = 0;   // N2: horses with a nonzero share
  double MaxShare = 0;          // largest share (starts at 0)
  double MinShare = 1;          // smallest nonzero share (starts at 1)
  double TanStd = 0;            // population deviation of the nonzero shares, cut to 2 decimals
  double TanStep = 0;           // (max - min) / (N2 - 1), cut to 2 decimals
  std::int16_t AboveStd = 0;    // shares strictly above TanStd
  std::int16_t AboveStep = 0;   // shares strictly above TanStep
  std::int16_t Bb = 0;          // AboveStd capped at R(N2 / 2)
  std::int16_t Cc = 0;          // AboveStep capped at R(N2 / 3 * 2)
  std::int32_t PatternKey = 0;  // NN BB CC read as a decimal number ("070101" is 70101)

  // Share of horse i (1-based); 0 outside 1..N.
  double TanOf(int horse) const;
  // The key as six digits, e.g. "160511".
  std::string KeyText() const;
};

// 0 when odds is 0; otherwise Int(0.788 / odds * 10000) / 10000.
double WinShare(double odds);

// Rounds halves up (3.5 gives 4).
int RoundHalfUp(double value);

// The caps of BB and CC for a field of n2 horses with odds.
int StdCap(int n2);
int StepCap(int n2);

// NN BB CC as a number; NN is n2 when n2 > 7, else 7.
std::int32_t MakePatternKey(int n2, int bb, int cc);

// Shape statistics and key from the win-odds texts of horses 1..N (texts[i - 1] is horse i),
// each read by its numeric value ("ﾄﾘｹｼ", blank or any non-number counts as 0).
// Throws PatternKeyError when fewer than two horses have odds.
ShapeStatistics ComputeShape(std::span<const std::string> winOddsTexts);

// The same from numeric odds (odds[i - 1] is horse i; 0 = no odds).
ShapeStatistics ComputeShapeFromOdds(std::span<const double> odds);

// Non-throwing forms: empty when the race cannot be keyed.
std::optional<ShapeStatistics> TryComputeShape(std::span<const std::string> winOddsTexts);
std::optional<ShapeStatistics> TryComputeShapeFromOdds(std::span<const double> odds);

}  // namespace tw
