#pragma once
// The seven bet types, as the bet list, the bet file and the windows spell them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view kWin = "単勝";    // win
inline constexpr std::string_view kPlace = "複勝";  // place
inline constexpr std::string_view kBracketQuinella = "枠連";
inline constexpr std::string_view kQuinella = "馬連";
inline constexpr std::string_view kWide = "ﾜｲﾄﾞ";  // half-width katakana: 4 bytes in CP932
inline constexpr std::string_view kExacta = "馬単";
inline constexpr std::string_view kTrio = "３連複";  // full-width digit: 6 bytes in CP932

inline constexpr std::array<std::string_view, 7> kBetTypes = {kWin,    kPlace, kBracketQuinella, kQuinella, kWide,
                                                              kExacta, kTrio};

// 単勝 and 複勝: one horse.
inline bool IsSingleHorseType(std::string_view type) { return type == kWin || type == kPlace; }

// A bet type as people write it, in the form the list and the bet file use: each type's own name,
// its other usual names (ワイド for ﾜｲﾄﾞ, 三連複 for ３連複, the long official names), each in
// full-width or half-width characters ("3連複", "ﾜｲﾄﾞ", "ワイド"). Blanks around it are ignored.
// Nothing for any other text.
std::optional<std::string_view> BetTypeOf(std::string_view spelling);

// The accepted spellings for a message, type by type: "単勝, 複勝, ..., ３連複 (3連複, 三連複, ...)".
std::string AcceptedBetTypeSpellings();

}  // namespace tw
