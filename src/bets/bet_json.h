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

}  // namespace tw
