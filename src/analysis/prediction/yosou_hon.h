#pragma once
// The main-paper model (本紙): reduces the shape of the win odds to a pattern key, looks the key up
// in the popularity pattern table, marks the two horses at the popularity ranks the pattern names
// and fills the further picks from a depth in the popularity order the pattern also gives.
#include <cstdint>
#include <string>

#include "analysis/pattern/record_reading.h"
#include "analysis/pattern/shape.h"
#include "analysis/prediction/prediction_model.h"

namespace tw {

class YosouHon : public PredictionModel {
 public:
  static constexpr int kPicks = 9;

  // Throws PatternKeyError when fewer than two runners have win odds; nothing is looked up then.
  void Yosou(const ModelRace& race, SortTable& table, std::int16_t n) override;

  bool OdzFile() const override { return true; }
  std::string Hyoka() const override { return reading_.Verdict; }

  // Win share of horse i formatted "0.##0" (three decimals).
  std::string Tan(int i) const;
  // TanStd formatted "0.#0", in full-width characters.
  std::string TanStd() const;
  // Verdict, grade, ◎ horse and percentage, ○ horse and percentage: "順当C 3番 078%  5番 14%".
  std::string Caption() const;

  std::int32_t PatternKey() const { return shape_.PatternKey; }
  const std::string& Record() const { return record_; }
  const std::string& GradeText() const { return reading_.GradeText; }
  std::int16_t DepthStart() const { return reading_.DepthStart; }
  std::int16_t OddsCount() const { return shape_.OddsCount; }
  const ShapeStatistics& Shape() const { return shape_; }
  const PatternReading& Reading() const { return reading_; }

 private:
  ShapeStatistics shape_;
  std::string record_;
  PatternReading reading_;
};

}  // namespace tw
