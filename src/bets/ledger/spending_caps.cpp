/*
 * Checks the bets about to leave against daily and per-race yen caps, and asks the user before a
 * hand-over that would pass one. Leaving turns the list into entries, LedgerStakes gives lookups
 * of what the ledger already holds, and CapExcess adds both into one message line per passed cap.
 * ConfirmCaps puts these together into a yes/no dialog, and WriteAndRecordBetFile runs the check,
 * the bet file write and the ledger record in that order.
 */
#include "bets/ledger/spending_caps.h"

#include <map>

#include "bets/ledger/ledger_rows.h"
#include "platform/dialogs.h"

namespace tw {
namespace {

std::vector<LedgerEntry> Leaving(const BetList& list, std::string_view meetingDate) {
  std::vector<LedgerEntry> out;
  // Rows that LedgerEntryOf rejects are left out, so they count toward no cap.
  for (const BetRow& row : list.Rows())
    if (std::optional<LedgerEntry> e = LedgerEntryOf(row, meetingDate)) out.push_back(std::move(*e));
  return out;
}

}  // namespace

std::string YenText(std::int64_t yen) {
  const bool negative = yen < 0;
  std::string digits = std::to_string(negative ? -yen : yen);
  std::string out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes before each digit whose remaining count is a multiple of three: 1234567 gives
    // "1,234,567".
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return negative ? "-" + out : out;
}

std::vector<std::string> CapExcess(const std::vector<LedgerEntry>& leaving, const SpendingCaps& caps,
                                   const CapStakes& already, std::string_view alsoDate) {
  std::vector<std::string> lines;
  std::map<std::string, std::int64_t> byDate;
  // Adding zero creates the date key, so the date is checked against what the ledger holds even
  // when nothing leaving is of that date.
  if (alsoDate.size() == 8) byDate[std::string(alsoDate)] += 0;
  std::map<std::tuple<std::string, std::string, int>, std::pair<RaceId, std::int64_t>> byRace;
  for (const LedgerEntry& e : leaving) {
    byDate[e.race.date] += e.amount;
    // The key is date, venue and race number, so the same race number at two venues stays apart.
    auto& race = byRace[{e.race.date, e.race.venue, e.race.race}];
    race.first = e.race;
    race.second += e.amount;
  }
  if (caps.daily > 0) {
    for (const auto& [date, stake] : byDate) {
      // Null lookups count as zero; a total equal to the cap passes. Example: cap 10000, leaving
      // 3000, ledger 9000 gives 12000, 2000 over.
      const std::int64_t total = stake + (already.onDate ? already.onDate(date) : 0);
      if (total > caps.daily)
        lines.push_back(date.substr(0, 4) + "/" + date.substr(4, 2) + "/" + date.substr(6, 2) + " の1日の上限 " +
                        YenText(caps.daily) + "円を " + YenText(total - caps.daily) + "円超えます（合計 " +
                        YenText(total) + "円）。");
    }
  }
  if (caps.perRace > 0) {
    for (const auto& [key, race] : byRace) {
      const std::int64_t total = race.second + (already.onRace ? already.onRace(race.first) : 0);
      if (total > caps.perRace)
        lines.push_back(race.first.venue + " " + std::to_string(race.first.race) + "R の1レースの上限 " +
                        YenText(caps.perRace) + "円を " + YenText(total - caps.perRace) + "円超えます（合計 " +
                        YenText(total) + "円）。");
    }
  }
  return lines;
}

CapStakes LedgerStakes(const std::filesystem::path& ledgerFile) {
  std::error_code ec;
  // No ledger file gives empty lookups, which CapExcess reads as zero.
  if (!std::filesystem::exists(ledgerFile, ec)) return {};
  // The shared pointer keeps the opened ledger alive for as long as any copy of the two lookups
  // exists.
  auto ledger = std::make_shared<std::optional<Ledger>>();
  try {
    ledger->emplace(ledgerFile);
  } catch (const std::exception&) {
    return {};
  }
  CapStakes stakes;
  stakes.onDate = [ledger](const std::string& date) -> std::int64_t {
    // A failing read counts as zero stake rather than stopping the check.
    try {
      return (*ledger)->StakeOnDate(date);
    } catch (const std::exception&) {
      return 0;
    }
  };
  stakes.onRace = [ledger](const RaceId& race) -> std::int64_t {
    try {
      return (*ledger)->StakeOnRace(race);
    } catch (const std::exception&) {
      return 0;
    }
  };
  return stakes;
}

bool ConfirmCaps(const BetList& list, std::string_view meetingDate, const SpendingCaps& caps,
                 const std::filesystem::path& ledgerFile, Dialogs& dialogs, std::string_view what) {
  // Without caps the ledger is not opened at all.
  if (!caps.Any()) return true;
  const std::vector<std::string> lines =
      CapExcess(Leaving(list, meetingDate), caps, LedgerStakes(ledgerFile), meetingDate);
  if (lines.empty()) return true;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  text += std::string(what) + "しますか？";
  // Only an explicit Yes allows the hand-over; closing the dialog any other way declines it.
  return dialogs.ShowMessage(text, "投票上限", MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

BetFileResult WriteAndRecordBetFile(BetList& list, BetStatus& status, const std::string& folder,
                                    std::string_view meetingDate, Dialogs& dialogs, Beeper& beeper,
                                    const std::filesystem::path& ledgerFile, const SpendingCaps& caps,
                                    const FairValueSource& fairValue) {
  // An empty list skips the cap check.
  if (!list.Empty() && !ConfirmCaps(list, meetingDate, caps, ledgerFile, dialogs, "保存")) {
    BetFileResult declined;
    declined.status = BetFileResult::Status::Declined;
    return declined;
  }
  // WriteBetFile takes the list by non-const reference, so the copy keeps the rows as they were
  // before the write for recording.
  const BetList leaving = list;
  BetFileResult result = WriteBetFile(list, status, folder, meetingDate, dialogs, beeper);
  // Nothing is recorded unless the file was written.
  if (result.status != BetFileResult::Status::Written) return result;
  const LedgerRecordResult recorded = RecordBetFile(ledgerFile, leaving, result.path, meetingDate, fairValue);
  // Recording comes after the write, so a ledger error only warns and the written result is still
  // returned.
  if (!recorded.message.empty())
    dialogs.ShowMessage("買目ファイルは保存しましたが、収支に記録できませんでした。\n" + recorded.message, "",
                        MessageIcon::Warning, MessageButtons::Ok);
  return result;
}

}  // namespace tw
