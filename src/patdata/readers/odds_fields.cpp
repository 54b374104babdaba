/*
 * Classifies the raw bytes of one odds field. HoldsOdds accepts a decimal number with blanks
 * around it. IsOddsFieldText accepts any printable CP932 text and rejects control bytes.
 */
#include "patdata/readers/odds_fields.h"

#include "patdata/readers/field_text.h"

namespace tw {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool HoldsOdds(std::string_view field) {
  const std::string_view text = TrimBlanks(field);
  std::size_t i = 0;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  // point marks the '.', and the return needs at least one digit after it: "12." fails, while
  // "12.3" passes.
  const std::size_t point = i++;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i == text.size() && i > point + 1;
}

bool IsOddsFieldText(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (IsCp932LeadByte(c)) {
      // A lead byte in the last position is accepted, because DecodeField drops it.
      if (i + 1 == field.size()) break;  // a double-byte character cut by the field's end
      const unsigned char trail = static_cast<unsigned char>(field[++i]);
      if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    } else if (c == 0x80 || c == 0xA0 || c > 0xFC) {
      return false;
    }
  }
  return true;
}

}  // namespace tw
