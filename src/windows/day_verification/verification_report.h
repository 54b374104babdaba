#pragma once
// The verification report of a batch: the detail grid (one row per race, hits coloured), the
// summary grid (one row per venue group and a total row) and the six status texts of the batch window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/verification/batch_table.h"
#include "analysis/verification/verification_score.h"
#include "windows/grid/grid_model.h"

namespace tw {

struct BatchReport {
  ReportKind kind = ReportKind::Quinella;
  GridModel detail;
  GridModel summary;
  std::array<std::string, 6> status{};
  std::vector<VenueGroup> groups;
  ReportTotals totals;
};

// The status texts the batch window shows before any report has a venue group.
std::array<std::string, 6> InitialStatusTexts();

// Background of a venue cell.
Rgb VenueColour(const std::string& venue);

// The summary grid with its header row only, as the batch window sets it up.
GridModel EmptySummaryGrid();

// report 0: ShowQuinellaReport; 1 and 2: ShowExactaTrioReport with kind 0 (exacta) or 1 (trio).
// patType decides whether the summary carries the wide columns (quinella report, type 0 only).
BatchReport ShowQuinellaReport(const BatchTable& table, int patType);
BatchReport ShowExactaTrioReport(const BatchTable& table, int kind);
BatchReport BuildReport(const BatchTable& table, ReportKind kind, int patType);

}  // namespace tw
