#pragma once
// PAT files of one race for ledger tests, written by the fixture writer: its win odds (ten
// runners, horse 10 scratched) and, when asked, its results file naming a race of choice.
//   win 3 pays 210; place 3, 7, 5 pay 110, 230, 180; quinella 3-7 pays 1,050; exacta 3>7 pays 1,720.
#include <filesystem>
#include <string>

#include "fixture/writer.h"
#include "patdata/readers/pat_flags.h"
#include "patdata/readers/pwak.h"

namespace tw::test {

inline nlohmann::json RaceHeaderFields(int race) {
  return {{"Year", "2024"}, {"Month", "05"}, {"Day", "26"}, {"Baba", "東京"},
          {"Kaiji", "2"},   {"Nichi", "9"},  {"Race", race}};
}

// Writes "Zo-" + key + ".jra" for race into folder and, when resultsRace is not 0, its "Ks-"
// results file (PAT type 0) naming resultsRace.
inline void WriteRaceFiles(const std::filesystem::path& folder, const std::string& key, int race, int resultsRace) {
  nlohmann::json wak = RaceHeaderFields(race);
  wak["Tosu"] = 10;
  wak["Tan"] = {"  3.4", "  5.0", "  2.1", " 10.0", "  8.8", " 20.0", "  6.5", " 30.0", " 40.0", "ﾄﾘｹｼ"};
  const std::filesystem::path zo =
      fixture::WriteDescriptionFile({{"kind", "Zo"}, {"file", "Zo-" + key + ".jra"}, {"fields", wak}}, folder);
  if (resultsRace == 0) return;
  PatFlags flags;
  pWak reader;
  reader.Pat_Wak(zo.string(), flags);
  nlohmann::json sei = RaceHeaderFields(resultsRace);
  sei["Tan"] = {" 3"};
  sei["TanHaito"] = {"210"};
  sei["Fuk"] = {" 3", " 7", " 5"};
  sei["FukHaito"] = {"110", "230", "180"};
  sei["UmaRen"] = {"03-07"};
  sei["UmaHaito"] = {"1,050"};
  sei["UmaTan"] = {"03-07"};
  sei["UmaTanHaito"] = {"1,720"};
  fixture::WriteDescriptionFile(
      {{"kind", "Ks"}, {"version", "50"}, {"file", "Ks-" + reader.SeiFile() + ".jra"}, {"fields", sei}}, folder);
}

}  // namespace tw::test
