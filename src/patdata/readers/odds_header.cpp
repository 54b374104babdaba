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

namespace {

// Printable ASCII alone: text for certain, told by one comparison a byte (most odds fields).
bool IsPrintableAscii(std::string_view field) {
  unsigned char outside = 0;
  for (const char c : field) outside |= static_cast<unsigned char>(static_cast<unsigned char>(c) - 0x20) >= 0x5F;
  return outside == 0;
}

}  // namespace

OddsFieldsCheck OddsHeader::CheckOddsFields() const {
  // Odds are text too, so a record is sane when every field is text; whether any holds odds is
  // asked only until one does. Both known, the rest of the fields cannot change the answer.
  OddsFieldsCheck check;
  for (const OddsColumn& column : OddsColumns()) {
    for (int k = 1; k <= column.entries; ++k) {
      if (check.anyOdds && !check.sane) return check;
      const std::size_t at = column.table + column.entryWidth * static_cast<std::size_t>(k - 1) + column.offset;
      const std::string_view field = record_.Field(at, column.width);
      if (!check.anyOdds && HoldsOdds(field)) check.anyOdds = true;
      if (check.sane && !IsPrintableAscii(field) && !IsOddsFieldText(field)) {
        check.sane = false;
        check.field = std::string(column.name) + "(" + std::to_string(k) + ")";
      }
    }
  }
  return check;
}

}  // namespace tw
