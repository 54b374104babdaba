#include "bets/bet_json.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/text/numbers.h"

namespace tw {
namespace {

using nlohmann::json;

const char* const kKeys[9] = {"venue", "race", "type", "first", "second", "third", "odds", "amount", "caption"};

std::string Where(std::size_t index) { return "bet " + std::to_string(index + 1) + ": "; }

std::string ColumnText(const json& value, std::size_t index, const std::string& name) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return DisplayNumber(value.get<double>());
  if (value.is_null()) return "";
  throw BetJsonError(Where(index) + "\"" + name + "\" must be a text or a number");
}

BetRow RowFromJson(const json& item, std::size_t index) {
  BetRow row;
  row.checked = true;
  if (item.is_array()) {
    if (item.size() != 9) throw BetJsonError(Where(index) + "a row array needs the nine columns");
    for (int c = 0; c < 9; ++c) row.Column(c + 1) = ColumnText(item[static_cast<std::size_t>(c)], index, kKeys[c]);
    return row;
  }
  if (!item.is_object()) throw BetJsonError(Where(index) + "a row is an object or an array of nine columns");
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

}  // namespace

BetList ParseBetListJson(std::string_view text) {
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw BetJsonError(std::string("not valid JSON: ") + e.what());
  }
  const json* rows = &document;
  if (document.is_object() && document.contains("bets")) rows = &document["bets"];
  if (!rows->is_array()) throw BetJsonError("expected a list of bets");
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

}  // namespace tw
