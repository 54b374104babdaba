#pragma once
// Bet rows as JSON, for the command-line tool: a list (or {"bets": [...]}) of rows, each either an
// object with the keys "venue", "race", "type", "first", "second", "third", "odds", "amount",
// "caption" (texts or numbers; missing ones are empty) and the marks "checked" (default true) and
// "selected" (default false), or an array of the nine column texts in list order.
#include <stdexcept>
#include <string>
#include <string_view>

#include "bets/bet_list.h"

namespace tw {

class BetJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws BetJsonError on malformed JSON, an unknown key, a wrong value type or more than 900 rows.
BetList ParseBetListJson(std::string_view json);
BetList ReadBetListJsonFile(const std::string& path);

// The list as {"bets": [...]}, one object per row with the nine keys and both marks; ParseBetListJson
// gives back the same rows.
std::string BetListJson(const BetList& list);

// Rows from outside the program, checked and put in the form AddBet gives them before they go into a
// bet file: no control character (CR, LF, NUL, TAB, ...) in any text; one of the seven bet types in
// any of its usual spellings (BetTypeOf: "ワイド", "3連複", ...), written in the list's own form;
// race 1 to 12; horses 1 to 18 (brackets 1 to 8), different from each other except for 枠連; odds
// below 10^11 (a text that is not a number counts 0); an amount that is sold (SoldAmount, the rule
// the desktop's amount box and bet file follow too). Every bet line of such a list is 44 bytes in the file.
// The numbers are then ordered as AddBet orders them (馬連 3-11 for 11-3, ３連複 sorted, two digits).
// Throws BetJsonError naming the first bad row.
BetList PrepareHandOverList(const BetList& rows);

}  // namespace tw
