// The fit of the discounted model: it recovers the exponents that drew the finishing orders, from
// races drawn here and from a generated season of saved archives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "analysis/simulation/calibration.h"
#include "fixture/season_archives.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Races of 8 to 18 runners with log-normal strengths; the first three drawn with p, p^gamma and
// p^delta.
std::vector<FinishObservation> DrawRaces(int count, double gamma, double delta, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> size(8, 18);
  std::vector<FinishObservation> races;
  for (int r = 0; r < count; ++r) {
    const int n = size(rng);
    FinishObservation o;
    o.p.assign(static_cast<std::size_t>(n + 1), 0.0);
    double total = 0;
    for (int h = 1; h <= n; ++h) total += o.p[h] = std::exp(0.9 * normal(rng));
    for (int h = 1; h <= n; ++h) o.p[h] /= total;
    std::vector<int> taken;
    for (double e : {1.0, gamma, delta}) {
      std::vector<double> w(o.p.size(), 0.0);
      for (int h = 1; h <= n; ++h)
        if (std::find(taken.begin(), taken.end(), h) == taken.end()) w[h] = std::pow(o.p[h], e);
      taken.push_back(std::discrete_distribution<int>(w.begin(), w.end())(rng));
    }
    o.first = taken[0];
    o.second = taken[1];
    o.third = taken[2];
    races.push_back(std::move(o));
  }
  return races;
}

TEST(Calibration, RecoversTheExponentsThatDrewTheOrders) {
  struct Case {
    double gamma, delta;
  };
  for (const Case c : {Case{0.81, 0.65}, Case{1.0, 1.0}, Case{0.6, 0.9}}) {
    SCOPED_TRACE(std::to_string(c.gamma) + " " + std::to_string(c.delta));
    const CalibrationFit fit = FitDiscountedModel(DrawRaces(20000, c.gamma, c.delta, 7));
    EXPECT_EQ(fit.races, 20000);
    EXPECT_NEAR(fit.gamma, c.gamma, 0.04);
    EXPECT_NEAR(fit.delta, c.delta, 0.05);
    // The fit is at least as likely as plain Harville (which is γ = δ = 1).
    EXPECT_GE(fit.logLikelihood, fit.harvilleLogLikelihood - 1e-12);
  }
  const CalibrationFit none = FitDiscountedModel({});
  EXPECT_EQ(none.races, 0);
  EXPECT_EQ(none.gamma, 1.0);
}

TEST(Calibration, ASeasonOfArchivesGivesBackItsExponents) {
  const fs::path root = fs::temp_directory_path() / ("tw_calibration_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fixture::DayOptions first;
  first.date = "20260103";
  first.venues = {1, 5, 6, 9};
  first.seed = 4242;
  first.secondExponent = 0.7;
  first.laterExponent = 0.5;
  LzhArchiver archiver;
  fixture::WriteSeasonArchives(first, 12, root / "season", archiver);  // 48 archives, 576 races

  const fs::path work = root / "work";
  fs::create_directories(work);
  SavedOddsFolders folders;
  folders.SaveDir = work.string() + "/";
  folders.WorkDir = work / "Lzh";
  const CalibrationRun run = CalibrateSeason(RaceFolders{"", work.string() + "/", 0}, (root / "season").string(),
                                             SavedOddsExtractor(folders, archiver), nullptr);
  fs::remove_all(root);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(run.fit.races, 12 * 4 * 12);
  EXPECT_NEAR(run.fit.gamma, 0.7, 0.1);
  EXPECT_NEAR(run.fit.delta, 0.5, 0.1);
  EXPECT_GT(run.fit.logLikelihood, run.fit.harvilleLogLikelihood);
}

}  // namespace
}  // namespace tw
