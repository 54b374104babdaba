/*
 * Tests the day-verification batch end to end over the demo day: reading races from the PAT
 * folder, from an unpacked or in-memory archive, and from a folder of saved archives, then
 * checking the reports, the report window, the season totals and the VORN export. Each test builds
 * a BatchRunner from RaceFolders, fills its BatchTable with one of the RunBatch* calls or
 * StartBatch, and then compares records or reports with figures recomputed from the demo
 * generator's day.json. Tests that change files copy the demo into a TempDir first, so the shared
 * demo folder is only read. Fake dialogs, progress and shell record the calls the code makes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <tuple>

#include "analysis/prediction/prediction_model.h"
#include "analysis/verification/report_format.h"
#include "analysis/verification/season.h"
#include "patdata/combination/combination.h"
#include "patdata/meetings/meetings.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_progress.h"
#include "platform/fake/fake_shell.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/lzh/lzh_writer.h"
#include "windows/day_verification/day_verification_commands.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Demo day under the source tree; the tests only read it, and any test that needs altered files
// works on a copy.
const fs::path kDemo = fs::path(TW_SOURCE_DIR) / "data" / "demo";

// Scratch folder for one test, removed again when the object goes out of scope.
class TempDir {
 public:
  TempDir() {
    // The process id and the test name keep runs of different tests, and parallel test processes,
    // out of each other's folders.
    path_ = fs::temp_directory_path() / ("tw_pred_batch_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier crashed run may have left, so CopyDemo's copy_file calls do not meet
    // existing files.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Folder strings in these tests always end with a slash, as kDemo.string() + "/" does.
  std::string dir() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// Reads the meetings named in the report files of the folder and turns them into the list the
// batch runs over; the demo gives two meetings.
std::vector<BatchMeeting> DemoMeetings(const std::string& folder) {
  MeetingTable table;
  LoadMeetingsFromReports(table, folder);
  return BatchMeetingsOf(table);
}

// PatType is fixed at 0 in every test; the save folder is empty unless a test reads from archives.
RaceFolders Folders(const std::string& oddsDir, const std::string& saveDir = "") {
  RaceFolders f;
  f.OddsDir = oddsDir;
  f.SaveDir = saveDir;
  f.PatType = 0;
  return f;
}

nlohmann::json DemoDay() {
  std::ifstream in(kDemo / "day.json");
  return nlohmann::json::parse(in);
}

// The day's races in batch order (meeting by meeting, race 1 to 12), from the generator's summary.
std::vector<nlohmann::json> DayRaces() {
  std::vector<nlohmann::json> races;
  const nlohmann::json day = DemoDay();
  for (const auto& meeting : day["meetings"])
    for (const auto& race : meeting["races"]) races.push_back(race);
  return races;
}

// Flat copy of the demo files only; copy_file throws if a target already exists, so the target
// must be fresh.
void CopyDemo(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(kDemo)) fs::copy_file(entry.path(), to / entry.path().filename());
}

// Two meetings of 12 races give the 24 records checked here.
TEST(BatchFromPat, DemoDayRecordsEveryRace) {
  const std::string demo = kDemo.string() + "/";
  const auto meetings = DemoMeetings(demo);
  ASSERT_EQ(meetings.size(), 2u);
  BatchRunner runner(Folders(demo));
  FakeProgress progress;
  runner.RunBatchFromPat(BatchModel::Hon, meetings, &progress);
  const BatchTable& table = runner.Table();
  ASSERT_EQ(table.BatchCount(), 24);
  EXPECT_EQ(table.BatchDateFile, "19991024");
  EXPECT_EQ(table.Records[0].Venue, "東京");
  // Only the first record of each meeting carries the date header; the next record's header stays
  // empty.
  EXPECT_EQ(table.Records[0].DateHeader, "東京 1999年  4回  7日目 10月 24日(日) [0000]");
  EXPECT_EQ(table.Records[1].DateHeader, "");
  // Records 0 to 11 are the first meeting, so record 12 opens the second.
  EXPECT_EQ(table.Records[12].Venue, "京都");
  EXPECT_EQ(table.Records[9].RaceNo, "10");
  // Race numbers are two characters wide and right-aligned: race 1 is " 1", race 10 is "10".
  EXPECT_EQ(table.Records[0].RaceNo, " 1");
  const auto races = DayRaces();
  for (int i = 0; i < 24; ++i) {
    const BatchRecord& rec = table.Records[i];
    EXPECT_TRUE(rec.Stored);
    EXPECT_EQ(rec.DayMark, "1");
    EXPECT_TRUE(rec.Predicted) << i;
    EXPECT_TRUE(rec.HasQuinella) << i;
    EXPECT_EQ(rec.Runners, races[i]["runners"].get<int>()) << i;
    // A result is expected only when the generator gave a finishing order and the race is 10 or
    // below; over the day this gives the 20 result races checked in the next test.
    EXPECT_EQ(rec.HasResults, races[i].contains("order") && races[i]["race"].get<int>() <= 10) << i;
    EXPECT_FALSE(rec.PickUmaRen[0].empty()) << i;
    EXPECT_FALSE(rec.PickQuinellaOdds[0].empty()) << i;
    // Six axis win odds are kept for every race.
    EXPECT_EQ(rec.AxisWinOdds.size(), 6u) << i;
  }
  // Progress is opened first, gets one label, one value per race ending at 24, and is closed last.
  EXPECT_EQ(progress.calls.front(), "Open");
  EXPECT_EQ(progress.maximum, 24);
  EXPECT_EQ(progress.labels, std::vector<std::string>{"処理中"});
  EXPECT_EQ(progress.values.size(), 24u);
  EXPECT_EQ(progress.values.back(), 24);
  EXPECT_EQ(progress.calls.back(), "Close");
}

// The report's hits and payouts, recomputed from the generator's finishing orders and payouts.
TEST(BatchFromPat, DemoDayReportsAgreeWithTheDaysResults) {
  const std::string demo = kDemo.string() + "/";
  const auto races = DayRaces();
  // Both prediction models are checked against the same results; a null progress is accepted.
  for (BatchModel model : {BatchModel::Hon, BatchModel::Ana}) {
    BatchRunner runner(Folders(demo));
    runner.RunBatchFromPat(model, DemoMeetings(demo), nullptr);
    const BatchTable& table = runner.Table();
    ASSERT_EQ(table.BatchCount(), 24);
    // Hits and payouts summed here from the picks and the generator's payouts are what the reports
    // must total.
    long long quinellaPay = 0, quinellaHits = 0, exactaPay = 0, exactaHits = 0, trioPay = 0, trioHits = 0;
    int resultRaces = 0;
    for (int i = 0; i < 24; ++i) {
      const BatchRecord& rec = table.Records[i];
      if (!rec.HasResults) continue;
      ++resultRaces;
      const auto& order = races[i]["order"];
      const auto& pay = races[i]["payouts"];
      // The first three horses of the finishing order.
      const int a = order[0], b = order[1], c = order[2];
      EXPECT_EQ(rec.ResUmaRen[0], QuinellaText(a, b)) << i;
      EXPECT_EQ(rec.ResUmaHaito[0], FormatThousands(pay["quinella"].get<long long>())) << i;
      // ExactaText gives "aa>bb"; replacing the character at index 2 turns, for example, 03>11
      // into 03-11, the form the results file uses.
      EXPECT_EQ(rec.ResUmaTan[0], ExactaText(a, b).replace(2, 1, "-")) << i;
      EXPECT_EQ(rec.ResUmaFuk3[0], TrioText(a, b, c)) << i;
      const int n = rec.Runners;
      // Bracket races count their bracket quinella picks and bracket payout under the quinella
      // totals instead of the horse quinella.
      if (rec.IsBracketRace()) {
        // Bracket pair written low then high: horses in brackets 6 and 2 give "2-6".
        const int ba = std::min(BracketOf(a, n), BracketOf(b, n)), bb = std::max(BracketOf(a, n), BracketOf(b, n));
        const std::string bracket = std::to_string(ba) + "-" + std::to_string(bb);
        EXPECT_EQ(rec.ResWakRen[0], bracket) << i;
        for (const std::string& pick : rec.PickWakRen)
          if (pick == bracket) quinellaPay += pay["bracket"].get<long long>(), ++quinellaHits;
      } else {
        for (const std::string& pick : rec.PickUmaRen)
          if (pick == QuinellaText(a, b)) quinellaPay += pay["quinella"].get<long long>(), ++quinellaHits;
      }
      for (const std::string& pick : rec.PickUmaTan)
        if (pick == ExactaText(a, b)) exactaPay += pay["exacta"].get<long long>(), ++exactaHits;
      for (const std::string& pick : rec.PickUmaFuk3)
        if (pick == TrioText(a, b, c)) trioPay += pay["trio"].get<long long>(), ++trioHits;
    }
    EXPECT_EQ(resultRaces, 20);

    // The second argument of ShowQuinellaReport and ShowExactaTrioReport chooses the report within
    // the kind: 0 exacta and 1 trio here.
    const BatchReport quinella = ShowQuinellaReport(table, 0);
    ASSERT_EQ(quinella.groups.size(), 2u);
    EXPECT_EQ(quinella.groups[0].venue, "東京");
    EXPECT_EQ(quinella.groups[1].venue, "京都");
    EXPECT_EQ(quinella.totals.races, 20);
    EXPECT_EQ(quinella.totals.pay, quinellaPay);
    EXPECT_EQ(quinella.totals.hits, quinellaHits);
    // The first status line gives the hit amount with thousands separators.
    EXPECT_EQ(quinella.status[0], "的中額 " + FormatThousands(quinellaPay));

    // The results file writes the exacta "aa-bb", the picks are "aa>bb": the same ordered pair.
    const BatchReport exacta = ShowExactaTrioReport(table, 0);
    EXPECT_EQ(exacta.totals.races, 20);
    EXPECT_EQ(exacta.totals.pay, exactaPay);
    EXPECT_EQ(exacta.totals.hits, exactaHits);
    const BatchReport trio = ShowExactaTrioReport(table, 1);
    EXPECT_EQ(trio.totals.pay, trioPay);
    EXPECT_EQ(trio.totals.hits, trioHits);
    // The trio purchase total is a whole multiple of 100.
    EXPECT_EQ(trio.totals.purchase % 100, 0);
  }
}

// Odds not yet published: fewer than two runners with win odds. The race is recorded unpredicted
// and the batch goes on with the next race.
TEST(BatchFromPat, UnkeyableRaceIsRecordedAndTheBatchGoesOn) {
  TempDir dir;
  CopyDemo(dir.path());
  // Altered copy of one odds file of the first meeting; its third race (record 2) is the one
  // expected to lose its prediction.
  const fs::path zo = dir.path() / "Zo-573.jra";
  std::string bytes;
  {
    std::ifstream in(zo, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The fixed offsets below only hold for a file of exactly this size, so a changed demo file
  // stops the test here.
  ASSERT_EQ(bytes.size(), 828u);
  // Blanks a five-character field in each fixed-width record for runners 2 to 18, leaving at most
  // one runner with the data the prediction keys on.
  for (int i = 2; i <= 18; ++i) bytes.replace(142 + 18 * (i - 1) + 3, 5, "     ");
  std::ofstream(zo, std::ios::binary | std::ios::trunc) << bytes;

  for (BatchModel model : {BatchModel::Hon, BatchModel::Ana}) {
    BatchRunner runner(Folders(dir.dir()));
    runner.RunBatchFromPat(model, DemoMeetings(dir.dir()), nullptr);
    const BatchTable& table = runner.Table();
    ASSERT_EQ(table.BatchCount(), 24);
    // Only the 本紙予想 run checks that record 2 stays unpredicted with no axis horse; both models
    // must still predict the later races.
    if (model == BatchModel::Hon) {
      EXPECT_FALSE(table.Records[2].Predicted);
      EXPECT_EQ(table.Records[2].AxisHorse, "");
      EXPECT_EQ(table.Records[2].RaceNo, " 3");
    }
    EXPECT_TRUE(table.Records[3].Predicted);
    EXPECT_TRUE(table.Records[23].Predicted);
  }
}

TEST(BatchFromPat, MissingFilesSkipTheRace) {
  TempDir dir;
  CopyDemo(dir.path());
  // Without this odds file the first meeting's race 5 is dropped, so record 4 holds race 6 and the
  // day has 23 records.
  fs::remove(dir.path() / "Zo-575.jra");
  fs::remove(dir.path() / "Ks-89471.jra");
  fs::remove(dir.path() / "Uo-873.jra");
  BatchRunner runner(Folders(dir.dir()));
  runner.RunBatchFromPat(BatchModel::Ana, DemoMeetings(dir.dir()), nullptr);
  const BatchTable& table = runner.Table();
  // The other two removed files leave their races in the table: one loses its results, the other
  // its quinella odds.
  ASSERT_EQ(table.BatchCount(), 23);
  EXPECT_EQ(table.Records[4].RaceNo, " 6");
  // After the dropped race the first meeting holds 11 records, so the second meeting starts at
  // index 11.
  EXPECT_FALSE(table.Records[11].HasResults);  // 京都 race 1: no results file
  // 馬の穴 on a field of nine or more without quinella odds cannot predict (京都 race 3, 17 runners).
  EXPECT_EQ(table.Records[13].RaceNo, " 3");
  ASSERT_GE(table.Records[13].Runners, 9);
  EXPECT_FALSE(table.Records[13].Predicted);
  EXPECT_FALSE(table.Records[13].HasQuinella);
  // The neighbouring races of the second meeting are still predicted, so the failure is confined
  // to race 3.
  EXPECT_TRUE(table.Records[12].Predicted);
  EXPECT_TRUE(table.Records[14].Predicted);
}

TEST(BatchFromPat, EmptyDayGivesAnEmptyTable) {
  TempDir dir;
  BatchRunner runner(Folders(dir.dir()));
  // Meeting codes with no files in an empty folder give no race at all.
  runner.RunBatchFromPat(BatchModel::Hon, {{"51", "1"}, {"81", "1"}}, nullptr);
  EXPECT_EQ(runner.Table().BatchCount(), 0);
  const BatchReport report = ShowQuinellaReport(runner.Table(), 0);
  // Even with no records the detail grid keeps its one header row.
  EXPECT_EQ(report.detail.RowCount(), 1);
}

TEST(BatchFromPat, TableStopsAtNinetyNineRecords) {
  const std::string demo = kDemo.string() + "/";
  std::vector<BatchMeeting> meetings;
  // Ten meetings of 12 races would give 120 records; the table keeps only 99.
  for (int i = 0; i < 5; ++i)
    for (const auto& m : DemoMeetings(demo)) meetings.push_back(m);
  BatchRunner runner(Folders(demo));
  runner.RunBatchFromPat(BatchModel::Hon, meetings, nullptr);
  EXPECT_EQ(runner.Table().BatchCount(), 99);
}

// The unpacked archive: the stored names of Part saving ("東京７日01.wak" ...).
void UnpackDemoMeeting(const fs::path& tmp, const std::string& venue, const std::string& code) {
  fs::create_directories(tmp);
  const std::pair<const char*, const char*> kinds[] = {
      {"Zo-", ".wak"}, {"Uo-", ".uma"}, {"So-", ".tan"}, {"Yo-", ".fk3"}, {"De-", ".den"}};
  for (int r = 1; r <= 12; ++r) {
    // Race 3 becomes "03", race 11 stays "11".
    const std::string two = r < 10 ? "0" + std::to_string(r) : std::to_string(r);
    for (const auto& [prefix, ext] : kinds)
      fs::copy_file(kDemo / (std::string(prefix) + code + "7" + RaceDigit(r) + ".jra"),
                    tmp / fs::u8path(venue + "７日" + two + ext));
    // The results file exists only for races with results, so only those get a .sei entry.
    const fs::path sei = kDemo / ("Ks-" + code + "947" + RaceDigit(r) + ".jra");
    if (fs::exists(sei)) fs::copy_file(sei, tmp / fs::u8path(venue + "７日" + two + ".sei"));
  }
}

TEST(BatchFromArchive, ReadsTheRacesOfTheUnpackedDay) {
  TempDir dir;
  UnpackDemoMeeting(dir.path() / "Tmp", "東京", "5");
  // The key prefix is taken from the stored names in the Tmp folder under the save folder.
  EXPECT_EQ(ArchiveKeyPrefix(dir.dir() + "Tmp/"), "東京７日");
  // Only the save folder is given; the runner reads the unpacked files from its Tmp sub-folder.
  BatchRunner runner(Folders("", dir.dir()));
  runner.RunBatchFromUnpackedArchive(BatchModel::Hon);
  const BatchTable& table = runner.Table();
  ASSERT_EQ(table.BatchCount(), 12);
  EXPECT_EQ(table.BatchDateFile, "19991024");
  for (const BatchRecord& rec : table.Records) {
    EXPECT_EQ(rec.DayMark, "1");
    EXPECT_EQ(rec.Venue, "東京");
    EXPECT_TRUE(rec.Predicted);
  }
  EXPECT_TRUE(table.Records[9].HasResults);
  // Race 11 has no results file in the demo, so it has no results while race 10 does.
  EXPECT_FALSE(table.Records[10].HasResults);

  // The same races from the PAT folder give the same records.
  BatchRunner live(Folders(kDemo.string() + "/"));
  // Meeting code "57" is the PAT counterpart of the unpacked 東京 day; picks and results must match
  // record for record.
  live.RunBatchFromPat(BatchModel::Hon, {{"57", "1"}}, nullptr);
  ASSERT_EQ(live.Table().BatchCount(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(live.Table().Records[i].PickUmaRen, table.Records[i].PickUmaRen) << i;
    EXPECT_EQ(live.Table().Records[i].ResUmaRen, table.Records[i].ResUmaRen) << i;
  }
}

TEST(BatchFromArchive, NoWakFileGivesNoRace) {
  TempDir dir;
  fs::create_directories(dir.path() / "Tmp");
  std::ofstream(dir.path() / "Tmp" / "readme.txt") << "x";
  BatchRunner runner(Folders("", dir.dir()));
  runner.RunBatchFromUnpackedArchive(BatchModel::Ana);
  EXPECT_EQ(runner.Table().BatchCount(), 0);
}

TEST(StartBatch, ArchiveSourceAsksForAFileAndCancelChangesNothing) {
  TempDir dir;
  BatchRunner runner(Folders(kDemo.string() + "/", dir.dir()));
  // Fills the table first, so the cancelled start below can be seen to leave these 12 records
  // alone.
  runner.RunBatchFromPat(BatchModel::Hon, {{"57", "1"}}, nullptr);
  FakeDialogs dialogs;
  BatchSources sources;
  sources.dialogs = &dialogs;
  int extracted = 0;
  // Counts extractions and puts a 京都 day into Tmp as if the chosen archive had been unpacked.
  sources.extract = [&](const std::string&) {
    ++extracted;
    UnpackDemoMeeting(dir.path() / "Tmp", "京都", "8");
    return ArchiveResult{};
  };
  DayVerificationContent window;
  // Source 1 asks for an archive; with no queued answer the fake dialog is cancelled, and neither
  // the window nor the table changes.
  EXPECT_FALSE(StartBatch(runner, BatchModel::Ana, 1, ReportKind::Trio, sources, window));
  EXPECT_FALSE(window.shown);
  EXPECT_EQ(runner.Table().BatchCount(), 12);
  ASSERT_EQ(dialogs.openFileRequests.size(), 1u);
  EXPECT_EQ(dialogs.openFileRequests[0].title, "ファイルを開く");
  // The open dialog starts in the save folder.
  EXPECT_EQ(dialogs.openFileRequests[0].startFolder, dir.dir());
  EXPECT_EQ(extracted, 0);

  // Queued answer for the next open dialog.
  dialogs.openFileAnswers.push_back(dir.dir() + "京都19991024.lzh");
  EXPECT_TRUE(StartBatch(runner, BatchModel::Ana, 1, ReportKind::Trio, sources, window));
  EXPECT_EQ(extracted, 1);
  EXPECT_TRUE(window.shown);
  // The window takes the chosen model's caption, and only that model's menu item stays enabled.
  EXPECT_EQ(window.caption, "馬の穴");
  EXPECT_FALSE(window.honMenuEnabled);  // the other model's item is disabled
  EXPECT_TRUE(window.anaMenuEnabled);
  // Header cells of the detail grid: column 11 and column 12 follow the model and report kind.
  EXPECT_EQ(window.report.detail.Cell(0, 11).text, "軸人気");
  EXPECT_EQ(window.report.detail.Cell(0, 12).text, "３連複");
  EXPECT_EQ(runner.Table().Records[0].Venue, "京都");
  EXPECT_EQ(window.report.groups.size(), 1u);

  // An archive that cannot be unpacked: the reason is shown and no (empty) report pretends success.
  sources.extract = [&](const std::string&) { return ArchiveResult::Fail("CRC mismatch in Tan-57B.jra"); };
  dialogs.openFileAnswers.push_back(dir.dir() + "京都19991024.lzh");
  // Fresh window, so a stale shown flag from the previous start cannot pass the check.
  window = DayVerificationContent{};
  EXPECT_FALSE(StartBatch(runner, BatchModel::Ana, 1, ReportKind::Trio, sources, window));
  EXPECT_FALSE(window.shown);
  ASSERT_FALSE(dialogs.messages.empty());
  // The message names both the unpacking error and the chosen archive.
  EXPECT_NE(dialogs.messages.back().text.find("CRC mismatch in Tan-57B.jra"), std::string::npos);
  EXPECT_NE(dialogs.messages.back().text.find("京都19991024.lzh"), std::string::npos);
}

// The whole archive road: the day saved as archives by the saved-odds module, one of them chosen
// in the open dialog and unpacked by ExtractArchive through the real LZH archiver.
TEST(StartBatch, ArchiveSourceWithSavedArchives) {
  TempDir dir;
  SavedOddsFolders saved;
  saved.OddsDir = kDemo;
  saved.SaveDir = dir.path() / "save";
  saved.WorkDir = dir.path() / "lzh";
  LzhArchiver archiver;
  // The saved-odds module writes one archive per venue of the demo day.
  ASSERT_EQ(SaveOddsArchives(saved, archiver).archives.size(), 2u);

  BatchRunner runner(Folders("", saved.SaveDir.string() + "/"));
  FakeDialogs dialogs;
  dialogs.openFileAnswers.push_back((saved.SaveDir / fs::u8path("京都19991024.lzh")).string());
  BatchSources sources;
  sources.dialogs = &dialogs;
  std::vector<std::string> errors;
  // Extraction through the real LZH archiver; failures are appended to errors.
  sources.extract = SavedOddsExtractor(saved, archiver, &errors);
  DayVerificationContent window;
  ASSERT_TRUE(StartBatch(runner, BatchModel::Hon, 1, ReportKind::Exacta, sources, window));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(runner.Table().BatchCount(), 12);
  EXPECT_EQ(runner.Table().Records[0].Venue, "京都");
  EXPECT_EQ(runner.Table().Records[0].DayMark, "1");
  EXPECT_EQ(window.report.detail.Cell(0, 12).text, "馬単");
  ASSERT_EQ(window.report.groups.size(), 1u);
  // Of the 12 races only 10 have results, and the report group counts those.
  EXPECT_EQ(window.report.groups[0].races, 10);

  // A damaged archive unpacks nothing: no race, and the user is told why instead of an empty report.
  std::ofstream(saved.SaveDir / "broken.lzh") << "junk";
  dialogs.openFileAnswers.push_back((saved.SaveDir / "broken.lzh").string());
  const std::size_t messagesBefore = dialogs.messages.size();
  EXPECT_FALSE(StartBatch(runner, BatchModel::Hon, 1, ReportKind::Quinella, sources, window));
  // The table is emptied even though the previous start had filled it.
  EXPECT_EQ(runner.Table().BatchCount(), 0);
  EXPECT_FALSE(errors.empty());
  ASSERT_EQ(dialogs.messages.size(), messagesBefore + 1);
  EXPECT_NE(dialogs.messages.back().text.find("broken.lzh"), std::string::npos);
}

// A season over saved archives: an archive that cannot be unpacked is named with its reason and
// adds nothing; a folder that does not exist is an error of its own.
TEST(Season, ReportsWhatCouldNotBeUnpacked) {
  TempDir dir;
  SavedOddsFolders saved;
  saved.OddsDir = kDemo;
  saved.SaveDir = dir.path() / "save";
  saved.WorkDir = dir.path() / "lzh";
  LzhArchiver archiver;
  ASSERT_EQ(SaveOddsArchives(saved, archiver).archives.size(), 2u);
  // An archive the LZH tests keep as failing its CRC check; the test expects it to come first
  // among the season's archives.
  fs::copy_file(fs::path(TW_SOURCE_DIR) / "tests/platform/lzh/hostile/crc_mismatch.lzh",
                saved.SaveDir / "a-damaged.lzh");

  SavedOddsFolders work = saved;
  // Unpacking goes to a separate work folder, so no unpacked files appear in the folder being
  // scanned.
  work.SaveDir = dir.path() / "work";
  BatchRunner runner(Folders("", work.SaveDir.string() + "/"));
  SeasonResult season = RunSeason(runner, BatchModel::Hon, ReportKind::Quinella, saved.SaveDir.string(),
                                  SavedOddsExtractor(work, archiver), nullptr);
  EXPECT_TRUE(season.error.empty());
  ASSERT_EQ(season.archives.size(), 3u);
  EXPECT_EQ(season.archives[0].file, "a-damaged.lzh");
  EXPECT_NE(season.archives[0].error.find("CRC mismatch"), std::string::npos) << season.archives[0].error;
  // The damaged archive gives no record, and the season still counts the two good days.
  EXPECT_EQ(season.archives[0].batchCount, 0);
  EXPECT_TRUE(season.archives[1].error.empty());
  EXPECT_EQ(season.archives[1].batchCount, 12);
  EXPECT_EQ(season.FailedArchives(), 1);
  // The season total is 20 result races, the same as one run over the live demo day.
  EXPECT_EQ(season.summary.total.races, 20);

  // A folder that does not exist gives an error of the whole season instead of a per-archive
  // entry.
  season = RunSeason(runner, BatchModel::Hon, ReportKind::Quinella, (dir.path() / "nothing").string(),
                     SavedOddsExtractor(work, archiver), nullptr);
  EXPECT_NE(season.error.find("not found"), std::string::npos) << season.error;
  EXPECT_TRUE(season.archives.empty());
}

// Unpacked into memory, an archive gives the batch the files the unpack folder would hold:
// the same records (names in another case, files cut short, entries in sub-folders and archives
// inside the archive alike), the same result for a damaged archive, and nothing is written.
TEST(Season, InMemoryGivesWhatTheUnpackFolderGivesAndWritesNothing) {
  TempDir dir;
  SavedOddsFolders saved;
  saved.OddsDir = kDemo;
  saved.SaveDir = dir.path() / "save";
  saved.WorkDir = dir.path() / "lzh";
  LzhArchiver archiver;
  const std::vector<fs::path> archives = SaveOddsArchives(saved, archiver).archives;
  ASSERT_EQ(archives.size(), 2u);
  // A day whose files are named in upper case, one of them cut short, with a sub-folder and an
  // archive inside.
  std::vector<ArchiveFile> files;
  ASSERT_TRUE(archiver.ReadFiles(archives[0], files).ok);
  std::vector<lzh::NewEntry> entries;
  bool cut = false;
  for (const ArchiveFile& f : files) {
    std::string name = f.name;
    // Upper-cases the name from its last dot to the end; a name with no dot makes rfind return
    // npos and is left as it is.
    for (std::size_t i = name.rfind('.'); i < name.size(); ++i) name[i] = static_cast<char>(std::toupper(name[i]));
    std::string data = f.data;
    // Cuts the first .UMA file to half its length; only one file is cut.
    if (!cut && name.ends_with(".UMA")) {
      data.resize(data.size() / 2);
      cut = true;
    }
    entries.push_back({name, data, f.modified});
  }
  ASSERT_TRUE(cut);
  entries.push_back({"sub/" + files[0].name, files[0].data, 0});
  // Adds a copy of the first file in a sub-folder and one inside an archive nested in the archive.
  entries.push_back({"inner.lzh", lzh::BuildArchive({{files[0].name, files[0].data, 0}}), 0});
  std::ofstream(saved.SaveDir / "b-mixed.lzh", std::ios::binary) << lzh::BuildArchive(entries);
  fs::copy_file(fs::path(TW_SOURCE_DIR) / "tests/platform/lzh/hostile/crc_mismatch.lzh",
                saved.SaveDir / "a-damaged.lzh");

  // The disk path unpacks into its own folders, so the two runners never share files.
  SavedOddsFolders disk = saved;
  disk.SaveDir = dir.path() / "disk";
  disk.WorkDir = dir.path() / "disk-lzh";
  BatchRunner throughDisk(Folders("", disk.SaveDir.string() + "/"));
  const fs::path memorySave = dir.path() / "memory";
  BatchRunner inMemory(Folders("", memorySave.string() + "/"));
  std::vector<std::string> memoryErrors;
  // The in-memory extractor reads the archive entries through the real archiver without unpacking
  // to a folder.
  const ArchiveExtractor fromMemory = InMemoryExtractor(
      inMemory, [&](const fs::path& a, std::vector<ArchiveFile>& f) { return archiver.ReadFiles(a, f); },
      &memoryErrors);
  int racesSeen = 0;
  // Every archive in the folder is run both ways and must give the same status, error, skip flag,
  // date and records.
  for (const std::string& archive : ArchivesIn(saved.SaveDir.string())) {
    SCOPED_TRACE(archive);
    const ArchiveResult a =
        RunBatchFromArchiveFile(throughDisk, BatchModel::Hon, archive, SavedOddsExtractor(disk, archiver));
    const ArchiveResult b = RunBatchFromArchiveFile(inMemory, BatchModel::Hon, archive, fromMemory);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.skipped, b.skipped);
    EXPECT_EQ(throughDisk.Table().BatchDateFile, inMemory.Table().BatchDateFile);
    EXPECT_TRUE(throughDisk.Table().Records == inMemory.Table().Records);
    racesSeen += inMemory.Table().BatchCount();
  }
  // The damaged archive adds no race.
  EXPECT_EQ(racesSeen, 12 + 12 + 12);  // the two days and the day in upper case
  EXPECT_EQ(memoryErrors.size(), 1u);  // the damaged archive
  // The in-memory runner's save folder was never created.
  EXPECT_FALSE(fs::exists(memorySave));

  // The season, both ways.
  const SeasonResult seasonDisk = RunSeason(throughDisk, BatchModel::Ana, ReportKind::Trio, saved.SaveDir.string(),
                                            SavedOddsExtractor(disk, archiver), nullptr);
  const SeasonResult seasonMemory =
      RunSeason(inMemory, BatchModel::Ana, ReportKind::Trio, saved.SaveDir.string(), fromMemory, nullptr);
  ASSERT_EQ(seasonDisk.archives.size(), seasonMemory.archives.size());
  for (std::size_t i = 0; i < seasonDisk.archives.size(); ++i) {
    EXPECT_EQ(seasonDisk.archives[i].error, seasonMemory.archives[i].error);
    EXPECT_EQ(seasonDisk.archives[i].batchCount, seasonMemory.archives[i].batchCount);
    const SeasonLine& x = seasonDisk.archives[i].line;
    const SeasonLine& y = seasonMemory.archives[i].line;
    EXPECT_EQ(std::tie(x.venue, x.races, x.hits, x.purchase, x.payout),
              std::tie(y.venue, y.races, y.hits, y.purchase, y.payout));
  }
  const SeasonLine& x = seasonDisk.summary.total;
  const SeasonLine& y = seasonMemory.summary.total;
  // A total with no race would pass the comparison trivially, so at least one race is required.
  EXPECT_GT(x.races, 0);
  EXPECT_EQ(std::tie(x.races, x.hits, x.purchase, x.payout), std::tie(y.races, y.hits, y.purchase, y.payout));
  EXPECT_FALSE(fs::exists(memorySave));
}

TEST(StartBatch, PatSourceShowsTheReportWindow) {
  const std::string demo = kDemo.string() + "/";
  BatchRunner runner(Folders(demo));
  BatchSources sources;
  sources.meetings = DemoMeetings(demo);
  FakeProgress progress;
  sources.progress = &progress;
  DayVerificationContent window;
  // Source 0 runs from the given meetings with the progress shown.
  ASSERT_TRUE(StartBatch(runner, BatchModel::Hon, 0, ReportKind::Quinella, sources, window));
  EXPECT_EQ(window.caption, "本紙予想");
  EXPECT_TRUE(window.honMenuEnabled);
  EXPECT_FALSE(window.anaMenuEnabled);  // the other model's item is disabled
  // 25 rows are the header row and the 24 races.
  EXPECT_EQ(window.report.detail.RowCount(), 25);
  EXPECT_EQ(window.report.detail.Cell(0, 11).text, "123人気ｵｯｽﾞ 評価");
  EXPECT_EQ(window.report.summary.RowCount(), 4);

  // Switches the shown report to the other model without rerunning the batch.
  ShowBatchReport(runner.Table(), BatchModel::Ana, ReportKind::Quinella, 0, window);
  EXPECT_EQ(window.caption, "馬の穴");
  EXPECT_EQ(window.report.detail.Cell(0, 11).text, "123人気ｵｯｽﾞ 軸人気");
  EXPECT_TRUE(window.honMenuEnabled);  // ShowBatchReport leaves the menu items alone
  EXPECT_FALSE(window.anaMenuEnabled);
}

TEST(VornExportFromPat, WritesTheDaysFile) {
  TempDir dir;
  const std::string demo = kDemo.string() + "/";
  BatchRunner runner(Folders(demo));
  FakeShell shell;
  FakeDialogs dialogs;
  // Writes the day's VORN text file into the vorn folder and opens it in the shell's text editor.
  ExportResult res = ExportVornText(runner, BatchModel::Hon, DemoMeetings(demo), "5.0.6",
                                    (dir.path() / "vorn").string(), dir.path(), nullptr, &dialogs, &shell);
  ASSERT_TRUE(res.ok) << res.message;
  // File name: 本 for this model, then the batch date.
  EXPECT_EQ(res.path, dir.path() / "vorn" / "本19991024.txt");
  EXPECT_TRUE(fs::exists(res.path));
  EXPECT_EQ(shell.editedFiles.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());

  // Written, but without a text editor to show it: the message says so and names the file.
  shell.textEditorAnswers = {false};
  BatchRunner again(Folders(demo));
  ExportResult unopened = ExportVornText(again, BatchModel::Hon, DemoMeetings(demo), "5.0.6",
                                         (dir.path() / "vorn").string(), dir.path(), nullptr, &dialogs, &shell);
  ASSERT_TRUE(unopened.ok) << unopened.message;
  // The editor is still asked, so it has been called twice in all.
  EXPECT_EQ(shell.editedFiles.size(), 2u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, VornNotOpenedMessage(unopened.path));
  EXPECT_NE(dialogs.messages[0].text.find(unopened.path.string()), std::string::npos);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  dialogs.messages.clear();

  BatchRunner empty(Folders(dir.dir()));
  // No races for this meeting in the empty scratch folder, so there is nothing to export, and the
  // VORN folder is given as empty.
  ExportResult none =
      ExportVornText(empty, BatchModel::Ana, {{"57", "1"}}, "5.0.6", "", dir.path(), nullptr, &dialogs, &shell);
  EXPECT_FALSE(none.ok);
  // The test checks that no 穴.txt file appears in the scratch folder.
  EXPECT_FALSE(fs::exists(dir.path() / "穴.txt"));
}

}  // namespace
}  // namespace tw
