/*
 * Reduces a race's win odds to the pattern key. Each odds value becomes a win share, and the
 * population deviation and mean spacing of the shares are computed. The shares strictly above each
 * of these are counted, both counts are capped by field size, and MakePatternKey packs them with
 * the field size. Text inputs are read through NumericValue first. The Try forms return empty for
 * fewer than two horses with odds, and the throwing forms turn that into PatternKeyError.
 */
#include "analysis/pattern/shape.h"

#include <cmath>
#include <cstdio>

#include "base/text/numbers.h"

namespace tw {

PatternKeyError::PatternKeyError() : std::runtime_error("0 で除算しました。") {}

double ShapeStatistics::TanOf(int horse) const {
  if (horse < 1 || horse > static_cast<int>(Tan.size())) return 0;
  return Tan[horse - 1];
}

std::string ShapeStatistics::KeyText() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", static_cast<int>(PatternKey));
  return buf;
}

double WinShare(double odds) {
  if (odds == 0) return 0;
  // Example: odds 3.5 gives 0.788 / 3.5 = 0.225142…, cut to 0.2251.
  return std::floor(0.788 / odds * 10000) / 10000;
}

int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// Example: n2 = 9 gives 4.5, rounded up to 5; StepCap for n2 = 16 gives 10.67, rounded to 11.
int StdCap(int n2) { return RoundHalfUp(static_cast<double>(n2) / 2); }

int StepCap(int n2) { return RoundHalfUp(static_cast<double>(n2) / 3 * 2); }

std::int32_t MakePatternKey(int n2, int bb, int cc) {
  // Example: n2 = 5, bb 2, cc 3 gives 70203 (KeyText "070203"); n2 = 16, bb 5, cc 11 gives 160511.
  int nn = n2 > 7 ? n2 : 7;
  return nn * 10000 + bb * 100 + cc;
}

std::optional<ShapeStatistics> TryComputeShapeFromOdds(std::span<const double> odds) {
  ShapeStatistics s;
  s.Tan.assign(odds.size(), 0.0);
  int n2 = 0;
  double sum = 0;
  for (std::size_t i = 0; i < odds.size(); ++i) {
    double v = odds[i];
    if (v == 0) continue;
    double t = WinShare(v);
    s.Tan[i] = t;
    ++n2;
    sum += t;
    if (t > s.MaxShare) s.MaxShare = t;
    // Very large odds can cut a share to 0; that horse still counts in n2 and the mean but never
    // lowers MinShare.
    if (t < s.MinShare && t > 0) s.MinShare = t;
  }
  s.OddsCount = static_cast<std::int16_t>(n2);
  // With one horse the spacing below would divide by n2 - 1 = 0, and with none the mean would
  // divide by zero.
  if (n2 < 2) return std::nullopt;

  double mean = sum / n2;
  double variance = 0;
  for (std::size_t i = 0; i < odds.size(); ++i) {
    if (odds[i] == 0) continue;
    double d = s.Tan[i] - mean;
    variance += d * d;
  }
  variance /= n2;
  s.TanStd = std::floor(std::sqrt(variance) * 100) / 100;
  s.TanStep = std::floor((s.MaxShare - s.MinShare) / (n2 - 1) * 100) / 100;

  for (std::size_t i = 0; i < odds.size(); ++i) {
    if (odds[i] == 0) continue;  // a horse without odds never counts
    // Both thresholds were already cut to two decimals, and a share equal to a threshold is not
    // counted.
    if (s.Tan[i] > s.TanStd) ++s.AboveStd;
    if (s.Tan[i] > s.TanStep) ++s.AboveStep;
  }
  int bb = s.AboveStd;
  int cc = s.AboveStep;
  if (bb > StdCap(n2)) bb = StdCap(n2);
  if (cc > StepCap(n2)) cc = StepCap(n2);
  s.Bb = static_cast<std::int16_t>(bb);
  s.Cc = static_cast<std::int16_t>(cc);
  s.PatternKey = MakePatternKey(n2, bb, cc);
  return s;
}

static std::vector<double> OddsValues(std::span<const std::string> texts) {
  std::vector<double> odds;
  odds.reserve(texts.size());
  for (const std::string& t : texts) odds.push_back(NumericValue(t));
  return odds;
}

std::optional<ShapeStatistics> TryComputeShape(std::span<const std::string> winOddsTexts) {
  return TryComputeShapeFromOdds(OddsValues(winOddsTexts));
}

ShapeStatistics ComputeShapeFromOdds(std::span<const double> odds) {
  auto s = TryComputeShapeFromOdds(odds);
  if (!s) throw PatternKeyError();
  return *s;
}

ShapeStatistics ComputeShape(std::span<const std::string> winOddsTexts) {
  return ComputeShapeFromOdds(OddsValues(winOddsTexts));
}

}  // namespace tw
