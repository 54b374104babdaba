#pragma once
// The row sort behind the header clicks of the odds and popularity grids and the popularity
// list: ascending by one column, numeric cell texts by value.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// True when a cell text, blanks trimmed, is a whole number text: an optional sign, digits with
// at most one decimal point, nothing else (e.g. "  3.4", "-2", "12."; not "ﾄﾘｹｼ", "03-07", "").
bool IsNumericCell(std::string_view text);

// Ascending order of cell texts: numeric cells first, by value; then other non-blank texts,
// by code; blank cells last. Returns <0, 0 or >0.
int CompareCells(std::string_view a, std::string_view b);

// The row order that sorts rows by their key cells ascending under CompareCells. Rows with
// equal keys keep their relative order. Element r of the result is the index (into keys) of the
// row that goes to position r.
std::vector<std::size_t> AscendingRowOrder(const std::vector<std::string>& keys);

}  // namespace tw
