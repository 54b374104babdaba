#include "patdata/readers/race.h"

#include <filesystem>

namespace tw {
namespace {

// A results key from a win-odds file is made of record bytes; only letters and digits may go
// into a file name, so a damaged record can never name a file outside the odds folder.
bool IsPlainKey(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// A race key names files inside one folder: no separators, no parent steps.
bool IsFileNamePart(const std::string& key) {
  return !key.empty() && key.find('/') == std::string::npos && key.find('\0') == std::string::npos && key != "." &&
         key != "..";
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Lists a file that its reader left unread because it ends before its record does.
void NoteShort(RaceState& state, const PatRecord& record, const std::string& path) {
  if (record.LastLoad() == RecordLoad::Short) state.IncompleteFiles.push_back({FileNameOf(path), FileFault::Short, {}});
}

// After the load of an odds file: keeps it when every odds field holds text. Otherwise (a file
// written at full length before its odds) it counts as not read: its flag goes
// back to false, its reader to blank and RunnerCount to what it was before the load. Returns
// whether the reader holds the file.
bool KeepSaneOdds(RaceState& state, OddsHeader& reader, bool& loaded, int runnersBefore, const std::string& path) {
  NoteShort(state, reader.Record(), path);
  if (!loaded) return false;
  const OddsFieldsCheck check = reader.CheckOddsFields();
  if (check.sane) return true;
  loaded = false;
  state.RunnerCount = runnersBefore;
  reader.SetRecord({});
  state.IncompleteFiles.push_back({FileNameOf(path), FileFault::BadOdds, check.field});
  return false;
}

}  // namespace

RaceState::RaceState() { CreateReaders(*this, 0); }

void CreateReaders(RaceState& state, int patType) {
  state.CurDen = std::make_unique<pDen>();
  state.CurWak = std::make_unique<pWak>();
  state.CurTkg = std::make_unique<pTkg>();
  state.CurTan = std::make_unique<pTan50>();
  state.CurFuk3 = std::make_unique<pFuk3>();
  switch (patType) {
    case 1:
      state.CurUma = std::make_unique<pUma98>();
      state.CurSei = std::make_unique<pSei98>();
      break;
    case 2:
      state.CurUma = std::make_unique<pUma95>();
      state.CurSei = std::make_unique<pSei95>();
      break;
    default:
      state.CurUma = std::make_unique<pUma98>();
      state.CurSei = std::make_unique<pSei50>();
      break;
  }
}

std::string LiveFileName(const RaceFolders& folders, const std::string& prefix, const std::string& key) {
  return folders.OddsDir + prefix + key + ".jra";
}

std::string SavedFileName(const RaceFolders& folders, const std::string& key, const std::string& extension) {
  return folders.SaveDir + "Tmp/" + key + extension;
}

void LoadRace(RaceState& state, const std::string& key, bool saved, const RaceFolders& folders) {
  state.SeiLoaded = false;
  CreateReaders(state, folders.PatType);
  state.RaceKey = key;
  state.IncompleteFiles.clear();
  if (!IsFileNamePart(key)) {
    // Nothing can be read under such a key; every kind counts as missing.
    state.DenLoaded = state.TkgLoaded = state.WakLoaded = state.UmaLoaded = false;
    state.TanLoaded = state.Fuk3Loaded = false;
    return;
  }
  auto den = [&](const std::string& path) {
    state.CurDen->Pat_den(path, state);
    NoteShort(state, state.CurDen->Record(), path);
  };
  auto tkg = [&](const std::string& path) {
    state.CurTkg->Pat_Tkg(path, state);
    NoteShort(state, state.CurTkg->Record(), path);
  };
  auto wak = [&](const std::string& path) {
    const int runners = state.RunnerCount;
    state.CurWak->Pat_Wak(path, state);
    if (!KeepSaneOdds(state, *state.CurWak, state.WakLoaded, runners, path)) state.CurWak->ComputeRanks(0);
  };
  auto uma = [&](const std::string& path) {
    state.CurUma->Pat_Uma(path, state);
    KeepSaneOdds(state, *state.CurUma, state.UmaLoaded, state.RunnerCount, path);
  };
  auto tan = [&](const std::string& path) {
    state.CurTan->Pat_Uma(path, state);
    KeepSaneOdds(state, *state.CurTan, state.TanLoaded, state.RunnerCount, path);
  };
  auto fuk3 = [&](const std::string& path) {
    const int runners = state.RunnerCount;
    state.CurFuk3->Pat_Uma(path, state);
    KeepSaneOdds(state, *state.CurFuk3, state.Fuk3Loaded, runners, path);
  };
  auto sei = [&](const std::string& path) {
    state.CurSei->Pat_Sei(path, state);
    NoteShort(state, state.CurSei->Record(), path);
  };
  if (saved) {
    den(SavedFileName(folders, key, ".den"));
    tkg(SavedFileName(folders, key, ".tkg"));
    wak(SavedFileName(folders, key, ".wak"));
    uma(SavedFileName(folders, key, ".uma"));
    sei(SavedFileName(folders, key, ".sei"));
    tan(SavedFileName(folders, key, ".tan"));
    fuk3(SavedFileName(folders, key, ".fk3"));
    return;
  }
  den(LiveFileName(folders, "De-", key));
  tkg(LiveFileName(folders, "Ut-", key));
  wak(LiveFileName(folders, "Zo-", key));
  uma(LiveFileName(folders, "Uo-", key));
  tan(LiveFileName(folders, "So-", key));
  fuk3(LiveFileName(folders, "Yo-", key));
  if (state.WakLoaded) {
    const std::string seiKey = state.CurWak->SeiFile();
    if (IsPlainKey(seiKey)) sei(LiveFileName(folders, "Ks-", seiKey));
  }
}

}  // namespace tw
