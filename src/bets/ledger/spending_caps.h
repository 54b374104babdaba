#pragma once
// Spending caps: a daily and a per-race limit on the yen handed over, checked against what the
// ledger already holds plus what is about to leave. Over a cap, the user is asked first and told
// by how much.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_list.h"
#include "bets/ledger/ledger_record.h"

namespace tw {

class Beeper;
class Dialogs;

struct SpendingCaps {
  std::int64_t daily = 0;    // yen per race date; 0: no cap
  std::int64_t perRace = 0;  // yen per race; 0: no cap
  bool Any() const { return daily > 0 || perRace > 0; }
};

// One line per cap the bets would pass, saying by how much ("1日の上限 10,000円を 2,000円超えます
// （12,000円）。"); empty when none is passed. already: the stake the ledger holds for a date and
// for a race (zero when it cannot be read).
struct CapStakes {
  std::function<std::int64_t(const std::string& date)> onDate;
  std::function<std::int64_t(const RaceId& race)> onRace;
};
// alsoDate (yyyymmdd) is checked against the daily cap even when nothing leaving is of that date
// (starting the PAT software with an empty list after the day's bet files).
std::vector<std::string> CapExcess(const std::vector<LedgerEntry>& leaving, const SpendingCaps& caps,
                                   const CapStakes& already, std::string_view alsoDate = {});

// The stakes the ledger at ledgerFile holds; zero for all when it cannot be opened.
CapStakes LedgerStakes(const std::filesystem::path& ledgerFile);

// Asks whether to go on over the caps: true when no cap is passed or the user says yes. what names
// the hand-over in the question ("保存", "PATを起動").
bool ConfirmCaps(const BetList& list, std::string_view meetingDate, const SpendingCaps& caps,
                 const std::filesystem::path& ledgerFile, Dialogs& dialogs, std::string_view what);

// The main window's "保存" with the ledger: asks over a cap (no: nothing written, status
// Declined), writes the bet file exactly as WriteBetFile does, then records what was written. A
// ledger that cannot record shows one warning after the file is written; the file stands.
BetFileResult WriteAndRecordBetFile(BetList& list, BetStatus& status, const std::string& folder,
                                    std::string_view meetingDate, Dialogs& dialogs, Beeper& beeper,
                                    const std::filesystem::path& ledgerFile, const SpendingCaps& caps,
                                    const FairValueSource& fairValue = {});

// "#,##0"
std::string YenText(std::int64_t yen);

}  // namespace tw
