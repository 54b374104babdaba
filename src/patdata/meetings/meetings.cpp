/*
 * Fills the meeting table and its selector from one of two sources chosen by ksInfo. From reports,
 * each letter's voting report gives a row whose DayGroup tells whether the recorded weekday
 * matches the computed one. From odds, the Zo-*.jra files are sorted by name and then by venue
 * key, the first file of each five-character prefix is loaded through race.CurWak, and DayGroup
 * compares each weekday with the first row's. ResetSelector and AddRow keep Rows, SelectorItems
 * and MeetingCount in step.
 */
#include "patdata/meetings/meetings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "patdata/meetings/uy_record.h"
#include "patdata/readers/text_functions.h"

namespace tw {
namespace {

// Only ASCII capitals change; bytes of multibyte characters pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so lowerPrefix must already be lower case.
bool StartsIgnoringCase(const std::string& text, const std::string& lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(text[i]) != lowerPrefix[i]) return false;
  return true;
}

bool EndsIgnoringCase(const std::string& text, const std::string& lowerSuffix) {
  if (text.size() < lowerSuffix.size()) return false;
  std::size_t start = text.size() - lowerSuffix.size();
  for (std::size_t i = 0; i < lowerSuffix.size(); ++i)
    if (Lower(text[start + i]) != lowerSuffix[i]) return false;
  return true;
}

std::string DayCaption(const std::string& venueName, long long day) {
  return venueName + DigitsToFullWidth(std::to_string(day)) + "日";
}

std::string HexDigit(long long code) {
  // Negative codes give "0"; 10 gives "A" and 5 gives "5".
  if (code < 0) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llX", code);
  return buffer;
}

void ResetSelector(MeetingTable& table) {
  table.Rows.clear();
  table.MeetingCount = 0;
  // Item 0 is the no-meeting entry, so row p lands at selector index p.
  table.SelectorItems.assign(1, kNoMeetingItem);
  table.SelectedItem = 0;
}

void AddRow(MeetingTable& table, MeetingRow row) {
  table.SelectorItems.push_back(row.MeetingCaption);
  table.Rows.push_back(std::move(row));
  table.MeetingCount = static_cast<int>(table.Rows.size());
}

// The venue order of the odds listing, from the venue code in a file name's fourth character:
// 東京 1, 中山 2, 京都 3, 阪神 4, 中京 5, 札幌 6, 函館 7, 福島 8, 新潟 9, 小倉 10; 0 for no key.
int VenueOrderKey(const std::string& fileName) {
  if (fileName.size() < 4) return 0;
  switch (fileName[3]) {
    case '5':
      return 1;
    case '6':
      return 2;
    case '8':
      return 3;
    case '9':
      return 4;
    case '7':
      return 5;
    case '1':
      return 6;
    case '2':
      return 7;
    case '3':
      return 8;
    case '4':
      return 9;
    case 'A':
    case 'a':
      return 10;
    default:
      return 0;
  }
}

struct ListedFile {
  std::string name;
  int key;  // 0: no key, which sorts before every venue
};

// The shared ascending selection sort: the first strictly smaller key wins, equal keys keep the
// earlier row, and the found row is exchanged with row i, so equal keys may change order.
void SelectionSortAscending(std::vector<ListedFile>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].key < rows[best].key) best = j;
    if (best != i) std::swap(rows[i], rows[best]);
  }
}

std::vector<ListedFile> ListWinOddsFiles(const std::string& oddsDir) {
  namespace fs = std::filesystem;
  std::vector<ListedFile> files;
  std::error_code ec;
  // An empty folder text lists the current directory.
  fs::directory_iterator it(oddsDir.empty() ? "." : oddsDir, ec);
  if (ec) return files;
  // An iteration error ends the listing with the files found so far.
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (!StartsIgnoringCase(name, "zo-") || !EndsIgnoringCase(name, ".jra")) continue;
    std::error_code typeError;
    // An entry whose type cannot be read is skipped.
    if (!it->is_regular_file(typeError)) continue;
    files.push_back({name, VenueOrderKey(name)});
  }
  // Directory order is name order.
  std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
  return files;
}

