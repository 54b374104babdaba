#pragma once
// The day's jockey index: when a meeting of the first racing day is chosen, every race card of
// that meeting is read and the runners are grouped by jockey name into JockeyTable, which the
// jockey window (frmKisi) reads.
#include <functional>
#include <string>
#include <vector>

#include "patdata/meetings/meetings.h"
#include "patdata/readers/race.h"

namespace tw {

class Progress;

// One ride: the race card properties Race, RaceCaption, Kisi, Wak, Uma, Bamei, Kinryou, SibaDirt,
// Kyori of the runner, as the race card reader gives them.
struct JockeyRide {
  std::string Race;
  std::string RaceCaption;
  std::string Kisi;
  std::string Wak;
  std::string Uma;
  std::string Bamei;
  std::string Kinryou;
  std::string SibaDirt;
  std::string Kyori;
};

struct Jockey {
  std::string Baba;  // the venue of the jockey's first row
  int RideCount = 0;
  std::vector<JockeyRide> Rides;  // Rides[r - 1] is ride r; at most kMaxRides
};

struct JockeyTable {
  static constexpr int kMaxJockeys = 216;  // 18 runners x 12 races
  static constexpr int kMaxRides = 12;
  std::vector<Jockey> Jockeys;  // Jockeys[j - 1] is jockey j
};

// What building the index uses. The references must outlive the call.
struct JockeyListSources {
  const std::string& oddsDir;  // ends with "/"
  const MeetingTable& meetings;
  RaceState& race;  // its race card reader is used and then left blank
  Progress& progress;
  std::function<void()> closeJockeyWindow;
};

// BuildJockeyList(p) for meeting row p (1-based, a row of the meeting table). Nothing happens when
// the odds folder holds no race card of the meeting or the meeting is not of the first racing day
// (the table keeps what it held). Otherwise the jockey window closes, the progress window shows
// "今日の出走騎手を読込み中", the table is rebuilt from races 1..12 and the race card reader is left
// blank with DenLoaded false. Returns true when the table was rebuilt (emptied included).
bool BuildJockeyList(int p, const JockeyListSources& sources, JockeyTable& table);

inline constexpr const char* kJockeyProgressLabel = "今日の出走騎手を読込み中";

}  // namespace tw
