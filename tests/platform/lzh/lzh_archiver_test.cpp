// The archiver service on real folders: "M " (move a folder into an archive) and "x " (unpack).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <map>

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

// Lists the sorted relative paths of everything below a folder except the folders themselves. An
// empty subfolder therefore leaves no trace, and the result can be compared with a literal vector.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) names.push_back(fs::relative(e.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Everything below a folder, folders and links included: each path with its kind and contents
// (a link: where it points).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> all;
  // symlink_status lets a dangling link at the top count as present. A missing folder gives an
  // empty map, so "nothing was created" compares equal.
  if (!fs::exists(fs::symlink_status(folder))) return all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = fs::relative(e.path(), folder).string();
    // The link test must come first, because is_directory and reading follow links: a link to a
    // folder would otherwise show as a folder, and a link to a file as that file's contents.
    if (e.is_symlink())
      all[rel] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      all[rel] = "folder";
    else
      all[rel] = "file " + ReadFile(e.path());
  }
  return all;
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
  // Gives one file a known modification time, so the check after unpacking can tell a kept time
  // from the time of extraction.
  utimensat(AT_FDCWD, (work / "東京２日01.wak").c_str(), times, 0);
  // Only files directly in the folder are packed, so the subfolder and its file must stay behind.
  fs::create_directories(work / "sub");
  WriteFile(work / "sub" / "left.txt", "not packed");

  LzhArchiver archiver;
  const fs::path archive = work / "東京19991023.lzh";  // the archive may lie in the folder itself
  ArchiveResult moved = archiver.MoveFolderIntoArchive(archive, work);
  ASSERT_TRUE(moved.ok) << moved.error;
  // The packed files are gone and the archive did not pack itself, although it was written inside
  // the folder being packed.
  EXPECT_EQ(FileNames(work), (std::vector<std::string>{"sub/left.txt", "東京19991023.lzh"}));

  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(archiver.List(archive, entries).ok);
  ASSERT_EQ(entries.size(), files.size());
  for (const auto& e : entries) {
    ASSERT_TRUE(files.count(e.name)) << e.name;
    EXPECT_EQ(e.size, files.at(e.name).size());
    // Compressed entries use -lh5-. A file under two bytes, such as the empty one here, may be
    // stored uncompressed as -lh0-.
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
  // The check reads the unpacked file's own time, not the archive's.
  ASSERT_EQ(stat((out / "東京２日01.wak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, packedTime);
}

// The entries of an archive with their data, as unpacking gives them.
std::map<std::string, std::string> ArchiveContents(const fs::path& archive) {
  // The EXPECT reports a failed extraction but does not stop it, so a caller then compares an
  // empty or partial map and fails with the difference.
  TempDir out;
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(archive, out.path());
  EXPECT_TRUE(r.ok) << r.error;
  std::map<std::string, std::string> contents;
  for (const auto& name : FileNames(out.path())) contents[name] = ReadFile(out.path() / name);
  return contents;
}

TEST(LzhArchiver, MovingIntoAnExistingArchiveKeepsTheEntriesItDoesNotReplace) {
  TempDir tmp;
  WriteFile(tmp / "old" / "a.txt", "old a");
  WriteFile(tmp / "old" / "c.txt", "only in the archive");
  LzhArchiver archiver;
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(tmp / "x.lzh", tmp / "old").ok);
  WriteFile(tmp / "new" / "a.txt", "new a");
  WriteFile(tmp / "new" / "b.txt", "new b");
  // Packing into an archive that already exists merges by name: a.txt is replaced, c.txt is
  // carried over, and b.txt is added.
  ArchiveResult r = archiver.MoveFolderIntoArchive(tmp / "x.lzh", tmp / "new");
  ASSERT_TRUE(r.ok) << r.error;
  // Only the folder's files are removed; the emptied folder itself stays.
  EXPECT_TRUE(fs::is_empty(tmp / "new"));
  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(archiver.List(tmp / "x.lzh", entries).ok);
  ASSERT_EQ(entries.size(), 3u);  // one entry per name
  EXPECT_EQ(
      ArchiveContents(tmp / "x.lzh"),
      (std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "only in the archive"}}));
  // An archive made elsewhere, with two entries of one name: the later one is the one kept.
  WriteFile(tmp / "y.lzh", lzh::BuildArchive({{"d.txt", "first", 0}, {"d.txt", "second", 0}, {"e.txt", "e", 0}}));
  WriteFile(tmp / "more" / "f.txt", "f");
  ASSERT_TRUE(archiver.MoveFolderIntoArchive(tmp / "y.lzh", tmp / "more").ok);
  EXPECT_EQ(ArchiveContents(tmp / "y.lzh"),
            (std::map<std::string, std::string>{{"d.txt", "second"}, {"e.txt", "e"}, {"f.txt", "f"}}));
}

