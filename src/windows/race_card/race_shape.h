#pragma once
// The shape of a race at a glance, as the main model read it: every horse's share of the win pool
// in popularity order, the model's marks on them, and the pattern key, grade and verdict that the
// shape gave. The race card draws it beside the runners.
#include <string>
#include <vector>

namespace tw {

class YosouHon;

struct RaceShapeBar {
  int rank = 0;      // popularity rank, 1 = favourite
  int horse = 0;     // horse number
  double share = 0;  // share of the win pool, 0..1
  std::string mark;  // the model's mark on the horse ("◎", "○", ...), or empty
  bool operator==(const RaceShapeBar&) const = default;
};

struct RaceShape {
  bool ready = false;              // false when the model could not read the race
  std::vector<RaceShapeBar> bars;  // horses with win odds, favourite first
  std::string patternKey;          // six digits, e.g. "160511"
  std::string grade;               // the pattern's grade text
  std::string caption;             // verdict, grade and the two main picks with their percentages
  bool operator==(const RaceShape&) const = default;
};

// The shape of the race the model has just predicted (runners = the race's runner count).
RaceShape RaceShapeOf(const YosouHon& hon, int runners);

}  // namespace tw
