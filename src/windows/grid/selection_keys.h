#pragma once
// Keeping the user's selection across a refill of a grid whose rows and columns may move (a live
// reload of the odds sorts them anew): each selected cell is remembered by the key its window
// makes of it (the combination the cell stands for), and after the refill the cells with those
// keys are selected again.
#include <functional>
#include <string>
#include <vector>

#include "windows/grid/grid_model.h"

namespace tw {

// The key of a data cell; empty for a cell that cannot be selected (a blank or scratched one).
using CellKey = std::function<std::string(const GridModel& grid, CellPos cell)>;

// The keys of the selected cells (empty keys left out).
std::vector<std::string> SelectedKeys(const GridModel& grid, const CellKey& key);
// Selects every data cell whose key is one of `keys`.
void SelectKeys(GridModel& grid, const std::vector<std::string>& keys, const CellKey& key);

}  // namespace tw