// The damaged archive differs from a good one in a single byte near the end of its data.
TEST(LzhArchiver, WhatCannotBeAddedToIsLeftAloneWithTheFilesToPack) {
  std::string damaged = lzh::BuildArchive({{"a.txt", RandomBytes(3000, 5), 0}});
  damaged[damaged.size() - 5] = static_cast<char>(damaged[damaged.size() - 5] ^ 0x33);
  struct Case {
    const char* what;
    // plant puts something at the archive path before packing; the second path is a folder outside
    // the save folder, for links to point into.
    std::function<void(const fs::path& archive, const fs::path& outside)> plant;
  };
  const std::vector<Case> cases = {
      {"a damaged archive", [&](const fs::path& a, const fs::path&) { WriteFile(a, damaged); }},
      {"bytes that are no archive", [](const fs::path& a, const fs::path&) { WriteFile(a, "precious text"); }},
      {"an empty file", [](const fs::path& a, const fs::path&) { WriteFile(a, ""); }},
      {"an archive with a folder entry",
       [](const fs::path& a, const fs::path&) {
         // An entry inside a subfolder is enough to make the archive one that packing refuses to
         // add to.
         WriteFile(a, lzh::BuildArchive({{"sub/a.txt", "x", 0}}));
       }},
      {"a link to a file outside",
       [](const fs::path& a, const fs::path& o) {
         WriteFile(o / "victim.lzh", lzh::BuildArchive({{"v.txt", "victim", 0}}));
         fs::create_symlink(o / "victim.lzh", a);
       }},
      {"a link to nothing yet", [](const fs::path& a, const fs::path& o) { fs::create_symlink(o / "new.lzh", a); }},
      {"a folder", [](const fs::path& a, const fs::path&) { fs::create_directories(a / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path archive = tmp / "save" / "x.lzh";
    fs::create_directories(tmp / "save");
    fs::create_directories(tmp / "outside");
    c.plant(archive, tmp / "outside");
    // The snapshot is taken before the work folder exists, so after the work folder is removed the
    // whole tree must match it exactly.
    const auto before = Snapshot(tmp.path());
    WriteFile(tmp / "work" / "a.wak", "new a");
    WriteFile(tmp / "work" / "b.wak", "new b");
    LzhArchiver archiver;
    ArchiveResult r = archiver.MoveFolderIntoArchive(archive, tmp / "work");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // On refusal the files to pack stay where they were.
    EXPECT_EQ(FileNames(tmp / "work"), (std::vector<std::string>{"a.wak", "b.wak"}));
    fs::remove_all(tmp / "work");
    EXPECT_EQ(Snapshot(tmp.path()), before);  // the archive, the link and what it points to
  }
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
    // In both cases the failure must come before anything is written or removed.
    ArchiveResult r = archiver.MoveFolderIntoArchive(c.archive, c.folder);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_FALSE(fs::exists(c.archive)) << c.what;
    // The work files are checked in both cases, also when the missing source means work was never
    // touched.
    EXPECT_EQ(FileNames(work), (std::vector<std::string>{"a.wak", "b.wak"})) << c.what;
  }
  // A file name that code page 932 cannot hold fails the whole pack.
  WriteFile(work / "snow☃.txt", "x");
  ArchiveResult r = archiver.MoveFolderIntoArchive(tmp / "x.lzh", work);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(tmp / "x.lzh"));
  // The other two files are not removed either, although their names are representable.
  EXPECT_EQ(FileNames(work).size(), 3u);
  // A folder that cannot be written to: no archive, no temporary file, nothing removed.
  if (geteuid() != 0) {
    fs::remove(work / "snow☃.txt");
    // With mode 0555 no archive or temporary file can be created in the folder. The mode is
    // restored before the checks so the folder can be cleaned up.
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
  // A folder with no files counts as a failure, and no empty archive is made.
  EXPECT_FALSE(archiver.MoveFolderIntoArchive(tmp / "work" / "x.lzh", tmp / "work").ok);
  EXPECT_FALSE(fs::exists(tmp / "work" / "x.lzh"));
}

TEST(LzhArchiver, NeverFollowsLinksInTheTargetFolder) {
  TempDir tmp;
  // The archive has one entry to reach through a folder link, one to land on a file link, and one
  // plain file.
  WriteFile(tmp / "y.lzh",
            lzh::BuildArchive({{"d/x.txt", "through a link", 0}, {"y.txt", "onto a link", 0}, {"z.txt", "plain", 0}}));
  fs::create_directories(tmp / "outside");
  fs::create_directories(tmp / "target");
  fs::create_directory_symlink(tmp / "outside", tmp / "target" / "d");  // planted links
  fs::create_symlink(tmp / "outside" / "y.txt", tmp / "target" / "y.txt");
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(tmp / "y.lzh", tmp / "target");
  ASSERT_TRUE(r.ok) << r.error;
  // The two entries that would pass a link are skipped and named in archive order; extraction
  // still succeeds because z.txt is placed.
  EXPECT_EQ(r.skipped, (std::vector<std::string>{"d/x.txt", "y.txt"}));
  // Nothing lands outside: no file through the folder link and no target file created behind the
  // file link.
  EXPECT_TRUE(fs::is_empty(tmp / "outside"));
  EXPECT_EQ(ReadFile(tmp / "target" / "z.txt"), "plain");
}

TEST(LzhArchiver, UnpackingReplacesFilesWholeAndADamagedArchiveLeavesThemAlone) {
  // The default limit keeps entry data in memory. A limit of 0 sends every entry through temporary
  // files, so each check runs on both paths.
  for (const std::uint64_t inMemoryLimit : {LzhArchiver::kInMemoryLimit, std::uint64_t{0}}) {
    SCOPED_TRACE(inMemoryLimit == 0 ? "temporary files" : "in memory");
    TempDir tmp;
    const fs::path target = tmp / "target";
    WriteFile(target / "a.txt", "old");
    WriteFile(target / "keep.txt", "mine");
    const std::string payload = RandomBytes(5000, 3);
    const std::string good = lzh::BuildArchive(
        {{"a.txt", "new", 946684800}, {"b.txt", payload, 946684800}, {"c.txt", "first", 0}, {"c.txt", "second", 0}});
    WriteFile(tmp / "good.lzh", good);
    LzhArchiver archiver({}, inMemoryLimit);
    ArchiveResult r = archiver.ExtractAll(tmp / "good.lzh", target);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(ReadFile(target / "a.txt"), "new");
    EXPECT_EQ(ReadFile(target / "b.txt"), payload);
    EXPECT_EQ(ReadFile(target / "c.txt"), "second");  // the later entry of a name wins
    // A file the archive does not name is kept.
    EXPECT_EQ(ReadFile(target / "keep.txt"), "mine");
    struct stat st {};
    ASSERT_EQ(stat((target / "b.txt").c_str(), &st), 0);
    // Placed files get mode 0644 and the entry's time.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_mtime, 946684800);
    // No temporary files are left in the target after a successful extraction.
    EXPECT_EQ(FileNames(target), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "keep.txt"}));

    // The same archive with a byte of its last data changed, after entries in new folders: nothing
    // is written or replaced, and no folder is left behind.
    WriteFile(target / "a.txt", "old again");
    fs::remove(target / "b.txt");
    fs::create_directories(target / "x");
    // Only the last entry's data is damaged, so the earlier intact entries, and their new folders
    // x/y and z, must not be placed either.
    std::string damaged =
        lzh::BuildArchive({{"x/y/new.txt", "n", 0}, {"a.txt", "new", 0}, {"z/new.txt", "z", 0}, {"b.txt", payload, 0}});
    damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 0x55);
    WriteFile(tmp / "damaged.lzh", damaged);
    // The snapshot includes the already existing folder x, so a leftover x/y shows up as a
    // difference.
    const auto before = Snapshot(target);
    r = archiver.ExtractAll(tmp / "damaged.lzh", target);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadFile(target / "a.txt"), "old again");
    EXPECT_EQ(Snapshot(target), before);
    // Into a folder that does not exist yet: it is not made.
    r = archiver.ExtractAll(tmp / "damaged.lzh", tmp / "new" / "target");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(tmp / "new"));
  }
}

