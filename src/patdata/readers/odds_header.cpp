#include "patdata/readers/odds_header.h"

#include "patdata/readers/header_fields.h"

namespace tw {

std::string OddsHeader::Year() const { return record_.Text(0, 4); }
std::string OddsHeader::Month() const { return header_fields::MonthOrDay(record_, 4); }
std::string OddsHeader::Day() const { return header_fields::MonthOrDay(record_, 6); }
std::string OddsHeader::Baba() const { return header_fields::Venue(record_, 28); }
std::string OddsHeader::Kaiji() const { return header_fields::LastCharacter(record_, 36); }
std::string OddsHeader::Nichi() const { return header_fields::LastCharacter(record_, 38); }
std::string OddsHeader::Race() const { return record_.Text(40, 2); }
std::string OddsHeader::GetOddsTime() const { return record_.Text(44, 2) + ":" + record_.Text(46, 2); }
std::string OddsHeader::Racemei() const { return record_.Trimmed(48, 28); }
std::string OddsHeader::Joken() const { return record_.Trimmed(76, 64); }
std::string OddsHeader::Tosu() const { return record_.Text(140, 2); }

std::string OddsHeader::PairRaceCaption() const {
  if (record_.Field(48, 28) == record_.Field(76, 28)) return Joken();
  return header_fields::NameAndConditions(Racemei(), Joken());
}

}  // namespace tw
