#pragma once
// "Yo-" file: trio odds (12384 bytes), 816 trios in TrioIndex order.
#include <string>
#include <vector>

#include "patdata/combination/combination.h"
#include "patdata/readers/odds_header.h"
#include "patdata/readers/pat_flags.h"

namespace tw {

class pFuk3 : public OddsHeader {
 public:
  static constexpr std::size_t kLength = 12384;
  static constexpr int kTrios = 816;

  pFuk3() : OddsHeader(kLength) {}

  // Load; sets Fuk3Loaded, then RunnerCount from Tosu, then builds the trio offsets for that
  // count (which clears Fuk3Loaded again when it is above 18 or negative).
  void Pat_Uma(const std::string& path, PatFlags& flags);

  std::string RaceCaption() const { return PairRaceCaption(); }
  // Trio entry k (1..816); empty outside.
  std::string UmaBan1(int k) const;
  std::string UmaBan2(int k) const;
  std::string UmaBan3(int k) const;
  std::string Odds(int k) const;    // six bytes unchanged
  std::string UmaRen(int k) const;  // UmaBan1 "-" UmaBan2 "-" UmaBan3

  // The offsets built by the last load, for TrioIndex.
  const tw::TrioOffsets& TrioOffsets() const { return offsets_; }

 protected:
  // The trio odds of the 816 trios.
  std::vector<OddsColumn> OddsColumns() const override;

 private:
  std::string EntryField(int k, std::size_t offset, std::size_t width) const;
  tw::TrioOffsets offsets_;
};

}  // namespace tw
