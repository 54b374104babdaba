// The archiver service on real folders: "M " (move a folder into an archive) and "x " (unpack).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "lzh_test_support.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/lzh/lzh_writer.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using lzhtest::RandomBytes;
using lzhtest::ReadFile;
using lzhtest::RecordLikeText;
using lzhtest::TempDir;
using lzhtest::WriteFile;

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) names.push_back(fs::relative(e.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LzhArchiver, MovesAFolderIntoAnArchiveAndUnpacksItAgain) {
  TempDir tmp;
  const fs::path work = tmp / "work";
  const std::map<std::string, std::string> files = {
      {"東京２日01.wak", RecordLikeText(3000, 1)},
      {"東京２日01.den", RecordLikeText(9000, 2)},
      {"ソ表.fk3", RecordLikeText(20000, 3)},
      {"empty.sei", ""},
  };
  for (const auto& [name, data] : files) WriteFile(work / name, data);
  const time_t packedTime = 946684800;  // 2000-01-01
  struct timespec times[2] = {{packedTime, 0}, {packedTime, 0}};
  utimensat(AT_FDCWD, (work / "東京２日01.wak").c_str(), times, 0);
  fs::create_directories(work / "sub");
  WriteFile(work / "sub" / "left.txt", "not packed");

  LzhArchiver archiver;
  const fs::path archive = work / "東京19991023.lzh";  // the archive may lie in the folder itself
  ArchiveResult moved = archiver.MoveFolderIntoArchive(archive, work);
  ASSERT_TRUE(moved.ok) << moved.error;
  EXPECT_EQ(FileNames(work), (std::vector<std::string>{"sub/left.txt", "東京19991023.lzh"}));

  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(archiver.List(archive, entries).ok);
  ASSERT_EQ(entries.size(), files.size());
  for (const auto& e : entries) {
    ASSERT_TRUE(files.count(e.name)) << e.name;
    EXPECT_EQ(e.size, files.at(e.name).size());
    EXPECT_TRUE(e.method == "-lh5-" || (e.method == "-lh0-" && e.size < 2)) << e.name << " " << e.method;
  }

  const fs::path out = tmp / "out";
  ArchiveResult extracted = archiver.ExtractAll(archive, out);
  ASSERT_TRUE(extracted.ok) << extracted.error;
  EXPECT_TRUE(extracted.skipped.empty());
  for (const auto& [name, data] : files) EXPECT_EQ(ReadFile(out / name), data) << name;
  EXPECT_EQ(FileNames(out).size(), files.size());
  // Unpacked files keep the time they were packed with.
  struct stat st {};
  ASSERT_EQ(stat((out / "東京２日01.wak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, packedTime);
}

TEST(LzhArchiver, ReplacesAnExistingArchiveOfTheSameName) {
  TempDir tmp;
  WriteFile(tmp / "old" / "a.txt", "old");
  LzhArchiver archiver;
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(tmp / "x.lzh", tmp / "old").ok);
  WriteFile(tmp / "new" / "b.txt", "new");
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(tmp / "x.lzh", tmp / "new").ok);
  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(archiver.List(tmp / "x.lzh", entries).ok);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "b.txt");
}

TEST(LzhArchiver, FailedPackingRemovesNothingAndLeavesNoArchive) {
  TempDir tmp;
  const fs::path work = tmp / "work";
  WriteFile(work / "a.wak", "abc");
  WriteFile(work / "b.wak", "def");
  LzhArchiver archiver;
  struct Case {
    const char* what;
    fs::path archive;
    fs::path folder;
  };
  const std::vector<Case> cases = {
      {"archive folder missing", tmp / "missing" / "x.lzh", work},
      {"source folder missing", tmp / "x.lzh", tmp / "nothing"},
  };
  for (const auto& c : cases) {
    ArchiveResult r = archiver.MoveFolderIntoArchive(c.archive, c.folder);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_FALSE(fs::exists(c.archive)) << c.what;
    EXPECT_EQ(FileNames(work), (std::vector<std::string>{"a.wak", "b.wak"})) << c.what;
  }
  // A file name that code page 932 cannot hold fails the whole pack.
  WriteFile(work / "snow☃.txt", "x");
  ArchiveResult r = archiver.MoveFolderIntoArchive(tmp / "x.lzh", work);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(tmp / "x.lzh"));
  EXPECT_EQ(FileNames(work).size(), 3u);
  // A folder that cannot be written to: no archive, no temporary file, nothing removed.
  if (geteuid() != 0) {
    fs::remove(work / "snow☃.txt");
    chmod(work.c_str(), 0555);
    r = archiver.MoveFolderIntoArchive(work / "x.lzh", work);
    chmod(work.c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(FileNames(work), (std::vector<std::string>{"a.wak", "b.wak"}));
  }
}

TEST(LzhArchiver, EmptyFolderMakesNoArchive) {
  TempDir tmp;
  fs::create_directories(tmp / "work");
  LzhArchiver archiver;
  EXPECT_FALSE(archiver.MoveFolderIntoArchive(tmp / "work" / "x.lzh", tmp / "work").ok);
  EXPECT_FALSE(fs::exists(tmp / "work" / "x.lzh"));
}

TEST(LzhArchiver, NeverFollowsLinksInTheTargetFolder) {
  TempDir tmp;
  WriteFile(tmp / "y.lzh", lzh::BuildArchive({{"d/x.txt", "through a link", 0},
                                              {"y.txt", "onto a link", 0},
                                              {"z.txt", "plain", 0}}));
  fs::create_directories(tmp / "outside");
  fs::create_directories(tmp / "target");
  fs::create_directory_symlink(tmp / "outside", tmp / "target" / "d");  // planted links
  fs::create_symlink(tmp / "outside" / "y.txt", tmp / "target" / "y.txt");
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(tmp / "y.lzh", tmp / "target");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.skipped, (std::vector<std::string>{"d/x.txt", "y.txt"}));
  EXPECT_TRUE(fs::is_empty(tmp / "outside"));
  EXPECT_EQ(ReadFile(tmp / "target" / "z.txt"), "plain");
}

