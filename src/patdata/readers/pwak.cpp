/*
 * Reads the win, place and bracket-quinella odds record and derives popularity ranks, date
 * captions and the results-file key from it. Runner entries of 18 bytes start at byte 142, and
 * bracket-pair entries of 10 bytes follow at 466. RunnerField and BracketField check the index and
 * slice the record. Pat_Wak loads and then ranks. Read only loads, so Ninki and NinkiFuk keep
 * their earlier values until ComputeRanks runs. The date getters parse the header bytes with
 * PlainNumber and the std::chrono calendar.
 */
#include "patdata/readers/pwak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/text/numbers.h"
#include "patdata/readers/header_fields.h"
#include "patdata/readers/text_functions.h"

namespace tw {
namespace {

constexpr std::size_t kRunnerTable = 142;
constexpr std::size_t kRunnerWidth = 18;
// 142 + 18 × 18 = 466, so the bracket table begins where the runner table ends, and its 36 entries
// end at byte 826 of 828.
constexpr std::size_t kBracketTable = 466;
constexpr std::size_t kBracketWidth = 10;
// Odds fields: offsets in the runner and bracket-pair entries, and their width.
constexpr std::size_t kTanAt = 3;
constexpr std::size_t kFukLAt = 8;
constexpr std::size_t kFukHAt = 13;
constexpr std::size_t kBracketOddsAt = 5;
constexpr std::size_t kOddsWidth = 5;
// IsScratched compares trimmed odds text with this mark, so the leading blank that Tan adds does
// not affect the match.
const char* const kScratched = "ﾄﾘｹｼ";

bool IsScratched(const std::string& odds) { return Trim(odds) == kScratched; }

// A whole number written in digits only (blanks around allowed); -1 otherwise.
long long PlainNumber(std::string_view text) {
  text = Trim(text);
  // At most nine digits keeps v below 10^9, well inside long long.
  if (text.empty() || text.size() > 9) return -1;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::vector<OddsColumn> pWak::OddsColumns() const {
  return {{"Tan", kRunnerTable, kRunnerWidth, kRunners, kTanAt, kOddsWidth},
          {"FukL", kRunnerTable, kRunnerWidth, kRunners, kFukLAt, kOddsWidth},
          {"FukH", kRunnerTable, kRunnerWidth, kRunners, kFukHAt, kOddsWidth},
          {"Odds", kBracketTable, kBracketWidth, kBracketPairs, kBracketOddsAt, kOddsWidth}};
}

void pWak::Read(const std::string& path, PatFlags& flags) {
  flags.WakLoaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.WakLoaded = true;
  flags.RunnerCount = RunnerCountOf(Tosu());
}

void pWak::Pat_Wak(const std::string& path, PatFlags& flags) {
  Read(path, flags);
  if (flags.WakLoaded) ComputeRanks(flags.RunnerCount);
}

void pWak::ComputeRanks(int n) {
  // Clamping keeps both loops inside the 19-slot arrays; slot 0 is never used.
  n = std::clamp(n, 0, kRunners);
  ninki_.fill(0);
  ninkiFuk_.fill(0);
  auto rank = [&](auto odds, std::array<int, kRunners + 1>& out) {
    std::array<std::string, kRunners + 1> text;
    std::array<double, kRunners + 1> value{};
    std::array<bool, kRunners + 1> scratched{};
    for (int i = 1; i <= n; ++i) {
      text[i] = (this->*odds)(i);
      value[i] = NumericValue(text[i]);
      scratched[i] = IsScratched(text[i]);
    }
    for (int j = 1; j <= n; ++j) {
      int r = 1;
      for (int i = 1; i <= n; ++i)
        if (i != j && !scratched[i] && !scratched[j] && value[i] < value[j]) ++r;
      // A scratched horse takes the last rank, n.
      out[j] = scratched[j] ? n : r;
    }
  };
  rank(&pWak::Tan, ninki_);
  rank(&pWak::FukL, ninkiFuk_);
}

std::string pWak::RunnerField(int i, std::size_t offset, std::size_t width) const {
  if (i < 1 || i > kRunners) return {};
  return record_.Text(kRunnerTable + kRunnerWidth * static_cast<std::size_t>(i - 1) + offset, width);
}

std::string pWak::BracketField(int k, std::size_t offset, std::size_t width) const {
  if (k < 1 || k > kBracketPairs) return {};
  return record_.Text(kBracketTable + kBracketWidth * static_cast<std::size_t>(k - 1) + offset, width);
}

std::string pWak::UmaBan(int i) const { return RunnerField(i, 1, 2); }
std::string pWak::Tan(int i) const {
  return i < 1 || i > kRunners ? std::string() : " " + RunnerField(i, kTanAt, kOddsWidth);
}
std::string pWak::FukL(int i) const {
  return i < 1 || i > kRunners ? std::string() : " " + RunnerField(i, kFukLAt, kOddsWidth);
}
std::string pWak::FukH(int i) const {
  return i < 1 || i > kRunners ? std::string() : " " + RunnerField(i, kFukHAt, kOddsWidth);
}
std::string pWak::WakBan1(int k) const { return BracketField(k, 2, 1); }
std::string pWak::WakBan2(int k) const { return BracketField(k, 4, 1); }
std::string pWak::Odds(int k) const {
  return k < 1 || k > kBracketPairs ? std::string() : " " + BracketField(k, kBracketOddsAt, kOddsWidth);
}
std::string pWak::WakRen(int k) const {
  return k < 1 || k > kBracketPairs ? std::string() : WakBan1(k) + "-" + WakBan2(k);
}
int pWak::Ninki(int i) const { return i < 1 || i > kRunners ? 0 : ninki_[static_cast<std::size_t>(i)]; }
int pWak::NinkiFuk(int i) const { return i < 1 || i > kRunners ? 0 : ninkiFuk_[static_cast<std::size_t>(i)]; }

std::string pWak::RaceCaption() const {
  std::string name = Racemei();
  // An empty race name falls back to the conditions text.
  return name.empty() ? Joken() : name;
}

std::string pWak::BabaNo() const { return VenueCode(Baba()); }

std::string pWak::Week() const {
  using namespace std::chrono;
  const long long y = PlainNumber(record_.Field(0, 4));
  const long long m = PlainNumber(record_.Field(4, 2));
  const long long d = PlainNumber(record_.Field(6, 2));
  // This is a rough range check before building the date; ok() below then rejects days such as 30
  // February.
  if (y < 1 || m < 1 || d < 1 || m > 12 || d > 31) return {};
  const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return {};
  const unsigned wd = weekday{sys_days{date}}.c_encoding();  // 0 = Sunday
  // c_encoding counts from 0 on Sunday, so a Saturday gives "7".
  return std::to_string(wd + 1);
}

std::string pWak::Yobi() const {
  static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
  const std::string w = Week();
  if (w.empty()) return {};
  // Week is "1".."7", so the index runs from 0 to 6.
  return kNames[w[0] - '1'];
}

std::string pWak::DateCaption() const {
  const std::string year = Year();
  // A year of "1999" gives "99".
  const std::string yy = header_fields::LastCharacters(year, 2);
  return Baba() + " " + yy + "年 " + Month() + "月 " + Day() + "日 " + Kaiji() + "回 " + Nichi() + "日";
}

std::string pWak::DateFile() const {
  char buf[64];
  // Month 3 and day 5 become "0305", which is appended to the four year bytes.
  std::snprintf(buf, sizeof buf, "%02lld%02lld", IntegerValue(Month()), IntegerValue(Day()));
  return Year() + buf;
}

std::string pWak::SeiFile() const {
  const std::string year = Year();
  const std::string lastDigit = header_fields::LastCharacters(year, 1);
  const long long race = IntegerValue(Race());
  char hex[32];
  // A race of "11" becomes "B"; a negative value is written as 0.
  std::snprintf(hex, sizeof hex, "%llX", race < 0 ? 0ULL : static_cast<unsigned long long>(race));
  return BabaNo() + lastDigit + Kaiji() + Nichi() + hex;
}

bool pWak::UmaFile(int runnerCount) const {
  // Returns true above nine runners. At exactly nine, it returns true only when neither horse 8
  // nor horse 9 shows the scratch mark as win odds. Below nine, it returns false.
  if (runnerCount > 9) return true;
  if (runnerCount == 9) return !IsScratched(Tan(8)) && !IsScratched(Tan(9));
  return false;
}

std::string pWak::Class() const {
  static const char* const kWords[] = {"新馬", "未出走", "未勝利", "５００万", "１０００万", "１６００万", "オープン"};
  const std::string joken = Joken();
  std::string found;
  for (const char* w : kWords)
    if (joken.find(w) != std::string::npos) found = w;
  return found;
}

}  // namespace tw
