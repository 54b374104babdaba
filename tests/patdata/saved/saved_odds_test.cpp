// Saving a day's PAT files as archives and opening them again, with the real LZH archiver on
// temporary folders and scripted dialogs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "base/text/cp932.h"
#include "fixture/day_generator.h"
#include "patdata/saved/saved_odds.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/lzh/lzh_writer.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Makes a unique temporary folder with mkdtemp and removes it, contents included, when the object
// goes. Removal errors are ignored so the destructor cannot throw.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tw-saved-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class SavedOddsTest : public ::testing::Test {
 protected:
  // All three folders lie under the temp folder, but only the odds folder is created here. The
  // save and work folders are left for the code under test to create.
  SavedOddsTest() {
    folders.OddsDir = tmp.path() / "odds";
    folders.SaveDir = tmp.path() / "save";
    folders.WorkDir = tmp.path() / "private" / "Lzh";
    fs::create_directories(folders.OddsDir);
  }

  // Writes a fixture day with results for every race and no reports, straight into the odds
  // folder. Repeated calls add to the same folder.
  void WriteDay(std::vector<int> venues, int nichi, const std::string& date, int races = 12) {
    fixture::DayOptions options;
    options.races = races;
    options.resultsUpto = races;
    options.date = date;
    options.venues = std::move(venues);
    options.nichi = nichi;
    options.reports = false;
    fixture::WriteDay(options, folders.OddsDir);
  }

  // Returns an archive's entry names as the real archiver lists them. A failed listing is a test
  // failure and yields an empty set.
  std::set<std::string> ArchiveNames(const fs::path& archive) {
    std::vector<ArchiveEntry> entries;
    EXPECT_TRUE(archiver.List(archive, entries).ok);
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    return names;
  }

  // Lists direct children only. It throws if the folder is missing, which fails the test.
  static std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  // Gives the folders in the form LoadRace takes: odds and save folders with a trailing slash, and
  // 0 as the third field.
  RaceFolders RaceFoldersOf() const { return {folders.OddsDir.string() + "/", folders.SaveDir.string() + "/", 0}; }

  TempDir tmp;
  SavedOddsFolders folders;
  LzhArchiver archiver;
};

