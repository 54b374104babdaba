#pragma once
// "So-" file: exacta odds (3816 bytes), 306 ordered pairs in ExactaIndex order.
#include <string>
#include <vector>

#include "patdata/readers/odds_header.h"
#include "patdata/readers/pat_flags.h"

namespace tw {

class pTan50 : public OddsHeader {
 public:
  static constexpr std::size_t kLength = 3816;
  static constexpr int kPairs = 306;

  pTan50() : OddsHeader(kLength) {}

  // Load; sets TanLoaded. RunnerCount is not changed.
  void Pat_Uma(const std::string& path, PatFlags& flags);

  std::string RaceCaption() const { return PairRaceCaption(); }
  // Ordered pair entry k (1..306); empty outside.
  std::string UmaBan1(int k) const;  // winner
  std::string UmaBan2(int k) const;  // runner-up
  std::string Odds(int k) const;     // six bytes unchanged
  std::string UmaRen(int k) const;   // winner "-" runner-up

 protected:
  // The exacta odds of the 306 ordered pairs.
  std::vector<OddsColumn> OddsColumns() const override;

 private:
  std::string EntryField(int k, std::size_t offset, std::size_t width) const;
};

}  // namespace tw