TEST(LzhArchiver, UnpackingReplacesFilesWholeAndADamagedArchiveLeavesThemAlone) {
  for (const std::uint64_t inMemoryLimit : {LzhArchiver::kInMemoryLimit, std::uint64_t{0}}) {
    SCOPED_TRACE(inMemoryLimit == 0 ? "temporary files" : "in memory");
    TempDir tmp;
    const fs::path target = tmp / "target";
    WriteFile(target / "a.txt", "old");
    WriteFile(target / "keep.txt", "mine");
    const std::string payload = RandomBytes(5000, 3);
    const std::string good = lzh::BuildArchive({{"a.txt", "new", 946684800},
                                                {"b.txt", payload, 946684800},
                                                {"c.txt", "first", 0},
                                                {"c.txt", "second", 0}});
    WriteFile(tmp / "good.lzh", good);
    LzhArchiver archiver({}, inMemoryLimit);
    ArchiveResult r = archiver.ExtractAll(tmp / "good.lzh", target);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(ReadFile(target / "a.txt"), "new");
    EXPECT_EQ(ReadFile(target / "b.txt"), payload);
    EXPECT_EQ(ReadFile(target / "c.txt"), "second");  // the later entry of a name wins
    EXPECT_EQ(ReadFile(target / "keep.txt"), "mine");
    struct stat st {};
    ASSERT_EQ(stat((target / "b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_mtime, 946684800);
    EXPECT_EQ(FileNames(target), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "keep.txt"}));

    // The same archive with a byte of its last data changed: nothing is written or replaced.
    WriteFile(target / "a.txt", "old again");
    fs::remove(target / "b.txt");
    std::string damaged = lzh::BuildArchive({{"a.txt", "new", 0}, {"b.txt", payload, 0}});
    damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 0x55);
    WriteFile(tmp / "damaged.lzh", damaged);
    r = archiver.ExtractAll(tmp / "damaged.lzh", target);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadFile(target / "a.txt"), "old again");
    EXPECT_EQ(FileNames(target), (std::vector<std::string>{"a.txt", "c.txt", "keep.txt"}));
  }
}

TEST(LzhArchiver, ReportsAMissingArchive) {
  TempDir tmp;
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(tmp / "none.lzh", tmp / "out");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("none.lzh"), std::string::npos);
  std::vector<ArchiveEntry> entries;
  EXPECT_FALSE(archiver.List(tmp / "none.lzh", entries).ok);
}

}  // namespace
}  // namespace tw
