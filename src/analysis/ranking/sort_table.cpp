#include "analysis/ranking/sort_table.h"

#include <stdexcept>
#include <utility>

namespace tw {

namespace {

void CheckCell(int row, int column) {
  if (row < 0 || row > SortTable::kLastRow || column < 1 || column > SortTable::kColumns)
    throw std::out_of_range("sort table cell outside rows 0..999, columns 1..15");
}
}  // namespace

// Rows are made as they are handed out for writing: a race's rankings use a few dozen of the
// 1000, and a table made for each race would otherwise clear all 15,000 cells first. The room for
// every row is reserved (not filled) at once, so that making a row never moves the others: a cell
// handed out stays where it is while another row is made (a sort holds two at a time).
SortTable::SortTable() { cells_.reserve(static_cast<std::size_t>(kLastRow + 1) * kColumns); }

SortValue& SortTable::At(int row, int column) {
  CheckCell(row, column);
  if (row >= rowsInUse_) {
    rowsInUse_ = row + 1;
    if (cells_.size() < static_cast<std::size_t>(rowsInUse_) * kColumns) {
      // A copied or moved table may have less room than a new one: all of it, once.
      cells_.reserve(static_cast<std::size_t>(kLastRow + 1) * kColumns);
      cells_.resize(static_cast<std::size_t>(rowsInUse_) * kColumns);
    }
  }
  return cells_[static_cast<std::size_t>(row) * kColumns + (column - 1)];
}

const SortValue& SortTable::At(int row, int column) const {
  CheckCell(row, column);
  static const SortValue kEmpty;
  const std::size_t at = static_cast<std::size_t>(row) * kColumns + (column - 1);
  return at < cells_.size() ? cells_[at] : kEmpty;
}

void SortTable::Clear() {
  // Only rows handed out for writing can hold anything; the rows stay made for the next ranking.
  const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(rowsInUse_) * kColumns;
  for (auto it = cells_.begin(); it != end; ++it) *it = SortValue();
  rowsInUse_ = 0;
}

void SortTable::SortAscending(int n, int k, int m) { SelectionSort(n, k, m, true); }

void SortTable::SortDescending(int n, int k, int m) { SelectionSort(n, k, m, false); }

void SortTable::SelectionSort(int n, int k, int m, bool ascending) {
  if (n > kLastRow || k < 1 || k > kColumns || m < 1 || m > kColumns)
    throw std::out_of_range("sort table sort outside rows 1..999, columns 1..15");
  if (n <= 1) return;
  At(n, 1);  // rows 1..n made before the sort holds any cell
  for (int i = 1; i <= n; ++i) {
    int best = i;
    for (int j = i + 1; j <= n; ++j) {
      const int order = CompareSortValues(At(j, k), At(best, k));
      if (ascending ? order < 0 : order > 0) best = j;  // equal keys: the earlier row stays
    }
    if (best == i) continue;
    for (int column = 1; column <= m; ++column) std::swap(At(i, column), At(best, column));
  }
}

}  // namespace tw