// Writing stops at a file size limit (set in a child process, which then reports whether the
// extraction failed): the last file cannot be placed after others were placed, replaced and
// folders made. Everything is taken back.
TEST(LzhArchiver, AnExtractionThatFailsWhilePlacingTakesEveryChangeBack) {
  for (const std::uint64_t inMemoryLimit : {LzhArchiver::kInMemoryLimit, std::uint64_t{0}}) {
    SCOPED_TRACE(inMemoryLimit == 0 ? "temporary files" : "in memory");
    TempDir tmp;
    const fs::path target = tmp / "target";
    WriteFile(target / "a.txt", "old a");
    WriteFile(target / "keep" / "k.txt", "mine");
    WriteFile(tmp / "day.lzh", lzh::BuildArchive({{"a.txt", "new a", 0},
                                                  {"x/y/new.txt", "new", 0},
                                                  {"keep/n.txt", "new n", 0},
                                                  {"big.bin", RandomBytes(20000, 9), 0}}));
    const auto before = Snapshot(target);
    // The file size limit is set only in the child, so the parent and later tests can still write
    // freely.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Exceeding RLIMIT_FSIZE normally kills the process with SIGXFSZ; ignoring that signal makes
      // the oversized write fail with an error instead.
      signal(SIGXFSZ, SIG_IGN);
      // 10000 bytes fits every small entry but not the 20000 random bytes of big.bin, so the
      // failure comes after the other files were written.
      struct rlimit limit = {10000, 10000};
      setrlimit(RLIMIT_FSIZE, &limit);
      LzhArchiver archiver({}, inMemoryLimit);
      ArchiveResult r = archiver.ExtractAll(tmp / "day.lzh", target);
      // The exit code tells the parent the outcome: 0 for success, 1 for failure with a reason, 2
      // for failure without one. _exit skips the child's copy of the test framework's cleanup.
      _exit(r.ok ? 0 : r.error.empty() ? 2 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // failed, with a reason
    // The parent sees a.txt back to its old text, keep holding only k.txt, and no x folder.
    EXPECT_EQ(Snapshot(target), before);
  }
}

TEST(LzhArchiver, NeverUnpacksIntoATargetThatIsALink) {
  TempDir tmp;
  WriteFile(tmp / "day.lzh", lzh::BuildArchive({{"a.txt", "a", 0}}));
  WriteFile(tmp / "outside" / "victim.txt", "mine");
  fs::create_directory_symlink(tmp / "outside", tmp / "Tmp");
  LzhArchiver archiver;
  // With a trailing slash, path lookup follows the link to the folder it names, so both spellings
  // must be refused.
  for (const fs::path& target : {tmp / "Tmp", fs::path((tmp / "Tmp").string() + "/")}) {
    ArchiveResult r = archiver.ExtractAll(tmp / "day.lzh", target);
    EXPECT_FALSE(r.ok) << target;
    EXPECT_NE(r.error.find("link"), std::string::npos) << r.error;
    EXPECT_EQ(FileNames(tmp / "outside"), std::vector<std::string>{"victim.txt"});
  }
}

TEST(LzhArchiver, EmptyOrForeignBytesAreNoArchiveAndAllRefusedIsAFailure) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    std::size_t entries;
  };
  const std::vector<Case> cases = {
      {"empty file", "", false, 0},
      {"text", "hello, this is not an archive\n", false, 0},
      {"zeros", std::string(64, '\0'), false, 0},
      {"an end mark and more", std::string("\0", 1) + "junk", false, 0},
      {"only the end mark", std::string(1, '\0'), true, 0},
      {"a good archive", lzh::BuildArchive({{"a.txt", "a", 0}}), true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    WriteFile(tmp / "x.lzh", c.bytes);
    LzhArchiver archiver;
    std::vector<ArchiveEntry> entries;
    ArchiveResult listed = archiver.List(tmp / "x.lzh", entries);
    EXPECT_EQ(listed.ok, c.ok);
    EXPECT_EQ(entries.size(), c.entries);
    ArchiveResult extracted = archiver.ExtractAll(tmp / "x.lzh", tmp / "out");
    EXPECT_EQ(extracted.ok, c.ok);
    if (!c.ok) {
      EXPECT_NE(listed.error.find("not an LZH archive"), std::string::npos) << listed.error;
      EXPECT_NE(extracted.error.find("not an LZH archive"), std::string::npos) << extracted.error;
      // A failed extraction must not create the target folder.
      EXPECT_FALSE(fs::exists(tmp / "out"));
    }
  }
  // Every entry refused: a failure that names them; one safe entry among them: success.
  TempDir tmp;
  // A parent-relative name and an absolute name are both refused. With every entry refused,
  // extraction fails, lists them in order, and makes no target folder.
  WriteFile(tmp / "bad.lzh", lzh::BuildArchive({{"../up.txt", "x", 0}, {"/abs.txt", "x", 0}}));
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(tmp / "bad.lzh", tmp / "out");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
  EXPECT_EQ(r.skipped, (std::vector<std::string>{"../up.txt", "/abs.txt"}));
  EXPECT_FALSE(fs::exists(tmp / "out"));
  WriteFile(tmp / "mixed.lzh", lzh::BuildArchive({{"../up.txt", "x", 0}, {"ok.txt", "ok", 0}}));
  // A single acceptable entry turns the result into success, while the refused one is still
  // reported as skipped.
  r = archiver.ExtractAll(tmp / "mixed.lzh", tmp / "out");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.skipped, std::vector<std::string>{"../up.txt"});
  EXPECT_EQ(FileNames(tmp / "out"), std::vector<std::string>{"ok.txt"});
}

TEST(LzhArchiver, ReportsAMissingArchive) {
  TempDir tmp;
  LzhArchiver archiver;
  ArchiveResult r = archiver.ExtractAll(tmp / "none.lzh", tmp / "out");
  EXPECT_FALSE(r.ok);
  // The error names the missing archive file, so the message shows which path was wrong.
  EXPECT_NE(r.error.find("none.lzh"), std::string::npos);
  std::vector<ArchiveEntry> entries;
  EXPECT_FALSE(archiver.List(tmp / "none.lzh", entries).ok);
}

}  // namespace
}  // namespace tw
