/*
 * Implements the members both prediction models share. It provides bounds-checked readers of the
 * picks, marks, win order and bet lists. The protected helpers let a model's Yosou reset its
 * lists, keep the odds texts and build the win order. It also defines the text formats of
 * quinella, exacta and trio picks. SameExacta parses those formats back into horse numbers. Index
 * 0 of uma_ and winOdds_ is unused, so pick and horse numbers index them directly.
 */
#include "analysis/prediction/prediction_model.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/text/numbers.h"

#include "base/text/utf8.h"

namespace tw {

std::int16_t PredictionModel::Uma(int i) const {
  // Covers 1..PickCount; before Reset uma_ is empty, so every position reads 0.
  if (i < 1 || i >= static_cast<int>(uma_.size())) return 0;
  return uma_[static_cast<std::size_t>(i)];
}

std::string PredictionModel::Mark(int i) {
  static const char* const kMarks[8] = {"◎", "○", "▲", "☆", "△", "※", "*", "*"};
  if (i < 1 || i > 8) return {};
  return kMarks[i - 1];
}

std::string PredictionModel::Ninki(int i) const {
  // Gives "0" rather than empty text outside the range, unlike NinkiOdds and the list readers.
  if (i < 1 || i > WinOrder::kMaxRunners) return "0";
  return std::to_string(order_.WinOrderHorse[static_cast<std::size_t>(i)]);
}

std::string PredictionModel::NinkiOdds(int i) const {
  if (i < 1 || i > WinOrder::kMaxRunners) return {};
  const int horse = order_.WinOrderHorse[static_cast<std::size_t>(i)];
  if (horse < 1 || horse >= static_cast<int>(winOdds_.size())) return {};
  // Decoding to code points makes the cut keep the last four characters rather than bytes, so
  // multi-byte characters are never split.
  std::u32string text = DecodeUtf8(winOdds_[static_cast<std::size_t>(horse)]);
  if (text.size() > 4) text.erase(0, text.size() - 4);
  return EncodeUtf8(text);
}

std::string PredictionModel::UmaRen(int i) const { return ListItem(umaRen_, i); }
std::string PredictionModel::WakRen(int i) const { return ListItem(wakRen_, i); }
std::string PredictionModel::UmaTan(int i) const { return ListItem(umaTan_, i); }
std::string PredictionModel::UmaFuk3(int i) const { return ListItem(umaFuk3_, i); }

void PredictionModel::Reset(int picks) {
  uma_.assign(static_cast<std::size_t>(picks) + 1, 0);
  umaRen_.clear();
  wakRen_.clear();
  umaTan_.clear();
  umaFuk3_.clear();
}

void PredictionModel::TakeWinOdds(const ModelRace& race, int n) {
  // A negative n is treated as 0, leaving only the unused slot.
  winOdds_.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, std::string());
  for (int i = 1; i <= n; ++i) winOdds_[static_cast<std::size_t>(i)] = race.Odds().WinOdds(i);
}

void PredictionModel::BuildOrder(const ModelRace& race, SortTable& table, int n) {
  BuildWinOrder(race.Odds(), n, table, order_);
}

void PredictionModel::SetUma(int i, std::int16_t horse) {
  if (i >= 1 && i < static_cast<int>(uma_.size())) uma_[static_cast<std::size_t>(i)] = horse;
}

std::string PredictionModel::ListItem(const std::vector<std::string>& list, int i) {
  // Items beyond kListSize stay unreadable even when a model pushed more.
  if (i < 1 || i > static_cast<int>(list.size()) || i > kListSize) return {};
  return list[static_cast<std::size_t>(i) - 1];
}

std::string Horse2(int horse) {
  std::string text = std::to_string(horse);
  // Example: 7 gives " 7" and 12 gives "12", so a pair of one- or two-digit horses always makes
  // five characters; YosouHon tests for that length.
  if (text.size() < 2) text.insert(text.begin(), ' ');
  return text;
}

std::string QuinellaText(int a, int b) { return Horse2(std::min(a, b)) + "-" + Horse2(std::max(a, b)); }

std::string ExactaText(int first, int second) { return Horse2(first) + ">" + Horse2(second); }

std::string TrioText(int a, int b, int c) {
  std::array<int, 3> horses{a, b, c};
  // Example: TrioText(5, 1, 12) gives " 1- 5-12".
  std::sort(horses.begin(), horses.end());
  return Horse2(horses[0]) + "-" + Horse2(horses[1]) + "-" + Horse2(horses[2]);
}

}  // namespace tw

namespace tw {
namespace {

int HorseNumber(std::string_view text) {
  const std::string_view digits = Trim(text);
  // Only one or two characters after trimming, each 0-9, are accepted; anything else gives 0,
  // which callers treat as no horse.
  if (digits.empty() || digits.size() > 2 || !IsNumberText(digits)) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return static_cast<int>(IntegerValue(digits));
}

// The two horse numbers of a pair text, either side of its separator; none when it names no pair.
std::optional<std::pair<int, int>> OrderedPair(std::string_view text, std::string_view separators) {
  // The first character found from separators splits the text; for results "->" lets either '-' or
  // '>' split it.
  const std::size_t at = text.find_first_of(separators);
  if (at == std::string_view::npos) return std::nullopt;
  const int first = HorseNumber(text.substr(0, at));
  const int second = HorseNumber(text.substr(at + 1));
  if (first == 0 || second == 0) return std::nullopt;
  return std::make_pair(first, second);
}

}  // namespace

bool SameExacta(std::string_view pick, std::string_view result) {
  const auto picked = OrderedPair(pick, ">");
  const auto paid = OrderedPair(result, "->");
  // Example: pick " 3> 7" matches result "3-7" but not "7-3".
  return picked && paid && *picked == *paid;
}

}  // namespace tw
