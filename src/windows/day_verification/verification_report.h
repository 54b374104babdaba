#pragma once
// The verification report of a batch: the detail grid (one row per race, hits coloured), the
// summary grid (one row per venue group and a total row) and the six status texts of the batch window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/verification/batch_table.h"
#include "windows/grid/grid_model.h"

namespace tw {

enum class ReportKind { Quinella = 0, Exacta = 1, Trio = 2 };

// Counters of one venue group, for the report's own bet type (quinella or bracket quinella in the
// quinella report, exacta or trio in the others) and, in the quinella report, for wide.
struct VenueGroup {
  std::string venue;
  std::int32_t races = 0;
  std::int32_t axisHits = 0;
  std::int32_t hits = 0;
  std::int32_t bets = 0;
  std::int32_t pay = 0;
  std::int32_t wideHits = 0;
  std::int32_t wideBets = 0;
  std::int32_t widePay = 0;
};

struct ReportTotals {
  std::int64_t pay = 0, purchase = 0, hits = 0, races = 0, axisHits = 0;
  std::int64_t widePay = 0, widePurchase = 0, wideHits = 0;
};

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
