#pragma once
// One row of the bet list: nine text columns and two independent marks.
#include <string>

namespace tw {

// The race a bet belongs to: venue name, two-character race number and meeting caption.
struct BetRace {
  std::string venue;    // "馬場"
  std::string race;     // "発走"
  std::string caption;  // "その他": venue, date, meeting and day numbers
};

struct BetRow {
  std::string venue;      // column 1 "馬場"
  std::string race;       // column 2 "発走"
  std::string betType;    // column 3 "式別"
  std::string first;      // column 4 "軸馬"
  std::string second;     // column 5 "相手"
  std::string third;      // column 6 "相手"
  std::string odds;       // column 7 "ｵｯｽﾞ", the text shown where the bet was chosen
  std::string amount;     // column 8 "金額", yen as text
  std::string caption;    // column 9 "その他"
  bool checked = false;   // its check box
  bool selected = false;  // highlighted

  // Column 1..9 as the list shows it.
  const std::string& Column(int column) const;
  std::string& Column(int column);

  bool operator==(const BetRow&) const = default;
};

// Header, width in twips and alignment of the nine columns.
enum class ColumnAlign { Left, Centre, Right };
struct BetColumn {
  const char* header;
  int width;
  ColumnAlign align;
};
inline constexpr BetColumn kBetColumns[9] = {
    {"馬場", 900, ColumnAlign::Left},   {"発走", 600, ColumnAlign::Centre}, {"式別", 900, ColumnAlign::Centre},
    {"軸馬", 600, ColumnAlign::Centre}, {"相手", 600, ColumnAlign::Centre}, {"相手", 600, ColumnAlign::Centre},
    {"ｵｯｽﾞ", 800, ColumnAlign::Right},  {"金額", 800, ColumnAlign::Right},  {"その他", 3000, ColumnAlign::Left},
};

}  // namespace tw
