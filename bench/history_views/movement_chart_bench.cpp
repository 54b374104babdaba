// The odds movement window over a morning of 200 snapshots of an 18-runner race: the series
// given to the window and its chart (18 win lines, 18 place bands) painted offscreen, beside the
// headless model's work on the same series (lines, range, popularity order). The report ends
// with the goal: drawn within one frame (16 ms) of the headless work.
#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "app/desktop/odds_movement_window.h"
#include "common/drawn_vs_headless.h"
#include "platform/fake/fake_dialogs.h"

namespace {

using tw::OddsPicture;
using tw::bench::Means;
using tw::bench::Measure;

// A morning: each runner's odds wander from its opening price, two of them backed late.
std::vector<OddsPicture> Morning(int snapshots, int runners) {
  std::vector<OddsPicture> series;
  for (int t = 0; t < snapshots; ++t) {
    OddsPicture p;
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", 8 + t / 60, t % 60);
    p.time = time;
    p.runners = runners;
    for (int h = 1; h <= runners; ++h) {
      const double opening = 2.0 + 3.5 * (h - 1);
      const double late = (h == 3 || h == 7) ? 1.0 - 0.5 * t / snapshots : 1.0;
      const double odds = opening * late * (1.0 + 0.05 * std::sin(t * 0.3 + h));
      p.win.push_back(odds);
      p.placeLow.push_back(1.0 + odds / 6);
      p.placeHigh.push_back(1.2 + odds / 4);
    }
    series.push_back(std::move(p));
  }
  return series;
}

const std::vector<OddsPicture>& Series() {
  static const std::vector<OddsPicture> series = Morning(200, 18);
  return series;
}

void BM_MovementHeadless(benchmark::State& state) {
  tw::FakeDialogs dialogs;
  tw::OddsMovementModel model(dialogs, {});
  Measure(state, "movement_headless", [&] {
    model.SetSeries("東京 11R", Series());
    benchmark::DoNotOptimize(model.Lines().size());
  });
}

void BM_MovementDrawn(benchmark::State& state) {
  tw::FakeDialogs dialogs;
  tw::OddsMovementModel model(dialogs, {});
  tw::OddsMovementWindow window(model);
  window.resize(1000, 560);
  window.show();
  QApplication::processEvents();
  Measure(state, "movement_drawn", [&] {
    model.SetSeries("東京 11R", Series());
    benchmark::DoNotOptimize(window.grab().width());
  });
}

BENCHMARK(BM_MovementHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_MovementDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto& m = Means();
  if (m.count("movement_drawn") && m.count("movement_headless")) {
    for (const bool cpu : {false, true}) {
      const double d = (cpu ? m["movement_drawn"].cpu : m["movement_drawn"].wall) * 1000;
      const double h = (cpu ? m["movement_headless"].cpu : m["movement_headless"].wall) * 1000;
      std::printf("%-30s %-4s drawn %9.2f ms  headless %9.2f ms  ratio %6.2f  goal drawn <= headless + 16 ms: %s\n",
                  "movement chart (200 x 18)", cpu ? "cpu" : "wall", d, h, h > 0 ? d / h : 0.0,
                  d <= h + 16 ? "met" : "NOT met");
    }
  }
  benchmark::Shutdown();
  return 0;
}
