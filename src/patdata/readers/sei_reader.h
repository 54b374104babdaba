#pragma once
// "Ks-" file: results and payouts. pSei50 (PAT type 0, 848 bytes), pSei98 (type 1, 714 bytes)
// and pSei95 (type 2, 576 bytes) answer the same interface SeiReader; a property a version does
// not carry returns an empty text for every index.
#include <string>

#include "patdata/readers/pat_flags.h"
#include "patdata/readers/race_header.h"

namespace tw {

// The payout blocks of a results file, in file order.
enum class SeiPool { Win, Place, Bracket, Quinella, Wide, Exacta, Trio };

class SeiReader : public RaceHeader {
 public:
  // Entry counts of the fullest version.
  static constexpr int kMaxFinishers = 7;
  static constexpr int kWinPayouts = 3;
  static constexpr int kPlacePayouts = 5;
  static constexpr int kBracketPayouts = 3;
  static constexpr int kMaxQuinellaPayouts = 5;
  static constexpr int kMaxWidePayouts = 10;
  static constexpr int kMaxExactaPayouts = 6;
  static constexpr int kMaxTrioPayouts = 4;

  // Load; sets SeiLoaded. RunnerCount is not changed.
  void Pat_Sei(const std::string& path, PatFlags& flags);

  std::string Tenki() const;        // weather, trimmed
  std::string Babajoutai() const;   // going, trimmed
  std::string Racemei() const;      // trimmed
  std::string Joken() const;        // trimmed
  std::string RaceCaption() const;  // Racemei " " Joken, trimmed

  // Finishing entry i (1..FinishCount()).
  std::string Chakjun(int i) const;                        // finishing position, unchanged
  std::string ChakUma(int i) const;                        // horse number, unchanged
  std::string Bamei(int i) const;                          // eighteen bytes unchanged (blanks kept)
  std::string Chaksa(int i) const;                         // margin, unchanged (16 bytes in pSei95, 6 otherwise)
  virtual std::string Kakutei(int i) const { return {}; }  // pSei50 only: same as Chakjun
  virtual std::string Uma(int i) const { return {}; }      // pSei50 only: same as ChakUma

  // Payouts. A *Haito is the payout with thousands separators ("12,340"); empty when the field
  // holds no number.
  std::string Tan(int i) const;
  std::string TanHaito(int i) const;
  std::string Fuk(int i) const;
  std::string FukHaito(int i) const;
  std::string WakRen(int i) const;
  std::string WakHaito(int i) const;
  std::string UmaRen(int i) const;
  std::string UmaHaito(int i) const;
  std::string WideRen(int i) const;
  std::string WideHaito(int i) const;
  std::string UmaTan(int i) const;
  std::string UmaTanHaito(int i) const;
  std::string UmaFuk3(int i) const;
  std::string UmaFuk3Haito(int i) const;

  // Any payout block by pool: entries this version carries, entry i's combination and its payout
  // field, both unchanged (the field is not checked to be a number).
  int PayoutCount(SeiPool pool) const { return BlockOf(pool).count; }
  std::string PayoutCombination(SeiPool pool, int i) const { return Combination(BlockOf(pool), i); }
  std::string PayoutField(SeiPool pool, int i) const;

  // Entries this version carries (0 when it has no such block).
  int FinishCount() const { return layout_.finishers; }
  virtual int KakuteiCount() const { return 0; }
  int UmaRenCount() const { return layout_.quinella.count; }
  int WideCount() const { return layout_.wide.count; }
  int UmaTanCount() const { return layout_.exacta.count; }
  int UmaFuk3Count() const { return layout_.trio.count; }

 protected:
  struct Block {
    std::size_t offset = 0;  // entry 1
    std::size_t width = 0;   // entry width
    int count = 0;
    std::size_t comboOffset = 0, comboWidth = 0;    // inside the entry
    std::size_t payoutOffset = 0, payoutWidth = 0;  // inside the entry
  };
  struct Layout {
    int finishers;
    std::size_t marginWidth;
    Block win, place, bracket, quinella, wide, exacta, trio;
  };
  SeiReader(std::size_t recordLength, const Layout& layout) : RaceHeader(recordLength), layout_(layout) {}
  std::string FinishField(int i, std::size_t offset, std::size_t width) const;
  std::string Combination(const Block& b, int i) const;
  std::string Payout(const Block& b, int i) const;
  const Block& BlockOf(SeiPool pool) const;

  Layout layout_;
};

class pSei50 : public SeiReader {
 public:
  static constexpr std::size_t kLength = 848;
  pSei50();
  std::string Kakutei(int i) const override { return Chakjun(i); }
  std::string Uma(int i) const override { return ChakUma(i); }
  int KakuteiCount() const override { return FinishCount(); }
};

class pSei98 : public SeiReader {
 public:
  static constexpr std::size_t kLength = 714;
  pSei98();
};

class pSei95 : public SeiReader {
 public:
  static constexpr std::size_t kLength = 576;
  pSei95();
};

}  // namespace tw
