#include "analysis/value/kelly.h"

#include <cmath>

namespace tw {

double KellyFraction(double p, double odds) {
  if (!(p > 0 && p <= 1) || !(odds > 1)) return 0;
  const double edge = p * odds - 1.0;
  return edge > 0 ? edge / (odds - 1.0) : 0.0;
}

std::int64_t KellyStake(double p, double odds, std::int64_t bankroll, double fraction) {
  if (bankroll <= 0 || !(fraction > 0)) return 0;
  const double yen = fraction * KellyFraction(p, odds) * static_cast<double>(bankroll);
  // A stake that is a whole number of hundreds in exact arithmetic may come out a hair below it.
  const double hundreds = std::floor(yen / 100.0 + 1e-9);
  return hundreds > 0 ? static_cast<std::int64_t>(hundreds) * 100 : 0;
}

}  // namespace tw
