#pragma once
// A small odds matrix as the window models fill it, and a shown view over it.
#include <QApplication>
#include <QTest>

#include <memory>
#include <string>

#include "app/desktop/kit/grid_view.h"

namespace tw {

// n x n matrix: a header row and a fixed column with the numbers 1..n, cell (j, i) "i*j.0".
inline void FillMatrix(GridModel& grid, int n) {
  GridUpdate update(grid);
  grid.Setup(std::vector<GridColumn>(static_cast<std::size_t>(n + 1), GridColumn{"", 780, CellAlign::RightBottom}),
             CellAlign::CentreBottom, 10);
  grid.SetColumnWidth(0, 600);
  grid.SetFixedColumns(1);
  grid.SetDataRows(n);
  for (int i = 1; i <= n; ++i) {
    grid.SetText(0, i, std::to_string(i));
    grid.SetText(i, 0, std::to_string(i));
    for (int j = 1; j <= n; ++j)
      if (i != j) grid.SetText(j, i, std::to_string(i * j) + ".0");
  }
}

struct ShownView {
  explicit ShownView(GridModel& grid, QSize size = QSize(600, 400)) : view(std::make_unique<GridView>(grid)) {
    view->resize(size);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
    QApplication::processEvents();
  }
  std::unique_ptr<GridView> view;
};

}  // namespace tw
