/*
 * Moves bets into and settles them in the ledger. Lists written to a bet file or handed over
 * become entries stamped with one time and are recorded. Bet files in a folder are imported once
 * each, keyed by name and content hash, and open entries are settled from race results found in
 * the odds or save folder. Recording from a list opens the ledger itself and turns failures into a
 * message; import and settlement use the caller's ledger and let its errors pass.
 */
#include "bets/ledger/ledger_record.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "analysis/settlement/race_outcome.h"
#include "base/text/cp932.h"
#include "bets/ledger/ledger_rows.h"
#include "patdata/readers/race.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A missing file fails at open and only a hard stream error
// fails afterwards, so an empty file succeeds as empty.
bool ReadBytes(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<LedgerEntry> EntriesOf(const BetList& list, std::string_view meetingDate, LedgerRecordResult& result,
                                   const FairValueSource& fairValue) {
  std::vector<LedgerEntry> entries;
  // One time for the whole list, so every entry of one write carries the same placedAt.
  const std::string now = LedgerNow();
  for (const BetRow& row : list.Rows()) {
    std::optional<LedgerEntry> e = LedgerEntryOf(row, meetingDate);
    // Rows that make no ledger entry are only counted as skipped.
    if (!e) {
      ++result.skipped;
      continue;
    }
    e->placedAt = now;
    // The optional source may fill in the entry's fair odds and value; an empty one leaves them
    // unknown.
    if (fairValue) fairValue(*e);
    entries.push_back(std::move(*e));
  }
  return entries;
}

// Runs a ledger write; a failure becomes the result's message.
template <class Write>
void Guarded(const fs::path& ledgerFile, LedgerRecordResult& result, Write&& write) {
  try {
    write();
  } catch (const DatabaseError& e) {
    // Anything set before the failure is reset, so a failed write reports zero recorded.
    result.recorded = 0;
    result.message = e.UserMessage(ledgerFile);
  } catch (const std::exception& e) {
    result.recorded = 0;
    result.message = "収支の記録に失敗しました: " + std::string(e.what());
  }
}

}  // namespace

LedgerRecordResult RecordBetFile(const fs::path& ledgerFile, const BetList& written, const std::string& betFilePath,
                                 std::string_view meetingDate, const FairValueSource& fairValue) {
  LedgerRecordResult result;
  std::vector<LedgerEntry> entries = EntriesOf(written, meetingDate, result, fairValue);
  const std::string name = fs::path(betFilePath).filename().string();
  for (LedgerEntry& e : entries) {
    e.destination = LedgerDestination::BetFile;
    e.target = name;
  }
  std::string bytes;
  // The written file is read back so that its key matches the hash ImportBetFolder computes. If it
  // cannot be read, the entries are still recorded, but without a file key.
  const bool read = ReadBytes(betFilePath, bytes);
  Guarded(ledgerFile, result, [&] {
    Ledger ledger(ledgerFile);
    std::optional<std::pair<std::string, std::string>> key;
    if (read) key = std::make_pair(name, ContentHash(bytes));
    ledger.Record(entries, key);
    result.recorded = static_cast<int>(entries.size());
  });
  return result;
}

LedgerRecordResult RecordHandOver(const fs::path& ledgerFile, const BetList& handed, LedgerDestination destination,
                                  const std::string& target, std::string_view meetingDate,
                                  const FairValueSource& fairValue) {
  LedgerRecordResult result;
  std::vector<LedgerEntry> entries = EntriesOf(handed, meetingDate, result, fairValue);
  for (LedgerEntry& e : entries) {
    e.destination = destination;
    e.target = target;
  }
  Guarded(ledgerFile, result, [&] {
    Ledger ledger(ledgerFile);
    ledger.Record(entries);
    result.recorded = static_cast<int>(entries.size());
  });
  return result;
}

