#pragma once
// The member set both prediction models share. The batch holds whichever model the user chose
// through this interface only. A model object lives for one race: created, Yosou called once,
// members read, dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/prediction/model_race.h"
#include "analysis/ranking/sort_table.h"
#include "analysis/ranking/win_order.h"

namespace tw {

class PredictionModel {
 public:
  static constexpr int kListSize = 8;

  virtual ~PredictionModel() = default;

  // Runs the prediction for the loaded race; n = RunnerCount. The sort table is scratch space;
  // afterwards the model's win order is current for the race.
  virtual void Yosou(const ModelRace& race, SortTable& table, std::int16_t n) = 0;

  // The prediction was made from combination odds (YosouHon: always).
  virtual bool OdzFile() const = 0;
  // Verdict text.
  virtual std::string Hyoka() const = 0;

  // Horse number of the i-th pick; 0 = none.
  std::int16_t Uma(int i) const;
  // Number of pick positions the model keeps (Uma(1..PickCount())).
  int PickCount() const { return static_cast<int>(uma_.size()) - 1; }
  // The i-th character of "◎○▲☆△※**"; empty text outside 1..8.
  static std::string Mark(int i);
  // WinOrderHorse(i) as decimal text.
  std::string Ninki(int i) const;
  // The last four characters of the win-odds text of horse WinOrderHorse(i).
  std::string NinkiOdds(int i) const;
  // The i-th pick of each bet list (i = 1..8); empty text when there is none.
  std::string UmaRen(int i) const;
  std::string WakRen(int i) const;
  std::string UmaTan(int i) const;
  std::string UmaFuk3(int i) const;

  const WinOrder& Order() const { return order_; }

 protected:
  // Starts from empty pick and bet lists, with pick positions 1..picks.
  void Reset(int picks);
  // Remembers the win-odds texts of horses 1..n for NinkiOdds.
  void TakeWinOdds(const ModelRace& race, int n);
  void BuildOrder(const ModelRace& race, SortTable& table, int n);
  void SetUma(int i, std::int16_t horse);
  static std::string ListItem(const std::vector<std::string>& list, int i);

  std::vector<std::int16_t> uma_;  // index 0 unused
  std::vector<std::string> umaRen_, wakRen_, umaTan_, umaFuk3_;
  WinOrder order_;
  std::vector<std::string> winOdds_;  // index 0 unused
};

// Combination texts: every horse number right-aligned in two characters.
std::string Horse2(int horse);
// *aa-bb*, the smaller number first.
std::string QuinellaText(int a, int b);
// *aa>bb*, first horse first.
std::string ExactaText(int first, int second);
// *aa-bb-cc*, ascending.
std::string TrioText(int a, int b, int c);

// Whether an exacta pick ("aa>bb") names the same ordered pair as an exacta of the results, which
// the results files write "aa-bb" (winner first; "aa>bb" is read the same way): the horse numbers
// either side of the separator are compared, in order. False when either text does not name two
// horses.
bool SameExacta(std::string_view pick, std::string_view result);

}  // namespace tw
