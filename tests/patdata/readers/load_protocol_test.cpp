#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "patdata/readers/find_file.h"
#include "patdata/readers/memory_folder.h"
#include "patdata/readers/pden.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/ptkg.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"
#include "patdata/readers/uma_reader.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutBytes;
using testing::PutOddsHeader;
using testing::TempFolder;

TEST(LoadProtocol, MissingFileLeavesFlagFalseAndBufferAndRunnerCount) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "12");
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Write("Zo-52B.jra", r), flags);
  ASSERT_TRUE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 12);
  flags.RunnerCount = 7;
  wak.Pat_Wak(dir.Dir() + "Zo-missing.jra", flags);
  EXPECT_FALSE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 7);
  EXPECT_EQ(wak.Record().Bytes(), r);  // buffer as it was
  EXPECT_EQ(wak.Tosu(), "12");
}

TEST(LoadProtocol, NewReaderIsBlank) {
  pDen den;
  EXPECT_EQ(den.Record().Bytes(), std::string(pDen::kLength, ' '));
  EXPECT_EQ(den.Racemei(), "");
  EXPECT_EQ(den.Month(), " 0");
}

TEST(LoadProtocol, ShortRecordIsNotReadAndLongFileOnlyItsRecord) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "10");
  Put(r, 143 + 3, "  3.4");
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Write("long.jra", r + std::string(500, 'X')), flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Record().Bytes(), r);
  EXPECT_EQ(wak.Record().LastLoad(), RecordLoad::Read);

  // A file that ends before its record (cut off, or still being written) is not read: the flag
  // stays false and the record and runner count are as they were, as for a missing file.
  std::string other = r;
  Put(other, 141, "12");
  flags.RunnerCount = 7;
  for (std::size_t length : {std::size_t{0}, std::size_t{148}, pWak::kLength - 1}) {
    SCOPED_TRACE(length);
    wak.Pat_Wak(dir.Write("short.jra", other.substr(0, length)), flags);
    EXPECT_FALSE(flags.WakLoaded);
    EXPECT_EQ(flags.RunnerCount, 7);
    EXPECT_EQ(wak.Record().Bytes(), r);
    EXPECT_EQ(wak.Record().LastLoad(), RecordLoad::Short);
  }
  wak.Pat_Wak(dir.Write("whole.jra", other), flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(flags.RunnerCount, 12);
  wak.Pat_Wak(dir.Dir() + "missing.jra", flags);
  EXPECT_EQ(wak.Record().LastLoad(), RecordLoad::Missing);
}

// A fresh reader of a kind loads path and tells its flag.
template <typename Reader, typename Base>
std::function<bool(const std::string&)> LoadsWith(void (Base::*load)(const std::string&, PatFlags&),
                                                  bool PatFlags::*flag) {
  return [load, flag](const std::string& path) {
    PatFlags flags;
    Reader reader;
    (reader.*load)(path, flags);
    return flags.*flag;
  };
}

TEST(LoadProtocol, EveryReaderLeavesAShortFileUnread) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::size_t length;
    std::function<bool(const std::string& path)> load;  // the flag after the load
  };
  const Case cases[] = {
      {"De-", pDen::kLength, LoadsWith<pDen>(&pDen::Pat_den, &PatFlags::DenLoaded)},
      {"Ut-", pTkg::kLength, LoadsWith<pTkg>(&pTkg::Pat_Tkg, &PatFlags::TkgLoaded)},
      {"Zo-", pWak::kLength, LoadsWith<pWak>(&pWak::Pat_Wak, &PatFlags::WakLoaded)},
      {"Zo- Read", pWak::kLength, LoadsWith<pWak>(&pWak::Read, &PatFlags::WakLoaded)},
      {"Uo- 98", pUma98::kLength, LoadsWith<pUma98>(&UmaReader::Pat_Uma, &PatFlags::UmaLoaded)},
      {"Uo- 95", pUma95::kLength, LoadsWith<pUma95>(&UmaReader::Pat_Uma, &PatFlags::UmaLoaded)},
      {"So-", pTan50::kLength, LoadsWith<pTan50>(&pTan50::Pat_Uma, &PatFlags::TanLoaded)},
      {"Yo-", pFuk3::kLength, LoadsWith<pFuk3>(&pFuk3::Pat_Uma, &PatFlags::Fuk3Loaded)},
      {"Ks- 50", pSei50::kLength, LoadsWith<pSei50>(&SeiReader::Pat_Sei, &PatFlags::SeiLoaded)},
      {"Ks- 98", pSei98::kLength, LoadsWith<pSei98>(&SeiReader::Pat_Sei, &PatFlags::SeiLoaded)},
      {"Ks- 95", pSei95::kLength, LoadsWith<pSei95>(&SeiReader::Pat_Sei, &PatFlags::SeiLoaded)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string r = BlankRecord(c.length);
    PutOddsHeader(r, " 8");
    EXPECT_TRUE(c.load(dir.Write("whole.jra", r)));
    EXPECT_FALSE(c.load(dir.Write("short.jra", r.substr(0, c.length - 1))));
  }
}

