/*
 * Reads and writes betting rules as "key = value" text. ParseRule walks the lines, skipping blank
 * lines and lines starting with #, and gives each value to a LineParser bound to the line number
 * and key. The LineParser converts numbers, yen amounts and ranges, and throws RuleError prefixed
 * with "line N: key:". After the last line ParseRule checks the required keys and applies gamma
 * and delta. ReadRuleFile adds the file path to any error, and FormatRule writes a rule back in
 * the same key syntax.
 */
#include "analysis/simulation/rule.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "analysis/prediction/prediction_model.h"

namespace tw {
namespace {

std::string Trimmed(std::string_view text) {
  // Carriage returns are trimmed too, so lines from CRLF files parse the same.
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// Items separated by commas (or blanks), trimmed, empty ones left out.
std::vector<std::string> Items(const std::string& value) {
  std::vector<std::string> items;
  std::string current;
  // The appended comma flushes the last item.
  for (char c : value + ",") {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!current.empty()) items.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return items;
}

class LineParser {
 public:
  LineParser(int line, std::string key, std::string value)
      : line_(line), key_(std::move(key)), value_(std::move(value)) {}

  [[noreturn]] void Fail(const std::string& why) const {
    throw RuleError("line " + std::to_string(line_) + ": " + key_ + ": " + why);
  }

  double Number(const std::string& text) const {
    double x = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, x);
    // from_chars must consume the whole text, and isfinite rejects the inf and nan it accepts. So
    // "12x", "" and "inf" all fail.
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(x)) Fail("'" + text + "' is not a number");
    return x;
  }
  double Positive(const std::string& text) const {
    const double x = Number(text);
    if (x <= 0) Fail("'" + text + "' must be above 0");
    return x;
  }
  std::int64_t Yen(const std::string& text, bool allowZero) const {
    const double x = Number(text);
    // Only whole numbers in 0..1e12 that are multiples of 100 pass: "150" and "99.5" fail, and "0"
    // passes only with allowZero.
    if (x != std::floor(x) || x < 0 || x > 1e12) Fail("'" + text + "' is not a whole number of yen");
    if (!allowZero && x == 0) Fail("'" + text + "' must be above 0");
    if (static_cast<std::int64_t>(x) % 100 != 0) Fail("'" + text + "' is not a multiple of 100 yen");
    return static_cast<std::int64_t>(x);
  }
  NumberRange Range() const {
    const std::string v = Trimmed(value_);
    // Searching from index 1 keeps a leading "-" from being taken as the separator. So "3" gives
    // 3..3, "-5" gives only a high end, "2-" gives only a low end, and "2-5" gives both.
    const std::size_t dash = v.find('-', 1);  // a leading "-" is an open low end
    NumberRange r;
    if (v.empty()) Fail("a range needs a value such as 1-5");
    if (v[0] == '-') {
      r.high = Number(Trimmed(v.substr(1)));
    } else if (dash == std::string::npos) {
      r.low = r.high = Number(v);
    } else {
      r.low = Number(Trimmed(v.substr(0, dash)));
      const std::string high = Trimmed(v.substr(dash + 1));
      if (!high.empty()) r.high = Number(high);
    }
    // Inverted ranges such as "5-2" are rejected; an open end is never compared.
    if (r.low && r.high && *r.low > *r.high) Fail("'" + v + "': the low end is above the high end");
    return r;
  }
  const std::string& Value() const { return value_; }

 private:
  int line_;
  std::string key_;
  std::string value_;
};

std::string FormatNumber(double x) {
  std::ostringstream s;
  // Ten significant digits; the stream picks fixed or scientific form as needed.
  s.precision(10);
  s << x;
  return s.str();
}

std::string FormatRange(const NumberRange& r) {
  // Equal ends print as one number and open ends as an empty side ("-5", "2-"), the forms Range
  // reads back.
  if (r.low && r.high && *r.low == *r.high) return FormatNumber(*r.low);
  return (r.low ? FormatNumber(*r.low) : std::string()) + "-" + (r.high ? FormatNumber(*r.high) : std::string());
}

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The length is taken from the lead byte; any byte below 0xC0, including a stray continuation
    // byte, counts as one character.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    chars.push_back(text.substr(i, len));
    i += len;
  }
  return chars;
}

}  // namespace

