#pragma once
// A betting rule of the simulator: which combinations to bet in a race, and how much.
//
// A rule file is UTF-8 text, one "key = value" a line; blank lines and lines starting with "#" are
// ignored; every key at most once. Keys (all but "pools" and "stake" may be left out):
//
//   name       = 妙味のある馬連         the rule's name, shown in reports
//   pools      = quinella, wide          win place bracketQuinella quinella wide exacta trio
//   value      = 1.2                     value (pool odds × model probability) at least this
//   odds       = 5-80                    pool odds between (either end may be left out: "5-", "-80")
//   popularity = 1-10                    popularity rank in its pool (1: the lowest odds) between
//   runners    = 10-18                   runners of the race between
//   venues     = 東京, 阪神              only races at these venues
//   model      = hon                     prediction model whose marks are used: hon 本紙, ana 穴
//   marks      = ◎○▲                   every horse of the combination carries one of these marks
//                                        (a bracket: one of its horses does)
//   fair       = discounted              harville or discounted: the model of the probabilities
//   gamma      = 0.81                    the discounted model's exponents
//   delta      = 0.65
//   stake      = flat 100                flat N yen a bet; "equal N": each bet is staked so that a
//                                        hit returns about N yen (odds × stake ≥ N, in 100 yen);
//                                        "kelly F": F × the Kelly stake of the current bankroll
//   bankroll   = 100000                  the starting bankroll (kelly; the balance is shown from it)
//   cap        = 10000                   at most this much yen in one race (0 or absent: no cap)
//
// Stakes are whole multiples of 100 yen (flat and equal amounts must be).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/value/harville.h"
#include "analysis/value/pools.h"
#include "analysis/verification/batch_run.h"

namespace tw {

// A parse error: one message naming the line ("line 3: ...").
class RuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A closed range; an absent end is open.
struct NumberRange {
  std::optional<double> low, high;
  bool Contains(double x) const { return (!low || x >= *low) && (!high || x <= *high); }
  bool operator==(const NumberRange&) const = default;
};

enum class StakeKind { Flat, EqualReturn, Kelly };

struct SimulationRule {
  std::string name;
  std::vector<BetPool> pools;
  std::optional<double> minValue;
  NumberRange odds, popularity, runners;
  std::vector<std::string> venues;  // empty: every venue
  BatchModel model = BatchModel::Hon;
  std::vector<int> marks;  // mark positions 1..8 of PredictionModel::Mark; empty: no condition
  FinishModelChoice fair;
  StakeKind stake = StakeKind::Flat;
  std::int64_t amount = 100;  // flat: a bet; equal: the return aimed at
  double kellyFraction = 0;   // kelly
  std::int64_t bankroll = 0;  // yen
  std::int64_t raceCap = 0;   // yen; 0: none
  bool operator==(const SimulationRule&) const = default;
};

// Reads a rule; throws RuleError with one message on the first fault.
SimulationRule ParseRule(const std::string& text);
// Reads a rule file; throws RuleError ("FILE: line 3: ...", or that it cannot be read).
SimulationRule ReadRuleFile(const std::string& path);
// The rule as a file that ParseRule reads back to the same rule.
std::string FormatRule(const SimulationRule& rule);

}  // namespace tw
