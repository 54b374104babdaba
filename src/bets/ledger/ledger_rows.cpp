/*
 * Turns bet list rows and the text of saved bet files into ledger entries, and fills the fair odds
 * and value of an entry from a race's value snapshot. LedgerEntryOf is the single check every row
 * passes: venue, race, date, pool, numbers and amount must all read, otherwise the row gives no
 * entry. ParseBetFileText reads a file line by line, keeps the latest caption line as the source
 * of venue and date, and builds a BetRow from each bet line before handing it to LedgerEntryOf.
 * CaptionDate works out the race date for both paths.
 */
#include "bets/ledger/ledger_rows.h"

#include <cstdio>

#include "analysis/value/fair_odds.h"
#include "base/text/numbers.h"
#include "bets/bet_types.h"

namespace tw {
namespace {

// BetTypeOf normalises the type text; the pool is the one in kBetPools whose list name matches it,
// and no pool when none does.
std::optional<BetPool> PoolOfType(std::string_view type) {
  const std::optional<std::string_view> t = BetTypeOf(type);
  if (!t) return std::nullopt;
  for (BetPool pool : kBetPools)
    if (BetListPoolName(pool) == *t) return pool;
  return std::nullopt;
}

// The number just before marker in text ("24年" -> 24); -1 when there is none.
int NumberBefore(std::string_view text, std::string_view marker) {
  // Only the first occurrence of marker is used, and only ASCII digits directly before it count,
  // so "第24年" gives 24 and "年" alone gives -1.
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return -1;
  std::size_t start = at;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  if (start == at) return -1;
  return static_cast<int>(IntegerValue(text.substr(start, at - start)));
}

bool PositiveNumber(std::string_view text, long long& value) {
  // Rejects signs and any non-digit, so "-5" and "1,000" fail; "0" fails through the positive
  // test.
  text = Trim(text);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = IntegerValue(text);
  return value > 0;
}

// Numbers of a pool from the three columns; false when one is missing or out of range.
bool NumbersOf(BetPool pool, const std::array<std::string_view, 3>& columns, std::array<int, 3>& out) {
  // Columns past the pool's count of numbers are not read and their slots stay 0; the limits are 8
  // for bracket quinella and 18 otherwise, so "19" in a quinella column rejects the row.
  const int n = tw::NumbersIn(pool);
  const int top = pool == BetPool::BracketQuinella ? 8 : 18;
  out = {};
  for (int k = 0; k < n; ++k) {
    long long v = 0;
    if (!PositiveNumber(columns[static_cast<std::size_t>(k)], v) || v > top) return false;
    out[static_cast<std::size_t>(k)] = static_cast<int>(v);
  }
  return true;
}

// No odds is not an error: the entry keeps unknown odds.
std::optional<double> OddsOf(std::string_view text) {
  const std::optional<double> odds = PoolOdds(text);
  return odds;
}

}  // namespace

std::string CaptionDate(std::string_view caption, std::string_view meetingDate) {
  const int yy = NumberBefore(caption, "年");
  const int mm = NumberBefore(caption, "月");
  const int dd = NumberBefore(caption, "日");
  // Only the 1..31 range of the day is checked, not the length of the month.
  if (yy < 0 || mm < 1 || mm > 12 || dd < 1 || dd > 31) return {};
  // A two-digit year takes the century of the meeting date when there is one, else the POSIX
  // rule for %y: 69-99 are 1969-1999, 00-68 are 2000-2068.
  int century = yy >= 69 ? 1900 : 2000;
  // The century comes from the meeting date's first two digits, so "20240526" with caption year 24
  // gives 2000 + 24 = 2024; a year of 100 or more, such as "2024年", is used as it stands.
  if (meetingDate.size() == 8 && IntegerValue(meetingDate.substr(0, 2)) > 0)
    century = static_cast<int>(IntegerValue(meetingDate.substr(0, 2))) * 100;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", yy >= 100 ? yy : century + yy, mm, dd);
  return buf;
}

std::optional<LedgerEntry> LedgerEntryOf(const BetRow& row, std::string_view meetingDate) {
  LedgerEntry e;
  e.race.venue = std::string(Trim(row.venue));
  long long race = 0;
  if (e.race.venue.empty() || !PositiveNumber(row.race, race) || race > 99) return std::nullopt;
  e.race.race = static_cast<int>(race);
  e.race.date = CaptionDate(row.caption, meetingDate);
  // The trimmed meeting date is used as a fallback with only its length checked, so an 8-character
  // value that is not a date passes.
  if (e.race.date.empty()) e.race.date = std::string(Trim(meetingDate));
  if (e.race.date.size() != 8) return std::nullopt;
  const std::optional<BetPool> pool = PoolOfType(row.betType);
  if (!pool) return std::nullopt;
  e.pool = *pool;
  if (!NumbersOf(e.pool, {row.first, row.second, row.third}, e.numbers)) return std::nullopt;
  long long amount = 0;
  if (!PositiveNumber(row.amount, amount)) return std::nullopt;
  e.amount = amount;
  e.odds = OddsOf(row.odds);
  return e;
}

void AddFairValue(LedgerEntry& entry, const RaceValue& value, const RaceId& race) {
  if (!(entry.race == race)) return;
  // Unused number slots hold 0, so a and b alone describe a two-number pool.
  const int a = entry.numbers[0], b = entry.numbers[1], c = entry.numbers[2];
  if (entry.pool == BetPool::Win) {
    if (a < 1 || a > static_cast<int>(value.Win().size())) return;
    const WinValue& w = value.Win()[static_cast<std::size_t>(a - 1)];
    if (w.p <= 0) return;
    // Example: p = 0.25 gives fair 4.0; with shown odds 5.0 the value is 5.0 × 0.25 = 1.25.
    entry.fair = 1.0 / w.p;
    if (entry.odds) entry.value = *entry.odds * w.p;
    return;
  }
  std::optional<ValuePool> pool;
  switch (entry.pool) {
    case BetPool::BracketQuinella:
      pool = ValuePool::WakRen;
      break;
    case BetPool::Quinella:
      pool = ValuePool::UmaRen;
      break;
    case BetPool::Wide:
      pool = ValuePool::Wide;
      break;
    case BetPool::Exacta:
      pool = ValuePool::UmaTan;
      break;
    case BetPool::Trio:
      pool = ValuePool::UmaFuk3;
      break;
    // Place and any other pool not listed have no computed value, so fair and value stay unknown.
    default:
      break;
  }
  if (!pool) return;
  const ValueEntry* found = value.Find(*pool, a, b, c);
  if (!found) return;
  entry.fair = found->fair;
  // Value needs both shown odds and a positive probability; fair is taken from the snapshot even
  // when the value cannot be worked out.
  if (entry.odds && found->p > 0) entry.value = *entry.odds * found->p;
}

ParsedBetFile ParseBetFileText(std::string_view text, const std::string& fileName) {
  ParsedBetFile out;
  std::string caption;
  int lineNumber = 0;
  // Line numbers in the messages count every line, including blank and "=" separator lines,
  // starting at 1.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.find_first_not_of('=') == std::string_view::npos) continue;
    // A bet line starts with the race: " 11R  馬連   03-11   12.3   1000".
    std::vector<std::string_view> words;
    // Runs of spaces are skipped, so the padded columns of a bet line give exactly five words.
    for (std::string_view rest = trimmed; !rest.empty();) {
      const std::size_t gap = rest.find(' ');
      if (gap != 0) words.push_back(rest.substr(0, gap));
      if (gap == std::string_view::npos) break;
      rest = rest.substr(gap + 1);
    }
    // The first word must be digits followed by one non-digit, here 'R', so "11R" passes while "R"
    // and "1R2" do not.
    const bool betLine = words.size() == 5 && words[0].size() >= 2 && words[0].back() == 'R' &&
                         words[0].find_first_not_of("0123456789") == words[0].size() - 1;
    if (!betLine) {
      // A caption line is told apart by its six leading spaces on the untrimmed line plus a
      // readable date; each new caption replaces the one before for the bet lines that follow.
      if (line.rfind("      ", 0) == 0 && !CaptionDate(trimmed).empty()) {
        caption = std::string(trimmed);
        continue;
      }
      // The first unreadable line stops parsing; entries read before it remain in out.entries next
      // to the problem.
      out.problem = fileName + " の " + std::to_string(lineNumber) + " 行目を読めません: " + std::string(trimmed);
      return out;
    }
    if (caption.empty()) {
      out.problem = fileName + " の " + std::to_string(lineNumber) + " 行目: 開催の見出しがありません";
      return out;
    }
    BetRow row;
    // The venue is the caption's first word.
    row.venue = caption.substr(0, caption.find(' '));
    row.race = std::string(words[0].substr(0, words[0].size() - 1));
    row.betType = std::string(words[1]);
    std::vector<std::string> numbers;
    for (int n : CombinationNumbers(words[2])) numbers.push_back(std::to_string(n));
    // Padding with empty strings makes the unused columns of a two-number bet empty, and extra
    // numbers past three are dropped.
    numbers.resize(3);
    row.first = numbers[0];
    row.second = numbers[1];
    row.third = numbers[2];
    row.odds = std::string(words[3]);
    row.amount = std::string(words[4]);
    row.caption = caption;
    // An empty meeting date means the date must come from the caption, whose two-digit year then
    // follows the 69 rule.
    std::optional<LedgerEntry> entry = LedgerEntryOf(row, "");
    if (!entry) {
      out.problem = fileName + " の " + std::to_string(lineNumber) + " 行目を読めません: " + std::string(trimmed);
      return out;
    }
    entry->destination = LedgerDestination::BetFile;
    entry->target = fileName;
    out.entries.push_back(std::move(*entry));
  }
  return out;
}

}  // namespace tw
