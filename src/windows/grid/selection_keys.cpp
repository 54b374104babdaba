/*
 * Saves and restores a grid selection through keys the caller makes from cells. SelectedKeys
 * collects the keys of the selected cells before a refill, and SelectKeys, called after it,
 * reselects each data cell whose key is in that list.
 */
#include "windows/grid/selection_keys.h"

#include <set>

namespace tw {

std::vector<std::string> SelectedKeys(const GridModel& grid, const CellKey& key) {
  std::vector<std::string> keys;
  for (const CellPos& cell : grid.SelectedCells())
    if (std::string k = key(grid, cell); !k.empty()) keys.push_back(std::move(k));
  return keys;
}

void SelectKeys(GridModel& grid, const std::vector<std::string>& keys, const CellKey& key) {
  if (keys.empty()) return;
  const std::set<std::string> wanted(keys.begin(), keys.end());
  GridUpdate update(grid);
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColumnCount(); ++col) {
      if (!grid.IsDataCell(row, col)) continue;
      const std::string k = key(grid, CellPos{row, col});
      // This only adds to the selection, so cells that are already selected stay selected, and an
      // empty key never matches.
      if (!k.empty() && wanted.count(k) != 0) grid.SetSelected(row, col, true);
    }
}

}  // namespace tw
