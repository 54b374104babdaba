// Packs a race day's PAT files the way saving does (one archive per venue, stored names) with
// our writer and with jlha ("lha a", -lh5-, level-2 headers), and reports in one run:
//   BM_OurWriter / BM_JlhaWriter   time to pack the day, archive bytes
//   BM_Comparison                  size ratio ours/jlha (goal <= 1.02) and time ratio
// jlha's time includes starting its Java VM, once per venue, as a user running it would.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "patdata/saved/stored_names.h"
#include "platform/lzh/lzh_archiver.h"

namespace fs = std::filesystem;

namespace {

fs::path g_odds = fs::path(TW_SOURCE_DIR) / "data/demo";
fs::path g_root;                                        // scratch folder
std::map<std::string, std::vector<fs::path>> g_venues;  // venue code char -> PAT files

void Setup() {
  std::string pattern = (fs::temp_directory_path() / "tw-bench-lzh-XXXXXX").string();
  g_root = mkdtemp(pattern.data());
  for (const auto& e : fs::directory_iterator(g_odds)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".jra" && tw::StoredFileName(name)) g_venues[name.substr(3, 1)].push_back(e.path());
  }
}

// Copies one venue's files into folder under their stored names.
void Stage(const std::vector<fs::path>& files, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& f : files) fs::copy_file(f, folder / *tw::StoredFileName(f.filename().string()));
}

std::uint64_t PackOurs() {
  tw::LzhArchiver archiver;
  std::uint64_t bytes = 0;
  for (const auto& [venue, files] : g_venues) {
    const fs::path folder = g_root / ("ours-" + venue);
    Stage(files, folder);
    const fs::path archive = g_root / ("ours-" + venue + ".lzh");
    auto r = archiver.MoveFolderIntoArchive(archive, folder);
    if (!r.ok) throw std::runtime_error(r.error);
    bytes += fs::file_size(archive);
  }
  return bytes;
}

std::uint64_t PackJlha() {
  std::uint64_t bytes = 0;
  for (const auto& [venue, files] : g_venues) {
    const fs::path folder = g_root / ("jlha-" + venue);
    Stage(files, folder);
    const fs::path archive = g_root / ("jlha-" + venue + ".lzh");
    fs::remove(archive);
    // "y": names in code page 932, as ours; "2": level-2 headers, as ours; -lh5- is the default.
    const std::string command = "cd '" + folder.string() + "' && lha ay2q '" + archive.string() + "' * >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("lha a failed");
    bytes += fs::file_size(archive);
  }
  return bytes;
}

void BM_OurWriter(benchmark::State& state) {
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes = PackOurs();
  state.counters["archive_bytes"] = static_cast<double>(bytes);
}

void BM_JlhaWriter(benchmark::State& state) {
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes = PackJlha();
  state.counters["archive_bytes"] = static_cast<double>(bytes);
}

void BM_Comparison(benchmark::State& state) {
  for (auto _ : state) {
    constexpr int kRounds = 3;
    double ours = 0, jlha = 0;
    std::uint64_t oursBytes = 0, jlhaBytes = 0;
    for (int i = 0; i < kRounds; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      oursBytes = PackOurs();
      auto t1 = std::chrono::steady_clock::now();
      jlhaBytes = PackJlha();
      auto t2 = std::chrono::steady_clock::now();
      ours += std::chrono::duration<double>(t1 - t0).count();
      jlha += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["size_ratio"] = static_cast<double>(oursBytes) / static_cast<double>(jlhaBytes);
    state.counters["time_ratio"] = ours / jlha;
    state.counters["ours_bytes"] = static_cast<double>(oursBytes);
    state.counters["jlha_bytes"] = static_cast<double>(jlhaBytes);
  }
}

BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JlhaWriter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Comparison)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--odds-dir") g_odds = argv[i + 1];
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--odds-dir") {
      ++i;
      continue;
    }
    rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  Setup();
  std::cout << "day: " << g_odds << ", venues: " << g_venues.size() << "\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_root);
  return 0;
}
