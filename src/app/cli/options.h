#pragma once
// Value checks shared by the tarnwick-cli commands, as CLI11 validators: a failed check is a usage
// error naming the option.
#include <CLI/CLI.hpp>
#include <string>

namespace tw::cli {

// A whole number written in decimal digits (an optional leading "-"), within [low, high]. The text is
// put in plain form so that CLI11 reads it as decimal ("010" is ten, never octal eight; "0x10" is refused).
CLI::Validator WholeNumber(long long low, long long high);

// A text that is well-formed UTF-8 (file names that are shown in the JSON report).
CLI::Validator Utf8Name();

// A date written yyyymmdd, month 1 to 12 and day 1 to 31.
CLI::Validator DateYmd();

}  // namespace tw::cli
