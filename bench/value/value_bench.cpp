// The fair odds and value of every pool of an 18-runner race (demo race 571, every odds file
// loaded), beside the Harville sums alone and a plain read of the same odds texts.
//
//   build/bench/value/bench_value [--odds-dir DIR --key K]
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>

#include "analysis/ranking/race_odds_source.h"
#include "analysis/value/fair_odds.h"
#include "analysis/value/harville.h"
#include "patdata/readers/race.h"

namespace {

std::string gOddsDir = TW_SOURCE_DIR "/data/demo/";
std::string gKey = "571";

const tw::RaceState& Race() {
  static tw::RaceState race = [] {
    tw::RaceState r;
    tw::RaceFolders folders;
    folders.OddsDir = gOddsDir;
    tw::LoadRace(r, gKey, false, folders);
    return r;
  }();
  return race;
}

bool Full(const tw::RaceState& race) {
  return race.WakLoaded && race.UmaLoaded && race.TanLoaded && race.Fuk3Loaded && race.RunnerCount == 18;
}

// Everything the odds windows need: every pool's entries with odds, p, fair odds and value.
void BM_RaceValue(benchmark::State& state) {
  const tw::RaceState& race = Race();
  if (!Full(race)) state.SkipWithError("not an 18-runner race with every odds file");
  std::size_t entries = 0;
  for (auto _ : state) {
    const tw::RaceValue value = tw::RaceValue::FromRace(race);
    entries = 0;
    for (tw::ValuePool pool : tw::kValuePools) entries += value.Pool(pool).size();
    benchmark::DoNotOptimize(value);
  }
  state.counters["entries"] = static_cast<double>(entries);
}

// The probabilities alone, from the win odds already read.
void BM_HarvilleOnly(benchmark::State& state) {
  const tw::RaceState& race = Race();
  std::vector<std::optional<double>> odds(19);
  for (int h = 1; h <= 18; ++h) odds[h] = tw::PoolOdds(race.CurWak->Tan(h));
  for (auto _ : state) {
    const tw::FinishProbabilities f = tw::HarvilleProbabilities(tw::WinProbabilities(odds));
    benchmark::DoNotOptimize(f);
  }
}

// The baseline: reading every odds text of the five pools through the same odds source.
void BM_OddsTextsOnly(benchmark::State& state) {
  const tw::RaceOddsSource source(Race());
  const int n = 18;
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int k = 1; k <= 36; ++k) bytes += source.BracketOdds(k).size();
    for (int k = 1; k <= 153; ++k) bytes += source.QuinellaOdds(k).size() + source.WideLow(k).size();
    for (int k = 1; k <= 306; ++k) bytes += source.ExactaOdds(k).size();
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j)
        for (int k = j + 1; k <= n; ++k) bytes += source.TrioOdds(i, j, k, n).size();
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_RaceValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvilleOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OddsTextsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--odds-dir") == 0 && i + 1 < argc) {
      gOddsDir = std::string(argv[++i]) + "/";
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      gKey = argv[++i];
    } else {
      std::cerr << "unknown argument " << argv[i] << "\n";
      return 2;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
