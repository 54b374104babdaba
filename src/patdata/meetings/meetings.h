#pragma once
// The day's meetings (venue and day) behind the main window's meeting selector, from the PAT
// software's voting reports ("Uy-a.jra" .. "Uy-h.jra" in the PAT folder) or from the win-odds
// files ("Zo-*.jra" in the odds folder).
#include <string>
#include <vector>

#include "patdata/readers/race.h"

namespace tw {

struct MeetingRow {
  std::string MeetingCaption;  // venue name, day number in full-width digits, "日": '東京２日'
  std::string KeyPrefix;       // venue code text and day number: '52'
  std::string DateText;        // yyyymmdd
  std::string WeekdayDigit;    // "1" (Sunday) .. "7"
  std::string DayGroup;        // "1" for a meeting of the first racing day in the list, else "2"
};

// The selector's first item, standing for no meeting.
inline constexpr const char* kNoMeetingItem = "開催馬場";

struct MeetingTable {
  static constexpr int kMaxRows = 10;

  std::vector<MeetingRow> Rows;  // Rows[p - 1] is row p, p = 1 .. MeetingCount
  int MeetingCount = 0;
  // The meeting selector (the main window's Combo1): "開催馬場" first, then row p at position p.
  std::vector<std::string> SelectorItems;
  int SelectedItem = -1;

  const MeetingRow& Row(int p) const { return Rows.at(static_cast<std::size_t>(p - 1)); }
};

// KsInfo 0: LoadMeetingsFromReports; 1: LoadMeetingsFromOdds; any other value: nothing.
// Folders end with "/" (a missing separator is added).
void LoadMeetings(int ksInfo, MeetingTable& table, const std::string& patDir, const std::string& oddsDir,
                  RaceState& race);

// The table and the selector from the voting reports of patDir, letters a to h in this order.
void LoadMeetingsFromReports(MeetingTable& table, const std::string& patDir);

// The table and the selector from the win-odds files of oddsDir, one meeting per venue code
// and day digit, venues in the order 東京, 中山, 京都, 阪神, 中京, 札幌, 函館, 福島, 新潟, 小倉.
// Loads each meeting's first file through race.CurWak (which also sets race.RunnerCount) and
// leaves a blank CurWak with WakLoaded false. With no odds file the table and selector keep what
// they held. At most MeetingTable::kMaxRows meetings are listed.
void LoadMeetingsFromOdds(MeetingTable& table, const std::string& oddsDir, RaceState& race);

// The voting-report file of letter c ('a' .. 'h').
std::string ReportFileName(const std::string& patDir, char letter);

// The folder with a trailing "/" (unchanged when it has one or is empty).
std::string WithSeparator(const std::string& folder);

// Weekday number of a date, 1 Sunday .. 7 Saturday; 0 when the date does not exist.
int WeekdayOf(long long year, long long month, long long day);

}  // namespace tw
