/*
 * Reads a race's results file into a list of winning combinations with their payout per 100 yen,
 * and settles a bet against that list. PayoutsOf walks each pool's entries through the reader's
 * member-function pairs. CombinationOf and PayoutYen turn the entries' text into numbers, and each
 * entry that fails to parse is dropped. ReturnOf then sums every listed combination that matches
 * the bet, using Same so that only the exacta compares in order.
 */
#include "analysis/simulation/settlement.h"

#include <algorithm>

#include "patdata/readers/sei_reader.h"

namespace tw {
namespace {

// "12,340" → 12340; nullopt for a text with anything but digits, separators and blanks.
std::optional<std::int64_t> PayoutYen(const std::string& text) {
  // Commas and blanks are skipped, so "12,340" gives 1,2,3,4,0 → 12340. The limit of 12 digits
  // keeps the int64 from overflowing.
  std::int64_t yen = 0;
  int digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 12) return std::nullopt;
      yen = yen * 10 + (c - '0');
    } else if (c != ',' && c != ' ') {
      return std::nullopt;
    }
  }
  // A text of only separators, or a zero payout such as "0", counts as no payout.
  if (digits == 0 || yen <= 0) return std::nullopt;
  return yen;
}

// Outside the exacta, only the first NumbersIn(pool) places are sorted, so the zero padding stays
// at the end. For example, wide {11,3,0} and {3,11,0} both become {3,11,0} and compare equal.
bool Same(BetPool pool, std::array<int, 3> a, std::array<int, 3> b) {
  if (!OrderMatters(pool)) {
    const int n = NumbersIn(pool);
    std::sort(a.begin(), a.begin() + n);
    std::sort(b.begin(), b.begin() + n);
  }
  return a == b;
}

}  // namespace

std::optional<std::array<int, 3>> CombinationOf(const std::string& text) {
  std::array<int, 3> numbers{};
  std::size_t count = 0;
  int current = -1;
  // Ends the current run of digits. It succeeds when no run is open. It fails on a number outside
  // 1..18 or on a fourth number.
  auto close = [&]() {
    if (current < 0) return true;
    if (current < 1 || current > 18 || count == numbers.size()) return false;
    numbers[count++] = current;
    current = -1;
    return true;
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Any non-digit character ends a run, so " 3-11" gives {3,11,0} and "11> 3" gives {11,3,0}.
      // The check at 99 stops a long run before it can overflow.
      current = (current < 0 ? 0 : current * 10) + (c - '0');
      if (current > 99) return std::nullopt;
    } else if (!close()) {
      return std::nullopt;
    }
  }
  // The last run is closed here because the text may end on a digit.
  if (!close() || count == 0) return std::nullopt;
  return numbers;
}

std::vector<Payout> PayoutsOf(const SeiReader& s) {
  std::vector<Payout> payouts;
  auto add = [&](BetPool pool, int count, std::string (SeiReader::*combination)(int) const,
                 std::string (SeiReader::*payout)(int) const) {
    for (int i = 1; i <= count; ++i) {
      const std::optional<std::array<int, 3>> numbers = CombinationOf((s.*combination)(i));
      const std::optional<std::int64_t> yen = PayoutYen((s.*payout)(i));
      if (!numbers || !yen) continue;
      // A combination of the wrong size is not this pool's.
      const int size = static_cast<int>(std::count_if(numbers->begin(), numbers->end(), [](int x) { return x > 0; }));
      if (size != NumbersIn(pool)) continue;
      payouts.push_back({pool, *numbers, *yen});
    }
  };
  // Win, place and bracket entries are read up to the reader's fixed slot counts. The other pools
  // use counts that the loaded file reports.
  add(BetPool::Win, SeiReader::kWinPayouts, &SeiReader::Tan, &SeiReader::TanHaito);
  add(BetPool::Place, SeiReader::kPlacePayouts, &SeiReader::Fuk, &SeiReader::FukHaito);
  add(BetPool::BracketQuinella, SeiReader::kBracketPayouts, &SeiReader::WakRen, &SeiReader::WakHaito);
  add(BetPool::Quinella, s.UmaRenCount(), &SeiReader::UmaRen, &SeiReader::UmaHaito);
  add(BetPool::Wide, s.WideCount(), &SeiReader::WideRen, &SeiReader::WideHaito);
  add(BetPool::Exacta, s.UmaTanCount(), &SeiReader::UmaTan, &SeiReader::UmaTanHaito);
  add(BetPool::Trio, s.UmaFuk3Count(), &SeiReader::UmaFuk3, &SeiReader::UmaFuk3Haito);
  return payouts;
}

std::int64_t ReturnOf(const std::vector<Payout>& payouts, BetPool pool, const std::array<int, 3>& numbers,
                      std::int64_t amount) {
  std::int64_t per100 = 0;
  for (const Payout& p : payouts)
    if (p.pool == pool && Same(pool, p.numbers, numbers)) per100 += p.per100;
  // Every matching listing adds its own payout. amount is in yen, so 300 yen on a combination
  // paying 350 per 100 returns 350 × 300 / 100 = 1050.
  return per100 * amount / 100;
}

}  // namespace tw
