#pragma once
// The bet list: rows in the order they were added, at most 900.
#include <cstddef>
#include <string_view>
#include <vector>

#include "bets/bet_amount.h"
#include "bets/bet_row.h"

namespace tw {

class Dialogs;

inline constexpr std::size_t kMaxBets = 900;
inline constexpr std::string_view kBetListFullMessage = "最高９００ベットです。";

class BetList {
 public:
  const std::vector<BetRow>& Rows() const { return rows_; }
  std::size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  bool Full() const { return rows_.size() >= kMaxBets; }
  const BetRow& At(std::size_t index) const { return rows_.at(index); }
  BetRow& At(std::size_t index) { return rows_.at(index); }

  // Appends a row as it is; false (and nothing added) when the list is full.
  bool Append(BetRow row);
  void Clear() { rows_.clear(); }
  // Removes every row that is checked or selected.
  void RemoveMarked();
  void SetAllChecked(bool checked);
  // The double click on a row.
  void ToggleChecked(std::size_t index);

 private:
  std::vector<BetRow> rows_;
};

// The row AddBet appends: numbers placed and ordered by bet type, amount trimmed.
//   単勝, 複勝: column 4 the horse; 馬単: columns 4 and 5 as given;
//   ３連複: the three sorted ascending, two digits each;
//   枠連, 馬連, ﾜｲﾄﾞ and any other type: the smaller in column 4, the larger in column 5.
// Each text stays one line: control characters (CR, LF, NUL, TAB, ...) in any of them become blanks.
BetRow MakeBetRow(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
                  std::string_view third, std::string_view odds, std::string_view amountText);

// Adds one bet for the given race with the given amount (the amount box's amount in force). A full list shows
// "最高９００ベットです。" (warning) and adds nothing; a race without venue or race number
// (NamesARace) adds nothing either. Returns whether the row was added.
bool AddBet(BetList& list, const BetRace& race, std::string_view betType, std::string_view first,
            std::string_view second, std::string_view third, std::string_view odds, std::string_view amountText,
            Dialogs& dialogs);

// The same for a race other than the loaded one (the batch-prediction window): the race comes from
// the caller's own records, the row is built exactly as AddBet builds it.
bool AppendBatchBet(BetList& list, const BetRace& race, std::string_view betType, std::string_view first,
                    std::string_view second, std::string_view third, std::string_view odds, std::string_view amountText,
                    Dialogs& dialogs);

}  // namespace tw
