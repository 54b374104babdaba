#include "patdata/meetings/uy_record.h"

#include "patdata/readers/pat_record.h"

namespace tw::uy {

std::optional<Report> Read(const std::string& path) {
  PatRecord r(kLength);
  // A report is read as far as it goes, blanks after: only its first fields are asked for.
  if (r.LoadFile(path, ShortFile::PadWithBlanks) == RecordLoad::Missing) return std::nullopt;
  Report report;
  report.Year = r.Text(0, 4);
  report.Month = r.Text(4, 2);
  report.Day = r.Text(6, 2);
  report.Limit = r.Text(15, 9);
  report.Bank = r.Text(24, 8);
  report.Venue = r.Text(58, 2);
  report.Kaiji = r.Text(64, 2);
  report.Nichi = r.Text(66, 2);
  report.Weekday = r.Text(68, 1);
  return report;
}

}  // namespace tw::uy
