#pragma once
// Odds files for history tests: the demo day's race files, and the same race's files with odds
// that moved, as the odds folder holds them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "analysis/history/odds_snapshot.h"

namespace tw::testing {

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of one test, removed afterwards.
class HistoryFolder {
 public:
  explicit HistoryFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("tw_history_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~HistoryFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The files of demo race 571 (its results file named by the results key), in name order.
inline std::vector<SnapshotFile> DemoRaceFiles() {
  const std::filesystem::path demo = TW_SOURCE_DIR "/data/demo";
  std::vector<SnapshotFile> files;
  for (const char* name :
       {"De-571.jra", "Ks-59471.jra", "Uo-571.jra", "Ut-571.jra", "Yo-571.jra", "So-571.jra", "Zo-571.jra"})
    files.push_back({name, ReadWhole(demo / name)});
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
  return files;
}

// Odds that moved: a few digits of the odds fields of the pools' files changed, as the odds
// folder shows between two polls (the race card and results stay as they are).
inline std::vector<SnapshotFile> MovedOdds(std::vector<SnapshotFile> files, std::mt19937& random, int digits = 40) {
  for (SnapshotFile& file : files) {
    const char kind = file.name[0];
    if (kind == 'D' || kind == 'K' || file.name.rfind("Ut-", 0) == 0) continue;
    std::uniform_int_distribution<std::size_t> at(142, file.bytes.size() - 1);
    for (int changed = 0, tries = 0; changed < digits && tries < 10000; ++tries) {
      char& c = file.bytes[at(random)];
      if (c < '0' || c > '9') continue;
      c = static_cast<char>('0' + (c - '0' + 1 + static_cast<int>(random() % 8)) % 10);
      ++changed;
    }
  }
  return files;
}

}  // namespace tw::testing
