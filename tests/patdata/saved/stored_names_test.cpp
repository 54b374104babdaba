/*
 * Tests the saved-name helpers with literal inputs. StoredFileName turns a downloaded file name
 * into a venue-and-day stored name, or refuses it. ArchiveNameFromRecord builds an .lzh name from
 * the date and venue held in a record. SavedDayPrefix cuts a stored name down to its day part.
 */
#include <gtest/gtest.h>

#include "base/text/cp932.h"
#include "patdata/saved/stored_names.h"

namespace tw {
namespace {

TEST(StoredFileName, NamesEveryKindOfPatFile) {
  // The last two cases show that lower-case names and an upper-case extension map the same way as
  // the usual spelling.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Zo-52B.jra", "東京２日11.wak"}, {"Ks-5942B.jra", "東京２日11.sei"}, {"De-A13.jra", "小倉１日03.den"},
      {"Uo-611.jra", "中山１日01.uma"}, {"So-81C.jra", "京都１日12.tan"},   {"Yo-32A.jra", "福島２日10.fk3"},
      {"Ut-17a.jra", "札幌７日10.tkg"}, {"zo-a2b.JRA", "小倉２日11.wak"},   {"ks-A9422.jra", "小倉２日02.sei"},
  };
  for (const auto& [file, stored] : cases) {
    auto name = StoredFileName(file);
    ASSERT_TRUE(name) << file;
    EXPECT_EQ(*name, stored) << file;
  }
}

TEST(StoredFileName, RefusesWhatIsNotAPatFile) {
  // Each of these differs from an accepted name in one visible way: an unknown first letter, no
  // dash, a cut-off name, an odd character after the dash, too few characters, or a slash.
  for (const char* file : {"Qo-52B.jra", "Zo52B.jra", "Zo-5", "Zo-0AB.jra", "Zo-B2B.jra", "Ks-594.jra", "Zo-5/1.jra"})
    EXPECT_FALSE(StoredFileName(file)) << file;
}

TEST(ArchiveNameFromRecord, TakesVenueAndDateFromTheRecord) {
  // The venue lies at byte 28 of the odds record (8 date bytes plus 20 spaces) but right after the
  // date in the race record; the extension alone decides which layout is read.
  std::string odds = "19991023" + std::string(20, ' ') + ToCp932("東京") + "    ";
  std::string race = "19991023" + ToCp932("小倉") + "      ";
  EXPECT_EQ(ArchiveNameFromRecord(odds, ".wak"), "東京19991023.lzh");
  EXPECT_EQ(ArchiveNameFromRecord(odds, ".fk3"), "東京19991023.lzh");
  EXPECT_EQ(ArchiveNameFromRecord(race, ".sei"), "小倉19991023.lzh");
  EXPECT_EQ(ArchiveNameFromRecord(race, ".den"), "小倉19991023.lzh");
}

TEST(ArchiveNameFromRecord, NeverFormsAPath) {
  // The record carries a path, a NUL and a venue, yet the name must hold neither a slash nor a
  // NUL; an empty record still yields a usable name.
  std::string evil = "../../x" + std::string(1, '\0') + ToCp932("東京");
  const std::string name = ArchiveNameFromRecord(evil, ".den");
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.find('\0'), std::string::npos);
  EXPECT_EQ(ArchiveNameFromRecord("", ".den"), "_.lzh");
}

TEST(SavedDayPrefix, IsTheFirstFourCharacters) {
  // The count is in characters, not bytes: the four full-width characters are twelve UTF-8 bytes,
  // and a shorter name comes back whole.
  EXPECT_EQ(SavedDayPrefix("東京２日01.wak"), "東京２日");
  EXPECT_EQ(SavedDayPrefix("ab"), "ab");
}

}  // namespace
}  // namespace tw