TEST_F(SavedOddsTest, ASavedDayOpensAgainWithTheSameRaces) {
  // Venues 5 and 10 on day 2 must give two archives, Tokyo first and then Kokura, and leave the
  // work folder empty.
  WriteDay({5, 10}, 2, "19991023");
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_TRUE(report.errors.empty()) << report.errors.front();
  ASSERT_EQ(report.archives.size(), 2u);
  EXPECT_EQ(report.archives[0], folders.SaveDir / "東京19991023.lzh");
  EXPECT_EQ(report.archives[1], folders.SaveDir / "小倉19991023.lzh");
  EXPECT_TRUE(FilesIn(folders.WorkDir).empty());

  // Every Tokyo file is in the Tokyo archive under its stored name, and nothing else is.
  std::set<std::string> expected;
  for (const auto& e : fs::directory_iterator(folders.OddsDir)) {
    const std::string name = e.path().filename().string();
    // In a name like Zo-52B.jra the fourth character is the venue digit. Files starting with Uy
    // and non-.jra files are not part of what is saved.
    if (name[3] == '5' && name.rfind("Uy", 0) != 0 && e.path().extension() == ".jra")
      expected.insert(*StoredFileName(name));
  }
  EXPECT_EQ(expected.size(), 7u * 12u);
  EXPECT_EQ(ArchiveNames(report.archives[0]), expected);

  ASSERT_TRUE(ExtractArchive(folders, archiver, report.archives[0]).ok);
  // Extracting puts exactly those stored names into the unpack folder, nothing more.
  EXPECT_EQ(FilesIn(UnpackFolder(folders)), expected);
  RaceState listing;
  auto races = ListSavedRaces(folders, listing);
  ASSERT_TRUE(races);
  // The listing is a title entry followed by one entry per race: 1 + 12 = 13.
  ASSERT_EQ(races->size(), 13u);
  EXPECT_EQ(races->front(), "保存オッズ");
  EXPECT_EQ((*races)[1], "東京２日01");
  EXPECT_EQ((*races)[12], "東京２日12");

  // Each saved race loads exactly as its live files do.
  const char* hex = "123456789ABC";
  for (int r = 1; r <= 12; ++r) {
    RaceState live, saved;
    // A live race is named by venue digit, day digit and race in hex; race 11 gives "52B". A saved
    // race is loaded by its listed name with the saved flag set.
    LoadRace(live, std::string("52") + hex[r - 1], false, RaceFoldersOf());
    LoadRace(saved, (*races)[r], true, RaceFoldersOf());
    SCOPED_TRACE((*races)[r]);
    ASSERT_TRUE(live.WakLoaded);
    // Each load flag must agree between the live load and the saved load, checked through pointers
    // to members.
    for (auto flag : {&PatFlags::DenLoaded, &PatFlags::TkgLoaded, &PatFlags::WakLoaded, &PatFlags::UmaLoaded,
                      &PatFlags::TanLoaded, &PatFlags::Fuk3Loaded, &PatFlags::SeiLoaded})
      EXPECT_EQ(live.*flag, saved.*flag);
    // The fixture writes results up to the last race, so every saved race has them.
    EXPECT_TRUE(saved.SeiLoaded);
    EXPECT_EQ(live.RunnerCount, saved.RunnerCount);
    EXPECT_EQ(live.CurDen->Record().Bytes(), saved.CurDen->Record().Bytes());
    EXPECT_EQ(live.CurTkg->Record().Bytes(), saved.CurTkg->Record().Bytes());
    EXPECT_EQ(live.CurWak->Record().Bytes(), saved.CurWak->Record().Bytes());
    EXPECT_EQ(live.CurUma->Record().Bytes(), saved.CurUma->Record().Bytes());
    EXPECT_EQ(live.CurTan->Record().Bytes(), saved.CurTan->Record().Bytes());
    EXPECT_EQ(live.CurFuk3->Record().Bytes(), saved.CurFuk3->Record().Bytes());
    EXPECT_EQ(live.CurSei->Record().Bytes(), saved.CurSei->Record().Bytes());
  }
}

// Writes the bytes as given, replacing any existing file.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST_F(SavedOddsTest, TheArchiveIsNamedFromTheLastFileCopied) {
  // The results file is copied last (prefix order De Zo Uo So Yo Ut Ks), so its date names it.
  WriteBytes(folders.OddsDir / "Zo-52B.jra", "19991023" + std::string(20, ' ') + ToCp932("東京") + "\r\n");
  WriteBytes(folders.OddsDir / "Ks-5942B.jra", "19991024" + ToCp932("東京") + "\r\n");
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.archives.size(), 1u);
  EXPECT_EQ(report.archives[0].filename(), "東京19991024.lzh");
  // Both files become race 11 of day 2 under their stored names: the Zo file as .wak and Ks-5942B
  // as .sei.
  EXPECT_EQ(ArchiveNames(report.archives[0]), (std::set<std::string>{"東京２日11.wak", "東京２日11.sei"}));
  // The live files stay where they are.
  EXPECT_EQ(FilesIn(folders.OddsDir), (std::set<std::string>{"Zo-52B.jra", "Ks-5942B.jra"}));
}

TEST_F(SavedOddsTest, AVenueWithOnlyResultsOrAnEmptyOddsFolderMakesNoArchive) {
  // An empty odds folder gives neither an archive nor an error.
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  EXPECT_TRUE(report.archives.empty());
  EXPECT_TRUE(report.errors.empty());
  WriteBytes(folders.OddsDir / "Ks-5942B.jra", "19991024" + ToCp932("東京"));
  // A results file alone still makes no archive, yet the save folder is created with its Tmp
  // subfolder in it.
  report = SaveOddsArchives(folders, archiver);
  EXPECT_TRUE(report.archives.empty());
  EXPECT_TRUE(FilesIn(folders.SaveDir) == std::set<std::string>{"Tmp"});
}

