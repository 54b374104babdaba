/*
 * Shared decoders for the record headers, each shaping a field read through PatRecord::Text.
 */
#include "patdata/readers/header_fields.h"

#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "patdata/readers/text_functions.h"

namespace tw::header_fields {

std::string MonthOrDay(const PatRecord& r, std::size_t offset) { return PadNumber(r.Text(offset, 2), 1, 2); }

std::string LastCharacters(const std::string& text, std::size_t count) {
  const std::u32string chars = DecodeUtf8(text);
  // A text of count characters or fewer comes back unchanged, with no decode and re-encode.
  if (chars.size() <= count) return text;
  return EncodeUtf8(std::u32string_view(chars).substr(chars.size() - count));
}

std::string LastCharacter(const PatRecord& r, std::size_t offset) { return LastCharacters(r.Text(offset, 2), 1); }

std::string Venue(const PatRecord& r, std::size_t offset) { return r.Text(offset, 4); }

std::string NameAndConditions(const std::string& name, const std::string& conditions) {
  return std::string(Trim(name + " " + conditions));
}

}  // namespace tw::header_fields
