/*
 * Runs the archive batch over every .lzh archive of a folder and adds up the reports. RunSeason
 * lists the archives with ArchivesIn and runs each one through RunBatchFromArchiveFile and
 * ScoreBatch. It keeps one SeasonArchive line per archive and folds each score's venue groups into
 * the SeasonSummary, by venue and in total.
 */
#include "analysis/verification/season.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/verification/report_format.h"
#include "platform/progress.h"

namespace tw {
namespace {

void AddTo(SeasonLine& line, const VenueGroup& g) {
  line.races += g.races;
  line.hits += g.hits;
  // Each pick counts as a 100-yen stake; a group's wide counters are not summed here.
  line.purchase += std::int64_t{g.bets} * 100;
  line.payout += g.pay;
}

}  // namespace

std::string SeasonLine::HitRate() const {
  // For example, 3 hits in 40 races gives "7.5".
  return races == 0 ? std::string() : FormatOneDecimal(double(hits) / double(races) * 100.0);
}

std::string SeasonLine::ReturnRate() const {
  return purchase == 0 ? std::string() : FormatOneDecimal(double(payout) / double(purchase) * 100.0);
}

void SeasonSummary::Add(const BatchScore& score) {
  for (const VenueGroup& g : score.groups) {
    // Venues are matched by name with a linear search, so a venue seen again in a later archive
    // adds to its first line.
    auto it = std::find_if(venues.begin(), venues.end(), [&](const SeasonLine& l) { return l.venue == g.venue; });
    if (it == venues.end()) {
      venues.push_back(SeasonLine{g.venue});
      it = venues.end() - 1;
    }
    AddTo(*it, g);
    AddTo(total, g);
  }
}

int SeasonResult::FailedArchives() const {
  return static_cast<int>(
      std::count_if(archives.begin(), archives.end(), [](const SeasonArchive& a) { return !a.error.empty(); }));
}

std::vector<std::string> ArchivesIn(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) {
    if (error)
      *error = "folder " + folder + ": " +
               (ec == std::errc::no_such_file_or_directory ? std::string("not found") : ec.message());
    return files;
  }
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    // The extension is compared in lower case, so ".LZH" files are taken too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".lzh") files.push_back(it->path().string());
  }
  // An error during the walk discards every file found so far, so a partly read folder runs no
  // archive.
  if (ec) {
    if (error) *error = "folder " + folder + ": " + ec.message();
    files.clear();
    return files;
  }
  std::sort(files.begin(), files.end());
  return files;
}

SeasonResult RunSeason(BatchRunner& runner, BatchModel model, ReportKind report, const std::string& folder,
                       const ArchiveExtractor& extract, Progress* progress, const std::function<bool()>& stop) {
  SeasonResult result;
  const std::vector<std::string> files = ArchivesIn(folder, &result.error);
  // A folder error returns before the progress window opens.
  if (!result.error.empty()) return result;
  if (progress) {
    progress->Open();
    progress->SetMaximum(static_cast<int>(files.size()));
    progress->SetLabel("処理中");
  }
  int done = 0;
  for (const std::string& file : files) {
    if (stop && stop()) {
      result.stopped = true;
      break;
    }
    const ArchiveResult unpacked = RunBatchFromArchiveFile(runner, model, file, extract);
    // Scored even when unpacking failed: the table was emptied first, so such an archive adds
    // nothing but still gets its own line.
    const BatchScore rep = ScoreBatch(runner.Table(), report);
    SeasonArchive archive;
    if (!unpacked.ok) archive.error = unpacked.error.empty() ? "cannot be unpacked" : unpacked.error;
    archive.file = std::filesystem::path(file).filename().string();
    archive.batchCount = runner.Table().BatchCount();
    archive.batchDateFile = runner.Table().BatchDateFile;
    if (!rep.groups.empty()) archive.line.venue = rep.groups.front().venue;
    for (const VenueGroup& g : rep.groups) AddTo(archive.line, g);
    result.archives.push_back(std::move(archive));
    result.summary.Add(rep);
    if (progress) progress->SetValue(++done);
  }
  if (progress) progress->Close();
  return result;
}

}  // namespace tw
