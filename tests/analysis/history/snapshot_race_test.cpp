/*
 * Checks that LoadSnapshotRace, given a stored OddsSnapshot, fills a RaceState just as LoadRace
 * does from a folder holding the same files. The files tried are complete, missing, cut short,
 * zero-filled and over-long, plus a name that carries a path.
 */
#include "analysis/history/snapshot_race.h"

#include <gtest/gtest.h>

#include "history_files.h"

namespace tw {
namespace {

using testing::DemoRaceFiles;
using testing::HistoryFolder;
using testing::WriteWhole;

// Compares every Loaded flag, the runner count, the race key, the incomplete-file list, the bytes
// of each current record, and the Ninki of horses 1 to 18, labelling each failure with the case.
void ExpectSameReaders(const RaceState& a, const RaceState& b, const std::string& what) {
  EXPECT_EQ(a.DenLoaded, b.DenLoaded) << what;
  EXPECT_EQ(a.TkgLoaded, b.TkgLoaded) << what;
  EXPECT_EQ(a.WakLoaded, b.WakLoaded) << what;
  EXPECT_EQ(a.UmaLoaded, b.UmaLoaded) << what;
  EXPECT_EQ(a.TanLoaded, b.TanLoaded) << what;
  EXPECT_EQ(a.Fuk3Loaded, b.Fuk3Loaded) << what;
  EXPECT_EQ(a.SeiLoaded, b.SeiLoaded) << what;
  EXPECT_EQ(a.RunnerCount, b.RunnerCount) << what;
  EXPECT_EQ(a.RaceKey, b.RaceKey) << what;
  EXPECT_EQ(a.IncompleteFiles, b.IncompleteFiles) << what;
  EXPECT_EQ(a.CurDen->Record().Bytes(), b.CurDen->Record().Bytes()) << what;
  EXPECT_EQ(a.CurTkg->Record().Bytes(), b.CurTkg->Record().Bytes()) << what;
  EXPECT_EQ(a.CurWak->Record().Bytes(), b.CurWak->Record().Bytes()) << what;
  EXPECT_EQ(a.CurUma->Record().Bytes(), b.CurUma->Record().Bytes()) << what;
  EXPECT_EQ(a.CurTan->Record().Bytes(), b.CurTan->Record().Bytes()) << what;
  EXPECT_EQ(a.CurFuk3->Record().Bytes(), b.CurFuk3->Record().Bytes()) << what;
  EXPECT_EQ(a.CurSei->Record().Bytes(), b.CurSei->Record().Bytes()) << what;
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(a.CurWak->Ninki(i), b.CurWak->Ninki(i)) << what << " horse " << i;
}

TEST(LoadSnapshotRace, FillsTheReadersAsLoadRaceDoesFromTheSameFiles) {
  const auto whole = DemoRaceFiles();
  // Returns a copy of the demo files without those whose name begins with the given letter.
  auto without = [&](char kind) {
    auto files = whole;
    std::erase_if(files, [&](const SnapshotFile& f) { return f.name[0] == kind; });
    return files;
  };
  // Returns a copy in which the files whose name begins with the given letter are handed to
  // change, which edits their bytes in place.
  auto changed = [&](char kind, auto change) {
    auto files = whole;
    for (auto& f : files)
      if (f.name[0] == kind) change(f.bytes);
    return files;
  };
  struct Case {
    const char* what;
    std::vector<SnapshotFile> files;
  };
  const Case cases[] = {
      {"every file", whole},
      {"no results", without('K')},
      {"no win odds (and so no results)", without('Z')},
      {"a trio file cut short", changed('Y', [](std::string& b) { b.resize(b.size() / 3); })},
      {"a quinella file with its odds not yet written",
       changed('U', [](std::string& b) { std::fill(b.begin() + 200, b.end(), '\0'); })},
      {"a win file longer than its record", changed('Z', [](std::string& b) { b += "tail"; })},
      {"a name that is no file name", {{"../Zo-571.jra", whole.back().bytes}}},
  };
  // Both values of patType are run, because RaceFolders passes it to both loaders.
  for (int patType : {0, 1}) {
    for (const Case& c : cases) {
      HistoryFolder folder("snapshot_race");
      for (const auto& f : c.files)
        if (f.name.find('/') == std::string::npos) WriteWhole(folder.Path() / f.name, f.bytes);
      RaceState fromFolder, fromSnapshot;
      // Only the first folder is real; the second path does not exist.
      const RaceFolders folders{folder.Path().string() + "/", "/nonexistent/", patType};
      LoadRace(fromFolder, "571", false, folders);
      // The snapshot load is given no real folder, so everything it fills must come from c.files.
      LoadSnapshotRace(fromSnapshot, OddsSnapshot{{1, "19991023", "571", "15:20", 0}, c.files},
                       RaceFolders{"/nonexistent/", "/nonexistent/", patType});
      ExpectSameReaders(fromFolder, fromSnapshot, c.what);
    }
  }
  // And the live folder is not where the snapshot was read from.
  RaceState state;
  LoadSnapshotRace(state, OddsSnapshot{{1, "19991023", "571", "15:20", 0}, whole},
                   RaceFolders{"/nonexistent/", "/nonexistent/", 0});
  EXPECT_TRUE(state.WakLoaded && state.Fuk3Loaded && state.SeiLoaded);
}

}  // namespace
}  // namespace tw