SimulationRule ParseRule(const std::string& text) {
  SimulationRule rule;
  // Every key, even an unknown one, is recorded, so a repeated key reports "given twice" before
  // anything else is checked.
  std::set<std::string> seen;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // gamma and delta are held until all lines are read and then written into rule.fair; if absent,
  // the rule's defaults stay.
  std::optional<double> gamma, delta;
  bool haveStake = false, havePools = false;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    // The value starts after the first '=', so later '=' signs stay in the value.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
      throw RuleError("line " + std::to_string(number) + ": '" + line + "' is not a 'key = value' line");
    const std::string key = Trimmed(line.substr(0, eq));
    const LineParser p(number, key, Trimmed(line.substr(eq + 1)));
    if (!seen.insert(key).second) p.Fail("given twice");
    const std::string& v = p.Value();
    if (key == "name") {
      rule.name = v;
    } else if (key == "pools") {
      havePools = true;
      for (const std::string& item : Items(v)) {
        const std::optional<BetPool> pool = BetPoolNamed(item);
        if (!pool) p.Fail("'" + item + "' is not a pool (win, place, bracketQuinella, quinella, wide, exacta, trio)");
        // Repeated pools are dropped; the first-seen order is kept.
        if (std::find(rule.pools.begin(), rule.pools.end(), *pool) == rule.pools.end()) rule.pools.push_back(*pool);
      }
      // A pools line with no items, such as "pools =", fails even though the key counts as given.
      if (rule.pools.empty()) p.Fail("name at least one pool");
    } else if (key == "value") {
      rule.minValue = p.Positive(v);
    } else if (key == "odds") {
      rule.odds = p.Range();
    } else if (key == "popularity") {
      rule.popularity = p.Range();
    } else if (key == "runners") {
      rule.runners = p.Range();
    } else if (key == "venues") {
      rule.venues = Items(v);
    } else if (key == "model") {
      if (v == "hon")
        rule.model = BatchModel::Hon;
      else if (v == "ana")
        rule.model = BatchModel::Ana;
      else
        p.Fail("'" + v + "' is not a prediction model (hon, ana)");
    } else if (key == "marks") {
      // Marks are matched one UTF-8 character at a time; spaces and commas between them are
      // skipped.
      for (const std::string& c : Characters(v)) {
        if (c == " " || c == ",") continue;
        bool found = false;
        // Every list position whose mark equals the character is added once.
        for (int i = 1; i <= PredictionModel::kListSize; ++i)
          if (PredictionModel::Mark(i) == c) {
            found = true;
            if (std::find(rule.marks.begin(), rule.marks.end(), i) == rule.marks.end()) rule.marks.push_back(i);
          }
        if (!found) p.Fail("'" + c + "' is not a mark (◎○▲☆△※*)");
      }
    } else if (key == "fair") {
      const std::optional<FinishModel> model = FinishModelNamed(v);
      if (!model) p.Fail("'" + v + "' is not a model (harville, discounted)");
      rule.fair.model = *model;
    } else if (key == "gamma") {
      gamma = p.Positive(v);
    } else if (key == "delta") {
      delta = p.Positive(v);
    } else if (key == "stake") {
      haveStake = true;
      const std::vector<std::string> words = Items(v);
      // Items splits on blanks as well as commas, so "flat 100" gives exactly two words.
      if (words.size() != 2) p.Fail("write 'flat N', 'equal N' or 'kelly F'");
      if (words[0] == "flat") {
        rule.stake = StakeKind::Flat;
        rule.amount = p.Yen(words[1], false);
      } else if (words[0] == "equal") {
        rule.stake = StakeKind::EqualReturn;
        rule.amount = p.Yen(words[1], false);
      } else if (words[0] == "kelly") {
        rule.stake = StakeKind::Kelly;
        rule.kellyFraction = p.Positive(words[1]);
        // A Kelly fraction must lie above 0 and at most 1.
        if (rule.kellyFraction > 1) p.Fail("a Kelly fraction is at most 1");
      } else {
        p.Fail("'" + words[0] + "' is not a stake (flat, equal, kelly)");
      }
    } else if (key == "bankroll") {
      rule.bankroll = p.Yen(v, true);
    } else if (key == "cap") {
      rule.raceCap = p.Yen(v, true);
    } else {
      p.Fail("not a key of a rule");
    }
  }
  // The required-key checks run after the last line, so their errors carry no line number.
  if (!havePools) throw RuleError("no 'pools' line: name the pools to bet");
  if (!haveStake) throw RuleError("no 'stake' line: write 'stake = flat 100' or another stake");
  // A Kelly stake also needs a bankroll above 0, whichever line order the rule uses.
  if (rule.stake == StakeKind::Kelly && rule.bankroll <= 0) throw RuleError("a Kelly stake needs 'bankroll' above 0");
  if (gamma) rule.fair.gamma = *gamma;
  if (delta) rule.fair.delta = *delta;
  return rule;
}

SimulationRule ReadRuleFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged; Trimmed later removes carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuleError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ParseRule(text.str());
  } catch (const RuleError& e) {
    throw RuleError(path + ": " + e.what());
  }
}

std::string FormatRule(const SimulationRule& r) {
  std::string out;
  auto line = [&](const std::string& key, const std::string& value) { out += key + " = " + value + "\n"; };
  if (!r.name.empty()) line("name", r.name);
  std::string pools;
  for (BetPool pool : r.pools) pools += (pools.empty() ? "" : ", ") + std::string(BetPoolName(pool));
  line("pools", pools);
  if (r.minValue) line("value", FormatNumber(*r.minValue));
  if (r.odds.low || r.odds.high) line("odds", FormatRange(r.odds));
  if (r.popularity.low || r.popularity.high) line("popularity", FormatRange(r.popularity));
  if (r.runners.low || r.runners.high) line("runners", FormatRange(r.runners));
  if (!r.venues.empty()) {
    std::string venues;
    for (const std::string& v : r.venues) venues += (venues.empty() ? "" : ", ") + v;
    line("venues", venues);
  }
  // model, fair, gamma, delta and stake are always written; the optional keys are written only
  // when set.
  line("model", r.model == BatchModel::Ana ? "ana" : "hon");
  if (!r.marks.empty()) {
    std::string marks;
    for (int m : r.marks)
      if (marks.find(PredictionModel::Mark(m)) == std::string::npos) marks += PredictionModel::Mark(m);
    line("marks", marks);
  }
  line("fair", std::string(FinishModelName(r.fair.model)));
  line("gamma", FormatNumber(r.fair.gamma));
  line("delta", FormatNumber(r.fair.delta));
  switch (r.stake) {
    case StakeKind::Flat:
      line("stake", "flat " + std::to_string(r.amount));
      break;
    case StakeKind::EqualReturn:
      line("stake", "equal " + std::to_string(r.amount));
      break;
    case StakeKind::Kelly:
      line("stake", "kelly " + FormatNumber(r.kellyFraction));
      break;
  }
  // A bankroll or cap of 0 is left out.
  if (r.bankroll > 0) line("bankroll", std::to_string(r.bankroll));
  if (r.raceCap > 0) line("cap", std::to_string(r.raceCap));
  return out;
}

}  // namespace tw
