#pragma once
// Horse and bracket popularity from summed combination odds. For each candidate i, the numeric
// odds of every combination of i with each other partner are added up; a combination without
// odds (numeric value 0) counts as a penalty instead (999 for brackets, 9999 for horses). Rows
// 1..count of the sort table get the sum in column 1 and the candidate in column 2, sorted with
// SortAscending(count, 1, 2): the candidate whose combinations pay least comes first.
// Each returns false and leaves the table untouched when its odds are not loaded.
#include <cstdint>
#include <vector>

#include "analysis/ranking/odds_source.h"
#include "analysis/ranking/sort_table.h"

namespace tw {

inline constexpr double kBracketPenalty = 999;
inline constexpr double kHorsePenalty = 9999;

// Brackets 1..8 by bracket-quinella odds, always all 8 brackets whatever the field size.
bool RankBracketsByOdds(const OddsSource& odds, SortTable& table);
// Horses 1..n by quinella odds / lower wide odds / exacta odds with the horse first.
bool RankHorsesByQuinella(const OddsSource& odds, int n, SortTable& table);
bool RankHorsesByWide(const OddsSource& odds, int n, SortTable& table);
bool RankHorsesByExacta(const OddsSource& odds, int n, SortTable& table);
// Horses 1..n by the trio odds of the axis horse with the horse and each other partner. The axis
// horse has no combination, sums to 0 and always comes first.
bool RankHorsesByTrio(const OddsSource& odds, int n, int axis, SortTable& table);

// Column 2 of rows 1..count as numbers: the ranked candidates, most popular first.
std::vector<std::int16_t> RankedNumbers(const SortTable& table, int count);

}  // namespace tw
