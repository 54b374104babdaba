#pragma once
// "Zo-" file: win, place and bracket-quinella odds (828 bytes).
#include <array>
#include <string>
#include <vector>

#include "patdata/readers/odds_header.h"
#include "patdata/readers/pat_flags.h"

namespace tw {

class pWak : public OddsHeader {
 public:
  static constexpr std::size_t kLength = 828;
  static constexpr int kRunners = 18;
  static constexpr int kBracketPairs = 36;

  pWak() : OddsHeader(kLength) {}

  // Load; sets WakLoaded and RunnerCount from Tosu, then computes both popularity ranks.
  void Pat_Wak(const std::string& path, PatFlags& flags);
  // Load; sets RunnerCount and WakLoaded; the ranks are not computed.
  void Read(const std::string& path, PatFlags& flags);
  // Computes Ninki and NinkiFuk over horses 1..n (n limited to 0..18).
  void ComputeRanks(int n);

  std::string RaceCaption() const;      // Racemei, or Joken when the name is empty
  std::string BabaNo() const;           // VenueCode of Baba ("0" outside the table)
  std::string Week() const;             // "1" (Sunday) .. "7"; empty for a date that does not exist
  std::string Yobi() const;             // 日 月 火 水 木 金 土; empty when Week is
  std::string DateCaption() const;      // "東京 99年 10月 23日 4回 2日"
  std::string DateFile() const;         // yyyymmdd
  std::string SeiFile() const;          // results key: BabaNo, last digit of Year, Kaiji, Nichi, race in hex
  bool UmaFile(int runnerCount) const;  // whether quinella odds exist (see pwak.cpp)
  std::string Class() const;            // class word found in Joken

  // Runner entry i = horse number i (1..18); empty outside.
  std::string UmaBan(int i) const;
  std::string Tan(int i) const;   // " " + five bytes
  std::string FukL(int i) const;  // " " + five bytes
  std::string FukH(int i) const;  // " " + five bytes
  // Bracket-pair entry k (1..36, BracketPairIndex order); empty outside.
  std::string WakBan1(int k) const;
  std::string WakBan2(int k) const;
  std::string Odds(int k) const;  // " " + five bytes
  std::string WakRen(int k) const;
  // Popularity ranks of horse i (0 before they are computed or outside 1..18).
  int Ninki(int i) const;
  int NinkiFuk(int i) const;

 protected:
  // Win, lowest and highest place odds of the 18 runners; the 36 bracket-pair odds.
  std::vector<OddsColumn> OddsColumns() const override;

 private:
  std::string RunnerField(int i, std::size_t offset, std::size_t width) const;
  std::string BracketField(int k, std::size_t offset, std::size_t width) const;

  std::array<int, kRunners + 1> ninki_{};
  std::array<int, kRunners + 1> ninkiFuk_{};
};

}  // namespace tw
