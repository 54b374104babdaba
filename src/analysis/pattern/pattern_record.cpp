/*
 * Reads fixed-layout pattern records. The first 17 bytes are ASCII digit and letter fields at
 * fixed positions, and the rest is a verdict word from a closed list of eight. SplitPatternRecord
 * cuts out the fields without checking them. CheckTableRecord validates a record before splitting
 * it and returns an empty string when it passes, or a short reason when it does not.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "analysis/pattern/pattern_table.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"

namespace tw {
namespace {

constexpr std::array<std::string_view, 8> kVerdicts = {"順当", "上位", "軸固", "小穴", "中穴", "伏兵", "波乱", "見送"};

// Characters first..first+count-1 (1-based) of the ASCII part of a record.
std::string_view Field(std::string_view record, std::size_t first, std::size_t count) {
  // A record shorter than the field's start gives an empty field, and substr clips a field that
  // runs past the end.
  if (record.size() < first) return {};
  return record.substr(first - 1, count);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::span<const std::string_view> PatternVerdicts() { return kVerdicts; }

PatternRecordFields SplitPatternRecord(std::string_view record) {
  PatternRecordFields f;
  auto number = [&](std::size_t first, std::size_t count) {
    return static_cast<int>(IntegerValue(Field(record, first, count)));
  };
  f.RankA = number(1, 2);
  f.RankB = number(3, 2);
  f.RankC = number(5, 2);
  std::string_view depth = Field(record, 7, 1);
  // A missing or non-digit depth becomes 0, which CheckTableRecord refuses as outside 1-5.
  f.DepthCode = AllDigits(depth) ? depth[0] - '0' : 0;
  f.Grade = std::string(Field(record, 8, 1));
  f.PercentA = number(9, 3);
  f.PercentB = number(12, 3);
  f.PercentC = number(15, 3);
  // "0105003B060030000" followed by a verdict gives ranks 1, 5 and 0, depth 3, grade B and
  // percentages 60, 30 and 0. The verdict is everything from byte 17 on.
  if (record.size() > 17) f.Verdict = std::string(record.substr(17));
  return f;
}

std::string CheckTableRecord(std::string_view record) {
  // The byte check keeps every fixed field inside the record. 19 characters means the 17 ASCII
  // ones plus the two characters each verdict has.
  if (record.size() < 17 || CharCount(record) != 19) return "not 19 characters";
  const std::pair<int, int> numberFields[] = {{1, 2}, {3, 2}, {5, 2}, {7, 1}, {9, 3}, {12, 3}, {15, 3}};
  for (auto [first, count] : numberFields)
    if (!AllDigits(Field(record, first, count))) return "a number field holds a non-digit";
  PatternRecordFields f = SplitPatternRecord(record);
  if (f.RankA < 1 || f.RankA > 18) return "rank A outside 1-18";
  if (f.RankB < 1 || f.RankB > 18) return "rank B outside 1-18";
  if (f.RankC < 0 || f.RankC > 18) return "rank C outside 0-18";
  if (f.RankA == f.RankB || (f.RankC != 0 && (f.RankC == f.RankA || f.RankC == f.RankB)))
    return "a rank is named twice";
  if (f.DepthCode < 1 || f.DepthCode > 5) return "depth code outside 1-5";
  if (f.Grade != "A" && f.Grade != "B" && f.Grade != "C" && f.Grade != "D") return "grade not A-D";
  int sum = f.PercentA + f.PercentB + f.PercentC;
  if (sum < 56 || sum > 100) return "percentages do not add up to 56-100";
  // A rank C of 0 marks a two-rank record, which must then carry no third percentage.
  if (f.RankC == 0 && f.PercentC != 0) return "a percentage for no rank C";
  if (std::find(kVerdicts.begin(), kVerdicts.end(), f.Verdict) == kVerdicts.end())
    return "verdict is not one of the eight words";
  return {};
}

}  // namespace tw
