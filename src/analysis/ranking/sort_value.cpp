#include "analysis/ranking/sort_value.h"

#include "base/text/numbers.h"

namespace tw {

namespace {
const std::string kNoText;

int CompareNumbers(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Character by character by code: UTF-8 byte order is code point order.
int CompareTexts(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

double SortValue::Number() const {
  const double* number = std::get_if<double>(&value_);
  return number ? *number : 0.0;
}

const std::string& SortValue::Text() const {
  const std::string* text = std::get_if<std::string>(&value_);
  return text ? *text : kNoText;
}

std::string SortValue::DisplayText() const {
  if (IsNumber()) return DisplayNumber(Number());
  return Text();
}

int CompareSortValues(const SortValue& a, const SortValue& b) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsText() || b.IsText()) {
    if (a.IsNumber()) return -1;  // a number is below every text
    if (b.IsNumber()) return 1;
    return CompareTexts(a.Text(), b.Text());  // an empty value is an empty text here
  }
  return CompareNumbers(a.Number(), b.Number());  // an empty value is 0 here
}

}  // namespace tw
