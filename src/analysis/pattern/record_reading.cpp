/*
 * Turns a pattern record into the marks for one race. SplitPatternRecord supplies the fields.
 * DepthStartFor turns the depth code into the rank the further picks start from. ReadPatternRecord
 * then chooses which ranks carry ◎ and ○ and formats their percentages into the grade text. Fields
 * keeps the record unchanged; only the mark ranks and percentages are reordered.
 */
#include "analysis/pattern/record_reading.h"

#include <cstdio>

namespace tw {
namespace {

// Pads with zeros to at least width digits; a wider value keeps all its digits, so 100 at width 2
// gives "100".
std::string Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

std::int16_t DepthStartFor(int depthCode, int n2) {
  static constexpr int kSmall[] = {0, 1, 4, 6, 8, 10};
  static constexpr int kLarge[] = {0, 1, 5, 7, 10, 12};
  int start;
  if (depthCode >= 1 && depthCode <= 5)
    start = n2 < 13 ? kSmall[depthCode] : kLarge[depthCode];
  else
    start = n2 < 13 ? 11 : 14;
  // Example: depth code 5 with n2 = 8 picks kSmall[5] = 10, which is lowered to 6; n2 = 2 gives 0,
  // which the next line raises to 1.
  if (n2 - 2 < start) start = n2 - 2;
  if (start < 1) start = 1;
  return static_cast<std::int16_t>(start);
}

PatternReading ReadPatternRecord(std::string_view record, int n2) {
  PatternReading r;
  r.Fields = SplitPatternRecord(record);
  const PatternRecordFields& f = r.Fields;
  r.DepthStart = DepthStartFor(f.DepthCode, n2);
  r.Verdict = f.Verdict;
  r.Grade = f.Grade;

  int main = f.RankA, mainPct = f.PercentA;
  int second = f.RankB, secondPct = f.PercentB;
  // The ranges start at 1, so a favourite at 0% keeps the normal order. The default record (ranks
  // 01 02 03, percentages 000) therefore gives ◎ = rank 1 and ○ = rank 2, both at 0%.
  if (f.RankA == 1 && f.PercentA >= 1 && f.PercentA <= 25) {
    // The favourite is too weak to carry the marks: both move one place down.
    main = f.RankB, mainPct = f.PercentB;
    second = f.RankC, secondPct = f.PercentC;
  } else if (f.RankA == 1 && f.PercentA >= 26 && f.PercentA <= 39) {
    // The favourite keeps a mark but gives up ◎.
    main = f.RankB, mainPct = f.PercentB;
    second = f.RankA, secondPct = f.PercentA;
  }
  r.MainRank = static_cast<std::int16_t>(main);
  r.SecondRank = static_cast<std::int16_t>(second);
  r.MainPercent = static_cast<std::int16_t>(mainPct);
  r.SecondPercent = static_cast<std::int16_t>(secondPct);
  r.MainPercentText = Digits(mainPct, 3);
  r.SecondPercentText = Digits(secondPct, 2);
  // Example: grade C, ◎ at 78 and ○ at 14 give "C078-14".
  r.GradeText = r.Grade + r.MainPercentText + "-" + r.SecondPercentText;
  return r;
}

}  // namespace tw
