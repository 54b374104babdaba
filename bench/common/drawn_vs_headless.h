#pragma once
// Drawn against headless: each benchmark body timed per iteration (wall and whole-process CPU
// time), the means kept by name, and a closing line per pair against the goal
// drawn <= 2 x headless + one frame (16 ms), or one frame alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace tw::bench {

struct Mean {
  double wall = 0;
  double cpu = 0;
};

inline std::map<std::string, Mean>& Means() {
  static std::map<std::string, Mean> means;
  return means;
}

// CPU time of the whole process, every thread included.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs body once per iteration as manual time (wall) and keeps the means under name.
template <typename Body>
void Measure(benchmark::State& state, const char* name, Body&& body) {
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    cpu += CpuSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    wall += seconds;
  }
  const double n = static_cast<double>(state.iterations());
  Means()[name] = {wall / n, cpu / n};
}

// One line for wall and one for CPU time; nothing when either side did not run.
inline void PrintAgainstGoal(const char* what, const char* drawn, const char* headless, bool oneFrame = false) {
  auto& m = Means();
  if (!m.count(drawn) || !m.count(headless)) return;
  for (const bool cpu : {false, true}) {
    const double d = (cpu ? m[drawn].cpu : m[drawn].wall) * 1000;
    const double h = (cpu ? m[headless].cpu : m[headless].wall) * 1000;
    const double goal = oneFrame ? 16 : 2 * h + 16;
    std::printf("%-30s %-4s drawn %9.2f ms  headless %9.2f ms  goal <= %9.2f ms: %s\n", what, cpu ? "cpu" : "wall", d,
                h, goal, d <= goal ? "met" : "NOT met");
  }
}

}  // namespace tw::bench
