#include "patdata/readers/header_fields.h"

#include "core/text/numbers.h"
#include "core/text/utf8.h"
#include "patdata/readers/text_functions.h"

namespace tw::header_fields {

std::string MonthOrDay(const PatRecord& r, std::size_t offset) { return PadNumber(r.Text(offset, 2), 1, 2); }

std::string LastCharacter(const PatRecord& r, std::size_t offset) {
  const std::string text = r.Text(offset, 2);
  std::u32string chars = DecodeUtf8(text);
  if (chars.empty()) return {};
  return EncodeUtf8(chars.substr(chars.size() - 1));
}

std::string Venue(const PatRecord& r, std::size_t offset) { return r.Text(offset, 4); }

std::string NameAndConditions(const std::string& name, const std::string& conditions) {
  return std::string(Trim(name + " " + conditions));
}

}  // namespace tw::header_fields
