#pragma once
// Reading a pattern record for a race: the ranks and percentages of the first two marks (◎ ○),
// the grade, the verdict and the popularity rank the further picks start from.
//
// Normally ◎ is rank A and ○ rank B. When rank A is the favourite and its percentage is
// 1..25, both marks shift: ◎ = rank B, ○ = rank C. When rank A is the favourite with 26..39,
// they swap: ◎ = rank B, ○ = rank A.
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/pattern/pattern_table.h"

namespace tw {

struct PatternReading {
  PatternRecordFields Fields;   // the record as it stands
  std::int16_t MainRank = 0;    // popularity rank of ◎ (0 = no horse)
  std::int16_t SecondRank = 0;  // popularity rank of ○ (0 = no horse)
  std::int16_t MainPercent = 0;
  std::int16_t SecondPercent = 0;
  std::string MainPercentText;    // ◎ percentage as three digits, "078"
  std::string SecondPercentText;  // ○ percentage, at least two digits, "14" ("100" stays)
  std::string Grade;              // one letter, A-E
  std::string Verdict;            // the verdict word (YosouHon's Hyoka)
  std::int16_t DepthStart = 0;    // popularity rank the further picks start from
  std::string GradeText;          // Grade & MainPercentText & "-" & SecondPercentText: "C078-14"
};

// DepthStart for depth code d: 1, 4/5, 6/7, 8/10, 10/12 for d = 1..5 (N2 < 13 / N2 >= 13),
// 11/14 for any other code; lowered to n2 - 2 when that is smaller, but never below 1
// (a two-horse field would otherwise start at rank 0, which names no horse).
std::int16_t DepthStartFor(int depthCode, int n2);

// Reads record for a field of n2 horses with odds (ShapeStatistics::OddsCount).
PatternReading ReadPatternRecord(std::string_view record, int n2);

}  // namespace tw
