#pragma once

namespace tw {

// The odds matrices, numbered in the order of the race card's odds tool bar.
enum class OddsMatrixKind { BracketQuinella = 1, Quinella = 2, Wide = 3, Exacta = 4, Trio = 5 };

}  // namespace tw
