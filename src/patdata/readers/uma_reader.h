#pragma once
// "Uo-" file: quinella and wide odds. pUma98 (PAT types 0 and 1, 3971 bytes) and pUma95 (PAT
// type 2, 1980 bytes, no wide odds) answer the same interface UmaReader.
#include <string>
#include <vector>

#include "patdata/readers/odds_header.h"
#include "patdata/readers/pat_flags.h"

namespace tw {

class UmaReader : public OddsHeader {
 public:
  static constexpr int kPairs = 153;  // PairIndex order for 18 runners

  // Load; sets UmaLoaded. RunnerCount is not changed.
  void Pat_Uma(const std::string& path, PatFlags& flags);

  std::string RaceCaption() const { return PairRaceCaption(); }
  // Pair entry k (1..153); empty outside.
  std::string UmaBan1(int k) const;
  std::string UmaBan2(int k) const;
  std::string Odds(int k) const;               // six bytes unchanged
  std::string UmaRen(int k) const;             // UmaBan1 "-" UmaBan2
  virtual std::string WideL(int k) const = 0;  // empty in every entry of pUma95
  virtual std::string WideH(int k) const = 0;

 protected:
  struct Layout {
    std::size_t table;  // offset of entry 1
    std::size_t width;  // entry width
    std::size_t first;  // offsets inside the entry
    std::size_t second;
    std::size_t odds;
  };
  UmaReader(std::size_t recordLength, Layout layout) : OddsHeader(recordLength), layout_(layout) {}
  std::string EntryField(int k, std::size_t offset, std::size_t width) const;
  // The quinella odds of the 153 pairs (pUma98 adds both wide odds).
  std::vector<OddsColumn> OddsColumns() const override;

  Layout layout_;
};

class pUma98 : public UmaReader {
 public:
  static constexpr std::size_t kLength = 3971;
  pUma98();
  std::string WideL(int k) const override;  // six bytes unchanged
  std::string WideH(int k) const override;

 protected:
  std::vector<OddsColumn> OddsColumns() const override;
};

class pUma95 : public UmaReader {
 public:
  static constexpr std::size_t kLength = 1980;
  pUma95();
  std::string WideL(int k) const override { return {}; }
  std::string WideH(int k) const override { return {}; }
};

}  // namespace tw
