#pragma once
// Combination indexes and bracket colours. The odds readers store their entries in exactly the
// index orders computed here, so these functions and the readers agree entry for entry.
#include <array>
#include <cstdint>
#include <string>

namespace tw {

// Index 1..n(n-1)/2 of the unordered pair {a, b} in the order (1,2), (1,3) .. (1,n), (2,3) ..
// (n-1,n); 0 when a == b. The argument order does not matter.
int PairIndex(int a, int b, int n);

// Index 1..36 of the unordered bracket pair in the order (1,1), (1,2) .. (1,8), (2,2) .. (8,8).
int BracketPairIndex(int a, int b);

// Index 1..n(n-1) of the ordered pair (first f, second s); 0 when f == s.
int ExactaIndex(int f, int s, int n);

// Six digits: the three numbers ascending, two digits each (1, 2, 3 -> "010203"; 5, 2, 0 ->
// "000205"). With two equal numbers no strict order holds and the given order is kept.
std::string SortedTrioKey(int a, int b, int c);

// TrioOffsets(k), k = 1..16: how many trios have their smallest horse below k.
struct TrioOffsets {
  std::array<std::int16_t, 17> value{};  // value[0] unused
  std::int16_t operator()(int k) const { return k >= 1 && k <= 16 ? value[static_cast<std::size_t>(k)] : 0; }
};

// Fills the table for field size n. When n is above 18 or negative the table keeps its
// contents and fuk3Loaded is set to false.
void BuildTrioOffsets(TrioOffsets& offsets, int n, bool& fuk3Loaded);

// Index 1..n(n-1)(n-2)/6 of the unordered trio of three distinct horses (any order); 0 when two
// numbers are equal or a number lies outside 1..n.
int TrioIndex(const TrioOffsets& offsets, int a, int b, int c, int n);

// Bracket 1..8 of horse h in a field of n (the JRA bracket draw); h itself when n <= 8.
int BracketOf(int h, int n);

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;

// Indexed by bracket 0..8 (0 is reached only for horse or bracket number 0).
extern const std::array<Rgb, 9> kHorseBackColors;
extern const std::array<Rgb, 9> kBracketBackColors;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;

// A bracket outside 0..8 (only from horse numbers outside the field) takes the colours of 0.
Rgb HorseBackColor(int h, int n);
Rgb HorseForeColor(int h, int n);
Rgb BracketBackColor(int b);
Rgb BracketForeColor(int b);

}  // namespace tw
