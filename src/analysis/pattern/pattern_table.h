#pragma once
// The popularity pattern table: a constant map from pattern key to a 19-character record.
//
// Record layout (characters numbered from 1; the text is UTF-8, so the two-character verdict
// takes 6 bytes and the record 23 bytes):
//   1-2 rank A, 3-4 rank B, 5-6 rank C ("00" = none)  popularity ranks, "01" = the favourite
//   7   depth code 1-5
//   8   grade letter A-D ("E" only in the default record)
//   9-11, 12-14, 15-17  percentages of ranks A, B, C
//   18-19 verdict: 順当 上位 軸固 小穴 中穴 伏兵 波乱 見送
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// Returned for every key the table lacks.
inline constexpr std::string_view kDefaultPatternRecord = "0102032E000000000見送";

// The record of key, or kDefaultPatternRecord. Pure; the view points at static storage.
std::string_view LookupPattern(std::int32_t key);

// One key of the table and the index of its row; two keys of a shared pair have the same row.
struct PatternTableEntry {
  std::int32_t Key;
  std::int16_t Row;
};

// All keys, ascending (753 of them).
std::span<const PatternTableEntry> PatternTableEntries();
// The rows (records) the keys point at (748 of them).
std::span<const std::string_view> PatternTableRows();

// The eight verdict words, in the order the layout lists them.
std::span<const std::string_view> PatternVerdicts();

// The fields of a record, each read as a number the way the program reads them; a field the
// record is too short for reads as 0 / empty text.
struct PatternRecordFields {
  int RankA = 0, RankB = 0, RankC = 0;
  int DepthCode = 0;  // 0 when character 7 is not a digit
  std::string Grade;  // character 8
  int PercentA = 0, PercentB = 0, PercentC = 0;
  std::string Verdict;  // characters 18-19
};
PatternRecordFields SplitPatternRecord(std::string_view record);

// Empty when record keeps every rule of a table record (layout, digits, ranks 1-18 for A and B,
// C 0-18, depth 1-5, grade A-D, percentages adding up to 56-100, one of the eight verdicts);
// otherwise a short English description of the first broken rule.
std::string CheckTableRecord(std::string_view record);

}  // namespace tw
