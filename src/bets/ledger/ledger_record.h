#pragma once
// Recording bets as they leave the program, importing bet files and settling from results files.
// The ledger never stands in the way of a hand-over: callers write the bet file first and record
// afterwards; a ledger that cannot be opened or written (locked, full, damaged) gives one message
// and the hand-over stands.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bets/bet_list.h"
#include "bets/ledger/ledger.h"

namespace tw {

class RaceValue;
struct RaceFolders;

// What recording did: entries recorded and, when something went wrong, one message for the user.
struct LedgerRecordResult {
  int recorded = 0;
  int skipped = 0;      // rows that name no race, pool or amount
  std::string message;  // empty when all went well
};

// Fills fair odds and value of an entry when the caller knows them (the race on show).
using FairValueSource = std::function<void(LedgerEntry&)>;

// Records the rows of a written bet file (its path), placed now, as one transaction; the file's
// name and content hash are remembered so that importing the bet folder skips it.
LedgerRecordResult RecordBetFile(const std::filesystem::path& ledgerFile, const BetList& written,
                                 const std::string& betFilePath, std::string_view meetingDate,
                                 const FairValueSource& fairValue = {});

// Records rows handed to the PAT software or a voting site (target names which).
LedgerRecordResult RecordHandOver(const std::filesystem::path& ledgerFile, const BetList& handed,
                                  LedgerDestination destination, const std::string& target,
                                  std::string_view meetingDate, const FairValueSource& fairValue = {});

// Imports the bet files (*.bet, any letter case) of a folder that the ledger does not know yet, in
// name order; each file whole or not at all. A file that does not parse is named in problems and
// left out.
struct ImportReport {
  int files = 0;  // imported now
  int bets = 0;   // entries imported now
  int known = 0;  // files imported or recorded before
  std::vector<std::string> problems;
};
ImportReport ImportBetFolder(Ledger& ledger, const std::filesystem::path& folder);

// Settles the open entries whose race's results are in the folder. live: the PAT odds folder
// ("Zo-" win odds and their "Ks-" results); otherwise an unpack folder of a saved-odds archive
// (SaveDir + "Tmp/"). A race whose results name another race or hold a payout that is not a
// number settles nothing: its message is in problems.
struct SettleReport {
  int races = 0;    // races with results looked at
  int settled = 0;  // entries settled now
  int hits = 0;
  std::int64_t returned = 0;
  std::vector<std::string> problems;
};
SettleReport SettleFromFolder(Ledger& ledger, const RaceFolders& folders, bool live);

// Settles the open entries of the races in outcomes (each with the race whose files it was read
// from), for callers that hold the readers already.
struct KnownOutcome {
  RaceId race;  // the race the files were found for
  RaceOutcome outcome;
};
void SettleWith(Ledger& ledger, const std::vector<KnownOutcome>& outcomes, SettleReport& report);

}  // namespace tw
