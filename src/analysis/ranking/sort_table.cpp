#include "analysis/ranking/sort_table.h"

#include <stdexcept>
#include <utility>

namespace tw {

namespace {
constexpr int kRowCount = SortTable::kLastRow + 1;

void CheckCell(int row, int column) {
  if (row < 0 || row > SortTable::kLastRow || column < 1 || column > SortTable::kColumns)
    throw std::out_of_range("sort table cell outside rows 0..999, columns 1..15");
}
}  // namespace

SortTable::SortTable() : cells_(static_cast<std::size_t>(kRowCount) * kColumns) {}

SortValue& SortTable::At(int row, int column) {
  CheckCell(row, column);
  if (row >= rowsInUse_) rowsInUse_ = row + 1;
  return cells_[static_cast<std::size_t>(row) * kColumns + (column - 1)];
}

const SortValue& SortTable::At(int row, int column) const {
  CheckCell(row, column);
  return cells_[static_cast<std::size_t>(row) * kColumns + (column - 1)];
}

void SortTable::Clear() {
  // Only rows handed out for writing can hold anything: a race uses a few dozen of the 1000.
  const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(rowsInUse_) * kColumns;
  for (auto it = cells_.begin(); it != end; ++it) *it = SortValue();
  rowsInUse_ = 0;
}

void SortTable::SortAscending(int n, int k, int m) { SelectionSort(n, k, m, true); }

void SortTable::SortDescending(int n, int k, int m) { SelectionSort(n, k, m, false); }

void SortTable::SelectionSort(int n, int k, int m, bool ascending) {
  if (n > kLastRow || k < 1 || k > kColumns || m < 1 || m > kColumns)
    throw std::out_of_range("sort table sort outside rows 1..999, columns 1..15");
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
