#pragma once
// From a representative field to a pattern record: finishing probabilities by the Harville
// (Plackett-Luce) model over the win shares, and the rules that turn them into ranks, depth,
// grade, percentages and verdict.
#include <string>
#include <vector>

namespace tw::patgen {

struct ModelFigures {
  double CoverA = 0, CoverB = 0, CoverC = 0;  // the three percentages before rounding (0..1)
  double MarkedQuinella = 0;                  // P(the first two are exactly the ◎ and ○ of the read record)
  double OutsideTopThree = 0;                 // P(the winner is not among the three favourites)
  int DepthOfField = 0;                       // fewest favourites that win together with at least 80 %
};

struct ModelRecord {
  std::string Record;  // 19 characters, UTF-8
  ModelFigures Figures;
};

// odds: win odds of the N2 runners, most popular first.
ModelRecord RecordForField(const std::vector<double>& odds);

}  // namespace tw::patgen
