/*
 * Builds the status bar's texts: the panel widths parsed from a fixed string, the date line in
 * local time, the note on incomplete files, and the four panels that start-up shows.
 */
#include "program/status_bar.h"

#include <ctime>
#include <string_view>

#include "base/text/numbers.h"

namespace tw {

std::array<int, 4> StatusPanelWidths() {
  const std::string_view widths = kStatusPanelWidths;
  std::array<int, 4> result{};
  // Field i starts at offset i*5, which skips the commas: for i = 1 the slice is "0800".
  for (int i = 0; i < 4; ++i) result[i] = static_cast<int>(IntegerValue(widths.substr(i * 5, 4)));
  return result;
}

std::string StatusDateText(int month, int day, int weekday) {
  static constexpr const char* kWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  // Folds any weekday into 0..6, negatives included: -1 gives 6 (土) and 8 gives 1 (月).
  const int w = ((weekday % 7) + 7) % 7;
  return std::to_string(month) + "月" + std::to_string(day) + "日 (" + kWeekdays[w] + ")";
}

std::string StatusDateText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&t, &local);
  // tm_mon counts from 0, so May arrives as 4 and is shown as 5.
  return StatusDateText(local.tm_mon + 1, local.tm_mday, local.tm_wday);
}

std::string IncompleteFilesText(const std::vector<std::string>& fileNames) {
  if (fileNames.empty()) return {};
  std::string text = kIncompleteFileText;
  // The separator goes only between names: {"a","b"} gives the prefix, then "a、b".
  for (std::size_t i = 0; i < fileNames.size(); ++i) text += (i > 0 ? "、" : "") + fileNames[i];
  return text;
}

std::vector<StatusPanel> BuildStatusPanels(const std::string& dateText, const std::string& versionText) {
  const auto widths = StatusPanelWidths();
  return {
      {dateText, widths[0], PanelAlignment::Centre, PanelBevel::Inset},
      {"ver " + versionText, widths[1], PanelAlignment::Centre, PanelBevel::Raised},
      {kBetCountCaption, widths[2], PanelAlignment::Right, PanelBevel::Inset},
      {kBetAmountCaption, widths[3], PanelAlignment::Right, PanelBevel::Inset},
  };
}

}  // namespace tw
