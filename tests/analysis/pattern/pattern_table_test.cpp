/*
 * Tests the fixed pattern table against the generator's data files in tools/pattern_gen. It checks
 * 753 keys in ascending order, 748 rows with five pairs of keys sharing a row, verbatim rows for
 * the fixed records, a default record for unknown keys, and the layout rules of CheckTableRecord.
 * Key / 10000 gives the field-size section of a key, for example 16 for 160511.
 */
#include "analysis/pattern/pattern_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

// Reads a whitespace-separated data file, skipping blank lines and lines that start with '#'; a
// file that cannot be opened fails the test and yields no rows.
std::vector<std::vector<std::string>> DataLines(const std::string& name) {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/tools/pattern_gen/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(row);
  }
  return rows;
}

TEST(PatternTable, HoldsEveryKeyInOrder) {
  auto entries = PatternTableEntries();
  ASSERT_EQ(entries.size(), 753u);
  auto keys = DataLines("keys.txt");
  ASSERT_EQ(keys.size(), 753u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].Key, std::stoi(keys[i][0])) << i;
    // Strictly ascending keys also mean that no key appears twice.
    if (i > 0) EXPECT_LT(entries[i - 1].Key, entries[i].Key);
  }
  EXPECT_EQ(entries.front().Key, 70101);
  EXPECT_EQ(entries.back().Key, 181317);
  // Keys per field-size section.
  std::map<int, int> perSection;
  for (const PatternTableEntry& e : entries) ++perSection[e.Key / 10000];
  // Sections 7 to 18, whose counts sum to 753.
  std::map<int, int> expected = {{7, 24},  {8, 35},  {9, 40},  {10, 49},  {11, 56}, {12, 67},
                                 {13, 75}, {14, 81}, {15, 80}, {16, 101}, {17, 55}, {18, 90}};
  EXPECT_EQ(perSection, expected);
}

TEST(PatternTable, TellingRowsAreVerbatim) {
  const std::pair<std::int32_t, std::string_view> rows[] = {
      {70101, "0102031C078014007順当"},  {80101, "0105081C100000000軸固"},  {70205, "0102032C045045009上位"},
      {160511, "0102032A052019009上位"}, {160512, "0103022A052016015上位"}, {100208, "0102032D025025025上位"},
      {80607, "0103022D033033016小穴"},  {100609, "0205032C031018012中穴"}, {140914, "0104074D050025025伏兵"},
      {170309, "0103055D100000000波乱"}, {70407, "0102001D100000000見送"},  {180912, "0108003D100000000見送"}};
  for (auto [key, record] : rows) EXPECT_EQ(LookupPattern(key), record) << key;
  // The generator's list of fixed records says the same.
  auto fixed = DataLines("fixed_records.txt");
  // fixed_records.txt has one line per row listed above: the key and then its record.
  EXPECT_EQ(fixed.size(), std::size(rows));
  for (auto& f : fixed) EXPECT_EQ(LookupPattern(std::stoi(f[0])), f[1]) << f[0];
}

TEST(PatternTable, FivePairsShareOneRow) {
  const std::pair<std::int32_t, std::int32_t> pairs[] = {
      {80207, 80302}, {120108, 120109}, {130110, 130202}, {140605, 140607}, {150313, 150314}};
  std::map<std::int32_t, int> rowOf;
  for (const PatternTableEntry& e : PatternTableEntries()) rowOf[e.Key] = e.Row;
  std::set<int> sharedRows;
  for (auto [a, b] : pairs) {
    ASSERT_TRUE(rowOf.count(a) && rowOf.count(b));
    EXPECT_EQ(rowOf[a], rowOf[b]) << a << " " << b;
    // Equal data pointers show that both keys return the same stored characters, not two equal
    // copies.
    EXPECT_EQ(LookupPattern(a).data(), LookupPattern(b).data());
    sharedRows.insert(rowOf[a]);
  }
  EXPECT_EQ(sharedRows.size(), 5u);
  // No other two keys share a row, and every row belongs to a key.
  EXPECT_EQ(PatternTableRows().size(), 748u);
  std::map<int, int> keysPerRow;
  for (const PatternTableEntry& e : PatternTableEntries()) ++keysPerRow[e.Row];
  EXPECT_EQ(keysPerRow.size(), PatternTableRows().size());
  for (auto [row, count] : keysPerRow) EXPECT_EQ(count, sharedRows.count(row) ? 2 : 1) << row;
}

TEST(PatternTable, EveryRowKeepsTheLayoutRules) {
  for (std::size_t i = 0; i < PatternTableRows().size(); ++i)
    EXPECT_EQ(CheckTableRecord(PatternTableRows()[i]), "") << i << " " << PatternTableRows()[i];
}

TEST(PatternTable, MissingKeysGiveTheDefaultRecord) {
  // Keys outside the table, including 0, a negative key, counts past a section's ends and the
  // largest int, all fall back to the default record.
  for (std::int32_t key : {0, -1, 70100, 70106, 70708, 80309, 170101, 181318, 190101, 999999, 2147483647})
    EXPECT_EQ(LookupPattern(key), kDefaultPatternRecord) << key;
  EXPECT_EQ(kDefaultPatternRecord, "0102032E000000000見送");
}

struct BrokenCase {
  const char* record;
  const char* problem;
};

TEST(PatternTable, CheckFindsBrokenRecords) {
  // Each broken record is reported by the rule it breaks; for example, 030 + 020 + 005 = 55 falls
  // below the 56-100 range.
  const BrokenCase cases[] = {
      {"0102031C078014007順", "not 19 characters"},
      {"0102031C078014007順当X", "not 19 characters"},
      {"01020 1C078014007順当", "a number field holds a non-digit"},
      {"0002031C078014007順当", "rank A outside 1-18"},
      {"0119031C078014007順当", "rank B outside 1-18"},
      {"0102191C078014007順当", "rank C outside 0-18"},
      {"0101031C078014007順当", "a rank is named twice"},
      {"0102020C078014007順当", "a rank is named twice"},
      {"0102030C078014007順当", "depth code outside 1-5"},
      {"0102036C078014007順当", "depth code outside 1-5"},
      {"0102032E078014007順当", "grade not A-D"},
      {"0102032A030020005順当", "percentages do not add up to 56-100"},
      {"0102032A080020005順当", "percentages do not add up to 56-100"},
      {"0102002A080010005順当", "a percentage for no rank C"},
      {"0102032A080010005大穴", "verdict is not one of the eight words"},
  };
  for (const BrokenCase& c : cases) EXPECT_EQ(CheckTableRecord(c.record), c.problem) << c.record;
  // A sum of exactly 56 passes, as does a rank C of 00 with a percentage of 000.
  EXPECT_EQ(CheckTableRecord("0102032A056000000見送"), "");
  EXPECT_EQ(CheckTableRecord("1817002D100000000波乱"), "");
  EXPECT_NE(CheckTableRecord(kDefaultPatternRecord), "");  // grade E is for the default only
}

TEST(PatternTable, VerdictWords) {
  auto words = PatternVerdicts();
  ASSERT_EQ(words.size(), 8u);
  EXPECT_EQ(words.front(), "順当");
  EXPECT_EQ(words.back(), "見送");
}

}  // namespace
}  // namespace tw
