/*
 * Tests LoadRace, which fills a RaceState with the readers of one race. The tests cover how file
 * names are built from the key for live and saved races, and which reader classes each PAT type
 * selects. They also cover the order in which files supply the runner count, resetting readers and
 * flags when a file is gone on reload, and case-insensitive names. Further tests reject keys that
 * would name a file outside the folder, list cut-short or unwritten files in IncompleteFiles, and
 * read every whole file of the demo day and of generated days.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "fixture/day_generator.h"
#include "fixture/writer.h"
#include "patdata/readers/race.h"
#include "race_files.h"

namespace tw {
namespace {

using nlohmann::json;
using testing::RaceRecords;
using testing::TempFolder;

// The six per-race file prefixes; the results file "Ks-" is named through the win odds, not by the
// race key, so it is written separately.
const char* const kPrefixes[] = {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-"};

// The second folder is a path that does not exist, so all seven files, results included, must come
// from the first folder for a live key.
TEST(LoadRace, LiveKeyReadsEveryFileAndTheResultsThroughSeiFile) {
  for (int patType : {0, 1, 2}) {
    TempFolder dir;
    auto records = RaceRecords(patType, 16);
    for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
    dir.Write("Ks-5942B.jra", records["Ks-"]);
    RaceState state;
    LoadRace(state, "52B", false, RaceFolders{dir.Dir(), "/nonexistent/", patType});
    EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
                state.Fuk3Loaded && state.SeiLoaded)
        << patType;
    EXPECT_EQ(state.RunnerCount, 16);
    EXPECT_EQ(state.RaceKey, "52B");
    // The results key is read from the win odds record, and it names the results file written just
    // above.
    EXPECT_EQ(state.CurWak->SeiFile(), "5942B");
    EXPECT_EQ(state.CurSei->TanHaito(1), "260");
    // Win numbers keep their two-byte field: " 2".
    EXPECT_EQ(state.CurSei->Tan(1), " 2");
    EXPECT_EQ(state.CurUma->UmaRen(1), "01-02");
    EXPECT_EQ(state.CurTan->UmaRen(16), "02-01");
    EXPECT_EQ(state.CurFuk3->UmaRen(1), "01-02-03");
    EXPECT_EQ(state.CurDen->Uma(16), "16");
    EXPECT_EQ(state.CurTkg->Minarai(3), "▲");
    // The classes chosen by the PAT type.
    EXPECT_EQ(dynamic_cast<pUma95*>(state.CurUma.get()) != nullptr, patType == 2);
    EXPECT_EQ(dynamic_cast<pSei50*>(state.CurSei.get()) != nullptr, patType == 0);
    EXPECT_EQ(dynamic_cast<pSei98*>(state.CurSei.get()) != nullptr, patType == 1);
    EXPECT_EQ(dynamic_cast<pSei95*>(state.CurSei.get()) != nullptr, patType == 2);
    // Only the pUma95 reader of PAT type 2 has no wide odds.
    EXPECT_EQ(state.CurUma->WideL(1).empty(), patType == 2);
  }
}

// The overrides give each file its own runner count text: 10 in the race card, 11 in the win odds,
// 12 in the trio odds. Removing files one by one shows which source wins. The same state is
// reused, so each reload must replace the count, not keep the previous one.
TEST(LoadRace, RunnerCountPrecedenceTrioThenWinThenRaceCard) {
  TempFolder dir;
  auto records = RaceRecords(0, 12, {{"De-", "10"}, {"Zo-", "11"}, {"Yo-", "12"}});
  const RaceFolders folders{dir.Dir(), dir.Dir(), 0};
  for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
  RaceState state;
  LoadRace(state, "52B", false, folders);
  EXPECT_EQ(state.RunnerCount, 12);
  std::filesystem::remove(dir.Dir() + "Yo-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.Fuk3Loaded);
  EXPECT_EQ(state.RunnerCount, 11);
  std::filesystem::remove(dir.Dir() + "Zo-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.WakLoaded);
  EXPECT_EQ(state.RunnerCount, 10);
}

// With the win odds and race card gone, the results file is still on disk but cannot be named, and
// both removed readers must be blank rather than keep the first load's data.
TEST(LoadRace, NoWinOddsMeansNoResultsAndFreshReaders) {
  TempFolder dir;
  auto records = RaceRecords(1, 10);
  const RaceFolders folders{dir.Dir(), dir.Dir(), 1};
  for (const char* p : kPrefixes) dir.Write(std::string(p) + "52B.jra", records[p]);
  dir.Write("Ks-5942B.jra", records["Ks-"]);
  RaceState state;
  LoadRace(state, "52B", false, folders);
  ASSERT_TRUE(state.SeiLoaded);
  std::filesystem::remove(dir.Dir() + "Zo-52B.jra");
  std::filesystem::remove(dir.Dir() + "De-52B.jra");
  LoadRace(state, "52B", false, folders);
  EXPECT_FALSE(state.WakLoaded);
  EXPECT_FALSE(state.SeiLoaded);  // the results file exists but is named through the win odds
  EXPECT_FALSE(state.DenLoaded);
  EXPECT_EQ(state.CurDen->Racemei(), "");  // never data of the previous load
  EXPECT_EQ(state.CurSei->TanHaito(1), "");
  EXPECT_TRUE(state.UmaLoaded);
}

// A saved key names seven files key + extension in the "Tmp" subfolder of the second folder; the
// first folder is never looked at.
TEST(LoadRace, SavedKeyReadsSevenExtensionsFromTmp) {
  TempFolder dir;
  auto records = RaceRecords(2, 9);
  const std::string key = "東京２日01";
  const std::map<std::string, std::string> ext = {{"De-", ".den"}, {"Ut-", ".tkg"}, {"Zo-", ".wak"}, {"Uo-", ".uma"},
                                                  {"So-", ".tan"}, {"Yo-", ".fk3"}, {"Ks-", ".sei"}};
  for (const auto& [prefix, e] : ext) dir.Write("save/Tmp/" + key + e, records[prefix]);
  RaceState state;
  LoadRace(state, key, true, RaceFolders{dir.Dir() + "odds/", dir.Dir() + "save/", 2});
  EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
              state.Fuk3Loaded && state.SeiLoaded);
  EXPECT_EQ(state.RunnerCount, 9);
  EXPECT_EQ(state.RaceKey, key);
  EXPECT_EQ(state.CurSei->TanHaito(1), "260");
  // SavedFileName joins the second folder, "Tmp/", the key and the extension; LiveFileName joins
  // the first folder, the prefix, the key and ".jra".
  EXPECT_EQ(SavedFileName(RaceFolders{"", "/s/", 0}, key, ".den"), "/s/Tmp/東京２日01.den");
  EXPECT_EQ(LiveFileName(RaceFolders{"/o/", "", 0}, "Ks-", "5942B"), "/o/Ks-5942B.jra");
}

TEST(LoadRace, FileNamesMatchIgnoringCase) {
  TempFolder dir;
  auto records = RaceRecords(0, 8);
  for (const char* p : kPrefixes) {
    std::string name = std::string(p) + "52b.JRA";
    // Race files get upper-case names and the results file lower-case, while the key stays "52B".
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    dir.Write(name, records[p]);
  }
  dir.Write("ks-5942b.jra", records["Ks-"]);
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), 0});
  EXPECT_TRUE(state.DenLoaded && state.WakLoaded && state.Fuk3Loaded && state.SeiLoaded);
}

// A results key taken from a damaged win odds record holds a "/". The file it would name, inside a
// subfolder, must not be read. The keys in the loop, which climb out of the folder or are empty,
// must not load the win odds either.
TEST(LoadRace, DamagedResultsKeyNeverNamesAFileOutsideTheFolder) {
  TempFolder dir;
  auto records = RaceRecords(0, 8);
  std::string wak = records["Zo-"];
  // Position 37 is the meeting field, the same one PutOddsHeader fills with "04".
  testing::Put(wak, 37, "0/");  // meeting field whose last character is a separator
  dir.Write("Zo-52B.jra", wak);
  dir.Write("Ks-59/2B.jra", records["Ks-"]);  // would be reached through a folder "Ks-59"
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{dir.Dir(), dir.Dir(), 0});
  EXPECT_TRUE(state.WakLoaded);
  EXPECT_EQ(state.CurWak->SeiFile(), "59/2B");
  EXPECT_FALSE(state.SeiLoaded);
  for (const char* key : {"../52B", "", ".."}) {
    LoadRace(state, key, false, RaceFolders{dir.Dir(), dir.Dir(), 0});
    EXPECT_FALSE(state.WakLoaded) << key;
  }
}

// A small live race of PAT type 0: Tokyo 1999-05-02, meeting 1, day 1, race 1 (key "511", results
// "Ks-59111.jra"), four runners of which number 4 is scratched.
std::vector<json> SmallRace() {
  // Race fields shared by every file of the small race; card adds them to a file's own fields,
  // odds adds them together with the runner count and the odds time.
  const json race = {{"Year", "1999"}, {"Month", "05"}, {"Day", "02"}, {"Baba", "東京"},
                     {"Kaiji", "01"},  {"Nichi", "01"}, {"Race", "01"}};
  auto card = [&](json fields) {
    fields.update(race);
    return fields;
  };
  auto odds = [&](json fields) {
    fields.update(race);
    fields.update({{"Tosu", 4}, {"OddsHour", "10"}, {"OddsMinute", "15"}});
    return fields;
  };
  // One description per file: kind, file name and fields. The win, place and bracket record and
  // the results record carry the reader version their layout follows.
  return {
      {{"kind", "De"},
       {"file", "De-511.jra"},
       {"fields", card({{"Tosu", 4}, {"Uma", {1, 2, 3, 4}}, {"Bamei", {"サクラ", "ツバキ", "モミジ", "カエデ"}}})}},
      {{"kind", "Ut"}, {"file", "Ut-511.jra"}, {"fields", card({{"Tosu", 4}, {"Uma", {1, 2, 3, 4}}})}},
      {{"kind", "Zo"},
       {"file", "Zo-511.jra"},
       {"fields", odds({{"UmaBan", {1, 2, 3, 4}},
                        {"Tan", {"2.1", "3.4", "5.0", "ﾄﾘｹｼ"}},
                        {"FukL", {"1.1", "1.3", "1.6", "ﾄﾘｹｼ"}},
                        {"FukH", {"1.4", "1.9", "2.6", ""}},
                        {"Odds", {"", "4.5", "9.0"}}})}},
      {{"kind", "Uo"},
       {"version", "98"},
       {"file", "Uo-511.jra"},
       {"fields", odds({{"Odds", {"4.2", "6.1", "", "7.7"}}, {"WideL", {"1.5", "2.0"}}, {"WideH", {"1.9", "2.8"}}})}},
      {{"kind", "So"}, {"file", "So-511.jra"}, {"fields", odds({{"Odds", {"8.1", "12.4"}}})}},
      {{"kind", "Yo"}, {"file", "Yo-511.jra"}, {"fields", odds({{"Odds", {"15.3"}}})}},
      {{"kind", "Ks"},
       {"version", "50"},
       {"file", "Ks-59111.jra"},
       {"fields", card({{"Tan", {1}}, {"TanHaito", {210}}})}},
  };
}

// The record of a kind's reader, by file prefix.
const PatRecord& RecordOf(const RaceState& state, const std::string& prefix) {
  // Any prefix not listed falls to the results reader.
  if (prefix == "De-") return state.CurDen->Record();
  if (prefix == "Ut-") return state.CurTkg->Record();
  if (prefix == "Zo-") return state.CurWak->Record();
  if (prefix == "Uo-") return state.CurUma->Record();
  if (prefix == "So-") return state.CurTan->Record();
  if (prefix == "Yo-") return state.CurFuk3->Record();
  return state.CurSei->Record();
}

// Same mapping as RecordOf, for the load flags.
bool FlagOf(const RaceState& state, const std::string& prefix) {
  if (prefix == "De-") return state.DenLoaded;
  if (prefix == "Ut-") return state.TkgLoaded;
  if (prefix == "Zo-") return state.WakLoaded;
  if (prefix == "Uo-") return state.UmaLoaded;
  if (prefix == "So-") return state.TanLoaded;
  if (prefix == "Yo-") return state.Fuk3Loaded;
  return state.SeiLoaded;
}

// A file cut short or still unwritten is not read: its flag stays false and its reader blank, as
// for a missing file, and the load names it; the other files of the race are read as ever.
TEST(LoadRace, AnIncompleteFileIsNotReadAndIsNamed) {
  // Keeps a third of the kind's full record length, so the file ends mid-record.
  auto cutToAThird = [](json& d) { d["length"] = fixture::LayoutOf(d).length / 3; };
  // Header written, the rest of the record still zero bytes.
  auto zeroBody = [](json& d) {
    // Everything from offset 142 to the end of the record is zero bytes; only the header before it
    // is text.
    d["raw"] = json::array({{{"offset", 142}, {"text", std::string(fixture::LayoutOf(d).length - 142, '\0')}}});
  };
  // Header written, no odds yet: a whole file (every field blank is the files' own "no odds").
  auto blankBody = [](json& d) {
    // Drops every odds field and keeps the header, so the body is written as blanks.
    json header = d["fields"];
    for (const char* field : {"UmaBan", "Tan", "FukL", "FukH", "Odds"}) header.erase(field);
    d["fields"] = header;
  };
  struct Case {
    const char* file;
    std::function<void(json&)> spoil;
    std::optional<FileFault> fault;  // none: the file is read
  };
  // Each of the seven files is cut short, and each of the four odds files gets a zero body. A
  // blank win odds body, by contrast, counts as a whole file.
  const Case cases[] = {
      {"De-511.jra", cutToAThird, FileFault::Short},   {"Ut-511.jra", cutToAThird, FileFault::Short},
      {"Zo-511.jra", cutToAThird, FileFault::Short},   {"Uo-511.jra", cutToAThird, FileFault::Short},
      {"So-511.jra", cutToAThird, FileFault::Short},   {"Yo-511.jra", cutToAThird, FileFault::Short},
      {"Ks-59111.jra", cutToAThird, FileFault::Short}, {"Zo-511.jra", zeroBody, FileFault::BadOdds},
      {"Uo-511.jra", zeroBody, FileFault::BadOdds},    {"So-511.jra", zeroBody, FileFault::BadOdds},
      {"Yo-511.jra", zeroBody, FileFault::BadOdds},    {"Zo-511.jra", blankBody, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fault == FileFault::Short     ? " cut to a third"
                                        : c.fault == FileFault::BadOdds ? " with zero bytes after its header"
                                                                        : " with a blank body"));
    TempFolder dir;
    for (json d : SmallRace()) {
      if (d["file"] == c.file) c.spoil(d);
      fixture::WriteDescriptionFile(d, dir.Dir());
    }
    RaceState state;
    // A count that no file holds: the final check for 4 shows the load set it from the files, even
    // with one file spoiled.
    state.RunnerCount = 7;
    LoadRace(state, "511", false, RaceFolders{dir.Dir(), dir.Dir(), 0});

    const std::string prefix = std::string(c.file).substr(0, 3);
    using Listed = std::vector<std::pair<std::string, FileFault>>;
    Listed listed;
    for (const IncompleteFile& file : state.IncompleteFiles) listed.emplace_back(file.name, file.fault);
    // A spoiled file is listed once, with its fault; a whole file leaves the list empty.
    EXPECT_EQ(listed, c.fault ? Listed({{c.file, *c.fault}}) : Listed());
    if (c.fault) {
      EXPECT_FALSE(FlagOf(state, prefix));
      const PatRecord& record = RecordOf(state, prefix);
      // A refused file leaves its reader holding a blank record of the kind's full length.
      EXPECT_EQ(record.Bytes(), std::string(record.Length(), ' '));
    }
    for (const char* other : {"De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-", "Ks-"}) {
      if (other == prefix && c.fault) continue;
      // The results are found through the win odds.
      const bool expected = !(std::string(other) == "Ks-" && prefix == "Zo-" && c.fault);
      EXPECT_EQ(FlagOf(state, other), expected) << other;
    }
    // With the trio or the win odds spoiled, the count comes from the next source in line, and
    // every source here says 4.
    EXPECT_EQ(state.RunnerCount, 4);
    // Popularity ranks of an unread win odds file are 0.
    if (prefix == "Zo-" && c.fault) EXPECT_EQ(state.CurWak->Ninki(1), 0);  // no ranks from an unread file
  }
}

// Every whole file is read: the demo day, and generated days of each PAT type.
TEST(LoadRace, EveryWholeFileOfTheDemoAndOfGeneratedDaysIsRead) {
  // Returns whether the results loaded, so the caller can count the races that have them.
  auto loadsWhole = [](const std::string& folder, int patType, const std::string& key) {
    SCOPED_TRACE(folder + " " + key);
    RaceState state;
    LoadRace(state, key, false, RaceFolders{folder, folder, patType});
    // gtest builds the message only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(state.IncompleteFiles.empty())
        << state.IncompleteFiles.front().name << " " << state.IncompleteFiles.front().detail;
    EXPECT_TRUE(state.DenLoaded && state.TkgLoaded && state.WakLoaded && state.UmaLoaded && state.TanLoaded &&
                state.Fuk3Loaded);
    return state.SeiLoaded;
  };
  int races = 0, results = 0;
  // Every "Zo-" file marks one race; the three characters after the prefix are its key.
  for (const auto& entry : std::filesystem::directory_iterator(TW_DEMO_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Zo-", 0) != 0) continue;
    results += loadsWhole(std::string(TW_DEMO_DIR) + "/", 0, name.substr(3, 3));
    ++races;
  }
  // The demo day holds 24 races, 20 of them with results.
  EXPECT_EQ(races, 24);
  EXPECT_EQ(results, 20);
  for (int patType : {0, 1, 2}) {
    TempFolder dir;
    fixture::DayOptions day;
    day.venues = {9};
    day.patType = patType;
    // Results are written for all twelve races, so every generated race must load them.
    day.resultsUpto = 12;
    day.seed = 20 + static_cast<std::uint64_t>(patType);
    fixture::WriteDay(day, dir.Dir());
    // Race numbers past 9 are written as single letters A to C, after the key's first two
    // characters "91".
    for (const char* race : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"})
      EXPECT_TRUE(loadsWhole(dir.Dir(), patType, std::string("91") + race));
  }
}

// An unknown PAT type gets the same results reader as type 0.
TEST(LoadRace, UnknownPatTypeUsesTheNewestReaders) {
  RaceState state;
  LoadRace(state, "52B", false, RaceFolders{"/nonexistent/", "/nonexistent/", 7});
  EXPECT_NE(dynamic_cast<pSei50*>(state.CurSei.get()), nullptr);
  EXPECT_FALSE(state.WakLoaded);
}

}  // namespace
}  // namespace tw
