/*
 * Slices the 22-byte header shared by its subclass readers: year at 0–3, month at 4, day at 6,
 * venue from 8, kaiji at 16, nichi at 18 and race at 20–21. Subclasses load record_ and read the
 * remaining bytes.
 */
#include "patdata/readers/race_header.h"

#include "patdata/readers/header_fields.h"

namespace tw {

std::string RaceHeader::Year() const { return record_.Text(0, 4); }
std::string RaceHeader::Month() const { return header_fields::MonthOrDay(record_, 4); }
std::string RaceHeader::Day() const { return header_fields::MonthOrDay(record_, 6); }
std::string RaceHeader::Baba() const { return header_fields::Venue(record_, 8); }
std::string RaceHeader::Kaiji() const { return header_fields::LastCharacter(record_, 16); }
std::string RaceHeader::Nichi() const { return header_fields::LastCharacter(record_, 18); }
std::string RaceHeader::Race() const { return record_.Text(20, 2); }

}  // namespace tw
