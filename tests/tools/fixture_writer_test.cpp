/*
 * Tests the record layouts and the fixture writer directly, without going through the PAT readers.
 * A parameterized table pins chosen field entries to byte offsets and widths, and a sweep over all
 * layouts checks that no two fields share a byte, that none runs past the record, and that each
 * record ends in reserved bytes. The writer tests check CP932 bytes and padding at known offsets,
 * version choice by PAT type, rejection of values that do not fit, raw byte patches with an
 * explicit length, and that description files are written only under a plain name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "base/text/cp932.h"
#include "fixture/layout.h"
#include "fixture/writer.h"

namespace tw::fixture {
namespace {

using nlohmann::json;

// Byte positions taken from the record layouts, one row per field entry worth checking.
struct Position {
  const char* kind;
  const char* version;
  const char* field;
  // The 1-based entry number passed to OffsetOf.
  int index;
  int offset;
  int width;
};

class LayoutPositionTest : public ::testing::TestWithParam<Position> {};

TEST_P(LayoutPositionTest, FieldSitsAtItsOffset) {
  const Position& p = GetParam();
  const FieldSpec* f = LayoutFor(p.kind, p.version).Find(p.field);
  ASSERT_NE(f, nullptr) << p.field;
  EXPECT_EQ(f->OffsetOf(p.index), p.offset);
  EXPECT_EQ(f->width, p.width);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutPositionTest,
    ::testing::Values(Position{"Zo", "", "Baba", 1, 28, 4}, Position{"Zo", "", "Tosu", 1, 140, 2},
                      Position{"Zo", "", "Joken", 1, 76, 64}, Position{"Zo", "", "UmaBan", 1, 143, 2},
                      Position{"Zo", "", "Tan", 2, 163, 5}, Position{"Zo", "", "FukH", 18, 142 + 17 * 18 + 13, 5},
                      Position{"Zo", "", "WakBan1", 18, 466 + 170 + 2, 1}, Position{"Zo", "", "Odds", 36, 821, 5},
                      Position{"Uo", "98", "UmaBan1", 1, 146, 2}, Position{"Uo", "98", "WideH", 153, 3963, 6},
                      Position{"Uo", "95", "Odds", 153, 142 + 152 * 12 + 6, 6},
                      Position{"So", "", "UmaBan2", 306, 3814 - 8, 2}, Position{"Yo", "", "Odds", 816, 12376, 6},
                      Position{"Yo", "", "UmaBan3", 1, 149, 2}, Position{"De", "", "Baba", 1, 8, 4},
                      Position{"De", "", "Kyori", 1, 30, 4}, Position{"De", "", "Bamei", 2, 92 + 48 + 6, 18},
                      Position{"De", "", "Kisi2", 18, 92 + 17 * 48 + 32, 10}, Position{"De", "", "Kinryou", 18, 952, 4},
                      Position{"Ut", "", "PlsMns", 18, 88 + 170 + 8, 1}, Position{"Ut", "", "Batai", 1, 91, 3},
                      Position{"Ks", "95", "Chaksa", 5, 90 + 160 + 22, 16}, Position{"Ks", "95", "TanHaito", 1, 376, 8},
                      Position{"Ks", "95", "UmaRen", 5, 490 + 56 + 1, 5}, Position{"Ks", "95", "UmaHaito", 5, 552, 8},
                      Position{"Ks", "98", "Chaksa", 7, 90 + 240 + 22, 6},
                      Position{"Ks", "98", "TanHaito", 3, 375 + 20 + 2, 8}, Position{"Ks", "98", "WakRen", 1, 456, 3},
                      Position{"Ks", "98", "UmaRen", 1, 492, 5}, Position{"Ks", "98", "WideHaito", 6, 534 + 70 + 6, 7},
                      Position{"Ks", "50", "Fuk", 5, 447, 2}, Position{"Ks", "50", "WakHaito", 3, 457 + 24 + 4, 8},
                      Position{"Ks", "50", "WideRen", 10, 536 + 126, 5}, Position{"Ks", "50", "UmaTan", 6, 676 + 70, 5},
                      Position{"Ks", "50", "UmaFuk3", 4, 811, 8}, Position{"Ks", "50", "UmaFuk3Haito", 4, 820, 7},
                      Position{"Uy", "", "Limit", 1, 15, 9}, Position{"Uy", "", "Bank", 1, 24, 8},
                      Position{"Uy", "", "Venue", 1, 58, 2}, Position{"Uy", "", "Weekday", 1, 68, 1}));

TEST(LayoutTest, FieldsNeverOverlapAndStayInsideTheRecord) {
  for (const auto& l : AllLayouts()) {
    // Each byte records the index of the field that claimed it, or -1 while unclaimed.
    std::vector<int> owner(static_cast<std::size_t>(l.length), -1);
    for (std::size_t fi = 0; fi < l.fields.size(); ++fi) {
      const FieldSpec& f = l.fields[fi];
      // A stride narrower than the width would make consecutive entries of the same field overlap.
      if (f.Indexed()) EXPECT_GE(f.stride, f.width) << l.kind << l.version << " " << f.name;
      for (int i = 1; i <= f.count; ++i) {
        for (int b = f.OffsetOf(i); b < f.OffsetOf(i) + f.width; ++b) {
          ASSERT_GE(b, 0);
          ASSERT_LT(b, l.length) << l.kind << l.version << " " << f.name << "(" << i << ")";
          // A second claim on the same byte means two fields or entries overlap.
          EXPECT_EQ(owner[static_cast<std::size_t>(b)], -1) << l.kind << l.version << " " << f.name << " byte " << b;
          owner[static_cast<std::size_t>(b)] = static_cast<int>(fi);
        }
      }
    }
    // Every record ends with reserved bytes.
    EXPECT_EQ(owner.back(), -1) << l.kind << l.version;
  }
}

TEST(LayoutTest, LengthsAndVersions) {
  EXPECT_EQ(LayoutFor("De").length, 958);
  EXPECT_EQ(LayoutFor("Ut").length, 270);
  EXPECT_EQ(LayoutFor("Zo").length, 828);
  EXPECT_EQ(LayoutFor("Uo", "98").length, 3971);
  EXPECT_EQ(LayoutFor("Uo", "95").length, 1980);
  EXPECT_EQ(LayoutFor("So").length, 3816);
  EXPECT_EQ(LayoutFor("Yo").length, 12384);
  EXPECT_EQ(LayoutFor("Ks", "50").length, 848);
  EXPECT_EQ(LayoutFor("Ks", "98").length, 714);
  EXPECT_EQ(LayoutFor("Ks", "95").length, 576);
  EXPECT_EQ(LayoutFor("Uy").length, 653);
  // Uo has two versions and needs one named; unknown kinds and versions throw too.
  EXPECT_THROW(LayoutFor("Uo"), std::invalid_argument);
  EXPECT_THROW(LayoutFor("Qo"), std::invalid_argument);
  EXPECT_THROW(LayoutFor("Ks", "99"), std::invalid_argument);
  EXPECT_EQ(VersionForPatType("Uo", 0), "98");
  EXPECT_EQ(VersionForPatType("Uo", 1), "98");
  EXPECT_EQ(VersionForPatType("Uo", 2), "95");
  EXPECT_EQ(VersionForPatType("Ks", 0), "50");
  EXPECT_EQ(VersionForPatType("Ks", 1), "98");
  EXPECT_EQ(VersionForPatType("Ks", 2), "95");
  // Kinds with a single layout use the empty version for every PAT type.
  EXPECT_EQ(VersionForPatType("Zo", 2), "");
}

TEST(WriterTest, WritesFieldsAtTheirBytesInCp932) {
  json d = {{"kind", "Zo"},
            {"fields",
             {{"Year", "1999"},
              {"Month", "05"},
              {"Baba", "東京"},
              {"Race", 9},
              {"Tosu", 16},
              {"Racemei", "天皇賞"},
              {"Tan", {"3.4", "ﾄﾘｹｼ"}},
              {"FukL", {"1.2"}}}}};
  std::string r = WriteDescription(d);
  ASSERT_EQ(r.size(), 828u);
  // Year and Month are written as given, and the unset Day stays as two spaces.
  EXPECT_EQ(r.substr(0, 8), "199905  ");
  EXPECT_EQ(r.substr(28, 4), ToCp932("東京"));
  EXPECT_EQ(r.substr(28, 4), "\x93\x8C\x8B\x9E");
  // Race and Tosu, given as JSON numbers, are written right-aligned in their two bytes.
  EXPECT_EQ(r.substr(40, 2), " 9");
  EXPECT_EQ(r.substr(140, 2), "16");
  // Text fields are left-aligned: three two-byte characters fill 6 of Racemei's 28 bytes, leaving
  // 22 spaces.
  EXPECT_EQ(r.substr(48, 28), ToCp932("天皇賞") + std::string(22, ' '));
  EXPECT_EQ(r.substr(145, 5), "  3.4");
  EXPECT_EQ(r.substr(150, 5), "  1.2");
  EXPECT_EQ(r.substr(163, 5), " \xC4\xD8\xB9\xBC");  // half-width katakana take one byte each
  EXPECT_EQ(r.substr(142, 1), " ");                  // reserved
  EXPECT_EQ(r.substr(826), "  ");
}

TEST(WriterTest, ExactWidthValuesAreKeptAsGiven) {
  json d = {{"kind", "Ks"},
            {"version", "50"},
            {"fields", {{"UmaFuk3", {" 1- 2- 3"}}, {"UmaFuk3Haito", {"  12340"}}, {"Bamei", {"ｱｲﾈｽﾌｳｼﾝ"}}}}};
  std::string r = WriteDescription(d);
  ASSERT_EQ(r.size(), 848u);
  EXPECT_EQ(r.substr(760, 8), " 1- 2- 3");
  EXPECT_EQ(r.substr(769, 7), "  12340");
  // Eight half-width katakana take 8 of Bamei's 18 bytes, and 10 spaces follow.
  EXPECT_EQ(r.substr(94, 18), ToCp932("ｱｲﾈｽﾌｳｼﾝ") + std::string(10, ' '));
}

TEST(WriterTest, PatTypeChoosesTheVersion) {
  EXPECT_EQ(WriteDescription({{"kind", "Ks"}, {"pat_type", 2}}).size(), 576u);
  EXPECT_EQ(WriteDescription({{"kind", "Ks"}, {"pat_type", 1}}).size(), 714u);
  EXPECT_EQ(WriteDescription({{"kind", "Uo"}, {"pat_type", 2}}).size(), 1980u);
  // A description with no fields gives a record of spaces only.
  EXPECT_EQ(WriteDescription({{"kind", "Uy"}}), std::string(653, ' '));
}

TEST(WriterTest, RefusesWhatDoesNotFit) {
  struct Case {
    json fields;
  };
  // Refused in turn: Baba too wide in CP932, an unknown field, a scalar for an indexed field, an
  // array for a plain one, a character CP932 cannot encode, 19 entries where 18 fit, and an object
  // value.
  for (const json& fields :
       {json{{"Baba", "東京都"}}, json{{"NoSuchField", "1"}}, json{{"Tan", "3.4"}},
        json{{"Year", json::array({"1999"})}}, json{{"Racemei", "天皇賞🐎"}},
        json{{"Tan", json(std::vector<std::string>(19, "1.0"))}}, json{{"Tosu", json::object()}}}) {
    EXPECT_THROW(WriteDescription({{"kind", "Zo"}, {"fields", fields}}), std::invalid_argument) << fields.dump();
  }
}

TEST(WriterTest, RawPatchesAndLength) {
  // The raw text overwrites the bytes after the fields are written, and only then is the record
  // cut to the given length, so "ab" at 140 leaves just "a".
  std::string r = WriteDescription(
      {{"kind", "Zo"}, {"fields", {{"Tosu", 12}}}, {"raw", {{{"offset", 140}, {"text", "ab"}}}}, {"length", 141}});
  EXPECT_EQ(r.size(), 141u);
  EXPECT_EQ(r.substr(140), "a");
  // A length beyond the layout's 828 bytes extends the record.
  EXPECT_EQ(WriteDescription({{"kind", "Zo"}, {"length", 900}}).size(), 900u);
  // A patch from 827 with two bytes would end past the 828-byte record and throws.
  EXPECT_THROW(WriteDescription({{"kind", "Zo"}, {"raw", {{{"offset", 827}, {"text", "ab"}}}}}), std::invalid_argument);
}

TEST(WriterTest, WritesIntoAFolderOnlyUnderAPlainName) {
  auto dir = std::filesystem::temp_directory_path() / ("tw_fixture_writer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = WriteDescriptionFile({{"kind", "Uy"}, {"file", "Uy-a.jra"}, {"fields", {{"Venue", 5}}}}, dir);
  EXPECT_EQ(path, dir / "Uy-a.jra");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), 653u);
  EXPECT_EQ(bytes.substr(58, 2), " 5");
  // Names that climb out of the folder, and descriptions without a file name, are refused.
  EXPECT_THROW(WriteDescriptionFile({{"kind", "Uy"}, {"file", "../Uy-a.jra"}}, dir), std::invalid_argument);
  EXPECT_THROW(WriteDescriptionFile({{"kind", "Uy"}}, dir), std::invalid_argument);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::fixture
