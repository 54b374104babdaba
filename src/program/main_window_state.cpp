/*
 * Builds the race selector's items and converts between twips and pixels at 15 twips per pixel.
 */
#include "program/main_window_state.h"

#include "base/text/width.h"

namespace tw {

std::vector<std::string> Combo2Items() {
  std::vector<std::string> items{"発走"};
  for (int race = 1; race <= 12; ++race) {
    std::string text = DigitsToFullWidth(std::to_string(race));
    if (race < 10) text += " ";
    items.push_back(text);
  }
  return items;
}

// Rounds to nearest, the same way on both sides of zero: 7365 gives 7372/15 = 491, and -22 gives
// -1.
int TwipsToPixels(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15); }
int PixelsToTwips(int pixels) { return pixels * 15; }

}  // namespace tw