ImportReport ImportBetFolder(Ledger& ledger, const fs::path& folder) {
  ImportReport report;
  std::vector<fs::path> files;
  std::error_code ec;
  // Only regular files with a .bet extension in any letter case are taken; a file whose type
  // cannot be read is skipped.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (Lower(it->path().extension().string()) == ".bet") files.push_back(it->path());
  }
  if (ec) report.problems.push_back(folder.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  const std::string now = LedgerNow();
  for (const fs::path& file : files) {
    std::string bytes;
    const std::string name = file.filename().string();
    if (!ReadBytes(file, bytes)) {
      report.problems.push_back(name + " を読めません");
      continue;
    }
    const std::string hash = ContentHash(bytes);
    // A file recorded before with the same name and bytes counts as known; a changed file of the
    // same name has another hash and is imported again.
    if (ledger.Imported(name, hash)) {
      ++report.known;
      continue;
    }
    ParsedBetFile parsed = ParseBetFileText(FromCp932(bytes), name);
    if (!parsed.problem.empty()) {
      report.problems.push_back(parsed.problem);
      continue;
    }
    // The bets take the file's modification time, in local time as LedgerNow writes it, or the
    // import time when that cannot be read.
    std::error_code timeError;
    const auto written = fs::last_write_time(file, timeError);
    std::string placedAt = now;
    if (!timeError) {
      const auto system = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
      const std::time_t t = std::chrono::system_clock::to_time_t(system);
      std::tm local{};
      localtime_r(&t, &local);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
      placedAt = buf;
    }
    for (LedgerEntry& e : parsed.entries) e.placedAt = placedAt;
    // Each file is its own transaction, so an exception stops the run with the earlier files
    // already kept.
    ledger.Record(parsed.entries, std::make_pair(name, hash));
    ++report.files;
    report.bets += static_cast<int>(parsed.entries.size());
  }
  return report;
}

void SettleWith(Ledger& ledger, const std::vector<KnownOutcome>& outcomes, SettleReport& report) {
  std::vector<LedgerEntry> open = ledger.OpenEntries();
  if (open.empty()) return;
  // Open entries are grouped by date, venue and race so each outcome finds its bets with one
  // lookup; the pointers point into open, which outlives the map.
  std::map<std::tuple<std::string, std::string, int>, std::vector<const LedgerEntry*>> byRace;
  for (const LedgerEntry& e : open) byRace[{e.race.date, e.race.venue, e.race.race}].push_back(&e);
  std::vector<std::pair<std::int64_t, Settlement>> settled;
  for (const KnownOutcome& known : outcomes) {
    const auto found = byRace.find({known.race.date, known.race.venue, known.race.race});
    if (found == byRace.end()) continue;
    std::set<std::string> said;
    for (const LedgerEntry* e : found->second) {
      const Settlement s = Settle(e->Bet(), &known.outcome);
      if (s.status == SettleStatus::Refused) {
        // A refused bet stays open, and each distinct message is reported once per race.
        if (said.insert(s.message).second) report.problems.push_back(s.message);
        continue;
      }
      if (s.status == SettleStatus::Open) continue;
      settled.emplace_back(e->id, s);
    }
  }
  if (settled.empty()) return;
  // One transaction: the run's results are written all together or not at all; an entry that
  // another program settled meanwhile is left as it is and not counted.
  const std::vector<bool> written = ledger.SettleAll(settled, LedgerNow());
  for (std::size_t i = 0; i < settled.size(); ++i) {
    if (!written[i]) continue;
    ++report.settled;
    if (settled[i].second.status == SettleStatus::Hit) ++report.hits;
    report.returned += settled[i].second.returnYen;
  }
}

SettleReport SettleFromFolder(Ledger& ledger, const RaceFolders& folders, bool live) {
  SettleReport report;
  // Live keys are the three characters after "zo-" in odds-folder names of the form zo-XXX.jra, so
  // "ZO-abc.JRA" gives "abc". Saved keys are the stems of .wak files in Tmp under the save folder.
  const fs::path folder = live ? fs::path(folders.OddsDir) : fs::path(folders.SaveDir) / "Tmp";
  std::vector<std::string> keys;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string lower = Lower(name);
    if (live) {
      if (lower.size() == 10 && lower.rfind("zo-", 0) == 0 && lower.substr(6) == ".jra")
        keys.push_back(name.substr(3, 3));
    } else if (Lower(it->path().extension().string()) == ".wak") {
      keys.push_back(it->path().stem().string());
    }
  }
  // Races are loaded in key order; only those whose odds and results both loaded count as races
  // and give an outcome.
  std::sort(keys.begin(), keys.end());
  std::vector<KnownOutcome> outcomes;
  for (const std::string& key : keys) {
    RaceState state;
    LoadRace(state, key, !live, folders);
    if (!state.WakLoaded || !state.SeiLoaded) continue;
    ++report.races;
    outcomes.push_back({RaceIdOf(*state.CurWak), OutcomeOf(state)});
  }
  SettleWith(ledger, outcomes, report);
  return report;
}

}  // namespace tw
