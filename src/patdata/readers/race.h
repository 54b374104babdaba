#pragma once
// One race loaded into the current readers.
#include <memory>
#include <string>
#include <vector>

#include "patdata/readers/pat_flags.h"
#include "patdata/readers/pden.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/ptkg.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"
#include "patdata/readers/uma_reader.h"

namespace tw {

// Why a file of a race that is there was not taken.
enum class FileFault {
  Short,    // it ends before its record does
  BadOdds,  // an odds field holds no text (zero bytes not yet written over)
};

// A file of a race that is there but was not read: its kind's flag stays false and its reader
// blank, as for a missing file.
struct IncompleteFile {
  std::string name;  // the file name without its folder: "Uo-52B.jra", "東京２日01.uma"
  FileFault fault = FileFault::Short;
  std::string detail;  // the odds field found wanting ("Odds(12)"); empty for a short file
  bool operator==(const IncompleteFile&) const = default;
};

// The current readers of the race being shown, their flags (inherited: state.WakLoaded,
// state.RunnerCount) and its key. A new state holds blank readers of PAT type 0.
struct RaceState : PatFlags {
  RaceState();

  std::unique_ptr<pDen> CurDen;
  std::unique_ptr<pTkg> CurTkg;
  std::unique_ptr<pWak> CurWak;
  std::unique_ptr<UmaReader> CurUma;  // pUma98 or pUma95
  std::unique_ptr<pTan50> CurTan;
  std::unique_ptr<pFuk3> CurFuk3;
  std::unique_ptr<SeiReader> CurSei;  // pSei50, pSei98 or pSei95
  std::string RaceKey;
  // The files of the last load that were there but incomplete, in load order.
  std::vector<IncompleteFile> IncompleteFiles;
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
// stored race name, files in SaveDir + "Tmp/"). A missing file only leaves its flag false. So
// does an incomplete one, which is listed in state.IncompleteFiles: a file shorter than its
// record, or an odds file with an odds field that holds no text, such as the zero bytes of a
// file written at full length before its odds (OddsHeader::CheckOddsFields). RunnerCount afterwards is the trio file's,
// else the win file's, else the race card's, of the files taken. Sets state.RaceKey to key.
void LoadRace(RaceState& state, const std::string& key, bool saved, const RaceFolders& folders);

}  // namespace tw
