#pragma once
// A value of the shared sort table: empty, a number or a text, with the one order that both
// selection sorts use.
#include <string>
#include <string_view>
#include <variant>

namespace tw {

class SortValue {
 public:
  SortValue() = default;  // empty
  SortValue(double number) : value_(number) {}
  SortValue(std::string text) : value_(std::move(text)) {}
  SortValue(const char* text) : value_(std::string(text)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }

  // 0 for an empty value or a text.
  double Number() const;
  // Empty for an empty value or a number.
  const std::string& Text() const;
  // The value as a window shows it: numbers in display form, texts as they are, empty as "".
  std::string DisplayText() const;

  // Same kind and same content (not the sort order: a number 0 and an empty value differ here).
  friend bool operator==(const SortValue& a, const SortValue& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, double, std::string> value_;
};

// The order of sort values: two numbers by value; two texts character by character by code;
// a number is below every text; an empty value counts as 0 against a number and as an empty
// text against a text; two empty values are equal. Returns <0, 0 or >0.
int CompareSortValues(const SortValue& a, const SortValue& b);

}  // namespace tw
