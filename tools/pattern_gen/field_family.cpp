/*
 * Builds, for each field size from 2 to 18, a family of fields whose win strengths form a top
 * tier, a middle tier and a base at level 1. Each field is converted to rounded win odds and kept
 * only if the shape statistics accept it, along with its key and counts. FieldIndex enumerates all
 * sizes once at construction, and Find then scans the lists for a key's sizes and returns the
 * median match.
 */
#include "field_family.h"

#include <algorithm>
#include <cmath>

#include "analysis/pattern/shape.h"

namespace tw::patgen {
namespace {

// Pool payout: the odds of a horse with win probability p are 0.8 / p, cut down to the tenth
// (odds below 1.0 are shown as 1.0, the display stops at 999.9).
double OddsOf(double probability) {
  // The 1e-9 stops exact tenths from flooring one step low; e.g. p = 1/3 gives 2.666... → 26 →
  // 2.6.
  double odds = std::floor(0.8 / probability * 10 + 1e-9) / 10;
  return std::clamp(odds, 1.0, 999.9);
}

constexpr double kMiddleLevels[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
constexpr double kTopOverMiddle[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0, 8.0, 12.0};
constexpr double kDecays[] = {1.0, 0.97, 0.93, 0.88, 0.8};

}  // namespace

std::vector<Field> EnumerateFields(int n2) {
  std::vector<Field> fields;
  // Counts only kept fields, so Order equals the field's position in the returned vector.
  long order = 0;
  for (int top = 1; top <= n2; ++top)
    for (int middle = 0; top + middle <= n2; ++middle)
      for (double middleLevel : kMiddleLevels)
        for (double topOverMiddle : kTopOverMiddle)
          for (double decay : kDecays) {
            // Strengths: top tier, middle tier, the rest at level 1; each tier decays inside.
            std::vector<double> strength;
            for (int i = 0; i < n2; ++i) {
              double level = i < top ? middleLevel * topOverMiddle : (i < top + middle ? middleLevel : 1.0);
              // Index within the runner's own tier, e.g. top = 2, middle = 1, n2 = 4 gives 0, 1,
              // 0, 0.
              int inTier = i < top ? i : (i < top + middle ? i - top : i - top - middle);
              strength.push_back(level * std::pow(decay, inTier));
            }
            // Decay can push a tier's tail below the next tier, so sorting restores
            // most-popular-first order.
            std::sort(strength.begin(), strength.end(), std::greater<>());
            double total = 0;
            for (double s : strength) total += s;
            Field f;
            f.Runners = n2;
            for (double s : strength) f.Odds.push_back(OddsOf(s / total));
            auto shape = TryComputeShapeFromOdds(f.Odds);
            if (!shape) continue;
            f.AboveStd = shape->AboveStd;
            f.AboveStep = shape->AboveStep;
            f.Key = shape->PatternKey;
            f.FavouriteShare = shape->MaxShare;
            f.Order = order++;
            fields.push_back(std::move(f));
          }
  return fields;
}

// Size 19 so n2 indexes directly; slots 0 and 1 stay empty.
FieldIndex::FieldIndex() : byRunners_(19) {
  for (int n2 = 2; n2 <= 18; ++n2) byRunners_[n2] = EnumerateFields(n2);
}

static std::optional<Field> Median(std::vector<const Field*> matches) {
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end(), [](const Field* a, const Field* b) {
    if (a->FavouriteShare != b->FavouriteShare) return a->FavouriteShare < b->FavouriteShare;
    return a->Order < b->Order;
  });
  // Lower median: with four matches the second is picked.
  return *matches[(matches.size() - 1) / 2];
}

std::optional<Representative> FieldIndex::Find(std::int32_t key) const {
  // E.g. key 120304 gives NN 12, BB 3, CC 4; an NN outside 7..18 leaves sizes empty and Find
  // returns nothing.
  int nn = key / 10000, bb = key / 100 % 100, cc = key % 100;
  std::vector<int> sizes;
  if (nn == 7)
    for (int n = 7; n >= 2; --n) sizes.push_back(n);
  else if (nn >= 8 && nn <= 18)
    sizes.push_back(nn);
  // Key matches over every size are tried before any raw-count match.
  for (FieldMatch match : {FieldMatch::Key, FieldMatch::RawCounts})
    for (int n2 : sizes) {
      std::vector<const Field*> matches;
      for (const Field& f : byRunners_[n2]) {
        bool fits = match == FieldMatch::Key ? f.Key == key : (f.AboveStd == bb && f.AboveStep == cc);
        if (fits) matches.push_back(&f);
      }
      if (auto chosen = Median(std::move(matches))) return Representative{*chosen, match};
    }
  return std::nullopt;
}

}  // namespace tw::patgen
