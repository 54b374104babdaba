#pragma once
// The longshot model (馬の穴): compares each horse's win popularity with its place popularity and
// with its popularity in the combination pools (bracket quinella in small fields, quinella
// otherwise). Horses whose popularities agree get the first two marks, horses whose popularities
// disagree the most the further marks.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/prediction/prediction_model.h"

namespace tw {

class YosouAna : public PredictionModel {
 public:
  void Yosou(const ModelRace& race, SortTable& table, std::int16_t n) override;

  // False until a combination branch has run.
  bool OdzFile() const override { return odzFile_; }
  // "(" & win popularity rank of Uma(1) & ")", for example "(3)".
  std::string Hyoka() const override { return hyoka_; }

  // |win rank - place rank| of horse i.
  std::int16_t NinkiFuk(int i) const { return Gap(ninkiFuk_, i); }
  // |combination rank - win rank| of horse i.
  std::int16_t NinkiRen(int i) const { return Gap(ninkiRen_, i); }
  // NinkiFuk(i) + NinkiRen(i).
  std::int16_t AtPoint(int i) const { return Gap(atPoint_, i); }
  // The combination rank each horse was given (0 when no branch ran).
  std::int16_t CombinationRank(int i) const { return Gap(combinationRank_, i); }

 private:
  static std::int16_t Gap(const std::vector<std::int16_t>& values, int i) {
    return i >= 1 && i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0;
  }
  // Step 1: the combination rank of every horse; false when neither branch applies.
  bool RankCombinations(const ModelRace& race, SortTable& table, int n);

  bool odzFile_ = false;
  std::string hyoka_;
  std::vector<std::int16_t> ninkiFuk_, ninkiRen_, atPoint_, combinationRank_;
};

}  // namespace tw
