#pragma once
// Representative fields for a pattern key: a family of three-tier fields of win probabilities,
// turned into win odds the way the totalisator shows them, and keyed by the program's own
// shape statistics.
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::patgen {

struct Field {
  int Runners = 0;           // N2
  std::vector<double> Odds;  // win odds, most popular first
  int AboveStd = 0;          // counts before the caps
  int AboveStep = 0;
  std::int32_t Key = 0;       // the key the program computes
  double FavouriteShare = 0;  // to pick the median field
  long Order = 0;             // position in the enumeration (ties)
};

// Every field of the family for n2 runners with odds, in enumeration order.
std::vector<Field> EnumerateFields(int n2);

// How the representative field of a key was found.
enum class FieldMatch { Key, RawCounts };

struct Representative {
  Field Chosen;
  FieldMatch Match;
};

// The median field (by the favourite's share, then enumeration order) among the fields that
// give this key; failing that, among those whose uncapped counts equal BB and CC. For NN 07
// the field sizes 7, 6, ..., 2 are tried in turn. Empty when no field of the family fits.
class FieldIndex {
 public:
  FieldIndex();
  std::optional<Representative> Find(std::int32_t key) const;

 private:
  std::vector<std::vector<Field>> byRunners_;  // index n2
};

}  // namespace tw::patgen
