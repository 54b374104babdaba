#pragma once
// The multi-season backtest: the verification of every saved archive in a folder, with a summary
// per venue and in total of what 100 yen on every pick would have returned.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/verification/archive_batch.h"
#include "analysis/verification/batch_run.h"
#include "analysis/verification/verification_score.h"

namespace tw {

class Progress;

struct SeasonLine {
  std::string venue;  // "合計" for the total line
  std::int64_t races = 0;
  std::int64_t hits = 0;
  std::int64_t purchase = 0;  // yen: 100 per pick
  std::int64_t payout = 0;    // yen returned per 100-yen stakes
  // hits / races × 100 and payout / purchase × 100, "0.0"; empty when the denominator is 0.
  std::string HitRate() const;
  std::string ReturnRate() const;
};

struct SeasonSummary {
  std::vector<SeasonLine> venues;  // in the order the venues first appeared
  SeasonLine total{"合計"};
  // Adds the venue groups of one archive.
  void Add(const BatchScore& score);
};

struct SeasonArchive {
  std::string file;  // archive file name
  int batchCount = 0;
  std::string batchDateFile;
  SeasonLine line;    // the archive's own figures (venue: its first group's venue)
  std::string error;  // why the archive could not be unpacked (then it has no race); empty when it was
};

struct SeasonResult {
  std::string error;  // the folder could not be read (then there is no archive)
  std::vector<SeasonArchive> archives;
  SeasonSummary summary;
  bool stopped = false;  // stop asked for it before every archive was run (the rest is not in it)
  // The archives that could not be unpacked.
  int FailedArchives() const;
};

// Every ".lzh" file of folder in name order. A folder that does not exist or cannot be read gives
// no file and the reason in error.
std::vector<std::string> ArchivesIn(const std::string& folder, std::string* error = nullptr);

// Runs the archive batch over every archive of folder with runner (whose SaveDir + "Tmp/" is the
// unpack folder that extract fills) and sums the report of each. An archive that cannot be
// unpacked is listed with its error and adds nothing; the others still run. stop, when given, is
// asked before each archive; when it says true the run ends there with stopped set.
SeasonResult RunSeason(BatchRunner& runner, BatchModel model, ReportKind report, const std::string& folder,
                       const ArchiveExtractor& extract, Progress* progress, const std::function<bool()>& stop = {});

}  // namespace tw
