#pragma once
// Right-aligning a value in a fixed number of columns, as the status bar and the bet file do it:
// blanks trimmed, full-width characters made half-width, then blanks on the left up to the width.
// An empty value stays empty; a value already as wide or wider is returned as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace tw::bets {

std::string RightAlign(std::string_view value, std::size_t width);

}  // namespace tw::bets
