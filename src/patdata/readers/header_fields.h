#pragma once
// Decoding rules shared by the two record headers.
#include <string>

#include "patdata/readers/pat_record.h"

namespace tw::header_fields {

std::string MonthOrDay(const PatRecord& r, std::size_t offset);     // PadNumber mode 1 width 2
std::string LastCharacter(const PatRecord& r, std::size_t offset);  // last character of a 2-byte field
// The last count characters of a text (whole characters, never bytes of one).
std::string LastCharacters(const std::string& text, std::size_t count);
std::string Venue(const PatRecord& r, std::size_t offset);  // first four bytes
// Name and conditions joined by a blank, trimmed at both ends.
std::string NameAndConditions(const std::string& name, const std::string& conditions);

}  // namespace tw::header_fields
