/*
 * Runs the built command-line program's batch command as a child process and checks its exit
 * status, its JSON on stdout and its one-line errors on stderr. The fixture gives each test a
 * scratch root with a save folder, where SaveDemoDay writes the demo day as one archive per venue.
 * Status 0 is success, 1 is a failed archive or export, and 2 is a usage error. Error tests also
 * check that the stderr text is one line starting with the program's name, and the export cases
 * check that nothing is written when an argument is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDemo = fs::path(TW_SOURCE_DIR) / "data" / "demo";
// The program is built next to the tests, under the binary folder.
const std::string kCli = std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli";

// Status -1 means the program could not be started or did not exit normally.
struct CliRun {
  int status = -1;
  std::string out;
};

// Runs the program through the shell with stderr discarded and collects all of stdout.
CliRun RunCli(const std::string& arguments) {
  CliRun run;
  const std::string command = kCli + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  // The pclose value is a wait status; only a normal exit gives a code.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class CliBatch : public ::testing::Test {
 protected:
  // Scratch root named by process id and test name, cleared first in case an earlier run left it.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tw_cli_batch_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "save");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The demo day saved as one archive per venue, as the program saves a day.
  std::vector<fs::path> SaveDemoDay() {
    SavedOddsFolders folders;
    folders.OddsDir = kDemo;
    folders.SaveDir = root_ / "save";
    folders.WorkDir = root_ / "lzh";
    LzhArchiver archiver;
    return SaveOddsArchives(folders, archiver).archives;
  }

  fs::path root_;
};

TEST_F(CliBatch, PatFoldersPrintTheReport) {
  const std::string demo = kDemo.string();
  const fs::path csv = root_ / "day.csv";
  const CliRun run =
      RunCli("batch --pat-dir " + demo + " --odds-dir " + demo + " --ks-info 0 --model hon --report quinella --csv " +
             csv.string() + " --vorn " + (root_ / "vorn").string());
  ASSERT_EQ(run.status, 0);
  const json j = json::parse(run.out);
  EXPECT_EQ(j["recordCount"], 24);
  EXPECT_EQ(j["caption"], "本紙予想");
  EXPECT_EQ(j["records"].size(), 24u);
  EXPECT_EQ(j["detail"]["columns"].size(), 31u);
  // The JSON detail rows hold only the 24 races, with no header row.
  EXPECT_EQ(j["detail"]["rows"].size(), 24u);
  EXPECT_EQ(j["detail"]["rows"][0][0]["back"], "#80FF80");
  EXPECT_EQ(j["summary"]["rows"].size(), 3u);
  // Of the three summary rows the third is the total.
  EXPECT_EQ(j["summary"]["rows"][2][0]["text"], "合計");
  EXPECT_EQ(j["status"].size(), 6u);
  EXPECT_TRUE(j["csv"]["ok"]);
  EXPECT_TRUE(fs::exists(csv));
  EXPECT_TRUE(fs::exists(root_ / "vorn" / "本19991024.txt"));
}

TEST_F(CliBatch, OneArchiveGivesTheSameRecordsAsTheLiveFiles) {
  const auto archives = SaveDemoDay();
  ASSERT_EQ(archives.size(), 2u);
  const fs::path tokyo = root_ / "save" / fs::u8path("東京19991024.lzh");
  ASSERT_TRUE(fs::exists(tokyo));
  // The path is single-quoted for the shell.
  const CliRun archive = RunCli("batch --archive '" + tokyo.string() + "' --model ana --report trio");
  ASSERT_EQ(archive.status, 0);
  const json a = json::parse(archive.out);
  ASSERT_EQ(a["recordCount"], 12);
  EXPECT_EQ(a["caption"], "馬の穴");

  const std::string demo = kDemo.string();
  const CliRun live =
      RunCli("batch --pat-dir " + demo + " --odds-dir " + demo + " --ks-info 0 --model ana --report trio");
  ASSERT_EQ(live.status, 0);
  const json l = json::parse(live.out);
  // The first 12 live records are the 東京 meeting, which the archive holds.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(a["records"][i]["venue"], "東京");
    EXPECT_EQ(a["records"][i]["trioPick"], l["records"][i]["trioPick"]) << i;
    EXPECT_EQ(a["detail"]["rows"][i], l["detail"]["rows"][i]) << i;
  }
}

TEST_F(CliBatch, FolderOfArchivesAddsTheSeasonSummary) {
  SaveDemoDay();
  // An archive that cannot be unpacked adds nothing, is named with its error, and fails the run;
  // the season of the others is still reported.
  std::ofstream(root_ / "save" / "broken.lzh") << "not an archive";
  const CliRun run = RunCli("batch --archives " + (root_ / "save").string() + " --model hon --report quinella");
  // One failed archive makes the run fail, yet the JSON with the other archives is still printed.
  ASSERT_EQ(run.status, 1);
  const json j = json::parse(run.out);
  ASSERT_EQ(j["archives"].size(), 3u);
  // The broken archive is the first entry and the only one with an error.
  EXPECT_EQ(j["archives"][0]["file"], "broken.lzh");
  EXPECT_EQ(j["archives"][0]["recordCount"], 0);
  EXPECT_NE(j["archives"][0]["error"].get<std::string>().find("not an LZH archive"), std::string::npos);
  EXPECT_FALSE(j["archives"][1].contains("error"));
  EXPECT_FALSE(j["archives"][2].contains("error"));
  const json& season = j["season"];
  ASSERT_EQ(season["venues"].size(), 2u);
  // The season total must equal the sum over its venues.
  long long races = 0, payout = 0, purchase = 0;
  for (const auto& v : season["venues"]) {
    races += v["races"].get<long long>();
    payout += v["payout"].get<long long>();
    purchase += v["purchase"].get<long long>();
  }
  EXPECT_EQ(season["total"]["races"], 20);
  EXPECT_EQ(season["total"]["races"].get<long long>(), races);
  EXPECT_EQ(season["total"]["payout"].get<long long>(), payout);
  EXPECT_EQ(season["total"]["purchase"].get<long long>(), purchase);

  // The same day from the live files gives the same totals.
  const std::string demo = kDemo.string();
  const json live = json::parse(
      RunCli("batch --pat-dir " + demo + " --odds-dir " + demo + " --ks-info 0 --model hon --report quinella").out);
  const auto& total = live["summary"]["rows"][2];
  // Removes the thousands separators so the report text can be compared as a number: "12,340"
  // becomes 12340.
  auto plain = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::stoll(text);
  };
  // In the live total row, column 1 is the payout, 2 the purchase, 4 the hit rate and 5 the return
  // rate.
  EXPECT_EQ(plain(total[1]["text"]), payout);
  EXPECT_EQ(plain(total[2]["text"]), purchase);
  EXPECT_EQ(season["total"]["returnRate"], total[5]["text"]);
  EXPECT_EQ(season["total"]["hitRate"], total[4]["text"]);
}

// Runs the program and gives the status and what it wrote to stderr.
CliRun RunCliErrors(const std::string& arguments, const fs::path& scratch) {
  const fs::path errFile = scratch / "stderr.txt";
  CliRun run;
  run.status = -1;
  const int raw = std::system((kCli + " " + arguments + " >/dev/null 2>'" + errFile.string() + "'").c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile, std::ios::binary);
  run.out.assign(std::istreambuf_iterator<char>(in), {});
  // The file is removed again so the folder count in the export test stays the same.
  fs::remove(errFile);
  return run;
}

TEST_F(CliBatch, ArchivesThatCannotBeReadFailWithOneLine) {
  const fs::path hostile = fs::path(TW_SOURCE_DIR) / "tests/platform/lzh/hostile";
  fs::copy_file(hostile / "crc_mismatch.lzh", root_ / "save" / "damaged.lzh");
  // An empty file with an archive name.
  std::ofstream(root_ / "save" / "empty.lzh").close();
  struct Case {
    std::string arguments;
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {"--archive '" + (root_ / "save" / "damaged.lzh").string() + "'", "CRC mismatch"},
      {"--archive '" + (root_ / "save" / "empty.lzh").string() + "'", "not an LZH archive"},
      {"--archive /nonexistent.lzh", "no archive at /nonexistent.lzh"},
      {"--archives '" + (root_ / "no-such-folder").string() + "'", "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = RunCliErrors("batch " + c.arguments + " --model hon --report quinella", root_);
    EXPECT_EQ(run.status, 1);
    // Every failure is exactly one line.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(run.out.rfind("tarnwick-cli batch: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.errorPart), std::string::npos) << run.out;
  }
  // The report itself is not printed when the one archive could not be unpacked.
  EXPECT_TRUE(
      RunCli("batch --archive '" + (root_ / "save" / "damaged.lzh").string() + "' --model hon --report quinella")
          .out.empty());
}

TEST_F(CliBatch, UsageErrors) {
  // An unknown model, an unknown report kind, no source at all, and a --ks-info value outside the
  // accepted ones each give status 2.
  EXPECT_EQ(RunCli("batch --archives /tmp --model other --report quinella").status, 2);
  EXPECT_EQ(RunCli("batch --archives /tmp --model hon --report win").status, 2);
  EXPECT_EQ(RunCli("batch --model hon --report trio").status, 2);
  EXPECT_EQ(RunCli("batch --pat-dir x --odds-dir x --ks-info 3 --model hon --report trio").status, 2);
}

TEST_F(CliBatch, ExportNamesAndFoldersAreCheckedBeforeAnyWork) {
  SaveDemoDay();
  const std::string demo = kDemo.string();
  const std::string day =
      "batch --pat-dir " + demo + " --odds-dir " + demo + " --ks-info 0 --model hon --report quinella";
  struct Case {
    std::string arguments;
    int status;
    std::string errorPart;
  };
  // Names that are not valid UTF-8 or mix options refused with --archives are usage errors (2); a
  // missing CSV folder or a CSV path that is a folder fails with 1.
  const std::vector<Case> cases = {
      {day + " --csv '" + (root_ / "day\xFF.csv").string() + "'", 2, "--csv: the name is not UTF-8"},
      {day + " --vorn '" + (root_ / "vorn\xFE").string() + "'", 2, "--vorn: the name is not UTF-8"},
      {day + " --csv '" + (root_ / "none" / "day.csv").string() + "'", 1, "no folder for the CSV file"},
      {day + " --csv '" + root_.string() + "'", 1, "is a folder"},
      {"batch --archives '" + (root_ / "save").string() + "' --model hon --report quinella --csv '" +
           (root_ / "season.csv").string() + "'",
       2, "--csv"},
      {"batch --archives '" + (root_ / "save").string() + "' --model hon --report quinella --vorn '" +
           (root_ / "vorn").string() + "'",
       2, "--vorn"},
      {"batch --archive x.lzh --archives '" + (root_ / "save").string() + "' --model hon --report quinella", 2,
       "--archive"},
  };
  // Count taken once; each case must leave the root with the same number of entries.
  const auto before = std::distance(fs::directory_iterator(root_), fs::directory_iterator());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = RunCliErrors(c.arguments, root_);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(run.out.rfind("tarnwick-cli batch: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.errorPart), std::string::npos) << run.out;
    // Nothing was written: no CSV, no VORN folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), before);
  }
}

TEST_F(CliBatch, AFailedExportKeepsTheReportAndFailsTheRun) {
  // The VORN folder cannot be made (a file stands in its way): the report is still printed, the
  // run fails with the export's one line.
  std::ofstream(root_ / "blocked") << "x";
  const std::string demo = kDemo.string();
  const std::string arguments = "batch --pat-dir " + demo + " --odds-dir " + demo +
                                " --ks-info 0 --model hon --report quinella --vorn '" +
                                (root_ / "blocked" / "v").string() + "'";
  const CliRun run = RunCli(arguments);
  EXPECT_EQ(run.status, 1);
  const json j = json::parse(run.out);
  EXPECT_EQ(j["recordCount"], 24);
  EXPECT_FALSE(j["vorn"]["ok"]);
  // Run again only to read stderr, since RunCli discards it.
  const CliRun errors = RunCliErrors(arguments, root_);
  EXPECT_EQ(std::count(errors.out.begin(), errors.out.end(), '\n'), 1) << errors.out;
  EXPECT_EQ(errors.out.rfind("tarnwick-cli batch: VORN ERR 76 ", 0), 0u) << errors.out;
}

}  // namespace
}  // namespace tw
