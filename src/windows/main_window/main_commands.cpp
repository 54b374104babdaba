/*
 * Matches PAT file names case-insensitively by a given prefix and the fixed ".jra" extension, for
 * the main window's commands to use.
 */
#include "windows/main_window/main_commands.h"

#include <algorithm>
#include <cctype>

namespace tw {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool MatchesPatFilePattern(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kExtension = ".jra";
  // A name too short to hold both parts fails at once, so the two substr calls below never start
  // past its end.
  if (name.size() < prefix.size() + kExtension.size()) return false;
  return EqualsIgnoringCase(name.substr(0, prefix.size()), prefix) &&
         EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

}  // namespace tw
