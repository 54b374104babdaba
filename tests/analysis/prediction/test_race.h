#pragma once
// A race for the model tests: odds from the ranking tests' in-memory source, and the win and
// place popularity ranks the win/place reader would compute from the given odds texts.
#include <string>
#include <vector>

#include "analysis/prediction/model_race.h"
#include "analysis/prediction/prediction_model.h"
#include "analysis/ranking/fake_odds.h"
#include "base/text/numbers.h"

namespace tw::test {

// The reader's rank rule: 1 + the number of running horses with strictly lower odds; a scratched
// horse gets rank n.
inline std::vector<int> ReaderRanks(const std::vector<std::string>& odds) {
  const int n = static_cast<int>(odds.size());
  auto scratched = [&](int i) { return Trim(odds[i]) == "ﾄﾘｹｼ"; };
  std::vector<int> ranks(n + 1, 0);
  for (int j = 0; j < n; ++j) {
    int rank = 1;
    for (int i = 0; i < n; ++i)
      if (i != j && !scratched(i) && !scratched(j) && NumericValue(odds[i]) < NumericValue(odds[j])) ++rank;
    ranks[j + 1] = scratched(j) ? n : rank;
  }
  return ranks;
}

class TestRace : public ModelRace {
 public:
  // winOdds[i - 1] is horse i's odds as the number or "ﾄﾘｹｼ"; the texts get the reader's form
  // (one blank, then the five-byte field right-aligned).
  explicit TestRace(const std::vector<std::string>& winOdds) : odds(static_cast<int>(winOdds.size())) {
    for (std::size_t i = 0; i < winOdds.size(); ++i) {
      std::string field = winOdds[i];
      const std::size_t bytes = field == "ﾄﾘｹｼ" ? 4 : field.size();
      if (bytes < 5) field.insert(0, 5 - bytes, ' ');
      odds.SetWin(static_cast<int>(i) + 1, " " + field);
    }
    win = ReaderRanks(winOdds);
    place = win;
  }

  const OddsSource& Odds() const override { return odds; }
  int WinRank(int horse) const override { return At(win, horse); }
  int PlaceRank(int horse) const override { return At(place, horse); }

  FakeOdds odds;
  std::vector<int> win, place;  // index 0 unused

 private:
  static int At(const std::vector<int>& v, int i) { return i >= 1 && i < static_cast<int>(v.size()) ? v[i] : 0; }
};

// The non-empty texts of a list member of a model (UmaRen, WakRen, UmaTan, UmaFuk3), in order.
inline std::vector<std::string> List(const PredictionModel& m, std::string (PredictionModel::*item)(int) const) {
  std::vector<std::string> out;
  for (int i = 1; i <= 8; ++i)
    if (!(m.*item)(i).empty()) out.push_back((m.*item)(i));
  return out;
}

// The model's picks, in mark order.
inline std::vector<int> Picks(const PredictionModel& m) {
  std::vector<int> out;
  for (int i = 1; i <= m.PickCount(); ++i) out.push_back(m.Uma(i));
  return out;
}

}  // namespace tw::test
