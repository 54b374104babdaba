#pragma once
// The three popularity tables of the popularity window as table data: the axis-horse table
// (軸馬), the box table (ボックス) and the popularity-order table (人気順), plus the collection of
// the horses marked in the race card. The window that shows them decides caption, size, status
// bar and messages; this module decides content and order.
//
// Columns (fixed for all three tables):
//   0 "馬番" (replaced per table)  horse number, row number or popularity rank
//   1 "枠連"  bracket-quinella odds      6 "枠連"  bracket-pair label (WakRen, e.g. 3-5)
//   2 "馬連"  quinella odds              7 "馬連"  quinella label (UmaRen, e.g. 03-07)
//   3 "馬単"  exacta odds                8 "馬単"  exacta label, first place first (07-03)
//   4 "ﾜｲﾄﾞL" wide odds, lower bound
//   5 "ﾜｲﾄﾞH" wide odds, upper bound
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/ranking/odds_source.h"

namespace tw {

inline constexpr std::uint32_t kCellWhite = 0xFFFFFF;
inline constexpr std::uint32_t kCellBlack = 0x000000;

struct PopularityCell {
  std::string text;
  std::uint32_t back = kCellWhite;  // #RRGGBB
  std::uint32_t fore = kCellBlack;
  bool operator==(const PopularityCell&) const = default;
};

// Header row 0 and data rows 1..DataRows(), nine columns 0..8.
class PopularityTable {
 public:
  static constexpr int kColumns = 9;

  PopularityTable();  // header row only, the nine headers

  int DataRows() const { return static_cast<int>(cells_.size()) - 1; }
  // Row 0..DataRows(), column 0..8; anything else throws std::out_of_range.
  PopularityCell& Cell(int row, int column);
  const PopularityCell& Cell(int row, int column) const;
  const std::string& Text(int row, int column) const { return Cell(row, column).text; }

  // Empty data rows after the header row (the header stays).
  void SetDataRows(int rows);
  // Sorts rows 1..DataRows() ascending by one column, numeric texts by value (row_sort.h).
  void SortRows(int column);

 private:
  std::vector<std::vector<PopularityCell>> cells_;
};

// Resets the table to the header row with the nine header texts.
void SetupPopularityHeader(PopularityTable& table);

// One row of the race card in its current display order: the horse number of the row and
// whether its horse-number cell carries the yellow mark.
struct RaceCardMark {
  std::int16_t horse = 0;
  bool marked = false;
};

// The marked horses of race-card rows 1..n in display order; clears every mark of rows 1..n
// (the marks are consumed).
std::vector<std::int16_t> CollectMarkedHorses(std::vector<RaceCardMark>& raceCard, int n);

// A reader access that failed while a table was filled (its cells stay empty). The window
// reports the last one after showing the table.
struct TableError {
  int number = 0;
  std::string description;
};

struct PopularityView {
  enum class Outcome {
    NotShown,      // nothing to show: no race-card rows or the needed odds are not loaded
    TooFewMarked,  // box table with fewer than two marked horses: message, no table
    Shown,
  };
  Outcome outcome = Outcome::NotShown;
  PopularityTable table;
  // Popularity table only: exacta-based (TanLoaded) rather than quinella-based.
  bool exactaBased = false;
  std::optional<TableError> lastError;
};

// 軸馬: every combination of the axis horse. raceCardHorses are the horse numbers of race-card
// rows 1.. in display order; row r of the table belongs to the horse of race-card row r. An
// axis of 0 is taken as 1 and written back. Needs race-card rows and quinella or win odds.
PopularityView ShowAxisView(const OddsSource& odds, int n, std::int16_t& axis,
                            std::span<const std::int16_t> raceCardHorses);

// ボックス: all pairs among the marked horses (collected, and cleared, from raceCard). Needs
// quinella or win odds; then the marks are always consumed.
PopularityView ShowBoxView(const OddsSource& odds, int n, std::vector<RaceCardMark>& raceCard);

// 人気順: every exacta entry when exacta odds are loaded, otherwise every quinella entry (or
// every bracket entry with odds when only the win file is loaded), ranked by its odds with the
// rank in column 0.
PopularityView ShowPopularityView(const OddsSource& odds, int n);

}  // namespace tw
