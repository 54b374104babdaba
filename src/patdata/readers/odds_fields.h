#pragma once
// The odds fields of the win, quinella, exacta and trio records, and what a whole record holds
// in them: text as the PAT software writes it, mostly odds or the marks for none. A record
// whose body is still zero bytes (written at full length before its odds) holds no text there.
#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// One odds column of a record's table: entry k (1..entries) has its field at
// table + entryWidth * (k - 1) + offset, width bytes.
struct OddsColumn {
  const char* name;  // the property that reads it: "Tan", "FukL", "Odds", "WideL" ...
  std::size_t table;
  std::size_t entryWidth;
  int entries;
  std::size_t offset;
  std::size_t width;
};

// Whether the raw bytes of an odds field hold a number of odds: digits, or digits, a point and
// digits, with blanks around.
bool HoldsOdds(std::string_view field);
// Whether the raw bytes of an odds field are text as a whole file holds there: odds, blanks (no
// odds yet, or no such combination), "ﾄﾘｹｼ" (a scratched runner) or any other CP932 text, which
// the windows show as it is. Never a control byte (zero bytes not yet written over) nor a byte
// that is no CP932 character.
bool IsOddsFieldText(std::string_view field);

// What the odds fields of a record hold.
struct OddsFieldsCheck {
  bool sane = true;      // every field holds text (IsOddsFieldText)
  std::string field;     // the first field that does not, as "Odds(12)"; empty when sane
  bool anyOdds = false;  // at least one field holds odds
};

}  // namespace tw
