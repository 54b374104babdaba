#pragma once
// The voting report (the main window's report button): the meetings of the PAT software's
// voting reports and the subscriber's account figures.
#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace tw {

// Shown when none of "Uy-a.jra" .. "Uy-h.jra" exists.
inline constexpr const char* kNoReportMessage = "投票結果ファイルがありません";

class GetFile {
 public:
  explicit GetFile(std::string patDir);

  // The report text (lines joined by CR LF), or nothing when no report file exists.
  std::optional<std::string> ReportText() const;

  // Shows the report text with the information icon, or kNoReportMessage with the warning icon.
  void Pat_Info(Dialogs& dialogs) const;

 private:
  std::string patDir_;
};

// An amount in units of 100 yen as the report writes it: "00" appended, thousands separators,
// right-justified in nine columns ('10000' -> '1,000,000', '2345' -> '  234,500').
std::string ReportAmount(long long hundreds);

}  // namespace tw
