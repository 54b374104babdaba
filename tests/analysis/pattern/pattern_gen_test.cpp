/*
 * Tests the pattern generator's model and tool. RecordForField turns a field of odds into cover
 * figures and a 19-character record, and FieldIndex finds a representative field for a pattern
 * key. The built tool must regenerate, byte for byte, the table that is checked into the source
 * tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/pattern/pattern_table.h"
#include "analysis/pattern/shape.h"
#include "field_family.h"
#include "record_model.h"

namespace tw::patgen {
namespace {

// Reads a file whole in binary mode, so line endings compare unchanged; a file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Four equal horses: P(first two) is 1/2 for each; the second favourite adds what the first
// does not cover (1/2 - 1/6), the third the rest (1/2 - 2/6).
TEST(PatternGenModel, EqualFourHorseField) {
  ModelRecord m = RecordForField({3.2, 3.2, 3.2, 3.2});
  EXPECT_NEAR(m.Figures.CoverA, 0.5, 1e-9);
  EXPECT_NEAR(m.Figures.CoverB, 1.0 / 3, 1e-9);
  EXPECT_NEAR(m.Figures.CoverC, 1.0 / 6, 1e-9);
  EXPECT_NEAR(m.Figures.MarkedQuinella, 1.0 / 6, 1e-9);
  EXPECT_EQ(m.Figures.DepthOfField, 4);
  // The record reads as ranks 01 02 03, depth code 2, grade B, percentages 050 033 017 (the three
  // covers times 100, rounded) and the verdict.
  EXPECT_EQ(m.Record, "0102032B050033017上位");
}

TEST(PatternGenModel, StrongFavouriteHoldsTheAxis) {
  ModelRecord m = RecordForField({1.2, 9.0, 12.0, 15.0, 20.0, 30.0, 40.0, 60.0});
  // substr(17) is the verdict, because the 17 characters before it are single bytes.
  EXPECT_EQ(m.Record.substr(17), "軸固");
  EXPECT_EQ(m.Record.substr(0, 7), "0102031");
  EXPECT_EQ(CheckTableRecord(m.Record), "");
}

TEST(PatternGenModel, FlatBigFieldIsAPassWithTheLeastSum) {
  std::vector<double> odds(18, 14.0);
  ModelRecord m = RecordForField(odds);
  // The covers sum to less than 0.56, yet the record's percentages sum to 56, the least a valid
  // record allows.
  EXPECT_LT(m.Figures.CoverA + m.Figures.CoverB + m.Figures.CoverC, 0.56);
  EXPECT_EQ(m.Record.substr(17), "見送");
  PatternRecordFields f = SplitPatternRecord(m.Record);
  EXPECT_EQ(f.PercentA + f.PercentB + f.PercentC, 56);
  EXPECT_EQ(f.DepthCode, 5);
  EXPECT_EQ(CheckTableRecord(m.Record), "");
}

TEST(PatternGenModel, RepresentativeFieldGivesItsKey) {
  FieldIndex index;
  // Each representative field, shaped again from its odds, must give back its own key.
  for (std::int32_t key : {80101, 120506, 160511, 180912, 70303}) {
    auto rep = index.Find(key);
    ASSERT_TRUE(rep.has_value()) << key;
    EXPECT_EQ(rep->Match, FieldMatch::Key);
    EXPECT_EQ(ComputeShapeFromOdds(rep->Chosen.Odds).PatternKey, key);
  }
  // A key beyond the caps of its field size is matched by its uncapped counts.
  auto rep = index.Find(160112);
  ASSERT_TRUE(rep.has_value());
  EXPECT_EQ(rep->Match, FieldMatch::RawCounts);
  ShapeStatistics s = ComputeShapeFromOdds(rep->Chosen.Odds);
  EXPECT_EQ(s.AboveStd, 1);
  EXPECT_EQ(s.AboveStep, 12);
  // More horses above the deviation than above the spacing: no field has that shape.
  EXPECT_FALSE(index.Find(80302).has_value());
}

TEST(PatternGenTool, RegeneratesTheCheckedInTable) {
  std::filesystem::path out = std::filesystem::path(TW_BINARY_DIR) / "pattern_gen_test_table.inc";
  // Runs the built tool through the shell with its error output discarded; a nonzero exit status
  // stops the test at once.
  std::string command = std::string("\"") + TW_PATTERN_GEN + "\" --out \"" + out.string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string made = ReadAll(out);
  std::string checkedIn = ReadAll(std::filesystem::path(TW_SOURCE_DIR) / "src/analysis/pattern/pattern_table_data.inc");
  EXPECT_FALSE(made.empty());
  EXPECT_TRUE(made == checkedIn) << "run pattern_gen again (tools/pattern_gen/README.md)";
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace tw::patgen
