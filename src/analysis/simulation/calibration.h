#pragma once
// Fitting the discounted Harville model to a season: the exponents γ (second place) and δ (third
// place) that make the season's finishing orders most likely, given the win probabilities the win
// odds implied before each race.
//
// The likelihood of a race whose first three were a, b, c is
//   p(a) · q(b)/(1 − q(a)) · r(c)/(1 − r(a) − r(b)),   q = p^γ, r = p^δ normalised over the field,
// so the log-likelihood of a season splits into a part that depends on γ only and one that
// depends on δ only; each is maximised on its own (golden-section search over 0.05..3, where the
// season's log-likelihood has a single peak for any field that is not a walkover).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/verification/archive_batch.h"

namespace tw {

class Progress;
struct RaceState;

// A race's win probabilities (p[h], h = 1..n, index 0 unused) and its first three horses.
struct FinishObservation {
  std::vector<double> p;
  int first = 0, second = 0, third = 0;
};

// The observation of a loaded race with win odds and results; nullopt when either is missing,
// when the results name fewer than three finishers, or when one of the first three had no win odds.
std::optional<FinishObservation> ObserveFinish(const RaceState& race);

struct CalibrationFit {
  std::int64_t races = 0;
  double gamma = 1, delta = 1;
  // Mean log-likelihood per race of the first three: under the fit and under plain Harville.
  double logLikelihood = 0, harvilleLogLikelihood = 0;
};

// The maximum-likelihood γ and δ of the observations (1 and 1 without any).
CalibrationFit FitDiscountedModel(const std::vector<FinishObservation>& races);

struct CalibrationRun {
  CalibrationFit fit;
  std::vector<std::string> errors;  // archives that could not be unpacked: "file: why"
  bool stopped = false;
};

// Unpacks every ".lzh" archive of folder with extract into folders.SaveDir + "Tmp/", as the season
// backtest does, reads only the win odds and the results of its races (no prediction is made) and
// fits γ and δ to them. A folder that cannot be read throws std::runtime_error.
CalibrationRun CalibrateSeason(const RaceFolders& folders, const std::string& folder, const ArchiveExtractor& extract,
                               Progress* progress, const std::function<bool()>& stop = {});

}  // namespace tw
