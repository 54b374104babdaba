#pragma once
// Full-width / half-width conversion as code page 932 knows it: every character that has a
// single-byte CP932 form (ASCII letters, digits, signs and the blank; half-width katakana with
// their voiced marks) converts both ways. Other characters pass through unchanged.
#include <string>
#include <string_view>

namespace tw {

std::string ToHalfWidth(std::string_view text);
std::string ToFullWidth(std::string_view text);

// Full-width digits only (the display texts of horse and race numbers).
std::string DigitsToFullWidth(std::string_view text);

}  // namespace tw
