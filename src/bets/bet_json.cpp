/*
 * Reads and writes bet lists as JSON for the command-line tool, and checks rows from outside
 * before they reach a bet file. Parsing only shapes the rows: RowFromJson maps keys or array
 * positions onto the nine columns through kKeys without checking values. PrepareHandOverList then
 * runs CheckRow on each row and rebuilds it with MakeBetRow, the builder AddBet uses, so an
 * outside row ends in the same form as one added in the window. BetListJson always writes rows as
 * objects.
 */
#include "bets/bet_json.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "bets/bet_amount.h"
#include "bets/bet_types.h"

namespace tw {
namespace {

using nlohmann::json;

// Index c is column c + 1 of BetRow::Column, and the same table names the keys for reading,
// writing and error messages.
const char* const kKeys[9] = {"venue", "race", "type", "first", "second", "third", "odds", "amount", "caption"};

std::string Where(std::size_t index) { return "bet " + std::to_string(index + 1) + ": "; }

std::string ColumnText(const json& value, std::size_t index, const std::string& name) {
  if (value.is_string()) return value.get<std::string>();
  // A number becomes its display text, so 12.3 and "12.3" give the same column.
  if (value.is_number()) return DisplayNumber(value.get<double>());
  if (value.is_null()) return "";
  throw BetJsonError(Where(index) + "\"" + name + "\" must be a text or a number");
}

BetRow RowFromJson(const json& item, std::size_t index) {
  BetRow row;
  // Checked starts as true for both row forms, since an array row has no place for the marks.
  row.checked = true;
  if (item.is_array()) {
    if (item.size() != 9) throw BetJsonError(Where(index) + "a row array needs the nine columns");
    for (int c = 0; c < 9; ++c) row.Column(c + 1) = ColumnText(item[static_cast<std::size_t>(c)], index, kKeys[c]);
    return row;
  }
  if (!item.is_object()) throw BetJsonError(Where(index) + "a row is an object or an array of nine columns");
  // Keys that are missing leave their column empty.
  for (const auto& [key, value] : item.items()) {
    if (key == "checked" || key == "selected") {
      if (!value.is_boolean()) throw BetJsonError(Where(index) + "\"" + key + "\" must be true or false");
      (key == "checked" ? row.checked : row.selected) = value.get<bool>();
      continue;
    }
    int column = 0;
    for (int c = 0; c < 9; ++c)
      if (key == kKeys[c]) column = c + 1;
    if (column == 0) throw BetJsonError(Where(index) + "unknown key \"" + key + "\"");
    row.Column(column) = ColumnText(value, index, key);
  }
  return row;
}

// A whole number written in digits only (half-width or full-width), within [low, high].
bool WholeNumber(std::string_view text, long long low, long long high, long long& value) {
  const std::string t = ToHalfWidth(Trim(text));
  // More than nine digits is refused before stoll, so the conversion cannot overflow. For example,
  // "１２" becomes "12" and then 12.
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  value = std::stoll(t);
  return value >= low && value <= high;
}

// The row checked; gives its bet type in the list's own form.
std::string_view CheckRow(const BetRow& row, std::size_t index) {
  for (int c = 0; c < 9; ++c)
    if (HasControlCharacter(row.Column(c + 1)))
      throw BetJsonError(Where(index) + "\"" + kKeys[c] + "\" holds a control character (line break, tab, NUL ...)");
  const std::optional<std::string_view> type = BetTypeOf(row.betType);
  if (!type)
    throw BetJsonError(Where(index) + "unknown bet type \"" + row.betType +
                       "\"; accepted: " + AcceptedBetTypeSpellings());
  long long n = 0;
  if (!WholeNumber(row.race, 1, 12, n)) throw BetJsonError(Where(index) + "race must be 1 to 12");
  // 単勝 and 複勝 take one number, ３連複 three and the rest two; brackets go up to 8 and horses up to
  // 18.
  const int count = IsSingleHorseType(*type) ? 1 : *type == kTrio ? 3 : 2;
  const long long highest = *type == kBracketQuinella ? 8 : 18;
  const std::string* texts[3] = {&row.first, &row.second, &row.third};
  long long numbers[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i)
    if (!WholeNumber(*texts[i], 1, highest, numbers[i]))
      throw BetJsonError(Where(index) + std::string(*type) + " needs " + std::to_string(count) +
                         " number(s) from 1 to " + std::to_string(highest));
  // Unused slots must be blank, so a 単勝 row with a second number is refused.
  for (int i = count; i < 3; ++i)
    if (!Trim(*texts[i]).empty())
      throw BetJsonError(Where(index) + std::string(*type) + " takes " + std::to_string(count) + " number(s)");
  // Bracket numbers may repeat, as in 枠連 3-3, because two horses can share a bracket.
  if (*type != kBracketQuinella)
    for (int i = 0; i < count; ++i)
      for (int j = i + 1; j < count; ++j)
        if (numbers[i] == numbers[j]) throw BetJsonError(Where(index) + "the same horse twice");
  const double odds = NumericValue(row.odds);
  // Below 10^11, the rounded odds such as "99999999999.9" are at most 13 characters, which fits
  // the 14 places of the bet line.
  if (odds < 0 || odds >= 1e11) throw BetJsonError(Where(index) + "odds must be from 0 to 99999999999.9");
  if (!SoldAmount(row.amount))
    throw BetJsonError(Where(index) + "amount must be whole hundreds of yen from " + std::to_string(kMinBetAmount) +
                       " to " + std::to_string(kMaxBetAmount) + " (got \"" + row.amount + "\")");
  return *type;
}

}  // namespace

BetList PrepareHandOverList(const BetList& rows) {
  BetList list;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const BetRow& row = rows.At(i);
    // Because CheckRow has already passed the row, the SoldAmount call below always has a value.
    const std::string_view type = CheckRow(row, i);
    // The race is turned into a plain integer text ("０３" gives "3"), and the amount into its sold
    // value (" １０００ " gives "1000").
    BetRow ready = MakeBetRow(BetRace{row.venue, std::to_string(IntegerValue(ToHalfWidth(row.race))), row.caption},
                              type, ToHalfWidth(row.first), ToHalfWidth(row.second), ToHalfWidth(row.third), row.odds,
                              std::to_string(*SoldAmount(row.amount)));
    // MakeBetRow builds a fresh row, so the marks are copied over by hand.
    ready.checked = row.checked;
    ready.selected = row.selected;
    list.Append(std::move(ready));
  }
  return list;
}