TEST_F(SavedOddsTest, TwoDaysOfOneVenueGoIntoOneArchiveAndOpenAsOneDay) {
  WriteDay({5}, 1, "19991023");
  WriteDay({5}, 2, "19991024");
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.archives.size(), 1u);
  // Both days land in one archive of 2 × 7 × 12 = 168 entries.
  EXPECT_EQ(ArchiveNames(report.archives[0]).size(), 2u * 7u * 12u);

  FakeDialogs dialogs;
  // The queued answer picks the archive. The request's title, start folder and *.lzh filter are
  // checked below.
  dialogs.openFileAnswers.push_back(report.archives[0].string());
  RaceState state;
  auto races = OpenSavedOdds(folders, archiver, dialogs, state);
  ASSERT_TRUE(races);
  ASSERT_EQ(dialogs.openFileRequests.size(), 1u);
  EXPECT_EQ(dialogs.openFileRequests[0].title, "ファイルを開く");
  EXPECT_EQ(dialogs.openFileRequests[0].startFolder, folders.SaveDir.string());
  EXPECT_NE(dialogs.openFileRequests[0].filter.find("*.lzh"), std::string::npos);
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(races->size(), 13u);
  // Every listed race is of day 1, although the archive holds both days.
  for (std::size_t i = 1; i < races->size(); ++i) EXPECT_EQ((*races)[i].substr(0, 12), "東京１日") << (*races)[i];
  // The listing leaves the last race tried in CurWak: race 12.
  EXPECT_TRUE(state.WakLoaded);
  EXPECT_EQ(state.CurWak->Race(), "12");
}

TEST_F(SavedOddsTest, ADayOfTenRacesListsTenAndKeepsTheLastLoadedRace) {
  // A ten-race day at venue 9, day 4, with results for all ten races.
  WriteDay({9}, 4, "19991024", 10);
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.archives.size(), 1u);
  EXPECT_EQ(report.archives[0].filename(), "阪神19991024.lzh");
  ASSERT_TRUE(ExtractArchive(folders, archiver, report.archives[0]).ok);
  RaceState state;
  auto races = ListSavedRaces(folders, state);
  ASSERT_TRUE(races);
  ASSERT_EQ(races->size(), 11u);
  EXPECT_EQ(races->back(), "阪神４日10");
  // Races 11 and 12 were tried and not found: the reader still holds race 10.
  EXPECT_EQ(state.CurWak->Race(), "10");
  EXPECT_FALSE(state.WakLoaded);
}

TEST_F(SavedOddsTest, CancellingTheOpenDialogOnlyEmptiesTheUnpackFolder) {
  fs::create_directories(UnpackFolder(folders));
  WriteBytes(UnpackFolder(folders) / "東京２日01.wak", "old");
  FakeDialogs dialogs;  // no answer queued: cancel
  RaceState state;
  // The reader object's address is kept to show that a cancel leaves the same object in place.
  pWak* before = state.CurWak.get();
  EXPECT_FALSE(OpenSavedOdds(folders, archiver, dialogs, state));
  EXPECT_TRUE(FilesIn(UnpackFolder(folders)).empty());
  EXPECT_EQ(state.CurWak.get(), before);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Fails the first pack without touching the folder, as a broken archiver would.
class FailingOnceArchiver : public Archiver {
 public:
  // Only the first call fails, without touching the folder; every later call packs with the real
  // archiver.
  ArchiveResult MoveFolderIntoArchive(const fs::path& archive, const fs::path& folder) override {
    if (calls_++ == 0) return ArchiveResult::Fail("disk full");
    return real_.MoveFolderIntoArchive(archive, folder);
  }
  ArchiveResult ExtractAll(const fs::path& a, const fs::path& f) override { return real_.ExtractAll(a, f); }
  ArchiveResult List(const fs::path& a, std::vector<ArchiveEntry>& e) override { return real_.List(a, e); }

 private:
  int calls_ = 0;
  LzhArchiver real_;
};

TEST_F(SavedOddsTest, AFailedVenueNeverLeaksIntoTheNextArchive) {
  WriteDay({5, 10}, 2, "19991023");
  FailingOnceArchiver failing;
  // Tokyo, packed first, fails. The error names its archive and the reason, while Kokura's archive
  // is still made.
  SaveOddsReport report = SaveOddsArchives(folders, failing);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("東京19991023.lzh"), std::string::npos);
  EXPECT_NE(report.errors[0].find("disk full"), std::string::npos);
  ASSERT_EQ(report.archives.size(), 1u);
  EXPECT_EQ(report.archives[0].filename(), "小倉19991023.lzh");
  // Six bytes are 小倉 in UTF-8, so every entry must begin with the Kokura name.
  for (const auto& name : ArchiveNames(report.archives[0])) EXPECT_EQ(name.substr(0, 6), "小倉") << name;
  EXPECT_FALSE(fs::exists(folders.SaveDir / "東京19991023.lzh"));
  // The Tokyo files copied for the failed pack must not stay behind in the work folder.
  EXPECT_TRUE(FilesIn(folders.WorkDir).empty());
}

