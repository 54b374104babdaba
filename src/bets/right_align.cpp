/*
 * Pads the trimmed, half-width text on the left with blanks up to width code points: "12" at width
 * 5 gets three blanks.
 */
#include "bets/right_align.h"

#include "core/text/numbers.h"
#include "core/text/utf8.h"
#include "core/text/width.h"

namespace tw::bets {

std::string RightAlign(std::string_view value, std::size_t width) {
  std::string text = ToHalfWidth(Trim(value));
  if (text.empty()) return text;
  const std::size_t length = CharCount(text);
  if (length >= width) return text;
  return std::string(width - length, ' ') + text;
}

}  // namespace tw::bets
