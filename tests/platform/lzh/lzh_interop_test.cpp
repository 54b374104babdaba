// Interoperability with two independent LHA programs: lhasa (C) lists, tests and unpacks every
// archive we write byte for byte; jlha (Java) writes archives of every method and header level
// that we must read. Names are code page 932 both ways.
#include <gtest/gtest.h>

#include <map>

#include "base/text/cp932.h"
#include "lzh_test_support.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/lzh/lzh_reader.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using lzhtest::RandomBytes;
using lzhtest::ReadFile;
using lzhtest::RecordLikeText;
using lzhtest::RunCommand;
using lzhtest::TempDir;
using lzhtest::WriteFile;

// Files with the kinds of names and contents a saved race day holds, plus awkward ones.
std::map<std::string, std::string> SampleFiles() {
  return {
      {"東京２日01.wak", RecordLikeText(2600, 11)},
      {"東京２日01.fk3", RecordLikeText(60000, 12)},
      {"小倉１日03.den", RecordLikeText(7000, 13)},
      {"ソ表能.txt", RecordLikeText(500, 17)},  // each of these has 0x5C as its second byte
      {"ﾜｲﾄﾞ.uma", RecordLikeText(9000, 14)},
      {"random.bin", RandomBytes(3000, 15)},
      {"empty.sei", ""},
      {"big.tan", RecordLikeText(300000, 16)},
      // Matches at the far edge of the 8 KiB window, and repeats just beyond it.
      {"window_edge.bin",
       [] {
         auto r = RandomBytes(8191, 18);
         return r + r + r;
       }()},
      {"beyond_window.bin",
       [] {
         auto r = RandomBytes(8193, 19);
         return r + r;
       }()},
      {"long_runs.bin", std::string(70000, '\0') + std::string(300, 'a') + std::string(257, 'b')},
  };
}

std::string RunOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  return out;
}

TEST(LzhInterop, LhasaListsTestsAndUnpacksOurArchives) {
  ASSERT_EQ(RunCommand("command -v lhasa >/dev/null"), 0) << "the lhasa program is needed (package lhasa)";
  TempDir tmp;
  const auto files = SampleFiles();
  for (const auto& [name, data] : files) WriteFile(tmp / "work" / name, data);
  LzhArchiver archiver;
  const fs::path archive = tmp / "day.lzh";
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(archive, tmp / "work").ok);

  // lhasa shows every byte above 0x7F of a name as "?".
  const std::string listing = RunOutput("lhasa l " + archive.string());
  for (const auto& [name, data] : files) {
    std::string shown = ToCp932(name);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    EXPECT_NE(listing.find(" " + shown + "\n"), std::string::npos) << name;
  }
  EXPECT_NE(listing.find(" " + std::to_string(files.size()) + " files"), std::string::npos) << listing;
  EXPECT_EQ(RunCommand("lhasa t " + archive.string() + " >/dev/null"), 0);

  fs::create_directories(tmp / "out");
  ASSERT_EQ(RunCommand("cd " + (tmp / "out").string() + " && lhasa xq " + archive.string()), 0);
  std::size_t count = 0;
  for (const auto& e : fs::directory_iterator(tmp / "out")) {
    ++count;
    const std::string name = FromCp932(e.path().filename().string());  // lhasa keeps the stored bytes
    ASSERT_TRUE(files.count(name)) << name;
    EXPECT_TRUE(ReadFile(e.path()) == files.at(name)) << name;
  }
  EXPECT_EQ(count, files.size());
}

struct JlhaCase {
  const char* options;  // jlha command letters after "a": method, header level, CP932 names
  const char* method;
  int level;
};

TEST(LzhInterop, WeReadJlhaArchivesOfEveryMethodAndHeaderLevel) {
  ASSERT_EQ(RunCommand("command -v lha >/dev/null"), 0) << "the jlha program is needed (package jlha-utils)";
  const std::vector<JlhaCase> cases = {
      {"y0", "-lh5-", 0},   {"y1", "-lh5-", 1},   {"y2", "-lh5-", 2},  {"y1o6", "-lh6-", 1}, {"y2o6", "-lh6-", 2},
      {"y0o7", "-lh7-", 0}, {"y2o7", "-lh7-", 2}, {"y2z", "-lh0-", 2}, {"y0z", "-lh0-", 0},
  };
  TempDir tmp;
  auto files = SampleFiles();
  files.erase("empty.sei");  // jlha stores an empty file with its own method choice
  for (const char* stored : {"random.bin", "window_edge.bin", "beyond_window.bin"})
    files.erase(stored);  // and data it cannot compress as -lh0-
  std::string names;
  for (const auto& [name, data] : files) {
    // jlha's "y" option stores the names in code page 932.
    WriteFile(tmp / "src" / name, data);
    names += " " + name;
  }
  LzhArchiver archiver;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path archive = tmp / (std::string("j_") + c.options + ".lzh");
    ASSERT_EQ(RunCommand("cd " + (tmp / "src").string() + " && lha a" + c.options + "q " + archive.string() + names +
                         " >/dev/null 2>&1"),
              0);
    std::string error;
    auto reader = lzh::ArchiveReader::Open(archive.string(), error);
    ASSERT_TRUE(reader) << error;
    lzh::EntryInfo info;
    std::size_t count = 0;
    while (reader->Next(info)) {
      ++count;
      EXPECT_EQ(info.method, c.method) << info.name;
      EXPECT_EQ(info.headerLevel, c.level) << info.name;
      EXPECT_TRUE(files.count(info.name)) << info.name;
    }
    EXPECT_EQ(reader->Error(), "");
    EXPECT_EQ(count, files.size());

    const fs::path out = tmp / "out" / c.options;
    ArchiveResult r = archiver.ExtractAll(archive, out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.skipped.empty());
    for (const auto& [name, data] : files) EXPECT_TRUE(ReadFile(out / name) == data) << name;
  }
}

TEST(LzhInterop, JlhaUnpacksOurArchives) {
  ASSERT_EQ(RunCommand("command -v lha >/dev/null"), 0);
  TempDir tmp;
  auto files = SampleFiles();
  // Shapes that end the data stream in different ways: zero-length codes (one symbol only),
  // a last match cut short, runs of one byte, many blocks.
  for (std::size_t n : {1u, 2u, 3u, 257u, 1000u, 5000u, 12345u, 65536u}) {
    files["zeros_" + std::to_string(n) + ".bin"] = std::string(n, '\0');
    files["text_" + std::to_string(n) + ".txt"] = RecordLikeText(n, static_cast<unsigned>(n));
  }
  files["ab.txt"] = std::string(3000, 'a') + std::string(3000, 'b');
  for (const auto& [name, data] : files) WriteFile(tmp / "work" / name, data);
  LzhArchiver archiver;
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(tmp / "day.lzh", tmp / "work").ok);
  fs::create_directories(tmp / "out");
  ASSERT_EQ(
      RunCommand("cd " + (tmp / "out").string() + " && lha xyq " + (tmp / "day.lzh").string() + " >/dev/null 2>&1"), 0);
  for (const auto& [name, data] : files) EXPECT_TRUE(ReadFile(tmp / "out" / name) == data) << name;
}

}  // namespace
}  // namespace tw
