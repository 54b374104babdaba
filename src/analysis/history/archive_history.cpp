/*
 * For each archive, copies one day of an odds history into a SQLite file beside it. The day and
 * venue come from the archive's file name.
 */
#include "analysis/history/archive_history.h"

#include <algorithm>

#include "analysis/history/odds_history.h"
#include "patdata/readers/text_functions.h"
#include "platform/sqlite/sqlite_database.h"

namespace tw {

// The path is the whole archive name plus a suffix, for example x.lzh becomes
// x.lzh.history.sqlite.
std::filesystem::path HistoryBesideArchive(const std::filesystem::path& archive) {
  return archive.string() + ".history.sqlite";
}

std::vector<std::filesystem::path> KeepHistoryBesideArchives(OddsHistory& history,
                                                             const std::vector<std::filesystem::path>& archives,
                                                             std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> written;
  for (const auto& archive : archives) {
    // venue name + yyyymmdd + ".lzh"
    const std::string stem = archive.stem().string();
    // At least one character must come before the eight digits of the day.
    if (stem.size() <= 8) continue;
    const std::string day = stem.substr(stem.size() - 8);
    if (!std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const std::string venue = VenueCode(stem.substr(0, stem.size() - 8));
    // A name part for which VenueCode gives "0" is skipped.
    if (venue == "0") continue;
    const std::filesystem::path target = HistoryBesideArchive(archive);
    try {
      // A target is returned only when CopyDay reports more than zero. A database error is
      // recorded for that archive, and the loop goes on.
      if (history.CopyDay(day, venue, target) > 0) written.push_back(target);
    } catch (const DatabaseError& error) {
      errors.push_back(error.UserMessage(target));
    }
  }
  return written;
}

}  // namespace tw
