#include "patdata/readers/race.h"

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
  return !key.empty() && key.find('/') == std::string::npos && key.find('\0') == std::string::npos &&
         key != "." && key != "..";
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
  if (!IsFileNamePart(key)) {
    // Nothing can be read under such a key; every kind counts as missing.
    state.DenLoaded = state.TkgLoaded = state.WakLoaded = state.UmaLoaded = false;
    state.TanLoaded = state.Fuk3Loaded = false;
    return;
  }
  if (saved) {
    state.CurDen->Pat_den(SavedFileName(folders, key, ".den"), state);
    state.CurTkg->Pat_Tkg(SavedFileName(folders, key, ".tkg"), state);
    state.CurWak->Pat_Wak(SavedFileName(folders, key, ".wak"), state);
    state.CurUma->Pat_Uma(SavedFileName(folders, key, ".uma"), state);
    state.CurSei->Pat_Sei(SavedFileName(folders, key, ".sei"), state);
    state.CurTan->Pat_Uma(SavedFileName(folders, key, ".tan"), state);
    state.CurFuk3->Pat_Uma(SavedFileName(folders, key, ".fk3"), state);
    return;
  }
  state.CurDen->Pat_den(LiveFileName(folders, "De-", key), state);
  state.CurTkg->Pat_Tkg(LiveFileName(folders, "Ut-", key), state);
  state.CurWak->Pat_Wak(LiveFileName(folders, "Zo-", key), state);
  state.CurUma->Pat_Uma(LiveFileName(folders, "Uo-", key), state);
  state.CurTan->Pat_Uma(LiveFileName(folders, "So-", key), state);
  state.CurFuk3->Pat_Uma(LiveFileName(folders, "Yo-", key), state);
  if (state.WakLoaded) {
    const std::string seiKey = state.CurWak->SeiFile();
    if (IsPlainKey(seiKey)) state.CurSei->Pat_Sei(LiveFileName(folders, "Ks-", seiKey), state);
  }
}

}  // namespace tw
