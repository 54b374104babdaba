/*
 * Holds the bet rows and builds each new one. MakeBetRow turns raw inputs into a row, ordering the
 * horse numbers by bet type and blanking control characters. AddBet checks the race and the
 * 900-row limit before appending, and AppendBatchBet forwards to it, so both paths give identical
 * rows. Column gives numbered access to the nine texts in the order the file and JSON code use.
 */
#include "bets/bet_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "bets/bet_race.h"
#include "bets/bet_types.h"
#include "platform/dialogs.h"

namespace tw {

const std::string& BetRow::Column(int column) const {
  switch (column) {
    case 1:
      return venue;
    case 2:
      return race;
    case 3:
      return betType;
    case 4:
      return first;
    case 5:
      return second;
    case 6:
      return third;
    case 7:
      return odds;
    case 8:
      return amount;
    case 9:
      return caption;
  }
  // A column outside 1 to 9 throws std::out_of_range rather than returning a text.
  throw std::out_of_range("bet list column " + std::to_string(column));
}

std::string& BetRow::Column(int column) {
  // The non-const overload reuses the const switch; removing const is allowed here because the
  // object itself is not const.
  return const_cast<std::string&>(static_cast<const BetRow&>(*this).Column(column));
}

bool BetList::Append(BetRow row) {
  if (Full()) return false;
  rows_.push_back(std::move(row));
  return true;
}

void BetList::RemoveMarked() {
  // Rows are erased when they are either checked or selected.
  std::erase_if(rows_, [](const BetRow& r) { return r.checked || r.selected; });
}

void BetList::SetAllChecked(bool checked) {
  for (auto& r : rows_) r.checked = checked;
}

void BetList::ToggleChecked(std::size_t index) {
  if (index < rows_.size()) rows_[index].checked = !rows_[index].checked;
}

namespace {

std::string TwoDigits(long long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", n);
  return buf;
}

}  // namespace

BetRow MakeBetRow(const BetRace& race, std::string_view betType, std::string_view first, std::string_view second,
                  std::string_view third, std::string_view odds, std::string_view amountText) {
  // All three numbers are parsed up front; a type that takes fewer simply ignores the rest.
  const long long a = IntegerValue(first);
  const long long b = IntegerValue(second);
  const long long c = IntegerValue(third);
  BetRow row;
  // Every text of a row stays one line: a control character that came with a damaged record or a
  // pasted amount (CR, LF, NUL, ...) becomes a blank, so no row can add lines to the bet file.
  row.venue = ControlCharactersToBlanks(race.venue);
  row.race = ControlCharactersToBlanks(race.race);
  row.betType = ControlCharactersToBlanks(betType);
  if (IsSingleHorseType(betType)) {
    row.first = std::to_string(a);
  } else if (betType == kExacta) {
    row.first = std::to_string(a);
    row.second = std::to_string(b);
  } else if (betType == kTrio) {
    // For example, "11", "3", "5" become "03", "05", "11"; only ３連複 is padded to two digits.
    std::array<long long, 3> n = {a, b, c};
    std::sort(n.begin(), n.end());
    row.first = TwoDigits(n[0]);
    row.second = TwoDigits(n[1]);
    row.third = TwoDigits(n[2]);
  } else {
    // For example, 11 and 3 become "3" and "11".
    row.first = std::to_string(std::min(a, b));
    row.second = std::to_string(std::max(a, b));
  }
  row.odds = ControlCharactersToBlanks(odds);
  // The amount is only trimmed here, so " 1000 " becomes "1000"; SoldAmount is applied later, when
  // the bet file is written.
  row.amount = std::string(Trim(ControlCharactersToBlanks(amountText)));
  row.caption = ControlCharactersToBlanks(race.caption);
  return row;
}

bool AddBet(BetList& list, const BetRace& race, std::string_view betType, std::string_view first,
            std::string_view second, std::string_view third, std::string_view odds, std::string_view amountText,
            Dialogs& dialogs) {
  if (!NamesARace(race)) return false;
  // The race is checked first, so an unnamed race adds nothing and shows no message, even when the
  // list is full.
  if (list.Full()) {
    dialogs.ShowMessage(std::string(kBetListFullMessage), "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  return list.Append(MakeBetRow(race, betType, first, second, third, odds, amountText));
}

bool AppendBatchBet(BetList& list, const BetRace& race, std::string_view betType, std::string_view first,
                    std::string_view second, std::string_view third, std::string_view odds, std::string_view amountText,
                    Dialogs& dialogs) {
  return AddBet(list, race, betType, first, second, third, odds, amountText, dialogs);
}

}  // namespace tw