TEST_F(SavedOddsTest, OpeningAHostileArchiveReportsTheRefusedEntries) {
  FakeDialogs dialogs;
  // A prebuilt archive from the source tree that holds good.txt and one entry the extraction
  // refuses.
  dialogs.openFileAnswers.push_back(std::string(TW_SOURCE_DIR) + "/tests/platform/lzh/hostile/mixed.lzh");
  RaceState state;
  auto races = OpenSavedOdds(folders, archiver, dialogs, state);
  ASSERT_TRUE(races);  // good.txt was unpacked
  // good.txt is not a race file, so the listing holds only the title entry.
  EXPECT_EQ(*races, std::vector<std::string>{"保存オッズ"});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
  EXPECT_NE(dialogs.messages[0].text.find("tw-hostile-evil.txt"), std::string::npos);
  EXPECT_EQ(FilesIn(UnpackFolder(folders)), std::set<std::string>{"good.txt"});
  // The refused name was not written next to the unpack folder either.
  EXPECT_FALSE(fs::exists(folders.SaveDir / "tw-hostile-evil.txt"));

  // A damaged archive: one error message, nothing unpacked.
  dialogs.openFileAnswers.push_back(std::string(TW_SOURCE_DIR) + "/tests/platform/lzh/hostile/crc_mismatch.lzh");
  // The damaged archive fails with an error message and leaves the unpack folder empty. It also
  // clears the good.txt left by the previous opening.
  EXPECT_FALSE(OpenSavedOdds(folders, archiver, dialogs, state));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Error);
  EXPECT_TRUE(FilesIn(UnpackFolder(folders)).empty());
}

