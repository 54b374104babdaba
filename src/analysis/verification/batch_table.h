#pragma once
// The per-race records of one batch prediction run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// What one race of a batch left behind: the race's identity, the model's picks with the odds of the
// picks, and the official results when they were published. Arrays are indexed from 0 (pick k is
// element k - 1).
struct BatchRecord {
  bool Stored = false;
  std::string DayMark;     // the meeting's day group ("1" first racing day, "2" another); archive "1"
  std::string DateHeader;  // only on records of race 1
  std::int16_t Runners = 0;
  std::string Venue;
  std::string DayNo;
  std::string RaceNo;  // right-aligned in two characters
  std::string RaceTitle;
  std::string DateTitle;
  std::string OddsTime;
  bool NineScratch = false;

  bool Predicted = false;  // every field below is written only when the model could predict
  std::string AxisHorse;
  std::string SecondHorse;
  std::string Verdict;
  std::string FavOdds;
  std::string FavHorses;
  std::string AxisWinOdds;
  std::string AxisPlaceOdds;
  bool HasQuinella = false;
  std::array<std::string, 8> PickUmaRen{}, PickWakRen{}, PickUmaTan{}, PickUmaFuk3{};
  std::array<std::string, 8> PickQuinellaOdds{}, PickWideOdds{}, PickBracketOdds{};

  bool HasResults = false;  // the result fields below are written only when the results loaded
  std::array<std::string, 3> ResWakRen{}, ResUmaRen{}, ResUmaFuk3{};
  std::array<std::string, 3> ResWakHaito{}, ResUmaHaito{}, ResUmaFuk3Haito{};
  std::array<std::string, 6> ResWideRen{}, ResWideHaito{}, ResUmaTan{}, ResUmaTanHaito{};

  // A field of fewer than nine runners, or nine with horse 8 or 9 scratched, is bet on brackets.
  bool IsBracketRace() const { return Runners < 9 || (Runners == 9 && NineScratch); }
  bool operator==(const BatchRecord&) const = default;
};

// The records of one batch, in the order the races were read (meeting by meeting, race 1 to 12).
struct BatchTable {
  static constexpr int kMaxRecords = 99;

  std::vector<BatchRecord> Records;
  std::string BatchDateFile;  // DateFile of the win/place file at the last race 1 recorded

  int BatchCount() const { return static_cast<int>(Records.size()); }
  bool Full() const { return BatchCount() >= kMaxRecords; }
  void Clear() {
    Records.clear();
    BatchDateFile.clear();
  }
};

}  // namespace tw
