#pragma once
// From the bet list and from bet files to ledger entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/bet_row.h"
#include "bets/ledger/ledger.h"

namespace tw {

class RaceValue;

// The race date of a meeting caption ("東京 24年 05月 26日 2回 12日" -> "20240526"); the century
// comes from meetingDate (yyyymmdd) when it has one, else it is 2000. Empty when the caption
// carries no date.
std::string CaptionDate(std::string_view caption, std::string_view meetingDate = {});

// The entry of a bet list row: venue, race, pool, numbers and amount from its columns, the date
// from its caption (or meetingDate), the odds shown when they are a number. Nothing for a row that
// does not name a race, a pool, its numbers or a positive amount.
std::optional<LedgerEntry> LedgerEntryOf(const BetRow& row, std::string_view meetingDate);

// Fair odds and value from the value snapshot of the race it was made for (race): an entry of
// another race, or of the place pool (its value is not computed), keeps them unknown.
void AddFairValue(LedgerEntry& entry, const RaceValue& value, const RaceId& race);

// A bet file read back.
struct ParsedBetFile {
  std::vector<LedgerEntry> entries;
  std::string problem;  // empty when the whole file was read; else the line that does not parse and why
};
// Parses the text (UTF-8) of a bet file: caption lines give venue and date to the bet lines that
// follow. Entries get destination BetFile and target fileName.
ParsedBetFile ParseBetFileText(std::string_view text, const std::string& fileName);

}  // namespace tw
