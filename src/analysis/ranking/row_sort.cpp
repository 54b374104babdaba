/*
 * Orders cell texts for grid sorting. KindOf classifies each text as a number, other text or
 * blank. CompareCells orders first by kind and then within a kind. AscendingRowOrder applies
 * CompareCells with a stable sort over row indices.
 */
#include "analysis/ranking/row_sort.h"

#include <algorithm>
#include <numeric>

#include "base/text/numbers.h"

namespace tw {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class CellKind { Number = 0, Text = 1, Blank = 2 };

CellKind KindOf(std::string_view text) {
  if (IsNumericCell(text)) return CellKind::Number;
  return Trim(text).empty() ? CellKind::Blank : CellKind::Text;
}
}  // namespace

bool IsNumericCell(std::string_view text) {
  std::string_view t = Trim(text);
  // Only one leading sign is stripped. "+" or "." alone fails, because at least one digit is
  // required.
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (char c : t) {
    if (IsDigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

int CompareCells(std::string_view a, std::string_view b) {
  const CellKind ka = KindOf(a);
  const CellKind kb = KindOf(b);
  // Kinds compare by enum value: Number (0) before Text (1) before Blank (2); two blanks compare
  // equal.
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka == CellKind::Number) {
    const double va = NumericValue(a);
    const double vb = NumericValue(b);
    return va < vb ? -1 : (vb < va ? 1 : 0);
  }
  if (ka == CellKind::Text) {
    const int c = Trim(a).compare(Trim(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;
}

std::vector<std::size_t> AscendingRowOrder(const std::vector<std::string>& keys) {
  std::vector<std::size_t> order(keys.size());
  // Starts from the identity order, and stable_sort keeps rows with equal keys in their input
  // order.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return CompareCells(keys[a], keys[b]) < 0; });
  return order;
}

}  // namespace tw