TEST(LoadProtocol, TosuThatIsNotANumberCountsAsNoRunners) {
  TempFolder dir;
  for (const char* tosu : {"xx", "  ", "\x82\x60"}) {
    std::string r = BlankRecord(pDen::kLength);
    PutBytes(r, 91, tosu);
    pDen den;
    PatFlags flags;
    flags.RunnerCount = 9;
    den.Pat_den(dir.Write("De-111.jra", r), flags);
    EXPECT_TRUE(flags.DenLoaded);
    EXPECT_EQ(flags.RunnerCount, 0) << tosu;
  }
}

TEST(LoadProtocol, FileNamesMatchIgnoringCase) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "10");
  dir.Write("ZO-52b.JRA", r);
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Tosu(), "10");
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "zo-52B.jra"), dir.Dir() + "ZO-52b.JRA");
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "Zo-52C.jra"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "nofolder/Zo-52B.jra"), std::nullopt);
  EXPECT_EQ(FindFileIgnoringCase(""), std::nullopt);
}

// Sets the modification time of a folder, as a change in the same clock tick as an earlier one
// leaves it (or as a folder last changed long ago has it).
void SetFolderTime(const std::string& folder, const timespec& when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

timespec FolderTime(const std::string& folder) {
  struct stat st {};
  EXPECT_EQ(::stat(folder.c_str(), &st), 0);
  return st.st_mtim;
}

// A file added or renamed while the program runs is found, also when the folder's time stamp
// does not move (a change in the same tick as the listing the search keeps) and when the folder
// was last changed long ago (its listing is kept and believed for misses).
TEST(LoadProtocol, AFileAddedOrRenamedWhileRunningIsFound) {
  struct Case {
    const char* what;
    bool settled;        // the folder's time stamp an hour old before the first search
    const char* before;  // the file there before the first search ("" for none)
    const char* after;   // the file there afterwards
    bool sameTick;       // the folder's time stamp put back after the change
  };
  const Case cases[] = {
      {"added, stamp moves", false, "", "zo-52b.JRA", false},
      {"added in the same tick", false, "", "zo-52b.JRA", true},
      {"added to an old folder", true, "", "ZO-52B.jra", false},
      {"renamed, stamp moves", true, "zo-52b.jra", "ZO-52b.jra", false},
      {"renamed in the same tick", true, "zo-52b.jra", "ZO-52b.jra", true},
      {"renamed in the same tick, recent folder", false, "zo-52b.jra", "zO-52b.jra", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    std::string r = BlankRecord(pWak::kLength);
    PutOddsHeader(r, "14");
    if (*c.before) dir.Write(c.before, r);
    if (c.settled) SetFolderTime(dir.Dir(), timespec{::time(nullptr) - 3600, 0});
    const timespec stamp = FolderTime(dir.Dir());
    const std::string wanted = dir.Dir() + "Zo-52B.jra";
    pWak wak;
    PatFlags flags;
    wak.Pat_Wak(wanted, flags);  // the folder's listing is made and kept here
    EXPECT_EQ(flags.WakLoaded, *c.before != '\0');
    if (*c.before)
      std::filesystem::rename(dir.Dir() + c.before, dir.Dir() + c.after);
    else
      dir.Write(c.after, r);
    if (c.sameTick) SetFolderTime(dir.Dir(), stamp);
    // Asked before any load looks again (a folder changed long ago cannot change in the same tick).
    if (!c.settled) EXPECT_EQ(FindFileIgnoringCase(wanted), dir.Dir() + c.after);
    wak.Pat_Wak(wanted, flags);
    EXPECT_TRUE(flags.WakLoaded);
    EXPECT_EQ(wak.Tosu(), "14");
    EXPECT_EQ(FindFileIgnoringCase(wanted), dir.Dir() + c.after);
  }
}

// A folder replaced by another of the same name is listed anew, whatever its time stamp.
TEST(LoadProtocol, AFolderPutInPlaceOfAnotherIsListedAgain) {
  TempFolder dir;
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "9");
  dir.Write("odds/zo-52b.jra", r);
  const timespec old{::time(nullptr) - 3600, 0};
  SetFolderTime(dir.Dir() + "odds", old);
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "odds/Zo-52B.jra"), dir.Dir() + "odds/zo-52b.jra");
  dir.Write("new/ZO-52B.JRA", r);
  std::filesystem::remove_all(dir.Dir() + "odds");
  std::filesystem::rename(dir.Dir() + "new", dir.Dir() + "odds");
  SetFolderTime(dir.Dir() + "odds", old);
  EXPECT_EQ(FindFileIgnoringCase(dir.Dir() + "odds/Zo-52B.jra"), dir.Dir() + "odds/ZO-52B.JRA");
}

