#pragma once
// The ledger: every bet that left the program (written to a bet file, handed to the PAT software
// or a voting site), kept in one SQLite database in the program folder ("Ledger.sqlite"), with its
// settlement once the race's results are known.
//
// A row never changes after it is recorded except for its settlement, which is written once: an
// open row becomes hit, miss or refund and stays so. Imported bet files are remembered by name
// and content hash, so that no file is imported twice (a bet file the program wrote and recorded
// counts as imported).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/settlement/settle.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {

inline constexpr const char* kLedgerFileName = "Ledger.sqlite";

// Where a bet went.
enum class LedgerDestination { BetFile, Pat, Web };
std::string_view LedgerDestinationKey(LedgerDestination d);  // "betFile", "pat", "web"

struct LedgerEntry {
  std::int64_t id = 0;   // given by the ledger
  std::string placedAt;  // local time the bet left: "2024-05-26 10:31:05"
  RaceId race;           // date yyyymmdd, venue, race number
  BetPool pool = BetPool::Win;
  std::array<int, 3> numbers{};  // NumbersIn(pool) of them; brackets for the bracket pool
  std::int64_t amount = 0;       // yen
  std::optional<double> odds;    // as shown where the bet was chosen
  std::optional<double> fair;    // fair odds at that moment, when known
  std::optional<double> value;   // odds × probability at that moment, when known
  LedgerDestination destination = LedgerDestination::BetFile;
  std::string target;  // the bet file's name; the PAT version or site otherwise
  SettleStatus status = SettleStatus::Open;
  std::int64_t returnYen = 0;
  std::int64_t payoutPer100 = 0;
  std::string settledAt;

  // The combination as the bet file writes it: "03", "1-8", "03-11" (exacta: first place first),
  // "01-05-12".
  std::string Combination() const;
  SettleBet Bet() const { return SettleBet{race, pool, numbers, amount}; }
};

// A content hash of a file's bytes (64-bit FNV-1a, hexadecimal), for telling files apart.
std::string ContentHash(std::string_view bytes);

class Ledger {
 public:
  // Opens (creating when missing) the ledger at path. Throws DatabaseError.
  explicit Ledger(const std::filesystem::path& path);
  static std::filesystem::path FileIn(const std::filesystem::path& programFolder) {
    return programFolder / kLedgerFileName;
  }
  const std::filesystem::path& Path() const { return db_.Path(); }

  // Records entries in one transaction (all or none); their ids are set. When importKey is given
  // (file name, content hash) it is remembered with them. Throws DatabaseError.
  void Record(std::vector<LedgerEntry>& entries,
              const std::optional<std::pair<std::string, std::string>>& importKey = {});
  // Whether a file with this name and content hash was recorded or imported already.
  bool Imported(const std::string& fileName, const std::string& hash);

  // Every entry, oldest first; only the open ones; those of a race date.
  std::vector<LedgerEntry> All();
  std::vector<LedgerEntry> OpenEntries();
  // Stake of the entries of a race date, and of one race.
  std::int64_t StakeOnDate(const std::string& date);
  std::int64_t StakeOnRace(const RaceId& race);

  // Writes the settlement of an open entry; false (nothing written) when the entry is not open
  // any more or the settlement is not final (open or refused).
  bool Settle(std::int64_t id, const Settlement& settlement, const std::string& settledAt);
  // The same for many entries in one transaction (all or none); for each, whether it was written.
  std::vector<bool> SettleAll(const std::vector<std::pair<std::int64_t, Settlement>>& settlements,
                              const std::string& settledAt);

 private:
  std::vector<LedgerEntry> Query(std::string_view where, const std::string& arg = {});
  SqliteDatabase db_;
};

// The local time now as the ledger writes it: "2024-05-26 10:31:05".
std::string LedgerNow();

}  // namespace tw