BetList ParseBetListJson(std::string_view text) {
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw BetJsonError(std::string("not valid JSON: ") + e.what());
  }
  const json* rows = &document;
  // A bare array is used as it is; an object without "bets" then fails as not being a list.
  if (document.is_object() && document.contains("bets")) rows = &document["bets"];
  if (!rows->is_array()) throw BetJsonError("expected a list of bets");
  // With at most kMaxBets rows the list can never fill up, so every Append below succeeds and its
  // result goes unchecked.
  if (rows->size() > kMaxBets) throw BetJsonError("at most 900 bets");
  BetList list;
  for (std::size_t i = 0; i < rows->size(); ++i) list.Append(RowFromJson((*rows)[i], i));
  return list;
}

BetList ReadBetListJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BetJsonError("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return ParseBetListJson(text.str());
}

std::string BetListJson(const BetList& list) {
  json rows = json::array();
  for (const BetRow& row : list.Rows()) {
    json item = json::object();
    for (int c = 0; c < 9; ++c) item[kKeys[c]] = row.Column(c + 1);
    item["checked"] = row.checked;
    item["selected"] = row.selected;
    rows.push_back(std::move(item));
  }
  // Texts that are not UTF-8 (a damaged record) are written with replacement characters.
  return json{{"bets", std::move(rows)}}.dump(1, ' ', false, json::error_handler_t::replace);
}

}  // namespace tw
