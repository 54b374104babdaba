#pragma once
// The main window as a tool window sees it, for window-model tests: a race selector and a bet
// list that records every AddBet and counts UpdateBetTotals.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "windows/race_card/race_card_model.h"

namespace tw::testing {

struct Bet {
  std::string type, first, second, third, odds;
  bool operator==(const Bet&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Bet& b) {
  return out << b.type << " " << b.first << "/" << b.second << "/" << b.third << " '" << b.odds << "'";
}

class RecordingHost : public RaceCardHost {
 public:
  int entry = 1;
  int count = 13;  // "発走" and races 1..12
  std::vector<int> chosen;
  std::vector<Bet> bets;
  int totals = 0;

  int RaceEntry() const override { return entry; }
  int RaceEntryCount() const override { return count; }
  void ChooseRaceEntry(int e) override {
    chosen.push_back(e);
    entry = e;
  }
  bool AddBet(std::string_view type, std::string_view first, std::string_view second, std::string_view third,
              std::string_view odds) override {
    bets.push_back(
        Bet{std::string(type), std::string(first), std::string(second), std::string(third), std::string(odds)});
    return true;
  }
  void UpdateBetTotals() override { ++totals; }
};

}  // namespace tw::testing
