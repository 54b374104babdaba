/*
 * Maps pairs, ordered pairs and trios to 1-based positions in fixed orders, and horses to brackets
 * and colours. TrioIndex depends on a TrioOffsets table that BuildTrioOffsets must have filled for
 * the same field size, and reuses PairIndex for the two larger horses.
 */
#include "patdata/combination/combination.h"

#include <algorithm>
#include <cstdio>

namespace tw {

const std::array<Rgb, 9> kHorseBackColors = {0xFFC0C0, 0xFFFFFF, 0x404040, 0xFF0000, 0x0000FF,
                                             0xFFFF00, 0x00FF00, 0xFF8000, 0xFFC0C0};
const std::array<Rgb, 9> kBracketBackColors = {0xFFC0C0, 0xFFFFFF, 0x404040, 0xFF0000, 0x0000FF,
                                               0xFFFF00, 0x00FF00, 0xFF8000, 0xFF80FF};

int PairIndex(int a, int b, int n) {
  if (a == b) return 0;
  const int c = std::min(a, b);
  const int d = std::max(a, b);
  // n 5, pair (2,4): 5 - 1 + 2 = 6, after (1,2)..(1,5) and (2,3).
  return (c - 1) * n - c * (c - 1) / 2 + (d - c);
}

int BracketPairIndex(int a, int b) {
  const int c = std::min(a, b);
  const int d = std::max(a, b);
  return 8 * (c - 1) - c * (c - 1) / 2 + d;
}

int ExactaIndex(int f, int s, int n) {
  if (f == s) return 0;
  // The f == s slot is skipped: n 4, (2,3) gives 3 + 3 - 1 = 5.
  return s < f ? (f - 1) * (n - 1) + s : (f - 1) * (n - 1) + s - 1;
}

std::string SortedTrioKey(int a, int b, int c) {
  int x = a, y = b, z = c;
  if (c < b && b < a) {
    x = c, y = b, z = a;
  } else if (a < c && c < b) {
    x = a, y = c, z = b;
  } else if (c < a && a < b) {
    x = c, y = a, z = b;
  } else if (b < a && a < c) {
    x = b, y = a, z = c;
  } else if (b < c && c < a) {
    x = b, y = c, z = a;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", x, y, z);
  return buf;
}

void BuildTrioOffsets(TrioOffsets& offsets, int n, bool& fuk3Loaded) {
  if (n > 18 || n < 0) {
    fuk3Loaded = false;
    return;
  }
  offsets.value.fill(0);
  // value[k] adds the trios whose smallest horse is k - 1; n 5 gives value[2] 6 and value[3] 9.
  for (int k = 2; k <= n - 2; ++k)
    offsets.value[static_cast<std::size_t>(k)] =
        static_cast<std::int16_t>(offsets.value[static_cast<std::size_t>(k - 1)] + (n - k + 1) * (n - k) / 2);
}

int TrioIndex(const TrioOffsets& offsets, int a, int b, int c, int n) {
  if (a == b || b == c || a == c) return 0;
  const int h = std::min({a, b, c});
  const int t = std::max({a, b, c});
  const int m = a + b + c - h - t;
  if (h < 1 || t > n) return 0;
  // n 5, {2,3,5}: offsets(2) 6 plus PairIndex(1,3,3) 2 gives 8.
  return offsets(h) + PairIndex(m - h, t - h, n - h);
}

namespace {
// Rounds toward minus infinity, which matters when h lies above n and n - h is negative.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

int BracketOf(int h, int n) {
  if (n <= 8) return h;
  const int q = n / 8;
  // n 10: q 1, and 6 < h for h 7..10, giving brackets 7, 7, 8, 8; horses 1..6 keep their own
  // numbers.
  if ((8 - n % 8) * q < h) return 8 - FloorDiv(n - h, q + 1);
  return FloorDiv(h - 1, q) + 1;
}

namespace {
int ColourIndex(int bracket) { return bracket >= 0 && bracket <= 8 ? bracket : 0; }
Rgb ForeOf(int bracket) { return bracket >= 2 && bracket <= 4 ? kWhite : kBlack; }
}  // namespace

Rgb HorseBackColor(int h, int n) { return kHorseBackColors[static_cast<std::size_t>(ColourIndex(BracketOf(h, n)))]; }
Rgb HorseForeColor(int h, int n) { return ForeOf(BracketOf(h, n)); }
Rgb BracketBackColor(int b) { return kBracketBackColors[static_cast<std::size_t>(ColourIndex(b))]; }
Rgb BracketForeColor(int b) { return ForeOf(b); }

}  // namespace tw
