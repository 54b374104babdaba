// tarnwick-cli archive save / list / extract, run as a program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "fixture/day_generator.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Output {
  int status = -1;
  std::string out;
};

Output RunCli(const std::string& arguments) {
  const std::string command = std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli " + arguments + " 2>/dev/null";
  Output result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

TEST(CliArchive, SavesListsAndExtractsADay) {
  std::string pattern = (fs::temp_directory_path() / "tw-cli-archive-XXXXXX").string();
  const fs::path tmp = mkdtemp(pattern.data());
  fixture::DayOptions day;
  day.date = "19991023";
  day.venues = {5};
  day.nichi = 2;
  fixture::WriteDay(day, tmp / "odds");

  Output saved = RunCli("archive save --odds-dir " + (tmp / "odds").string() + " --save-dir " + (tmp / "save").string());
  ASSERT_EQ(saved.status, 0) << saved.out;
  auto report = nlohmann::json::parse(saved.out);
  ASSERT_EQ(report["archives"].size(), 1u);
  const std::string archive = report["archives"][0];
  EXPECT_EQ(fs::path(archive).filename(), "東京19991023.lzh");

  Output listed = RunCli("archive list " + archive);
  ASSERT_EQ(listed.status, 0);
  auto entries = nlohmann::json::parse(listed.out);
  ASSERT_EQ(entries.size(), 7u * 12u);
  EXPECT_EQ(entries[0]["method"], "-lh5-");
  EXPECT_EQ(entries[0]["name"].get<std::string>().substr(0, 12), "東京２日");

  Output extracted = RunCli("archive extract " + archive + " " + (tmp / "out").string());
  ASSERT_EQ(extracted.status, 0);
  EXPECT_TRUE(nlohmann::json::parse(extracted.out)["skipped"].empty());
  EXPECT_TRUE(fs::exists(tmp / "out" / "東京２日11.wak"));
  EXPECT_EQ(fs::file_size(tmp / "out" / "東京２日11.wak"), fs::file_size(tmp / "odds" / "Zo-52B.jra"));

  EXPECT_EQ(RunCli("archive list " + (tmp / "missing.lzh").string()).status, 1);
  EXPECT_EQ(RunCli("archive frobnicate").status, 2);
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace tw
