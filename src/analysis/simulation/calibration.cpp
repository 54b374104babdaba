/*
 * Fits the exponents of the discounted finish model to a season. CalibrateSeason unpacks each
 * archive, loads the win odds and results of races 1..12 into one reused RaceState, and keeps an
 * observation for each usable race. FitDiscountedModel converts the observations to log
 * probabilities of the priced horses. It then maximises the second-place and third-place parts of
 * the log-likelihood separately by golden-section search, because each part depends on one
 * exponent only. It also reports the mean log-likelihood per race under the fit and under plain
 * Harville.
 */
#include "analysis/simulation/calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "analysis/value/fair_odds.h"
#include "analysis/value/harville.h"
#include "analysis/verification/season.h"
#include "base/text/numbers.h"
#include "patdata/readers/race.h"
#include "platform/progress.h"

namespace tw {
namespace {

// The log win probabilities of the priced horses, with the positions of the first three among them.
struct Prepared {
  // Only horses with positive probability are kept, in horse order; a, b and c index into logP,
  // not horse numbers.
  std::vector<double> logP;
  int a = 0, b = 0, c = 0;
};

std::vector<Prepared> Prepare(const std::vector<FinishObservation>& races) {
  std::vector<Prepared> out;
  out.reserve(races.size());
  for (const FinishObservation& o : races) {
    Prepared r;
    for (std::size_t h = 1; h < o.p.size(); ++h) {
      // Dropping unpriced horses keeps log away from 0. ObserveFinish ensures the first three are
      // priced, so a, b and c are always set.
      if (o.p[h] <= 0) continue;
      const int at = static_cast<int>(r.logP.size());
      if (static_cast<int>(h) == o.first) r.a = at;
      if (static_cast<int>(h) == o.second) r.b = at;
      if (static_cast<int>(h) == o.third) r.c = at;
      r.logP.push_back(std::log(o.p[h]));
    }
    out.push_back(std::move(r));
  }
  return out;
}

// Σ log(w(b) / (1 − w(a))) with w = p^e normalised: the part of the log-likelihood of the second
// place (place 2) or of the third (place 3: Σ log(w(c) / (1 − w(a) − w(b)))).
double PlaceLogLikelihood(const std::vector<Prepared>& races, double e, int place) {
  double sum = 0;
  for (const Prepared& r : races) {
    double total = 0;
    // total is Σ p^e, computed as exp(e·log p) from the stored logs.
    for (double lp : r.logP) total += std::exp(e * lp);
    const double wa = std::exp(e * r.logP[r.a]) / total;
    const double wb = std::exp(e * r.logP[r.b]) / total;
    if (place == 2) {
      // log1p(-wa) gives log(1 − wa) accurately when wa is small.
      sum += std::log(wb) - std::log1p(-wa);
    } else {
      const double wc = std::exp(e * r.logP[r.c]) / total;
      sum += std::log(wc) - std::log1p(-wa - wb);
    }
  }
  return sum;
}

double FirstLogLikelihood(const std::vector<Prepared>& races) {
  double sum = 0;
  // The first-place term uses p without an exponent, so it does not depend on γ or δ and is
  // computed once.
  for (const Prepared& r : races) sum += r.logP[r.a];
  return sum;
}

// The maximum of a single-peaked f over [low, high] by golden-section search.
double Maximise(const std::function<double(double)>& f, double low, double high) {
  // The ratio is about 0.618, so each step keeps one interior point and evaluates f only once.
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
  double f1 = f(x1), f2 = f(x2);
  while (high - low > 1e-5) {
    // f1 < f2 puts the peak to the right of x1, so [low, x1] is dropped; otherwise [x2, high] is
    // dropped.
    if (f1 < f2) {
      low = x1;
      x1 = x2;
      f1 = f2;
      x2 = low + ratio * (high - low);
      f2 = f(x2);
    } else {
      high = x2;
      x2 = x1;
      f2 = f1;
      x1 = high - ratio * (high - low);
      f1 = f(x1);
    }
  }
  // The search stops once the interval is under 1e-5 wide and returns its midpoint.
  return (low + high) / 2;
}

}  // namespace

std::optional<FinishObservation> ObserveFinish(const RaceState& race) {
  if (!race.WakLoaded || !race.SeiLoaded || !race.CurWak || !race.CurSei) return std::nullopt;
  const int n = std::clamp(race.RunnerCount, 0, 18);
  std::vector<std::optional<double>> odds(static_cast<std::size_t>(n + 1));
  for (int h = 1; h <= n; ++h) odds[static_cast<std::size_t>(h)] = PoolOdds(race.CurWak->Tan(h));
  FinishObservation o;
  o.p = WinProbabilities(odds);
  std::array<int, 3> top{};
  int found = 0;
  // Walks the finishing order, skipping numbers outside 1..n and repeated horses, until three
  // distinct horses are found.
  for (int i = 1; i <= race.CurSei->FinishCount() && found < 3; ++i) {
    const long long h = IntegerValue(race.CurSei->ChakUma(i));
    if (h < 1 || h > n) continue;
    if (std::find(top.begin(), top.begin() + found, static_cast<int>(h)) != top.begin() + found) continue;
    top[static_cast<std::size_t>(found++)] = static_cast<int>(h);
  }
  if (found < 3) return std::nullopt;
  for (int h : top)
    if (o.p[static_cast<std::size_t>(h)] <= 0) return std::nullopt;
  o.first = top[0];
  o.second = top[1];
  o.third = top[2];
  return o;
}

CalibrationFit FitDiscountedModel(const std::vector<FinishObservation>& races) {
  CalibrationFit fit;
  const std::vector<Prepared> prepared = Prepare(races);
  fit.races = static_cast<std::int64_t>(prepared.size());
  if (prepared.empty()) return fit;
  // Both searches span 0.05..3; the first-place term is left out because it is constant in the
  // exponent.
  fit.gamma = Maximise([&](double g) { return PlaceLogLikelihood(prepared, g, 2); }, 0.05, 3.0);
  fit.delta = Maximise([&](double d) { return PlaceLogLikelihood(prepared, d, 3); }, 0.05, 3.0);
  const double first = FirstLogLikelihood(prepared);
  const double count = static_cast<double>(prepared.size());
  fit.logLikelihood =
      (first + PlaceLogLikelihood(prepared, fit.gamma, 2) + PlaceLogLikelihood(prepared, fit.delta, 3)) / count;
  // Exponent 1 makes the weights p itself, which is plain Harville, so the two means compare the
  // fit with the unfitted model.
  fit.harvilleLogLikelihood = (first + PlaceLogLikelihood(prepared, 1, 2) + PlaceLogLikelihood(prepared, 1, 3)) / count;
  return fit;
}

CalibrationRun CalibrateSeason(const RaceFolders& folders, const std::string& folder, const ArchiveExtractor& extract,
                               Progress* progress, const std::function<bool()>& stop) {
  std::string error;
  const std::vector<std::string> files = ArchivesIn(folder, &error);
  // A folder that cannot be listed throws, whereas archives that cannot be unpacked are only
  // collected in errors.
  if (!error.empty()) throw std::runtime_error(error);
  std::vector<FinishObservation> races;
  if (progress) {
    progress->Open();
    progress->SetMaximum(static_cast<int>(files.size()));
    progress->SetLabel("処理中");
  }
  CalibrationRun run;
  RaceState race;
  int done = 0;
  for (const std::string& file : files) {
    // Stopping skips the remaining archives, but a fit is still made from the races gathered so
    // far.
    if (stop && stop()) {
      run.stopped = true;
      break;
    }
    const ArchiveResult unpacked = extract ? extract(file) : ArchiveResult{};
    if (!unpacked.ok) {
      run.errors.push_back(std::filesystem::path(file).filename().string() + ": " +
                           (unpacked.error.empty() ? std::string("cannot be unpacked") : unpacked.error));
    } else if (const std::string prefix = ArchiveKeyPrefix(folders.SaveDir + "Tmp/"); !prefix.empty()) {
      // Races 1..12 under their stored names, as the batch loads them: the win odds and the results.
      for (int r = 1; r <= 12; ++r) {
        const std::string key = prefix + (r < 10 ? "0" : "") + std::to_string(r);
        // The RaceState is reused, so the load flags and runner count are reset to keep one race's
        // data from passing for the next.
        race.WakLoaded = race.SeiLoaded = false;
        race.RunnerCount = 0;
        CreateReaders(race, folders.PatType);
        race.CurWak->Pat_Wak(SavedFileName(folders, key, ".wak"), race);
        // A race without win odds is skipped before its results are read.
        if (!race.WakLoaded) continue;
        race.CurSei->Pat_Sei(SavedFileName(folders, key, ".sei"), race);
        if (std::optional<FinishObservation> o = ObserveFinish(race)) races.push_back(std::move(*o));
      }
    }
    // Progress advances once per archive, not once per race.
    if (progress) progress->SetValue(++done);
  }
  if (progress) progress->Close();
  run.fit = FitDiscountedModel(races);
  return run;
}

}  // namespace tw
