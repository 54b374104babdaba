/*
 * Maps the ways a bet type can be written onto the seven type names, and lists those spellings for
 * messages. Both walk one static table in the order of the seven types. Matching compares after
 * trimming and converting both sides to half-width, so full-width and half-width forms of a
 * spelling are equal.
 */
#include "bets/bet_types.h"

#include <vector>

#include "base/text/numbers.h"
#include "base/text/width.h"

namespace tw {
namespace {

struct Spellings {
  std::string_view type;
  std::vector<std::string_view> others;  // besides the type itself; width does not matter
};

// Built once, on the first call; its order is the order of the message and of the search.
const std::array<Spellings, 7>& Table() {
  static const std::array<Spellings, 7> table = {{
      {kWin, {"単勝式"}},
      {kPlace, {"複勝式"}},
      {kBracketQuinella, {"枠番連勝", "枠番連勝複式", "枠複"}},
      {kQuinella, {"馬番連勝", "馬番連勝複式", "馬複"}},
      {kWide, {"ワイド", "拡大馬番連勝複式"}},
      {kExacta, {"馬番連勝単式"}},
      {kTrio, {"三連複", "３連勝複式", "三連勝複式"}},
  }};
  return table;
}

}  // namespace

std::optional<std::string_view> BetTypeOf(std::string_view spelling) {
  const std::string text = ToHalfWidth(Trim(spelling));
  // Blank or all-space text names no type.
  if (text.empty()) return std::nullopt;
  for (const Spellings& s : Table()) {
    if (text == ToHalfWidth(s.type)) return s.type;
    for (std::string_view other : s.others)
      if (text == ToHalfWidth(other)) return s.type;
  }
  return std::nullopt;
}

std::string AcceptedBetTypeSpellings() {
  std::string out;
  for (const Spellings& s : Table()) {
    if (!out.empty()) out += ", ";
    out += s.type;
    std::string others;
    const std::string half = ToHalfWidth(s.type);
    // The half-width form is listed only when it differs from the type, as for "３連複", whose
    // full-width digit becomes "3".
    if (half != s.type) others += half;
    for (std::string_view other : s.others) {
      if (!others.empty()) others += ", ";
      others += other;
    }
    if (!others.empty()) out += " (" + others + ")";
  }
  return out;
}

}  // namespace tw
