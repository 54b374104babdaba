#pragma once
// The race's win-pool shape beside the race card: one bar per horse in popularity order, its
// height the horse's share of the win pool, the main model's marks over the bars, and the
// pattern key and grade the shape gave. It draws the race card model's RaceShape; it decides
// nothing.
#include <QWidget>

#include "windows/race_card/race_shape.h"

namespace tw {

class RaceShapeChart : public QWidget {
 public:
  static constexpr int kWidth = 210;

  explicit RaceShapeChart(QWidget* parent = nullptr);

  void SetShape(const RaceShape& shape);
  const RaceShape& Shape() const { return shape_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RaceShape shape_;
};

}  // namespace tw
