#pragma once
// The four panels of the main window's status bar.
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace tw {

enum class PanelAlignment { Left, Centre, Right };
enum class PanelBevel { Inset, Raised };

struct StatusPanel {
  std::string text;
  int widthTwips = 0;
  PanelAlignment alignment = PanelAlignment::Centre;
  PanelBevel bevel = PanelBevel::Inset;
  bool operator==(const StatusPanel&) const = default;
};

// Panel widths, four 4-character numbers at character positions 1, 6, 11 and 16.
inline constexpr const char* kStatusPanelWidths = "1300,0800,2400,2400";
std::array<int, 4> StatusPanelWidths();

// "5月12日 (日)": month and day without leading zeros, weekday 0 = Sunday .. 6 = Saturday.
std::string StatusDateText(int month, int day, int weekday);
// The same for a moment, in local time.
std::string StatusDateText(std::chrono::system_clock::time_point when);

inline constexpr const char* kBetCountCaption = "合計BET";
inline constexpr const char* kBetAmountCaption = "合計金額";

// What the status bar says of the files of a race that were there but incomplete (cut short or
// still being written), by file name: "ファイルが不完全です: Uo-571.jra", several names joined
// by "、"; empty when there are none.
inline constexpr const char* kIncompleteFileText = "ファイルが不完全です: ";
std::string IncompleteFilesText(const std::vector<std::string>& fileNames);

// The panels as start-up builds them: date, "ver " + version (raised), "合計BET", "合計金額".
std::vector<StatusPanel> BuildStatusPanels(const std::string& dateText, const std::string& versionText);

}  // namespace tw
