#include "analysis/history/snapshot_race.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tw {
namespace {

namespace fs = std::filesystem;

// A snapshot's file name names one file in one folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A folder of this run only (mkdtemp: mode 0700), removed with everything in it when it goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    fs::path root =
        runtime && *runtime && fs::is_directory(runtime, error) ? fs::path(runtime) : fs::temp_directory_path();
    std::string pattern = (root / "tarnwick-snapshot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder for a snapshot");
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

void LoadSnapshotRace(RaceState& state, const OddsSnapshot& snapshot, const RaceFolders& folders) {
  // The readers take their records from files; the snapshot's files are put back into a folder
  // of their own, so that what is read (and refused) is exactly what the live folder gave.
  PrivateFolder folder;
  for (const SnapshotFile& file : snapshot.files) {
    if (!IsPlainName(file.name)) continue;
    std::ofstream out(folder.Path() / file.name, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) throw std::runtime_error("cannot write a snapshot file into its work folder");
  }
  RaceFolders live = folders;
  live.OddsDir = folder.Path().string() + "/";
  LoadRace(state, snapshot.head.raceKey, false, live);
}

}  // namespace tw
