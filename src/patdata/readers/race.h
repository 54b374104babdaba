#pragma once
// One race loaded into the current readers.
#include <memory>
#include <string>

#include "patdata/readers/pat_flags.h"
#include "patdata/readers/pden.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/ptkg.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"
#include "patdata/readers/uma_reader.h"

namespace tw {

// The current readers of the race being shown, their flags (inherited: state.WakLoaded,
// state.RunnerCount) and its key. A new state holds blank readers of PAT type 0.
struct RaceState : PatFlags {
  RaceState();

  std::unique_ptr<pDen> CurDen;
  std::unique_ptr<pTkg> CurTkg;
  std::unique_ptr<pWak> CurWak;
  std::unique_ptr<UmaReader> CurUma;   // pUma98 or pUma95
  std::unique_ptr<pTan50> CurTan;
  std::unique_ptr<pFuk3> CurFuk3;
  std::unique_ptr<SeiReader> CurSei;   // pSei50, pSei98 or pSei95
  std::string RaceKey;
};

// The settings race loading reads. Folders end with "/".
struct RaceFolders {
  std::string OddsDir;
  std::string SaveDir;
  int PatType = 0;  // 0 v50, 1 Win 98/95, 2 Win 95
};

// Fresh readers for a PAT type (0: pUma98 + pSei50, 1: pUma98 + pSei98, 2: pUma95 + pSei95;
// any other value is taken as 0).
void CreateReaders(RaceState& state, int patType);

// Live file name: OddsDir + prefix + key + ".jra" ("De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-", "Ks-").
std::string LiveFileName(const RaceFolders& folders, const std::string& prefix, const std::string& key);
// Saved file name: SaveDir + "Tmp/" + key + extension (".den", ".tkg", ".wak", ".uma", ".sei",
// ".tan", ".fk3").
std::string SavedFileName(const RaceFolders& folders, const std::string& key, const std::string& extension);

// Creates new readers and loads the race's files, live (key of three characters, files in
// OddsDir; the results through CurWak.SeiFile when the win odds were found) or saved (the
// stored race name, files in SaveDir + "Tmp/"). A missing file only leaves its flag false.
// RunnerCount afterwards is the trio file's, else the win file's, else the race card's.
// Sets state.RaceKey to key.
void LoadRace(RaceState& state, const std::string& key, bool saved, const RaceFolders& folders);

}  // namespace tw
