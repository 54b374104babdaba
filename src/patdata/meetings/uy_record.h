#pragma once
// The voting-report record ("Uy-" file, 653 bytes) and the fields the program reads from it.
#include <optional>
#include <string>

namespace tw::uy {

inline constexpr std::size_t kLength = 653;
inline constexpr const char* kLetters = "abcdefgh";

struct Report {
  std::string Year, Month, Day;  // the fields unchanged
  std::string Limit;             // purchase limit, units of 100 yen (9 bytes)
  std::string Bank;              // bank balance: its first 6 characters, units of 100 yen (8 bytes)
  std::string Venue;             // venue code 1 .. 10, decimal (2 bytes)
  std::string Kaiji;             // meeting number (2 bytes)
  std::string Nichi;             // day number within the meeting (2 bytes)
  std::string Weekday;           // weekday digit, 1 Sunday .. 7 Saturday (1 byte)
};

// Reads the report at path (name matched ignoring ASCII case); nothing when there is no file.
// A short file reads as if padded with blanks.
std::optional<Report> Read(const std::string& path);

}  // namespace tw::uy