TEST_F(SavedOddsTest, OnlyPlainFilesOfAnArchiveReachTheUnpackFolder) {
  struct Case {
    const char* what;
    std::vector<lzh::NewEntry> entries;
  };
  // Each archive mixes two race files with a nested archive, a file in a subfolder, or an entry
  // named like the archive itself. Only the two plain race files may reach the unpack folder, and
  // they replace the old.wak written before each case.
  const std::vector<Case> cases = {
      {"plain files", {{"東京１日01.wak", "w", 0}, {"inner.LZH", "x", 0}, {"東京１日01.sei", "s", 0}}},
      {"with a folder",
       {{"東京１日01.wak", "w", 0}, {"sub/東京１日02.wak", "x", 0}, {"東京１日01.sei", "s", 0}, {"inner.lzh", "x", 0}}},
      {"named as the archive", {{"東京１日01.wak", "w", 0}, {"day.lzh", "x", 0}, {"東京１日01.sei", "s", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = tmp.path() / "day.lzh";
    // trunc rewrites the same archive path for each case.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << lzh::BuildArchive(c.entries);
    fs::create_directories(UnpackFolder(folders));
    std::ofstream(UnpackFolder(folders) / "old.wak") << "from the last archive";
    ASSERT_TRUE(ExtractArchive(folders, archiver, archive).ok);
    EXPECT_EQ(FilesIn(UnpackFolder(folders)), (std::set<std::string>{"東京１日01.sei", "東京１日01.wak"}));
    std::ifstream in(UnpackFolder(folders) / "東京１日01.wak");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "w");
    // Each extraction leaves the work folder empty.
    EXPECT_TRUE(fs::is_empty(folders.WorkDir));
  }
}

TEST_F(SavedOddsTest, TheWorkFolderIsPrivate) {
  // Preparing makes the work folder and its parent with mode 0700 and creates the unpack folder.
  ASSERT_TRUE(PrepareWorkFolders(folders));
  struct stat st {};
  ASSERT_EQ(stat(folders.WorkDir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(folders.WorkDir.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(UnpackFolder(folders)));

  // A link planted where the work folder belongs is refused.
  SavedOddsFolders planted = folders;
  fs::create_directories(tmp.path() / "elsewhere");
  // Here the work folder's parent is a directory link. Preparing must fail with a message, and a
  // save must report an error.
  fs::create_directory_symlink(tmp.path() / "elsewhere", tmp.path() / "planted");
  planted.WorkDir = tmp.path() / "planted" / "Lzh";
  std::string error;
  EXPECT_FALSE(PrepareWorkFolders(planted, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SaveOddsArchives(planted, archiver).errors.empty());
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SavedOddsTest, EachRunWorksInAPrivateFolderOfItsOwnThatGoesWithIt) {
  std::string error;
  // Two Make calls on one work folder give two different subfolders. Each is a real directory
  // (lstat would show a link), has mode 0700 and starts empty.
  std::optional<LzhWorkFolder> first = LzhWorkFolder::Make(folders.WorkDir, &error);
  ASSERT_TRUE(first->ok()) << error;
  LzhWorkFolder second = LzhWorkFolder::Make(folders.WorkDir, &error);
  ASSERT_TRUE(second.ok()) << error;
  EXPECT_NE(first->path(), second.path());
  for (const LzhWorkFolder* work : {&*first, &second}) {
    EXPECT_EQ(work->path().parent_path(), folders.WorkDir);
    struct stat st {};
    ASSERT_EQ(lstat(work->path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(work->path()));
  }
  WriteBytes(first->path() / "東京２日01.wak", "first");
  fs::create_directories(first->path() / "sub" / "deeper");
  WriteBytes(first->path() / "sub" / "deeper" / "x", "x");
  // Files written in one run's folder, including nested ones, never show in the other's.
  EXPECT_TRUE(fs::is_empty(second.path()));
  // PrepareWorkFolders leaves the work of runs going on alone.
  ASSERT_TRUE(PrepareWorkFolders(folders));
  // The first run's files and its nested folder are still there after preparation.
  EXPECT_EQ(FilesIn(first->path()), (std::set<std::string>{"sub", "東京２日01.wak"}));

  const fs::path firstPath = first->path();
  // Destroying a work-folder object removes its folder with all contents, while the other run's
  // folder stays.
  first.reset();
  EXPECT_FALSE(fs::exists(firstPath));
  EXPECT_TRUE(fs::is_directory(second.path()));
  // A failed save or opening leaves no work folder behind either.
  SavedOddsFolders other = folders;
  other.WorkDir = tmp.path() / "other" / "Lzh";
  // A failed extraction under a fresh work folder must leave that work folder empty.
  EXPECT_FALSE(
      ExtractArchive(other, archiver, std::string(TW_SOURCE_DIR) + "/tests/platform/lzh/hostile/crc_mismatch.lzh").ok);
  EXPECT_TRUE(fs::is_empty(other.WorkDir));
}

TEST_F(SavedOddsTest, OnlyTheWorkFoldersOfEndedRunsAreRemoved) {
  ASSERT_TRUE(PrepareWorkFolders(folders));
  const fs::path outside = tmp.path() / "outside";
  fs::create_directories(outside);
  WriteBytes(outside / "precious", "precious");
  struct Case {
    const char* name;
    const char* what;
    bool kept;
  };
  // Only a run- folder that no process locks is removed when a new run starts. A locked folder, a
  // link, a plain file and a folder with another name all stay.
  const std::vector<Case> cases = {
      {"run-ended1234", "a folder no run holds", false},
      {"run-busy56789", "the folder of a run going on (locked)", true},
      {"run-link00000", "a link", true},
      {"run-file00000", "a plain file", true},
      {"mine", "a folder of another name", true},
  };
  for (const Case& c : cases) {
    const fs::path path = folders.WorkDir / c.name;
    if (std::string(c.what) == "a link") {
      // The link points to a folder with a file that must survive, so cleanup may not follow it.
      fs::create_directory_symlink(outside, path);
    } else if (std::string(c.what) == "a plain file") {
      WriteBytes(path, "file");
    } else {
      fs::create_directories(path / "sub");
      WriteBytes(path / "left.wak", "left");
      WriteBytes(path / "sub" / "left.sei", "left");
    }
  }
  // An exclusive flock on the open directory marks that run as going on. Closing the descriptor
  // later releases it.
  const int busy = open((folders.WorkDir / "run-busy56789").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(flock(busy, LOCK_EX), 0);

  LzhWorkFolder work = LzhWorkFolder::Make(folders.WorkDir);
  ASSERT_TRUE(work.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // symlink_status looks at the name itself, so a link counts as present whatever it points to.
    EXPECT_EQ(fs::exists(fs::symlink_status(folders.WorkDir / c.name)), c.kept);
  }
  EXPECT_EQ(FilesIn(folders.WorkDir / "run-busy56789"), (std::set<std::string>{"left.wak", "sub"}));
  // The link's target and the file inside it stay untouched.
  EXPECT_EQ(FilesIn(outside), std::set<std::string>{"precious"});
  EXPECT_EQ(ReadAll(outside / "precious"), "precious");

  // Once its run has ended, the folder goes with the next run's.
  close(busy);
  LzhWorkFolder next = LzhWorkFolder::Make(folders.WorkDir);
  ASSERT_TRUE(next.ok());
  // With the lock released, the next Make removes that folder, while the live run's folder is
  // kept.
  EXPECT_FALSE(fs::exists(folders.WorkDir / "run-busy56789"));
  EXPECT_TRUE(fs::is_directory(work.path()));
}

// Packs the folder with the real archiver after one of its files was taken away, as another run
// working in the same folder could.
class LosingOneFileArchiver : public Archiver {
 public:
  // Removes the last file in path order before packing, so the archive lacks one of the copied
  // files.
  ArchiveResult MoveFolderIntoArchive(const fs::path& archive, const fs::path& folder) override {
    std::set<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path());
    if (!files.empty()) fs::remove(*files.rbegin());
    return real_.MoveFolderIntoArchive(archive, folder);
  }
  ArchiveResult ExtractAll(const fs::path& a, const fs::path& f) override { return real_.ExtractAll(a, f); }
  ArchiveResult List(const fs::path& a, std::vector<ArchiveEntry>& e) override { return real_.List(a, e); }

 private:
  LzhArchiver real_;
};

TEST_F(SavedOddsTest, ASaveWhoseArchiveLacksACopiedFileFails) {
  // Two races give 7 × 2 = 14 files to save.
  WriteDay({5}, 2, "19991023", 2);
  LosingOneFileArchiver losing;
  SaveOddsReport report = SaveOddsArchives(folders, losing);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("東京19991023.lzh"), std::string::npos) << report.errors[0];
  // The error names the archive and the lost file, 東京２日02.wak, which is last in path order.
  EXPECT_NE(report.errors[0].find("東京２日02.wak"), std::string::npos) << report.errors[0];
  // What was packed is kept and named, and the next save of the same files completes it.
  ASSERT_EQ(report.archives.size(), 1u);
  report = SaveOddsArchives(folders, archiver);
  EXPECT_TRUE(report.errors.empty());
  // All 14 entries are present after the second save adds the missing one.
  EXPECT_EQ(ArchiveNames(folders.SaveDir / "東京19991023.lzh").size(), 7u * 2u);
}

// A Tokyo file of race 11 on day 2 whose records name the venue and date given.
void WriteOddsRecord(const fs::path& file, const std::string& date, const std::string& venue) {
  // Uses the same layout as the Zo record in the archive-naming test: date, 20 spaces, venue in
  // CP932, CRLF.
  WriteBytes(file, date + std::string(20, ' ') + ToCp932(venue) + "\r\n");
}

TEST_F(SavedOddsTest, TheUnpackFolderIsNeverFollowedThroughALink) {
  WriteDay({5}, 2, "19991023", 2);
  const fs::path outside = tmp.path() / "outside";
  fs::create_directories(outside);
  WriteBytes(outside / "victim.txt", "not the program's");
  fs::create_directories(folders.SaveDir);
  // The unpack folder itself is a link to a folder outside. Preparing, saving, extracting and
  // opening must each refuse it and leave victim.txt alone.
  fs::create_directory_symlink(outside, UnpackFolder(folders));
  const std::set<std::string> kept{"victim.txt"};

  std::string error;
  EXPECT_FALSE(PrepareWorkFolders(folders, &error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(FilesIn(outside), kept);

  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("symbolic link"), std::string::npos) << report.errors[0];
  EXPECT_TRUE(report.archives.empty());
  EXPECT_EQ(FilesIn(outside), kept);

  const fs::path archive = tmp.path() / "day.lzh";
  WriteBytes(archive, lzh::BuildArchive({{"東京２日01.wak", "w", 0}}));
  ArchiveResult extracted = ExtractArchive(folders, archiver, archive);
  EXPECT_FALSE(extracted.ok);
  EXPECT_EQ(FilesIn(outside), kept);

  FakeDialogs dialogs;
  dialogs.openFileAnswers.push_back(archive.string());
  RaceState state;
  EXPECT_FALSE(OpenSavedOdds(folders, archiver, dialogs, state));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(dialogs.messages[0].text.find("symbolic link"), std::string::npos);
  EXPECT_EQ(FilesIn(outside), kept);
  // The link is refused but not removed.
  EXPECT_TRUE(fs::is_symlink(UnpackFolder(folders)));
}

TEST_F(SavedOddsTest, AnArchiveNameThatIsALinkIsNeverWrittenThrough) {
  const fs::path outside = tmp.path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(folders.SaveDir);
  WriteBytes(outside / "precious.lzh", "precious");
  struct Case {
    const char* what;
    fs::path pointsTo;
  };
  // Whether or not the link's target exists, the save must not write through the archive name.
  for (const Case& c :
       {Case{"a link to a file", outside / "precious.lzh"}, Case{"a link to nothing", outside / "new.lzh"}}) {
    SCOPED_TRACE(c.what);
    WriteOddsRecord(folders.OddsDir / "Zo-52B.jra", "19991023", "東京");
    const fs::path name = folders.SaveDir / "東京19991023.lzh";
    // Removes the previous case's link before planting this one.
    fs::remove(name);
    fs::create_symlink(c.pointsTo, name);
    SaveOddsReport report = SaveOddsArchives(folders, archiver);
    EXPECT_TRUE(report.archives.empty());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("symbolic link"), std::string::npos) << report.errors[0];
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(fs::read_symlink(name), c.pointsTo);
    EXPECT_EQ(FilesIn(outside), std::set<std::string>{"precious.lzh"});
    EXPECT_EQ(ReadAll(outside / "precious.lzh"), "precious");
    // The odds file stays in place when the save is refused.
    EXPECT_EQ(FilesIn(folders.OddsDir), std::set<std::string>{"Zo-52B.jra"});
  }
}

TEST_F(SavedOddsTest, SavingAgainKeepsWhatTheArchiveHeldAndTakesTheNewerFiles) {
  WriteDay({5}, 2, "19991023");
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.archives.size(), 1u);
  const std::set<std::string> first = ArchiveNames(report.archives[0]);
  ASSERT_EQ(first.size(), 7u * 12u);
  // The odds of race 12 are deleted from the PAT folder, those of race 11 are downloaded anew.
  for (const char* gone : {"De-52C.jra", "Zo-52C.jra", "Uo-52C.jra", "So-52C.jra", "Yo-52C.jra", "Ut-52C.jra"})
    ASSERT_TRUE(fs::remove(folders.OddsDir / gone)) << gone;
  std::string newer = ReadAll(folders.OddsDir / "Zo-52B.jra");
  // Overwrites four bytes at offset 40 of the race-11 Zo file so that it differs from the archived
  // copy.
  newer.replace(40, 4, "9999");
  WriteBytes(folders.OddsDir / "Zo-52B.jra", newer);

  report = SaveOddsArchives(folders, archiver);
  ASSERT_TRUE(report.errors.empty()) << report.errors.front();
  ASSERT_EQ(report.archives.size(), 1u);
  // The entry names are unchanged: race 12's entries survive although its PAT files are gone.
  EXPECT_EQ(ArchiveNames(report.archives[0]), first);
  ASSERT_TRUE(ExtractArchive(folders, archiver, report.archives[0]).ok);
  // The archived race-11 file now holds the newer bytes.
  EXPECT_EQ(ReadAll(UnpackFolder(folders) / "東京２日11.wak"), newer);
  EXPECT_TRUE(fs::exists(UnpackFolder(folders) / "東京２日12.wak"));
}

TEST_F(SavedOddsTest, AnArchiveFormedByOneVenueIsNeverTakenByAnotherInTheSameRun) {
  // The Nakayama file's record names Tokyo: both venues form '東京19991023.lzh'.
  WriteOddsRecord(folders.OddsDir / "Zo-52B.jra", "19991023", "東京");
  WriteOddsRecord(folders.OddsDir / "Zo-62B.jra", "19991023", "東京");
  SaveOddsReport report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.archives.size(), 1u);
  EXPECT_EQ(report.archives[0].filename(), "東京19991023.lzh");
  EXPECT_EQ(ArchiveNames(report.archives[0]), std::set<std::string>{"東京２日11.wak"});
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("東京19991023.lzh"), std::string::npos) << report.errors[0];
  // The error names the archive and the venue whose file was kept out, 中山.
  EXPECT_NE(report.errors[0].find("中山"), std::string::npos) << report.errors[0];
  // Odds files are copied, never moved, even on error.
  EXPECT_EQ(FilesIn(folders.OddsDir), (std::set<std::string>{"Zo-52B.jra", "Zo-62B.jra"}));
  EXPECT_TRUE(FilesIn(folders.WorkDir).empty());
  // A second run does the same: the Tokyo archive keeps only Tokyo's file.
  report = SaveOddsArchives(folders, archiver);
  // Running again gives the same single error.
  EXPECT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(ArchiveNames(folders.SaveDir / "東京19991023.lzh"), std::set<std::string>{"東京２日11.wak"});
}

TEST_F(SavedOddsTest, ASaveReportsAnOddsFolderOrFileItCannotRead) {
  SavedOddsFolders missing = folders;
  missing.OddsDir = tmp.path() / "no-such-folder";
  SaveOddsReport report = SaveOddsArchives(missing, archiver);
  ASSERT_EQ(report.errors.size(), 1u);
  // A missing odds folder is reported as one "not found" error.
  EXPECT_NE(report.errors[0].find("not found"), std::string::npos) << report.errors[0];

  // A PAT file that cannot be read (this one fails every read): named, and the rest is saved.
  WriteDay({5}, 2, "19991023", 2);
  fs::remove(folders.OddsDir / "Uo-522.jra");
  // The name is replaced by a link that exists but cannot be read.
  fs::create_symlink("/proc/self/mem", folders.OddsDir / "Uo-522.jra");
  report = SaveOddsArchives(folders, archiver);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("Uo-522.jra"), std::string::npos) << report.errors[0];
  ASSERT_EQ(report.archives.size(), 1u);
  const std::set<std::string> saved = ArchiveNames(report.archives[0]);
  // 14 files minus the unreadable one, which would have been stored as 東京２日02.uma, leave 13.
  EXPECT_EQ(saved.size(), 7u * 2u - 1u);
  EXPECT_FALSE(saved.count("東京２日02.uma"));
}

TEST(DefaultLzhWorkFolder, LiesInThePerUserRuntimeFolder) {
  TempDir runtime;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Keeps the old value so it can be put back at the end.
  std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  // With XDG_RUNTIME_DIR set, the folder is tarnwick-<euid>/Lzh inside it.
  EXPECT_EQ(DefaultLzhWorkFolder(), runtime.path() / ("tarnwick-" + std::to_string(geteuid())) / "Lzh");
  unsetenv("XDG_RUNTIME_DIR");
  // Without XDG_RUNTIME_DIR, the same two levels sit in the system temp folder.
  EXPECT_EQ(DefaultLzhWorkFolder().parent_path().parent_path(), fs::temp_directory_path());
  // The variable is restored only when it was set before; otherwise it stays unset.
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace tw