// Files held in memory load by the rules of files on disk: the same record, the same outcome
// (read, cut short, missing), names matched ignoring case with the exact name first.
TEST(LoadProtocol, FilesInMemoryLoadAsOnDisk) {
  TempFolder dir;
  std::string full = BlankRecord(pWak::kLength);
  PutOddsHeader(full, "11");
  std::string other = full;
  PutOddsHeader(other, "13");
  const std::string cut = full.substr(0, 100);
  const std::string longer = full + "trailing bytes";
  MemoryFolder memory(dir.Dir());
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"Zo-1.jra", full}, {"ZO-2.JRA", other}, {"zo-2.jra", full}, {"Zo-3.jra", cut}, {"Zo-4.jra", longer}}) {
    dir.Write(name, bytes);
    memory.Add(name, bytes);
  }
  for (const char* name : {"Zo-1.jra", "zo-1.JRA", "Zo-2.jra", "zo-2.jra", "Zo-3.jra", "Zo-4.jra", "Zo-5.jra"}) {
    SCOPED_TRACE(name);
    for (const ShortFile shortFile : {ShortFile::Refuse, ShortFile::PadWithBlanks}) {
      PatRecord fromDisk(pWak::kLength), fromMemory(pWak::kLength);
      const RecordLoad a = fromDisk.LoadFile(dir.Dir() + name, shortFile);
      const RecordLoad b = fromMemory.LoadFile(dir.Dir() + name, shortFile, &memory);
      EXPECT_EQ(a, b);
      EXPECT_EQ(fromDisk.Bytes(), fromMemory.Bytes());
    }
  }
  EXPECT_EQ(memory.Find(dir.Dir() + "Zo-2.jra"), memory.Find(dir.Dir() + "ZO-2.JRA"));  // first in name order
  EXPECT_EQ(memory.Find(dir.Dir() + "zo-2.jra"), memory.Find(dir.Dir() + "zo-2.jra"));
  EXPECT_NE(memory.Find(dir.Dir() + "zo-2.jra"), memory.Find(dir.Dir() + "ZO-2.JRA"));
  EXPECT_EQ(memory.Find("/elsewhere/Zo-1.jra"), nullptr);
  EXPECT_EQ(memory.Find(dir.Dir() + "sub/Zo-1.jra"), nullptr);
  EXPECT_EQ(memory.Find(dir.Dir()), nullptr);
}

TEST(LoadProtocol, APipeIsNotReadAndNothingWaitsForIt) {
  TempFolder dir;
  const std::string pipe = dir.Dir() + "Zo-52B.jra";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  pWak wak;
  PatFlags flags;
  flags.WakLoaded = true;
  wak.Pat_Wak(pipe, flags);  // returns at once: no writer will ever come
  EXPECT_FALSE(flags.WakLoaded);
}

TEST(LoadProtocol, AFolderIsNotAFileButAFileInAnotherCaseIs) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Dir() + "Zo-52B.jra");
  std::string r = BlankRecord(pWak::kLength);
  PutOddsHeader(r, "12");
  dir.Write("zo-52b.jra", r);
  pWak wak;
  PatFlags flags;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_TRUE(flags.WakLoaded);
  EXPECT_EQ(wak.Tosu(), "12");
}

TEST(LoadProtocol, AFolderIsNotAFile) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Dir() + "Zo-52B.jra");
  pWak wak;
  PatFlags flags;
  flags.WakLoaded = true;
  wak.Pat_Wak(dir.Dir() + "Zo-52B.jra", flags);
  EXPECT_FALSE(flags.WakLoaded);
}

TEST(LoadProtocol, TrioFileAboveEighteenRunnersCountsAsNotLoaded) {
  TempFolder dir;
  std::string r = BlankRecord(pFuk3::kLength);
  PutOddsHeader(r, "19");
  pFuk3 fuk3;
  PatFlags flags;
  fuk3.Pat_Uma(dir.Write("Yo-52B.jra", r), flags);
  EXPECT_FALSE(flags.Fuk3Loaded);
  EXPECT_EQ(flags.RunnerCount, 19);
  PutOddsHeader(r, "18");
  fuk3.Pat_Uma(dir.Write("Yo-52B.jra", r), flags);
  EXPECT_TRUE(flags.Fuk3Loaded);
  EXPECT_EQ(fuk3.TrioOffsets()(2), 136);
}

TEST(LoadProtocol, EachLoadSetsOnlyItsOwnFlag) {
  TempFolder dir;
  PatFlags flags;
  pUma95 uma;
  uma.Pat_Uma(dir.Write("Uo-1.jra", BlankRecord(pUma95::kLength)), flags);
  pSei98 sei;
  sei.Pat_Sei(dir.Write("Ks-1.jra", BlankRecord(pSei98::kLength)), flags);
  EXPECT_TRUE(flags.UmaLoaded);
  EXPECT_TRUE(flags.SeiLoaded);
  EXPECT_FALSE(flags.WakLoaded || flags.DenLoaded || flags.TkgLoaded || flags.TanLoaded || flags.Fuk3Loaded);
  EXPECT_EQ(flags.RunnerCount, 0);
}

}  // namespace
}  // namespace tw
