#pragma once
// The seven bet types, as the bet list, the bet file and the windows spell them.
#include <array>
#include <string_view>

namespace tw {

inline constexpr std::string_view kWin = "単勝";           // win
inline constexpr std::string_view kPlace = "複勝";         // place
inline constexpr std::string_view kBracketQuinella = "枠連";
inline constexpr std::string_view kQuinella = "馬連";
inline constexpr std::string_view kWide = "ﾜｲﾄﾞ";          // half-width katakana: 4 bytes in CP932
inline constexpr std::string_view kExacta = "馬単";
inline constexpr std::string_view kTrio = "３連複";        // full-width digit: 6 bytes in CP932

inline constexpr std::array<std::string_view, 7> kBetTypes = {
    kWin, kPlace, kBracketQuinella, kQuinella, kWide, kExacta, kTrio};

// 単勝 and 複勝: one horse.
inline bool IsSingleHorseType(std::string_view type) { return type == kWin || type == kPlace; }

}  // namespace tw
