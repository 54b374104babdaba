// tarnwick-cli archive save / list / extract, run as a program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "fixture/day_generator.h"
#include "platform/lzh/lzh_writer.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Holds the exit code and captured stdout of one run. Status stays -1 when the pipe cannot be
// opened or the program did not exit normally.
struct Output {
  int status = -1;
  std::string out;
};

Output RunCli(const std::string& arguments) {
  // Runs the built program through the shell with stderr discarded, so only stdout reaches the
  // pipe. Arguments are pasted in as given, so callers must quote paths themselves.
  const std::string command = std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli " + arguments + " 2>/dev/null";
  Output result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    int status = pclose(pipe);
    // pclose returns a wait status; only a normal exit yields its exit code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

// Runs the program with stdout and stderr kept apart.
struct Both {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Both RunCliBoth(const std::string& arguments, const fs::path& scratch) {
  const fs::path errFile = scratch / "stderr.txt";
  // Stderr goes to a quoted file in the scratch folder. It is read back once the program has ended
  // and then deleted, so the folder is left as it was.
  const std::string command =
      std::string(TW_BINARY_DIR) + "/src/app/tarnwick-cli " + arguments + " 2>'" + errFile.string() + "'";
  Both result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  result.err = ReadAll(errFile);
  fs::remove(errFile);
  return result;
}

// Any byte below 0x20 other than newline counts, and so does DEL. The refused-name test uses this
// to prove that names reach stderr escaped.
bool HasControlBytes(const std::string& text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return true;
  return false;
}

// Counts newline characters, so a single message ending in a newline counts as 1.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliArchiveFailures : public ::testing::Test {
 protected:
  CliArchiveFailures() {
    // mkdtemp fills in the X's in place, hence the writable buffer. The destructor removes the
    // folder with all its contents.
    std::string pattern = (fs::temp_directory_path() / "tw-cli-archive-XXXXXX").string();
    tmp = mkdtemp(pattern.data());
  }
  ~CliArchiveFailures() override { fs::remove_all(tmp); }
  void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Wraps a path in single quotes for the shell command line.
  std::string Q(const fs::path& path) const { return "'" + path.string() + "'"; }
  fs::path tmp;
};

TEST_F(CliArchiveFailures, WhatIsNoArchiveFailsWithOneLine) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // None of these inputs is an archive. Both list and extract must exit 1 with a single prefixed
  // stderr line and create no output folder.
  const std::vector<Case> cases = {
      {"an empty file", ""},
      {"text", "PK\x03\x04 not an LZH archive at all"},
      {"zeros", std::string(100, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(tmp / "x.lzh", c.bytes);
    for (const std::string& command :
         {"archive list " + Q(tmp / "x.lzh"), "archive extract " + Q(tmp / "x.lzh") + " " + Q(tmp / "out")}) {
      const Both run = RunCliBoth(command, tmp);
      EXPECT_EQ(run.status, 1) << command;
      EXPECT_EQ(Lines(run.err), 1u) << run.err;
      EXPECT_EQ(run.err.rfind("tarnwick-cli archive: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find("not an LZH archive"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(tmp / "out"));
    }
  }
}

TEST_F(CliArchiveFailures, RefusedNamesAreShownEscapedAndAllRefusedFails) {
  // One entry has control bytes in its name and one is plain. Extraction still exits 0 and writes
  // good.txt, and the refused name appears on one line with each control byte written as \xNN.
  Write(tmp / "mixed.lzh", lzh::BuildArchive({{"\x1b[2J\x1b]0;owned\x07.txt", "x", 0}, {"good.txt", "g", 0}}));
  Both run = RunCliBoth("archive extract " + Q(tmp / "mixed.lzh") + " " + Q(tmp / "out"), tmp);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_FALSE(HasControlBytes(run.err)) << run.err;
  EXPECT_NE(run.err.find("\\x1B[2J\\x1B]0;owned\\x07.txt"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(tmp / "out" / "good.txt"));

  // When every entry is refused, the run exits 1 with nothing on stdout and makes no target folder
  // at all.
  Write(tmp / "bad.lzh", lzh::BuildArchive({{"\x1b[2J", "x", 0}, {"../../up.txt", "x", 0}}));
  run = RunCliBoth("archive extract " + Q(tmp / "bad.lzh") + " " + Q(tmp / "bad-out"), tmp);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_FALSE(HasControlBytes(run.err)) << run.err;
  EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\\x1B[2J"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(tmp / "bad-out"));
}

TEST_F(CliArchiveFailures, AFailedExtractionLeavesTheTargetAsItWas) {
  std::string damaged = lzh::BuildArchive(
      {{"new/dir/a.txt", "a", 0}, {"keep.txt", "replaced?", 0}, {"b.txt", std::string(4000, 'b') + "tail", 0}});
  // XORs the byte four from the end, leaving the start of the archive and its first entries
  // untouched.
  damaged[damaged.size() - 4] = static_cast<char>(damaged[damaged.size() - 4] ^ 0x5A);
  Write(tmp / "damaged.lzh", damaged);
  Write(tmp / "target" / "keep.txt", "mine");
  const Both run = RunCliBoth("archive extract " + Q(tmp / "damaged.lzh") + " " + Q(tmp / "target"), tmp);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  // keep.txt keeps its old content and is the only thing in the recursive listing. There is no
  // new/dir folder and no a.txt or b.txt, although earlier entries were intact.
  EXPECT_EQ(ReadAll(tmp / "target" / "keep.txt"), "mine");
  std::vector<std::string> below;
  for (const auto& e : fs::recursive_directory_iterator(tmp / "target")) below.push_back(e.path().filename().string());
  EXPECT_EQ(below, std::vector<std::string>{"keep.txt"});
}

TEST_F(CliArchiveFailures, SavingFromAFolderThatDoesNotExistFails) {
  const Both run = RunCliBoth("archive save --odds-dir " + Q(tmp / "nothing") + " --save-dir " + Q(tmp / "save"), tmp);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("not found"), std::string::npos) << run.err;
}

TEST(CliArchive, SavesListsAndExtractsADay) {
  std::string pattern = (fs::temp_directory_path() / "tw-cli-archive-XXXXXX").string();
  const fs::path tmp = mkdtemp(pattern.data());
  fixture::DayOptions day;
  day.date = "19991023";
  day.venues = {5};
  day.nichi = 2;
  fixture::WriteDay(day, tmp / "odds");

  Output saved =
      RunCli("archive save --odds-dir " + (tmp / "odds").string() + " --save-dir " + (tmp / "save").string());
  ASSERT_EQ(saved.status, 0) << saved.out;
  auto report = nlohmann::json::parse(saved.out);
  ASSERT_EQ(report["archives"].size(), 1u);
  const std::string archive = report["archives"][0];
  // The archive is named from the venue name followed by the date.
  EXPECT_EQ(fs::path(archive).filename(), "東京19991023.lzh");

  Output listed = RunCli("archive list " + archive);
  ASSERT_EQ(listed.status, 0);
  auto entries = nlohmann::json::parse(listed.out);
  // 7 stored files for each of 12 races give 84 entries.
  ASSERT_EQ(entries.size(), 7u * 12u);
  EXPECT_EQ(entries[0]["method"], "-lh5-");
  // Twelve bytes are the first four characters in UTF-8, three bytes each: venue and day.
  EXPECT_EQ(entries[0]["name"].get<std::string>().substr(0, 12), "東京２日");

  Output extracted = RunCli("archive extract " + archive + " " + (tmp / "out").string());
  ASSERT_EQ(extracted.status, 0);
  EXPECT_TRUE(nlohmann::json::parse(extracted.out)["skipped"].empty());
  EXPECT_TRUE(fs::exists(tmp / "out" / "東京２日11.wak"));
  // In Zo-52B.jra, B is race 11 in hex. Its stored .wak must be exactly as large as the live file.
  EXPECT_EQ(fs::file_size(tmp / "out" / "東京２日11.wak"), fs::file_size(tmp / "odds" / "Zo-52B.jra"));

  EXPECT_EQ(RunCli("archive list " + (tmp / "missing.lzh").string()).status, 1);
  // An unknown subcommand exits 2, while a missing archive exits 1.
  EXPECT_EQ(RunCli("archive frobnicate").status, 2);
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace tw
