#pragma once
// The sort table shared by every ranking: 15 columns (1..15) by rows 0..999 of sort values.
// Rows 1..count hold the latest ranking; row 0 is not used. Every ranking overwrites it, so a
// caller reads it right after ranking.
#include <vector>

#include "analysis/ranking/sort_value.h"

namespace tw {

class SortTable {
 public:
  static constexpr int kColumns = 15;
  static constexpr int kLastRow = 999;

  SortTable();

  // Row 0..999, column 1..15; anything else throws std::out_of_range.
  SortValue& At(int row, int column);
  const SortValue& At(int row, int column) const;

  // Every cell empty.
  void Clear();

  // Selection sorts of rows 1..n by column k, moving columns 1..m of each row. For each row i
  // in turn the best of rows i..n is found (strictly below for ascending, strictly above for
  // descending; on equal keys the earlier row stays the best), then row i and the best row
  // exchange columns 1..m. The exchange makes the sort unstable, and the rankings depend on
  // exactly this order of ties: keys 5, 5, 1 end up as rows 3, 2, 1.
  // n <= 1 does nothing; n above 999, k or m outside 1..15 throw std::out_of_range.
  void SortAscending(int n, int k, int m);
  void SortDescending(int n, int k, int m);

 private:
  void SelectionSort(int n, int k, int m, bool ascending);
  std::vector<SortValue> cells_;  // rows 0..(made rows - 1) of kColumns cells; room for all 1000 rows
  int rowsInUse_ = 0;             // rows 0..rowsInUse_-1 may hold values (given out by At for writing)
};

}  // namespace tw