// Files belong to one meeting when their first five characters agree ignoring case; a name shorter
// than five never matches.
bool SameMeeting(const std::string& a, const std::string& b) {
  if (a.size() < 5 || b.size() < 5) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

std::string WithSeparator(const std::string& folder) {
  // Only '/' counts as a separator.
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

std::string ReportFileName(const std::string& patDir, char letter) {
  return WithSeparator(patDir) + "Uy-" + letter + ".jra";
}

int WeekdayOf(long long year, long long month, long long day) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table allows February 29 in every year, so the leap test is made here.
  if (month == 2 && day == 29 && !leap) return 0;
  // Days since 1970-01-01 (a Thursday).
  long long y = year - (month <= 2 ? 1 : 0);
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, days 0.
  long long days = era * 146097 + doe - 719468;
  // Adding 7 makes a negative remainder (dates before 1970) positive, and 4 shifts day 0, a
  // Thursday, to weekday 5.
  return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

void LoadMeetingsFromReports(MeetingTable& table, const std::string& patDir) {
  ResetSelector(table);
  for (const char* c = uy::kLetters; *c; ++c) {
    std::optional<uy::Report> report = uy::Read(ReportFileName(patDir, *c));
    if (!report) continue;
    long long venue = IntegerValue(report->Venue);
    long long day = IntegerValue(report->Nichi);
    MeetingRow row;
    row.MeetingCaption = DayCaption(VenueName(report->Venue), day);
    // Venue 10 and day 2 give "A2".
    row.KeyPrefix = HexDigit(venue) + std::to_string(day);
    row.DateText = report->Year + report->Month + report->Day;
    row.WeekdayDigit = report->Weekday;
    int weekday = WeekdayOf(IntegerValue(report->Year), IntegerValue(report->Month), IntegerValue(report->Day));
    // A date that does not exist gives weekday 0 and so group "2".
    row.DayGroup = weekday != 0 && row.WeekdayDigit == std::to_string(weekday) ? "1" : "2";
    if (table.MeetingCount < MeetingTable::kMaxRows) AddRow(table, std::move(row));
  }
}

void LoadMeetingsFromOdds(MeetingTable& table, const std::string& oddsDir, RaceState& race) {
  // The current win-odds reader is given up: a blank one, never left marked as loaded.
  race.CurWak = std::make_unique<pWak>();
  race.WakLoaded = false;
  std::vector<ListedFile> files = ListWinOddsFiles(oddsDir);
  if (files.empty()) return;
  SelectionSortAscending(files);
  ResetSelector(table);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Only the previous file is compared, so just the first file of each run of equal prefixes in
    // the sorted order is loaded.
    if (i > 0 && SameMeeting(files[i].name, files[i - 1].name)) continue;
    if (table.MeetingCount >= MeetingTable::kMaxRows) break;
    // A fresh reader per meeting keeps nothing from the previous file.
    race.CurWak = std::make_unique<pWak>();
    race.CurWak->Pat_Wak(WithSeparator(oddsDir) + files[i].name, race);
    const pWak& wak = *race.CurWak;
    MeetingRow row;
    row.MeetingCaption = wak.Baba() + DigitsToFullWidth(wak.Nichi()) + "日";
    row.KeyPrefix = wak.BabaNo() + wak.Nichi();
    row.DateText = wak.DateFile();
    row.WeekdayDigit = wak.Week();
    // Unlike the report path, the group compares with the first listed meeting's weekday.
    row.DayGroup = table.Rows.empty() || row.WeekdayDigit == table.Rows.front().WeekdayDigit ? "1" : "2";
    AddRow(table, std::move(row));
    race.CurWak = std::make_unique<pWak>();
  }
  // Each Pat_Wak call receives race, so the flag is cleared again to end false.
  race.WakLoaded = false;
}

void LoadMeetings(int ksInfo, MeetingTable& table, const std::string& patDir, const std::string& oddsDir,
                  RaceState& race) {
  // Any other ksInfo leaves the table and selector as they were.
  if (ksInfo == 0)
    LoadMeetingsFromReports(table, patDir);
  else if (ksInfo == 1)
    LoadMeetingsFromOdds(table, oddsDir, race);
}

}  // namespace tw
